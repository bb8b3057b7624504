#pragma once

#include <QString>

// The program's registration with the desktop's facility for starting
// programs when the user logs in. Every call reads or changes the
// registration as it is now, which the user may also change elsewhere.
class LoginItem {
public:
    // The values the facility reports. It may report a value outside these,
    // which callers must not take for any of them.
    enum class Status : int { NotRegistered = 0, Enabled = 1, RequiresApproval = 2, NotFound = 3 };

    virtual ~LoginItem() = default;

    virtual Status status() = 0;
    // On false nothing changed and `error` describes the failure for the user.
    virtual bool registerItem(QString& error) = 0;
    virtual bool unregisterItem(QString& error) = 0;
};

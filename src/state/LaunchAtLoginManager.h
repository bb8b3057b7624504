#pragma once

#include <QObject>

class LineSink;
class LoginItem;

// Whether the program starts when the user logs in, with the one operation
// a switch needs. Failures are not the user's concern: they are written as
// diagnostic lines and the published state stays as it was.
class LaunchAtLoginManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY isEnabledChanged)

public:
    // Starts from the registration as it is now (enabled meaning true).
    LaunchAtLoginManager(LoginItem& item, LineSink& lines, QObject* parent = nullptr);

    bool isEnabled() const { return m_enabled; }

    // Registers or unregisters by the registration's status at this moment,
    // not by isEnabled, so that a change made outside the program is respected.
    void toggleLaunchAtLogin();
    // Reads the registration again, for a view that shows it after a while.
    void refresh();

Q_SIGNALS:
    void isEnabledChanged(bool enabled);

private:
    void setEnabled(bool enabled);

    LoginItem& m_item;
    LineSink& m_lines;
    bool m_enabled = false;
};

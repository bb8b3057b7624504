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

    // Makes the registration what the user asked for, from its status at this
    // moment, not from isEnabled: a registration removed outside the program
    // while a box showed it on is not written again when the box is unticked.
    void setLaunchAtLogin(bool enabled);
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

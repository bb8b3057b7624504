#pragma once

#include "platform/LoginItem.h"

#include <QProcessEnvironment>
#include <QStringList>

// The program's login item as an XDG autostart entry: the user's copy
// $XDG_CONFIG_HOME/autostart/com.trovendale.Vantorelle.desktop wins over a
// same-named system-wide one in $XDG_CONFIG_DIRS/autostart, and a user copy
// with Hidden=true switches a system-wide one off. The entry starts the
// program in the tray (--background).
class XdgAutostartLoginItem final : public LoginItem {
public:
    explicit XdgAutostartLoginItem(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    // Enabled while the winning copy is there and not hidden; otherwise not
    // found when the program's own desktop entry is in no application folder
    // (the autostart entry would start nothing the desktop knows), else not
    // registered. An enabled entry stays enabled without the program's entry,
    // so that it can always be switched off.
    Status status() override;
    // Writes the user's copy, replacing a hidden one.
    bool registerItem(QString& error) override;
    // Removes the user's copy, or hides a system-wide one behind it.
    bool unregisterItem(QString& error) override;

    const QString& userEntryPath() const { return m_userEntry; }

private:
    QString systemEntry() const;
    bool programEntryExists() const;
    bool writeUserEntry(bool hidden, QString& error) const;

    QString m_userEntry;
    QStringList m_systemFolders;      // <dir>/autostart of $XDG_CONFIG_DIRS, first wins
    QStringList m_applicationFolders; // where the program's own entry may be
};

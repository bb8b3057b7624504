#pragma once

#include "platform/MenuEntries.h"

#include <QByteArray>
#include <QProcessEnvironment>

// The sets' entries as desktop entries in $XDG_DATA_HOME/applications
// (default ~/.local/share/applications), one per set,
// com.trovendale.Vantorelle.set-<id>.desktop, running
// `vantorelle launch --id <id>` so that a rename keeps them working.
class DesktopMenuEntries final : public MenuEntries {
public:
    explicit DesktopMenuEntries(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

    QString reconcile(const QList<Set>& sets) override;

    const QString& folder() const { return m_folder; }
    QString pathOf(const QUuid& id) const;
    // The entry's text for the set.
    static QByteArray entryText(const Set& set);

private:
    QString m_folder;
};

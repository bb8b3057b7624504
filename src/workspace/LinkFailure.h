#pragma once

#include "model/UserText.h"

#include <QList>
#include <QString>

// A link of a launch configuration that no application opened: the link as
// stored, and why.
struct LinkFailure {
    QString link;
    UserText reason;

    // "Could not open link "localhost:8080" for org.example.App: ..."
    UserText description(const QString& bundleId) const {
        return UserText::translated(
            "LinkFailure",
            QT_TRANSLATE_NOOP("LinkFailure", "Could not open link \"%1\" for %2: %3"),
            {link, bundleId, reason});
    }

    friend bool operator==(const LinkFailure&, const LinkFailure&) = default;
};

using LinkFailures = QList<LinkFailure>;

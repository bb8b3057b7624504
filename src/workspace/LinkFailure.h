#pragma once

#include <QList>
#include <QString>

// A link of a launch configuration that no application opened: the link as
// stored, and why.
struct LinkFailure {
    QString link;
    QString reason;

    // "Could not open link "localhost:8080" for org.example.App: ..."
    QString description(const QString& bundleId) const {
        return QStringLiteral("Could not open link \"%1\" for %2: %3").arg(link, bundleId, reason);
    }

    friend bool operator==(const LinkFailure&, const LinkFailure&) = default;
};

using LinkFailures = QList<LinkFailure>;

/*
 * Turns a launch action into a symbol name and one line of text: a single item is named, several
 * are counted through the translator.
 */
#include "ConfigurationSummary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

std::optional<ConfigurationSummary> configurationSummary(const AppInfo& app,
                                                         const LaunchAction& action) {
    const QStringList& items = action.items();
    if (action.kind() == LaunchAction::Kind::urls) {
        // A case-sensitive match anywhere in the identifier: one spelled "Calculator" does not
        // count.
        if (app.bundleIdentifier.contains(QLatin1String("calculator")) ||
            app.bundleIdentifier.contains(QLatin1String("utility")) || items.isEmpty())
            return std::nullopt;
        if (items.size() == 1) {
            const QUrl url(items.first());
            // A lone link is shown by its host, or whole when it has none, as a mailto link. One
            // that QUrl finds invalid falls through and is counted instead.
            if (url.isValid()) {
                const QString host = url.host();
                return ConfigurationSummary{QStringLiteral("link"),
                                            host.isEmpty() ? items.first() : host};
            }
        }
        return ConfigurationSummary{QStringLiteral("link.badge.plus"),
                                    QCoreApplication::translate("ConfigurationSummary",
                                                                "%n link(s)", nullptr,
                                                                int(items.size()))};
    }
    if (items.isEmpty())
        return std::nullopt;
    // Only the part after the last slash is shown: "/home/a/notes.txt" gives "notes.txt", and a
    // path that ends in a slash gives an empty text.
    if (items.size() == 1)
        return ConfigurationSummary{QStringLiteral("doc"), QFileInfo(items.first()).fileName()};
    return ConfigurationSummary{QStringLiteral("doc.on.doc"),
                                QCoreApplication::translate("ConfigurationSummary", "%n file(s)",
                                                            nullptr, int(items.size()))};
}

/*
 * Sorts a URL into one of the requests the program knows, or into a refusal with a translated
 * reason, without acting on it. The first check that fails decides the reason. Links to set files
 * are recognised before the scheme is compared, as they would fail that test.
 */
#include "IncomingLink.h"

#include "state/SetFiles.h"

#include <QCoreApplication>
#include <QUrlQuery>

namespace {
IncomingLink refused(const char* problem) {
    return {IncomingLink::Kind::refused, {}, QCoreApplication::translate("IncomingLink", problem)};
}
} // namespace

IncomingLink IncomingLink::parse(const QUrl& link) {
    if (!link.isValid())
        return refused("it is not a valid link");
    // Case-blind, as the MIME type's glob.
    if (link.isLocalFile() && link.path().endsWith(u'.' + SetFiles::suffix, Qt::CaseInsensitive))
        return {Kind::setFile, {}, {}};
    if (link.scheme() != QLatin1String("vantorelle"))
        return refused("Vantorelle opens only vantorelle:// links");
    // The host is the action; QUrl gives it in lower case.
    const QString action = link.host();
    Kind kind = Kind::refused;
    if (action == QLatin1String("launch"))
        kind = Kind::launchSet;
    else if (action == QLatin1String("show"))
        kind = Kind::showSet;
    else
        return refused("the only actions are launch and show");
    if (!link.userInfo().isEmpty() || link.port() != -1 || link.hasFragment() ||
        (!link.path().isEmpty() && link.path() != QLatin1String("/")))
        return refused("the link has parts beyond its action and set=NAME");
    const QUrlQuery query(link);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    // Repeats count as items, so set=A&set=B is refused. Values arrive decoded: set=My%20Work
    // gives "My Work", while a plus sign stays a plus sign.
    if (items.size() != 1 || items.first().first != QLatin1String("set"))
        return refused("the link must name exactly one set, as set=NAME");
    const QString name = items.first().second;
    if (name.isEmpty())
        return refused("the set's name is empty");
    return {kind, name, {}};
}

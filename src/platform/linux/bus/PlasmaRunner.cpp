/*
 * Answers KRunner's D-Bus calls from the program's own search. A query is split into terms, the
 * search finds ids for them, and each id is described to make a match; KRunner later hands an id
 * back to Run(), so nothing is remembered between the calls. The stream operators below put the
 * structures on the wire. Without a search, queries match nothing and Run() answers with an error.
 */
#include "platform/linux/bus/PlasmaRunner.h"

#include "platform/DesktopSearch.h"
#include "platform/LogChannel.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QRegularExpression>

namespace {
// A relevance from here up is reported as an exact match.
constexpr double bestFit = 1.0;
}

// The order of the fields is the wire format, a(sssida{sv}) in the introspection data; the reading
// operator must follow the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const PlasmaRunner::RemoteMatch& match) {
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance
             << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PlasmaRunner::RemoteMatch& match) {
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >>
        match.properties;
    argument.endStructure();
    return argument;
}

// Written as (sss), the element type that the introspection data gives for Actions().
QDBusArgument& operator<<(QDBusArgument& argument, const PlasmaRunner::RemoteAction& action) {
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PlasmaRunner::RemoteAction& action) {
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

// QtDBus can only marshal types registered with it, and the lists need registering besides their
// elements. This must be done before the first call arrives.
PlasmaRunner::PlasmaRunner(DesktopSearch* search, QObject* parent)
    : QObject(parent), m_search(search) {
    qDBusRegisterMetaType<RemoteMatch>();
    qDBusRegisterMetaType<QList<RemoteMatch>>();
    qDBusRegisterMetaType<RemoteAction>();
    qDBusRegisterMetaType<QList<RemoteAction>>();
}

QList<PlasmaRunner::RemoteMatch> PlasmaRunner::Match(const QString& query) {
    QList<RemoteMatch> matches;
    if (!m_search)
        return matches;
    // KRunner hands over the line as typed; its words are the terms.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Skipping empty parts drops blanks at the ends as well: "  web  mail " gives "web" and
    // "mail".
    const QStringList terms = query.split(blanks, Qt::SkipEmptyParts);
    for (const DesktopSearch::Found& found : m_search->find(terms)) {
        const std::optional<DesktopSearch::Result> result = m_search->describe(found.id);
        // An id that can no longer be described is left out, so there may be fewer matches than
        // ids found.
        if (!result)
            continue;
        // A relevance of 1.0 gives type 100, one of 0.8 gives type 30; the relevance itself is
        // passed on unchanged.
        matches.append({result->id,
                        result->name,
                        result->icon,
                        found.relevance >= bestFit ? exactMatch : possibleMatch,
                        found.relevance,
                        {{QStringLiteral("subtext"), result->description},
                         {QStringLiteral("actions"), QStringList{showAction}}}});
    }
    return matches;
}

// The id offered here is the one Run() compares with, so both use showAction.
QList<PlasmaRunner::RemoteAction> PlasmaRunner::Actions() {
    return {{showAction, tr("Show in Vantorelle"), QStringLiteral("document-open")}};
}

void PlasmaRunner::Run(const QString& matchId, const QString& actionId) {
    if (m_search && actionId == showAction) {
        // The id is not logged as given: it comes from outside.
        qCInfo(trovendaleLog) << "KRunner shows the window";
        m_search->show(matchId);
        return;
    }
    // The order matters: launch() runs only for the default action, whose id is empty. When it
    // returns false, control goes on to the error below.
    if (m_search && actionId.isEmpty() && m_search->launch(matchId)) {
        qCInfo(trovendaleLog).noquote() << "KRunner launches the set" << matchId;
        return;
    }
    // Not logged as given: the texts come from outside.
    qCWarning(trovendaleLog) << "KRunner asked for an action or a set that is not there";
    // An error reply needs a D-Bus message to answer; a direct C++ call has none.
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, tr("There is no such set or action"));
}

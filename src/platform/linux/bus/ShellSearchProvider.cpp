/*
 * Answers the desktop shell's searches from the program's own search. Terms become ids, ids become
 * descriptions to show, and an activated id launches its set; the shell sends the ids back each
 * time, so no results are stored here. Until there is a search, the list methods return empty
 * lists, LaunchSearch() does nothing and ActivateResult() answers with an error.
 */
#include "platform/linux/bus/ShellSearchProvider.h"

#include "platform/DesktopSearch.h"
#include "platform/LogChannel.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDir>
#include <QUrl>

namespace {

// A GIcon serialized: its kind and what it is made of.
struct SerializedIcon {
    QString kind;
    // A variant, as its content depends on the kind: a string for "file", a list of strings for
    // "themed".
    QDBusVariant value;
};

// Goes on the wire as (sv); the reading operator must take the fields in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const SerializedIcon& icon) {
    argument.beginStructure();
    argument << icon.kind << icon.value;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SerializedIcon& icon) {
    argument.beginStructure();
    argument >> icon.kind >> icon.value;
    argument.endStructure();
    return argument;
}

// Keeps the order of the search, which is the order the shell receives.
QStringList idsOf(const QList<DesktopSearch::Found>& found) {
    QStringList ids;
    ids.reserve(found.size());
    for (const DesktopSearch::Found& one : found)
        ids.append(one.id);
    return ids;
}

} // namespace

// Must stand at global scope, outside the unnamed namespace, and before the first use of the type
// in a QVariant.
Q_DECLARE_METATYPE(SerializedIcon)

ShellSearchProvider::ShellSearchProvider(DesktopSearch* search, QObject* parent)
    : QObject(parent), m_search(search) {
    // Without these registrations QtDBus could not marshal the icon structure or the list that
    // GetResultMetas() returns.
    qDBusRegisterMetaType<SerializedIcon>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

// The path is percent-encoded as a URI, so a space in it becomes %20. Anything that is not an
// absolute path, an empty string too, is taken as a theme icon name.
QVariant ShellSearchProvider::serializedIcon(const QString& icon) {
    if (QDir::isAbsolutePath(icon)) {
        return QVariant::fromValue(
            SerializedIcon{QStringLiteral("file"),
                           QDBusVariant(QString::fromUtf8(QUrl::fromLocalFile(icon).toEncoded()))});
    }
    return QVariant::fromValue(
        SerializedIcon{QStringLiteral("themed"), QDBusVariant(QStringList{icon})});
}

QStringList ShellSearchProvider::GetInitialResultSet(const QStringList& terms) {
    return m_search ? idsOf(m_search->find(terms)) : QStringList();
}

// As the user types on, the shell passes the ids of the search before, so narrowing needs no state
// of its own.
QStringList ShellSearchProvider::GetSubsearchResultSet(const QStringList& previous_results,
                                                       const QStringList& terms) {
    return m_search ? idsOf(m_search->narrow(previous_results, terms)) : QStringList();
}

// The result may be shorter than the list of identifiers; each map carries its id, so that it can
// still be told which result it describes.
QList<QVariantMap> ShellSearchProvider::GetResultMetas(const QStringList& identifiers) {
    QList<QVariantMap> metas;
    if (!m_search)
        return metas;
    for (const QString& id : identifiers) {
        // A set deleted since the search is left out; the shell shows the rest.
        const std::optional<DesktopSearch::Result> result = m_search->describe(id);
        if (!result)
            continue;
        metas.append({{QStringLiteral("id"), result->id},
                      {QStringLiteral("name"), result->name},
                      {QStringLiteral("description"), result->description},
                      {QStringLiteral("icon"), serializedIcon(result->icon)},
                      // Older shells read the icon from its string form only.
                      {QStringLiteral("gicon"), result->icon}});
    }
    return metas;
}

// The identifier alone picks the set; the terms and the timestamp play no part.
void ShellSearchProvider::ActivateResult(const QString& identifier, const QStringList& terms,
                                         uint timestamp) {
    Q_UNUSED(terms)
    Q_UNUSED(timestamp)
    if (m_search && m_search->launch(identifier)) {
        // The id is logged only here, after launch() has accepted it.
        qCInfo(trovendaleLog).noquote() << "The desktop's search launches the set" << identifier;
        return;
    }
    // Not logged as given: the text comes from outside.
    qCWarning(trovendaleLog) << "The desktop's search asked for a set that is not there";
    // Only a call that came over D-Bus has a message to which an error can be sent.
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, tr("There is no set with this id any more"));
}

void ShellSearchProvider::LaunchSearch(const QStringList& terms, uint timestamp) {
    Q_UNUSED(timestamp)
    if (!m_search)
        return;
    // The shell hands over only the terms, not its results, so the search runs again.
    const QList<DesktopSearch::Found> found = m_search->find(terms);
    // With "a" and "b" found in this order, the window gets "a"; with nothing found it is still
    // shown, and show() gets an empty id.
    const QString best = found.isEmpty() ? QString() : found.first().id;
    qCInfo(trovendaleLog).noquote() << "The desktop's search shows the window with the set"
                                    << (best.isEmpty() ? QStringLiteral("selected before") : best);
    m_search->show(best);
}

#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class DesktopSearch;
class QDBusArgument;

// The program's KRunner runner (org.kde.krunner1), exported at objectPath on
// the program's bus name and announced by its D-Bus plugin file. Match ids
// are set ids; the default action launches the set, "show" shows it in the
// window.
class PlasmaRunner : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.kde.krunner1\">\n"
                "    <method name=\"Actions\">\n"
                "      <arg type=\"a(sss)\" name=\"matches\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"Run\">\n"
                "      <arg type=\"s\" name=\"matchId\" direction=\"in\"/>\n"
                "      <arg type=\"s\" name=\"actionId\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"Match\">\n"
                "      <arg type=\"s\" name=\"query\" direction=\"in\"/>\n"
                "      <arg type=\"a(sssida{sv})\" name=\"matches\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"Teardown\"/>\n"
                "  </interface>\n")

public:
    static inline const QString objectPath = QStringLiteral("/com/trovendale/Vantorelle/Runner");
    static inline const QString showAction = QStringLiteral("show");

    // KRunner's kinds of match (Plasma::QueryMatch::Type; category
    // relevance in Plasma 6).
    static constexpr int exactMatch = 100;
    static constexpr int possibleMatch = 30;

    struct RemoteMatch {
        QString id;
        QString text;
        QString iconName;
        int type = possibleMatch;
        double relevance = 0;
        QVariantMap properties;
    };

    struct RemoteAction {
        QString id;
        QString text;
        QString iconName;
    };

    // `search` none: nothing matches until setSearch() is called.
    explicit PlasmaRunner(DesktopSearch* search = nullptr, QObject* parent = nullptr);

    // Exported before the program owns its bus name, so that a call which
    // starts the program finds the object; the search comes once it is made.
    void setSearch(DesktopSearch* search) { m_search = search; }

public Q_SLOTS:
    Q_SCRIPTABLE QList<PlasmaRunner::RemoteMatch> Match(const QString& query);
    Q_SCRIPTABLE QList<PlasmaRunner::RemoteAction> Actions();
    Q_SCRIPTABLE void Run(const QString& matchId, const QString& actionId);
    // The end of a KRunner session: nothing is held for one.
    Q_SCRIPTABLE void Teardown() {}

private:
    DesktopSearch* m_search;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PlasmaRunner::RemoteMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, PlasmaRunner::RemoteMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const PlasmaRunner::RemoteAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, PlasmaRunner::RemoteAction& action);

Q_DECLARE_METATYPE(PlasmaRunner::RemoteMatch)
Q_DECLARE_METATYPE(PlasmaRunner::RemoteAction)

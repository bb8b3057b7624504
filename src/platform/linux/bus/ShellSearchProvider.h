#pragma once

#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class DesktopSearch;

// The program's search provider for GNOME Shell's overview
// (org.gnome.Shell.SearchProvider2), exported at objectPath on the program's
// bus name and announced by its search-provider file. Results are set ids.
class ShellSearchProvider : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.gnome.Shell.SearchProvider2\">\n"
                "    <method name=\"GetInitialResultSet\">\n"
                "      <arg type=\"as\" name=\"terms\" direction=\"in\"/>\n"
                "      <arg type=\"as\" name=\"results\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"GetSubsearchResultSet\">\n"
                "      <arg type=\"as\" name=\"previous_results\" direction=\"in\"/>\n"
                "      <arg type=\"as\" name=\"terms\" direction=\"in\"/>\n"
                "      <arg type=\"as\" name=\"results\" direction=\"out\"/>\n"
                "    </method>\n"
                "    <method name=\"GetResultMetas\">\n"
                "      <arg type=\"as\" name=\"identifiers\" direction=\"in\"/>\n"
                "      <arg type=\"aa{sv}\" name=\"metas\" direction=\"out\"/>\n"
                "      <annotation name=\"org.qtproject.QtDBus.QtTypeName.Out0\" "
                "value=\"QList&lt;QVariantMap&gt;\"/>\n"
                "    </method>\n"
                "    <method name=\"ActivateResult\">\n"
                "      <arg type=\"s\" name=\"identifier\" direction=\"in\"/>\n"
                "      <arg type=\"as\" name=\"terms\" direction=\"in\"/>\n"
                "      <arg type=\"u\" name=\"timestamp\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"LaunchSearch\">\n"
                "      <arg type=\"as\" name=\"terms\" direction=\"in\"/>\n"
                "      <arg type=\"u\" name=\"timestamp\" direction=\"in\"/>\n"
                "    </method>\n"
                "    <method name=\"Cancel\"/>\n"
                "  </interface>\n")

public:
    static inline const QString objectPath =
        QStringLiteral("/com/trovendale/Vantorelle/SearchProvider");

    // `search` none: every search finds nothing until setSearch() is called.
    explicit ShellSearchProvider(DesktopSearch* search = nullptr, QObject* parent = nullptr);

    // Exported before the program owns its bus name, so that a call which
    // starts the program finds the object; the search comes once it is made.
    void setSearch(DesktopSearch* search) { m_search = search; }

    // The icon as g_icon_serialize() gives it: ('themed', <['name']>) for a
    // theme icon name, ('file', <'file:///…'>) for an absolute path.
    static QVariant serializedIcon(const QString& icon);

public Q_SLOTS:
    Q_SCRIPTABLE QStringList GetInitialResultSet(const QStringList& terms);
    Q_SCRIPTABLE QStringList GetSubsearchResultSet(const QStringList& previous_results,
                                                   const QStringList& terms);
    Q_SCRIPTABLE QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    Q_SCRIPTABLE void ActivateResult(const QString& identifier, const QStringList& terms,
                                     uint timestamp);
    Q_SCRIPTABLE void LaunchSearch(const QStringList& terms, uint timestamp);
    // Answers come at once: there is nothing running to stop.
    Q_SCRIPTABLE void Cancel() {}

private:
    DesktopSearch* m_search;
};

// The search provider and the runner on a private session bus, called with
// gdbus as GNOME Shell and KRunner call them; the replies are read back with
// GLib, as the shell reads them.
#include "PrivateBus.h"
#include "platform/DesktopSearch.h"
#include "platform/linux/GObjectPtr.h"
#include "platform/linux/bus/DesktopSearchObjects.h"

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gio/gio.h>

namespace {
const QString busName = QStringLiteral("com.trovendale.Vantorelle");

// Drops one reference. g_variant_parse, g_variant_get_child_value and g_variant_lookup_value each
// hand a reference to the caller, so each result gets an owner of its own and a child may outlive
// the value it came from.
struct GVariantUnref {
    void operator()(GVariant* value) const {
        if (value)
            g_variant_unref(value);
    }
};
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
// Strings from g_variant_print and g_file_get_path come from GLib's allocator and must go back
// through g_free, not delete.
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

// Two sets, and what was asked of them.
class RecordingSearch : public DesktopSearch {
public:
    // "work" is in both names, "apps" only in the first, so the tests can narrow two results to
    // one. One icon is a theme name and the other an absolute path, which covers both icon forms
    // the replies must carry.
    QList<Result> sets = {{"id-work", "Work Apps", "1 application", "accessories-text-editor"},
                          {"id-files", "Files at work", "2 applications", "/opt/icons/files.png"}};
    QStringList launched;
    QStringList shown;

    // A set is found when its name contains every term, in whatever order and case. The score is
    // 1.0 only if the terms joined by single spaces equal the whole name: "work" and "APPS" give
    // 1.0 for "Work Apps", while "work" alone gives 0.5 for both sets.
    QList<Found> find(const QStringList& terms) const override {
        QList<Found> found;
        // std::all_of is true for an empty range, so without this choice a search with no terms
        // would find every set.
        for (const Result& set : terms.isEmpty() ? QList<Result>() : sets) {
            if (std::all_of(terms.begin(), terms.end(), [&set](const QString& term) {
                    return set.name.contains(term, Qt::CaseInsensitive);
                }))
                found.append(
                    {set.id, set.name.compare(terms.join(' '), Qt::CaseInsensitive) ? 0.5 : 1.0});
        }
        return found;
    }
    // Searches afresh and keeps what was found before. An id in previous that no set has, such as
    // id-gone, therefore drops out without a check of its own.
    QList<Found> narrow(const QStringList& previous, const QStringList& terms) const override {
        QList<Found> found;
        for (const Found& one : find(terms)) {
            if (previous.contains(one.id))
                found.append(one);
        }
        return found;
    }
    std::optional<Result> describe(const QString& id) const override {
        for (const Result& set : sets) {
            if (set.id == id)
                return set;
        }
        return std::nullopt;
    }
    // An unknown id records nothing and gives false, which the tests expect to reach the caller as
    // a D-Bus error.
    bool launch(const QString& id) override {
        if (!describe(id))
            return false;
        launched.append(id);
        return true;
    }
    void show(const QString& id) override { shown.append(id); }
};

struct Reply {
    // Stays -1, with value null, if gdbus does not finish in time, so a comparison with 0 fails
    // then too.
    int exitCode = -1;
    QString error;
    GVariantPtr value; // the reply's tuple, parsed as GLib reads it
};

// GLib's text form of a value, as gdbus prints and parses it.
QString textOf(GVariant* value) {
    // FALSE leaves out type annotations, which is why the tests compare an empty array as "([],)"
    // with no type before the brackets.
    GCharPtr text(g_variant_print(value, FALSE));
    return QString::fromUtf8(text.get());
}
} // namespace

// One bus and one set of exported objects serve the whole class. Requests come from gdbus as a
// separate process and are answered here over m_connection, then land in m_search, where the tests
// read what was launched or shown.
class TestSearchObjects : public QObject {
    Q_OBJECT

    PrivateBus m_bus;
    // QDBusConnection has no default constructor, so the member starts as a placeholder until
    // initTestCase assigns the real connection.
    QDBusConnection m_connection{QString()};
    RecordingSearch m_search;
    std::unique_ptr<DesktopSearchObjects> m_objects;

    // One gdbus call to the program's name; the event loop runs meanwhile,
    // since the objects answer from this process.
    Reply call(const QString& objectPath, const QString& method, const QStringList& arguments) {
        QProcess gdbus;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
        gdbus.setProcessEnvironment(environment);
        // The spy is in place before the process starts, so its end cannot be missed.
        QSignalSpy finished(&gdbus, &QProcess::finished);
        gdbus.start("gdbus", QStringList{"call", "--session", "--dest", busName, "--object-path",
                                         objectPath, "--method", method} +
                                 arguments);
        Reply reply;
        // QProcess::waitForFinished would not do here: it blocks this thread without delivering
        // the incoming D-Bus calls, and gdbus would wait for an answer that cannot come. After a
        // timeout the QProcess destructor kills gdbus.
        if (!finished.wait(20000))
            return reply;
        reply.exitCode = gdbus.exitCode();
        reply.error = QString::fromUtf8(gdbus.readAllStandardError());
        const QByteArray out = gdbus.readAllStandardOutput().trimmed();
        // No type is given, so the parser takes it from the printed text. If the text does not
        // parse, value stays null.
        if (reply.exitCode == 0)
            reply.value.reset(g_variant_parse(nullptr, out.constData(), nullptr, nullptr, nullptr));
        return reply;
    }
    // Arguments are GVariant text as gdbus reads it: "['work']" is an array with one string, and a
    // bare id-work is taken as a string because the method's signature asks for one.
    Reply shell(const QString& method, const QStringList& arguments) {
        return call(ShellSearchProvider::objectPath, "org.gnome.Shell.SearchProvider2." + method,
                    arguments);
    }
    Reply krunner(const QString& method, const QStringList& arguments) {
        return call(PlasmaRunner::objectPath, "org.kde.krunner1." + method, arguments);
    }

private Q_SLOTS:
    void initTestCase() {
        // A skip in initTestCase skips the whole class, so no test function has to look for gdbus
        // itself.
        if (QStandardPaths::findExecutable("gdbus").isEmpty())
            QSKIP("gdbus (libglib2.0-bin) is needed");
        QCOMPARE(m_bus.start(), QString());
        m_connection = m_bus.connect("program");
        m_objects = std::make_unique<DesktopSearchObjects>(m_connection);
        QVERIFY(m_objects->exported());
        // The name is claimed last, so whoever sees it on the bus finds the objects already
        // exported.
        QVERIFY(m_connection.registerService(busName));
    }

    void init() {
        m_search.launched.clear();
        m_search.shown.clear();
        // Set again before each test because one of them takes the search away, and test functions
        // can also be run singly or in another order.
        m_objects->setSearch(&m_search);
    }

    // What the shell asks while the user types, and when a result or the
    // program's icon is chosen.
    void answersTheShell() {
        Reply initial = shell("GetInitialResultSet", {"['work']"});
        QCOMPARE(initial.exitCode, 0);
        QVERIFY(initial.value);
        QCOMPARE(textOf(initial.value.get()), "(['id-work', 'id-files'],)");
        // id-files drops out because its name lacks "apps", and id-gone because no set has it.
        Reply narrower = shell("GetSubsearchResultSet",
                               {"['id-work', 'id-files', 'id-gone']", "['work', 'apps']"});
        QCOMPARE(textOf(narrower.value.get()), "(['id-work'],)");

        // The ids are asked in another order than the sets are stored. The checks below expect the
        // order of the request: index 0 is id-files and index 1 is id-work.
        Reply metas = shell("GetResultMetas", {"['id-files', 'id-gone', 'id-work']"});
        QCOMPARE(metas.exitCode, 0);
        GVariantPtr list(g_variant_get_child_value(metas.value.get(), 0));
        QCOMPARE(g_variant_n_children(list.get()), gsize(2)); // the unknown id is left out
        // Looks up one key in the a{sv} of one result. The lookup already unwraps the variant
        // around the value, and a missing key gives null, which text and icon turn into an empty
        // string.
        const auto field = [&list](gsize index, const char* key) {
            GVariantPtr meta(g_variant_get_child_value(list.get(), index));
            return GVariantPtr(g_variant_lookup_value(meta.get(), key, nullptr));
        };
        const auto text = [&field](gsize index, const char* key) {
            GVariantPtr value = field(index, key);
            return value ? QString::fromUtf8(g_variant_get_string(value.get(), nullptr))
                         : QString();
        };
        // Each icon as the shell makes it again: g_icon_deserialize, and the older string form.
        const auto icon = [&field](gsize index, const char* key) {
            GVariantPtr value = field(index, key);
            GObjectPtr<GIcon> gicon(
                !value ? nullptr
                : g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)
                    ? g_icon_new_for_string(g_variant_get_string(value.get(), nullptr), nullptr)
                    : g_icon_deserialize(value.get()));
            // A missing or unreadable icon becomes an empty string, so the comparison fails and
            // prints both sides instead of crashing on null.
            if (!gicon)
                return QString();
            if (G_IS_FILE_ICON(gicon.get())) {
                // The GFile still belongs to the icon and is not released here; only the path is a
                // new string that needs an owner.
                GCharPtr path(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(gicon.get()))));
                return "file " + QString::fromUtf8(path.get());
            }
            if (!G_IS_THEMED_ICON(gicon.get()))
                return QString();
            return "themed " +
                   QString::fromUtf8(g_themed_icon_get_names(G_THEMED_ICON(gicon.get()))[0]);
        };
        QCOMPARE(text(0, "id"), "id-files");
        QCOMPARE(text(0, "name"), "Files at work");
        QCOMPARE(text(0, "description"), "2 applications");
        QCOMPARE(icon(0, "icon"), "file /opt/icons/files.png");
        QCOMPARE(icon(0, "gicon"), "file /opt/icons/files.png");
        QCOMPARE(text(1, "id"), "id-work");
        QCOMPARE(icon(1, "icon"), "themed accessories-text-editor");
        QCOMPARE(icon(1, "gicon"), "themed accessories-text-editor");

        QCOMPARE(shell("ActivateResult", {"id-work", "['work']", "1234"}).exitCode, 0);
        QCOMPARE(m_search.launched, QStringList({"id-work"}));
        // gdbus turns an error reply into a non-zero exit code and prints the error's name on
        // standard error. The launch list is compared again to show that the refused call left no
        // trace.
        const Reply gone = shell("ActivateResult", {"id-gone", "['work']", "1234"});
        QVERIFY(gone.exitCode != 0);
        QVERIFY2(gone.error.contains("InvalidArgs"), qPrintable(gone.error));
        QCOMPARE(m_search.launched, QStringList({"id-work"}));

        // The search for "files" is expected to show the set it finds, and the one for "nothing"
        // to call show with an empty id, hence the two entries compared below.
        QCOMPARE(shell("LaunchSearch", {"['files']", "1234"}).exitCode, 0);
        QCOMPARE(shell("LaunchSearch", {"['nothing']", "1234"}).exitCode, 0);
        QCOMPARE(m_search.shown, QStringList({"id-files", QString()}));
        QCOMPARE(shell("Cancel", {}).exitCode, 0);
        QVERIFY(m_search.launched.size() == 1 && m_search.shown.size() == 2);
    }

    // What KRunner asks as the user types, and when a match or its action is chosen.
    void answersKRunner() {
        // Two spaces and capitals on purpose: the query must still come out as the terms "work"
        // and "APPS", which equal the whole name and score 1.0. The match then carries 100 and
        // 1.0, where the partial match further down carries 30 and 0.5.
        Reply match = krunner("Match", {"work  APPS"});
        QCOMPARE(match.exitCode, 0);
        QCOMPARE(textOf(match.value.get()),
                 "([('id-work', 'Work Apps', 'accessories-text-editor', 100, 1.0, "
                 "{'actions': <['show']>, 'subtext': <'1 application'>})],)");
        match = krunner("Match", {"work"});
        // Counts results by the quoted start of their ids, which occurs once in each match and in
        // no other field.
        QCOMPARE(textOf(match.value.get()).count("'id-"), 2);
        QVERIFY(textOf(match.value.get())
                    .contains("('id-files', 'Files at work', '/opt/icons/files.png', 30, 0.5, "));
        // A query of spaces holds no terms, so it must find nothing rather than every set.
        QCOMPARE(textOf(krunner("Match", {"  "}).value.get()), "([],)");

        QCOMPARE(textOf(krunner("Actions", {}).value.get()),
                 "([('show', 'Show in Vantorelle', 'document-open')],)");
        // An empty action launches the set and "show" shows it. An unknown action or an unknown id
        // must fail, and the lists compared at the end prove that neither was recorded.
        QCOMPARE(krunner("Run", {"id-work", ""}).exitCode, 0);
        QCOMPARE(krunner("Run", {"id-files", "show"}).exitCode, 0);
        QVERIFY(krunner("Run", {"id-work", "delete"}).exitCode != 0);
        QVERIFY(krunner("Run", {"id-gone", ""}).exitCode != 0);
        QCOMPARE(krunner("Teardown", {}).exitCode, 0);
        QCOMPARE(m_search.launched, QStringList({"id-work"}));
        QCOMPARE(m_search.shown, QStringList({"id-files"}));
    }

    // Exported before the program is ready: calls find nothing and do nothing.
    void answersEmptyBeforeTheSearchIsThere() {
        m_objects->setSearch(nullptr);
        QCOMPARE(textOf(shell("GetInitialResultSet", {"['work']"}).value.get()), "([],)");
        QCOMPARE(textOf(shell("GetResultMetas", {"['id-work']"}).value.get()), "([],)");
        QCOMPARE(textOf(krunner("Match", {"work"}).value.get()), "([],)");
        // Queries get an empty list, but running a match has to fail, since without a search there
        // is nothing to launch.
        QVERIFY(krunner("Run", {"id-work", ""}).exitCode != 0);
        QCOMPARE(m_search.launched, QStringList());
    }

    // Both interfaces are introspected as the desktops expect them.
    void introspectsAsTheDesktopsExpect() {
        // Runs gdbus in the same way as call(), but keeps the raw text: introspect prints a
        // description of the interface, not a GVariant that could be parsed.
        for (const QString& path : {ShellSearchProvider::objectPath, PlasmaRunner::objectPath}) {
            QProcess gdbus;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
            gdbus.setProcessEnvironment(environment);
            QSignalSpy finished(&gdbus, &QProcess::finished);
            gdbus.start("gdbus",
                        {"introspect", "--session", "--dest", busName, "--object-path", path});
            QVERIFY(finished.wait(20000));
            const QString out = QString::fromUtf8(gdbus.readAllStandardOutput());
            if (path == ShellSearchProvider::objectPath) {
                // The spaces and the line break are part of gdbus's own layout, which lines up the
                // arguments in columns. The text matches only if argument names, order and types
                // all agree.
                QVERIFY2(out.contains("GetResultMetas(in  as identifiers,\n"
                                      "                     out aa{sv} metas);"),
                         qPrintable(out));
                QVERIFY(out.contains("ActivateResult(in  s identifier,"));
            } else {
                QVERIFY2(
                    out.contains("Match(in  s query,\n            out a(sssida{sv}) matches);"),
                    qPrintable(out));
                QVERIFY(out.contains("Actions(out a(sss) matches);"));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestSearchObjects)
#include "tst_searchobjects.moc"

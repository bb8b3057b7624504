/*
 * Starts a private bus and checks both launch paths on it: calls to a D-Bus application running as
 * a child process, and the request that puts a process into a systemd scope. The child prints a
 * line for each call it gets, and the test reads these lines in order. For scopes, a fake manager
 * in the test process records the calls and sends the replies. Connections to the bus are made
 * after initTestCase has started it.
 */
#include "PrivateBus.h"
#include "platform/linux/signals/DBusApplications.h"
#include "platform/linux/signals/SystemdScopes.h"

#include <QCoroTask>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// The systemd user manager as far as launching needs it: it records each
// StartTransientUnit call and answers with a job path.
class FakeSystemdManager : public QDBusVirtualObject {
public:
    // What one call carried. Properties are kept by name, and the value is unpacked just for PIDs.
    struct Call {
        QString signature;
        QString name;
        QString mode;
        QStringList properties;
        QList<uint> pids;
    };
    QList<Call> calls;
    QString refusal; // an error name to answer with, when set

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // False leaves the message unhandled, and Qt then answers the caller with an error itself.
        if (message.member() != QLatin1String("StartTransientUnit"))
            return false;
        Call call;
        call.signature = message.signature();
        const QVariantList arguments = message.arguments();
        call.name = arguments.value(0).toString();
        call.mode = arguments.value(1).toString();
        // An array of structures has no ready-made Qt type, so it arrives as a QDBusArgument to be
        // unpacked by hand. It has to be const: that selects the reading overloads of
        // beginStructure() and the like instead of the writing ones.
        const QDBusArgument properties = arguments.value(2).value<QDBusArgument>();
        properties.beginArray();
        // Reading moves through the message in order, so name and value are taken as they were
        // sent, and the structure is closed before the next one is opened.
        while (!properties.atEnd()) {
            QString name;
            QDBusVariant value;
            properties.beginStructure();
            properties >> name >> value;
            properties.endStructure();
            call.properties.append(name);
            if (name == QLatin1String("PIDs"))
                value.variant().value<QDBusArgument>() >> call.pids;
        }
        properties.endArray();
        // Recorded before the refusal is looked at, so refused calls count too.
        calls.append(call);
        if (!refusal.isEmpty()) {
            connection.send(message.createErrorReply(refusal, QStringLiteral("Unit exists")));
            return true;
        }
        connection.send(message.createReply(QVariant::fromValue(
            QDBusObjectPath(QStringLiteral("/org/freedesktop/systemd1/job/1")))));
        return true;
    }
};

// Runs an event loop until the task is done, so replies and the fake manager in this same thread
// are served meanwhile.
template <typename T> T await(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

} // namespace

// D-Bus-activatable applications and systemd scopes on a bus of the test's own.
class TestDBusSignals : public QObject {
    Q_OBJECT

private:
    PrivateBus m_bus;
    QProcess m_application;
    // Has both dots and a dash, which an object path can't contain: the path becomes
    // /org/example/Bus_App while the bus name keeps the dash.
    const QString m_id = QStringLiteral("org.example.Bus-App");

    QString nextLine() {
        // Checks for a buffered line first, as several may have arrived together. After 20 seconds
        // without one, the placeholder text makes the caller's comparison fail and show what was
        // expected.
        if (!m_application.canReadLine() &&
            !QTest::qWaitFor([this] { return m_application.canReadLine(); }, 20000))
            return QStringLiteral("(nothing)");
        return QString::fromUtf8(m_application.readLine().trimmed());
    }

private Q_SLOTS:
    void initTestCase() {
        const QString failure = m_bus.start();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }
    void cleanupTestCase() {
        // Ends a child left running when a test stopped early.
        m_application.kill();
        m_application.waitForFinished(5000);
    }

    void objectPaths_data() {
        QTest::addColumn<QString>("desktopId");
        QTest::addColumn<QString>("path");
        QTest::newRow("reverse DNS") << "org.gnome.TextEditor"
                                     << "/org/gnome/TextEditor";
        QTest::newRow("dash") << "org.example.Bus-App"
                              << "/org/example/Bus_App";
    }
    void objectPaths() {
        QFETCH(QString, desktopId);
        QFETCH(QString, path);
        QCOMPARE(DBusApplications::objectPath(desktopId), path);
    }

    void runningActivatedAndHandedItems() {
        DBusApplications applications(m_bus.connect(QStringLiteral("applications")));
        // Watching begins before the application starts, so its arrival on the bus is seen as a
        // change.
        applications.watch(m_id);
        QSignalSpy owners(&applications, &DBusApplications::ownerChanged);
        QVERIFY(!await(applications.hasOwner(m_id)));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without this the child would look for the user's session bus and not the private one.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        m_application.setProcessEnvironment(environment);
        m_application.start(QStringLiteral(DBUSAPP_PATH), {m_id});
        QCOMPARE(nextLine(), QStringLiteral("ready"));
        QVERIFY(await(applications.hasOwner(m_id)));
        // The signal may come later than the reply to hasOwner, hence the wait for it.
        QTRY_COMPARE_WITH_TIMEOUT(owners.size(), 1, 20000);
        QCOMPARE(owners.at(0).at(0).toString(), m_id);
        QCOMPARE(owners.at(0).at(1).toBool(), true);

        // An empty optional means success; a failure carries its reason as text.
        QCOMPARE(await(applications.activate(m_id, QStringLiteral("id_TIME7"))), std::nullopt);
        QCOMPARE(nextLine(), QStringLiteral("Activate desktop-startup-id=id_TIME7"));
        const QList<QUrl> items{QUrl::fromLocalFile(QStringLiteral("/tmp/a file.txt")),
                                QUrl(QStringLiteral("https://example.org/?q=1"))};
        // The empty token is still passed on, so the printed line ends in a bare
        // "desktop-startup-id=".
        QCOMPARE(await(applications.open(m_id, items, QString())), std::nullopt);
        QCOMPARE(nextLine(),
                 QStringLiteral("Open file:///tmp/a%20file.txt https://example.org/?q=1 "
                                "desktop-startup-id="));

        // A killed process can't give up its name; the bus releases it when the connection drops,
        // and that must be reported as well.
        m_application.kill();
        QVERIFY(m_application.waitForFinished(10000));
        QTRY_COMPARE_WITH_TIMEOUT(owners.size(), 2, 20000);
        QCOMPARE(owners.at(1).at(1).toBool(), false);
        QVERIFY(!await(applications.hasOwner(m_id)));
        // An application that is not there gives the bus's reason.
        QVERIFY(await(applications.activate(m_id, QString())).has_value());
    }

    void launchedProcessGoesIntoATransientScope() {
        FakeSystemdManager manager;
        QDBusConnection systemd = m_bus.connect(QStringLiteral("systemd"));
        // The object is registered before the name, so whoever finds the service on the bus finds
        // the object too.
        QVERIFY(
            systemd.registerVirtualObject(QStringLiteral("/org/freedesktop/systemd1"), &manager));
        QVERIFY(systemd.registerService(QStringLiteral("org.freedesktop.systemd1")));

        SystemdScopes scopes(m_bus.connect(QStringLiteral("launcher")));
        // The fake manager doesn't look the process up, so 4321 needs no real process behind it.
        QCOMPARE(await(scopes.moveIntoScope(QStringLiteral("firefox-esr"), 4321)), std::nullopt);
        QCOMPARE(manager.calls.size(), 1);
        const FakeSystemdManager::Call call = manager.calls.first();
        QCOMPARE(call.signature, QStringLiteral("ssa(sv)a(sa(sv))"));
        // Dashes separate the parts of the unit name, so the one inside firefox-esr is escaped as
        // \x2d and the process id stays the last part.
        QCOMPARE(call.name, QStringLiteral("app-vantorelle-firefox\\x2desr-4321.scope"));
        QCOMPARE(call.mode, QStringLiteral("fail"));
        QVERIFY(call.properties.contains(QStringLiteral("PIDs")));
        QCOMPARE(call.pids, QList<uint>{4321});

        manager.refusal = QStringLiteral("org.freedesktop.systemd1.UnitExists");
        // The caller gets the message of the error reply, not the error's name.
        QCOMPARE(await(scopes.moveIntoScope(QStringLiteral("firefox-esr"), 4321)),
                 QStringLiteral("Unit exists"));

        systemd.unregisterService(QStringLiteral("org.freedesktop.systemd1"));
        systemd.unregisterObject(QStringLiteral("/org/freedesktop/systemd1"));
        // No manager on the bus: a quick refusal, nothing started on demand.
        QVERIFY(await(scopes.moveIntoScope(QStringLiteral("firefox-esr"), 4321)).has_value());
        // Still the accepted and the refused call: the third one never reached the manager.
        QCOMPARE(manager.calls.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDBusSignals)
#include "tst_dbussignals.moc"

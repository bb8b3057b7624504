/*
 * Sends notifications through the notifier to a virtual object that plays the notification server,
 * with both ends in this process on a private bus. The first test gives that server a capability
 * list and compares the bodies it received: escaped if the server takes markup, unchanged if it
 * does not. The second leaves the service name unclaimed and expects the notifier to report
 * failure.
 */
#include "PrivateBus.h"
#include "platform/linux/bus/FreedesktopNotifier.h"

#include <QCoroTask>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>

namespace {

// A notification server as far as the notifier needs one: it states its
// capabilities and records what it was asked to show.
class FakeNotificationServer : public QDBusVirtualObject {
public:
    QStringList capabilities;
    QStringList summaries;
    QStringList bodies;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QLatin1String("GetCapabilities")) {
            connection.send(message.createReply(capabilities));
            return true;
        }
        // Returning false tells QtDBus that the call was not handled, so the caller gets an error
        // instead of waiting for a reply.
        if (message.member() != QLatin1String("Notify"))
            return false;
        // Notify carries the program name, the replaced id, the icon, the summary and the body in
        // this order, hence 3 and 4. value() gives an empty variant if the call has fewer
        // arguments.
        summaries.append(message.arguments().value(3).toString());
        bodies.append(message.arguments().value(4).toString());
        // The protocol's reply is an id of D-Bus type u, so the number must be a uint; a plain int
        // would go out as type i.
        connection.send(message.createReply(uint(7)));
        return true;
    }
};

} // namespace

// Desktop notifications against a notification server on a bus of the test's own.
class TestNotifier : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesShowAsWritten_data() {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("sent");
        const QString name = QStringLiteral("Could not open “<b>Tom & Jerry</b>”");
        QTest::newRow("markup server") << QStringList{"body", "body-markup"} << name
                                       << QStringLiteral("Could not open “&lt;b&gt;Tom &amp; "
                                                         "Jerry&lt;/b&gt;”");
        QTest::newRow("plain server") << QStringList{"body"} << name << name;
    }
    void namesShowAsWritten() {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, body);
        QFETCH(QString, sent);
        PrivateBus bus;
        const QString failure = bus.start();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
        QDBusConnection serverBus = bus.connect(QStringLiteral("server"));
        FakeNotificationServer server;
        server.capabilities = capabilities;
        QVERIFY(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        QVERIFY(serverBus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"),
                                                &server));

        FreedesktopNotifier notifier(bus.connect(QStringLiteral("client")));
        QVERIFY(QCoro::waitFor(notifier.notify(QStringLiteral("Vantorelle <1>"), body)));
        // The same notifier sends twice, so the second body must come out exactly like the first.
        QVERIFY(QCoro::waitFor(notifier.notify(QStringLiteral("again"), body)));
        QCOMPARE(server.bodies, QStringList({sent, sent}));
        // The summary is plain text by the protocol, on every server.
        QCOMPARE(server.summaries.value(0), QStringLiteral("Vantorelle <1>"));
        // The server is declared after serverBus and destroyed before it, so its path is given up
        // while the object still exists.
        serverBus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    void noServerIsNoNotification() {
        PrivateBus bus;
        const QString failure = bus.start();
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
        FreedesktopNotifier notifier(bus.connect(QStringLiteral("client")));
        QVERIFY(
            !QCoro::waitFor(notifier.notify(QStringLiteral("Vantorelle"), QStringLiteral("x"))));
    }
};

QTEST_GUILESS_MAIN(TestNotifier)
#include "tst_notifier.moc"

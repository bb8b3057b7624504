/*
 * Checks that a tray is noticed in both forms used on X11 desktops: a StatusNotifier host
 * announced over D-Bus and an XEmbed manager that owns the screen's tray selection. Three tests
 * drive DesktopTrayHost directly and give it just one of the two sources, so the signal can come
 * only from that one. The last starts the real program without a tray, lets one appear, and reads
 * the item's tooltip and menu back over D-Bus. The X server is shared by the class, while each
 * test that uses D-Bus starts its own bus.
 */
#include "FakeStatusNotifierWatcher.h"
#include "PrivateBus.h"
#include "XvfbSession.h"
#include "platform/linux/bus/DesktopTrayHost.h"
#include "platform/linux/x11/X11Windows.h"
#include "platform/linux/x11/XEmbedTrayWatch.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

namespace {

// An XEmbed tray manager: takes the screen's tray selection and says so.
void becomeTrayManager(XcbConnection& x) {
    xcb_connection_t* c = x.connection();
    // The selection is named after the screen: on screen 0 it is _NET_SYSTEM_TRAY_S0.
    const xcb_atom_t selection =
        x.atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(x.screenNumber()));
    const xcb_window_t owner = x.ownWindow();
    // Ownership comes before the announcement, because a client that hears MANAGER looks up the
    // owner and would otherwise find none.
    xcb_set_selection_owner(c, owner, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = x.root();
    message.type = x.atom("MANAGER");
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = selection;
    message.data.data32[2] = owner;
    // Sent to the root window with the StructureNotify mask, so it reaches the clients that
    // selected those events there.
    xcb_send_event(c, false, x.root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb only queues requests; without the flush neither the ownership nor the message need reach
    // the server.
    xcb_flush(c);
}

// The title of a StatusNotifierItem's ToolTip (s, a(iiay), s, s): what trays
// show and read out for the item.
QString toolTipTitle(const QVariant& value) {
    const QDBusArgument argument = value.value<QDBusArgument>();
    QString iconName;
    QString title;
    argument.beginStructure();
    argument >> iconName;
    // QDBusArgument can only be read forwards. The title lies behind the icon pictures, so each
    // picture is read and dropped to get there.
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        argument.beginStructure();
        argument >> width >> height >> pixels;
        argument.endStructure();
    }
    argument.endArray();
    QString subtitle;
    argument >> title >> subtitle;
    argument.endStructure();
    return title;
}

// Every label of a com.canonical.dbusmenu GetLayout reply, submenus included.
void collectLabels(const QDBusArgument& item, QStringList& labels) {
    int id = 0;
    QVariantMap properties;
    item.beginStructure();
    item >> id >> properties;
    if (properties.contains(QStringLiteral("label")))
        labels.append(properties.value(QStringLiteral("label")).toString());
    item.beginArray();
    while (!item.atEnd()) {
        QDBusVariant child;
        item >> child;
        collectLabels(qvariant_cast<QDBusArgument>(child.variant()), labels);
    }
    item.endArray();
    item.endStructure();
}

QStringList menuLabels(const QDBusMessage& reply) {
    QStringList labels;
    // GetLayout answers with a revision number and then the root item, so the layout is argument
    // 1. An error reply gives an empty list, which lets a caller simply ask again.
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 2)
        collectLabels(qvariant_cast<QDBusArgument>(reply.arguments().at(1)), labels);
    return labels;
}

// A dbusmenu label as the tray shows it: "__" is an underscore, a lone '_'
// marks the mnemonic of the character after it.
QString shownLabel(const QString& label) {
    QString shown;
    for (qsizetype i = 0; i < label.size(); ++i) {
        // Skips the underscore and takes the character after it as it is, even another underscore:
        // "Under__score" becomes "Under_score" and "A_&B__c" becomes "A&B_c". An underscore at the
        // very end has nothing to mark and is kept.
        if (label[i] == u'_' && i + 1 < label.size())
            ++i;
        shown.append(label[i]);
    }
    return shown;
}

} // namespace

// The desktop's tray host on a bus and an X server of the test's own.
class TestTrayHost : public QObject {
    Q_OBJECT

    XvfbSession m_session;

private Q_SLOTS:
    void initTestCase() {
        const QString error = m_session.start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void statusNotifierHostAppears() {
        PrivateBus bus;
        QVERIFY(bus.start().isEmpty());
        // The null watch leaves out the X side, so only the bus can make this host report a tray.
        DesktopTrayHost host(bus.connect(QStringLiteral("program")), nullptr);
        QSignalSpy appeared(&host, &TrayHost::appeared);

        // A watcher without a host is no tray yet.
        QDBusConnection trayBus = bus.connect(QStringLiteral("tray"));
        FakeStatusNotifierWatcher watcher;
        QVERIFY(watcher.start(trayBus));
        QDBusConnection probe = bus.connect(QStringLiteral("probe"));
        // A round trip through the watcher: the host has had its answer by then.
        QDBusMessage ask = QDBusMessage::createMethodCall(
            DesktopTrayHost::watcherService, QStringLiteral("/StatusNotifierWatcher"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        ask << QStringLiteral("org.kde.StatusNotifierWatcher")
            << QStringLiteral("IsStatusNotifierHostRegistered");
        // The watcher lives in this thread, so the wait must keep the event loop running; a plain
        // blocking call would stop the watcher from answering.
        QCOMPARE(probe.call(ask, QDBus::BlockWithGui).type(), QDBusMessage::ReplyMessage);
        QCoreApplication::processEvents();
        // An absence cannot be waited for, so it is checked only after the round trip has given
        // the host its chance to get this wrong.
        QVERIFY(!host.isPresent());

        watcher.announceHost(trayBus);
        QTRY_COMPARE(appeared.count(), 1);
        QVERIFY(host.isPresent());
    }

    void aHostThereAtStartIsFound() {
        PrivateBus bus;
        QVERIFY(bus.start().isEmpty());
        QDBusConnection trayBus = bus.connect(QStringLiteral("tray"));
        FakeStatusNotifierWatcher watcher;
        // The reverse of the test above: the host is registered before the program looks, so no
        // announcement follows and the state has to be asked for.
        watcher.hostRegistered = true;
        QVERIFY(watcher.start(trayBus));
        DesktopTrayHost host(bus.connect(QStringLiteral("program")), nullptr);
        // The spy comes after the constructor, so the test counts on the signal being sent later
        // from the event loop.
        QSignalSpy appeared(&host, &TrayHost::appeared);
        QTRY_COMPARE(appeared.count(), 1);
        QVERIFY(host.isPresent());
    }

    void xembedTrayAppears() {
        // Two separate X connections, so the tray's owner and its watcher are different clients,
        // as on a desktop.
        auto manager = XcbConnection::open(m_session.environment());
        QVERIFY(manager);
        auto watched = XcbConnection::open(m_session.environment());
        QVERIFY(watched);
        // No bus was ever opened under this name, which gives a disconnected connection and leaves
        // the X side as the only source.
        DesktopTrayHost host(QDBusConnection(QStringLiteral("none")),
                             std::make_unique<XEmbedTrayWatch>(std::move(watched)));
        QSignalSpy appeared(&host, &TrayHost::appeared);
        QVERIFY(!host.isPresent());

        becomeTrayManager(*manager);
        QTRY_COMPARE(appeared.count(), 1);
        QVERIFY(host.isPresent());

        // A later watch finds the owner at once.
        DesktopTrayHost later(
            QDBusConnection(QStringLiteral("none")),
            std::make_unique<XEmbedTrayWatch>(XcbConnection::open(m_session.environment())));
        // Checked without running the event loop, so the owner must have been looked up during
        // construction. The manager's connection has to be open still, since a selection loses its
        // owner when that client disconnects.
        QVERIFY(later.isPresent());
    }

    // The program started where no tray was: once one appears, its item
    // registers there as a StatusNotifierItem, which it could not had the
    // toolkit's tray been asked before (it decides once, at the first call).
    void theProgramsItemComesWithTheTray() {
        PrivateBus bus;
        QVERIFY(bus.start().isEmpty());
        QProcessEnvironment environment = m_session.environment();
        // Points the program at the test's bus instead of the session it is run from.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Qt picks its platform theme by this variable; without it the result does not depend on
        // the desktop the test runs on.
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        // libxkbcommon-x11 reads X atom names with strndup past their end,
        // which strict string checks take for an overflow.
        if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                   QStringLiteral(":strict_string_checks=0"));
        // Names the menu formats would take for mnemonics.
        const QStringList names{QStringLiteral("Under_score"), QStringLiteral("&&"),
                                QStringLiteral("A&B_c")};
        // Each set is created by a run of its own that ends before the program starts, so the
        // program finds all three when it builds its menu.
        for (const QString& name : names) {
            QProcess create;
            create.setProcessEnvironment(environment);
            create.start(QStringLiteral(VANTORELLE_BINARY),
                         {QStringLiteral("create"), name, QStringLiteral("org.example.App")});
            QVERIFY(create.waitForFinished(20000));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(VANTORELLE_BINARY), {});
        QVERIFY(program.waitForStarted());

        auto x = XcbConnection::open(m_session.environment());
        QVERIFY(x);
        const X11WindowOwner owner{
            QStringLiteral("com.trovendale.Vantorelle"), {}, {program.processId()}};
        const auto windowMapped = [&] {
            for (const X11Window& window : X11Windows(*x).of(owner)) {
                if (window.mapped)
                    return true;
            }
            return false;
        };
        // A mapped window shows that the program is up while there is still no tray. Only then may
        // the watcher start, or the test would not cover a tray that comes late.
        QTRY_VERIFY_WITH_TIMEOUT(windowMapped(), 20000);

        QDBusConnection trayBus = bus.connect(QStringLiteral("tray"));
        FakeStatusNotifierWatcher watcher;
        QVERIFY(watcher.start(trayBus));
        watcher.announceHost(trayBus);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.items.size(), 1, 20000);

        QDBusMessage ask = QDBusMessage::createMethodCall(
            watcher.items.first(), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        ask << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("ToolTip");
        // A plain blocking call is enough here, because the item belongs to another process that
        // runs its own event loop.
        const QDBusReply<QDBusVariant> toolTip = trayBus.call(ask);
        QVERIFY2(toolTip.isValid(), qPrintable(toolTip.error().message()));
        QCOMPARE(toolTipTitle(toolTip.value().variant()), QStringLiteral("Vantorelle"));

        // The menu as the tray reads it: each name shows as written.
        QDBusMessage askMenu = QDBusMessage::createMethodCall(
            watcher.items.first(), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        askMenu << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
        const QDBusReply<QDBusVariant> menuPath = trayBus.call(askMenu);
        QVERIFY2(menuPath.isValid(), qPrintable(menuPath.error().message()));
        // The Menu property holds only an object path; the labels have to be fetched from that
        // object through the dbusmenu interface.
        const QString path = qvariant_cast<QDBusObjectPath>(menuPath.value().variant()).path();
        QDBusMessage layout = QDBusMessage::createMethodCall(
            watcher.items.first(), path, QStringLiteral("com.canonical.dbusmenu"),
            QStringLiteral("GetLayout"));
        // Starts at the root item 0, with -1 for all levels below it, and asks for no property but
        // the label.
        layout << 0 << -1 << QStringList{QStringLiteral("label")};
        QStringList labels;
        // The menu may be filled after the item has registered, so the layout is fetched anew on
        // each try. The assignment inside the condition keeps the last answer for the checks
        // below.
        QTRY_VERIFY_WITH_TIMEOUT(
            (labels = menuLabels(trayBus.call(layout))).contains("Under__score"), 20000);
        QStringList shown;
        for (const QString& label : labels)
            shown.append(shownLabel(label));
        for (const QString& name : names)
            QVERIFY2(shown.contains(name), qPrintable(labels.join(u'|')));
        // The raw labels are compared too: an underscore of the name arrives doubled, a lone one
        // stands before an ampersand, and the ampersands themselves arrive unchanged.
        QVERIFY2(labels.contains(QStringLiteral("_&&")), qPrintable(labels.join(u'|')));
        QVERIFY2(labels.contains(QStringLiteral("A_&B__c")), qPrintable(labels.join(u'|')));

        // Asks the program to end by itself, which it must do within ten seconds.
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestTrayHost)
#include "tst_trayhost.moc"

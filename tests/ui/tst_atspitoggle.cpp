// The window's controls through the desktop's real accessibility bus: run
// under dbus-run-session and X11, the test asks Qt's AT-SPI bridge, as a
// screen reader does, for the "Show in tray" box and calls its "toggle"
// action over D-Bus, and for a list's row button and in-place editor.
#include "FakeClock.h"
#include "FakeLoginItem.h"
#include "FakeStatusBar.h"
#include "MemorySettingsStore.h"
#include "RecordedLines.h"
#include "model/AppStorage.h"
#include "platform/NotificationCenter.h"
#include "state/LaunchAtLoginManager.h"
#include "state/MenuBarManager.h"
#include "state/TrovendaleViewModel.h"
#include "ui/app/PreferencesDialog.h"
#include "ui/controls/ListViewAccessible.h"
#include "ui/controls/RowButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>

namespace {
const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");

// An object on the accessibility bus is addressed by both parts: the bus name of the process that
// owns it and the object's path there.
struct Node {
    QString service;
    QString path;
};

// A small screen reader. connect() has to succeed first, since the other methods go through
// call(), which uses the connection it opens. Trees are walked with children() and name(), and
// find() joins the two.
class AtSpiClient {
public:
    // The accessibility bus is separate from the session bus, which only tells its address. A
    // blocking call does here because another process answers it, not the bridge in this one.
    bool connect() {
        const QDBusMessage reply =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return false;
        // Qt keeps connections by name, so the second test's client gets the one the first test
        // opened.
        m_bus = QDBusConnection::connectToBus(reply.arguments().value(0).toString(),
                                              QStringLiteral("screen-reader"));
        return m_bus.isConnected();
    }

    // The method's reply; the event loop turns meanwhile, so that this
    // process's own bridge can answer.
    QDBusMessage call(const Node& node, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(node.service, node.path, interface, method);
        message.setArguments(arguments);
        // The call's own limit of 5 seconds is shorter than the spy's 6, so a silent peer ends as
        // an error reply before the wait gives up.
        QDBusPendingCallWatcher watcher(m_bus.asyncCall(message, 5000));
        // A call that has finished by now is not waited for, or the spy could sit out its full
        // time.
        if (!watcher.isFinished()) {
            QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
            finished.wait(6000);
        }
        return watcher.reply();
    }

    // A failed call gives an empty list, the same as a node without children. The tests use this
    // to poll until the desktop has a child.
    QList<Node> children(const Node& node) {
        const QDBusMessage reply = call(node, accessible, QStringLiteral("GetChildren"));
        QList<Node> nodes;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return nodes;
        // The reply is an array of pairs, a type Qt has no ready conversion for, so it is taken
        // apart by hand. Each child brings its own service, because the desktop's children live in
        // other processes than the registry.
        const QDBusArgument array = reply.arguments().at(0).value<QDBusArgument>();
        array.beginArray();
        while (!array.atEnd()) {
            QString service;
            QDBusObjectPath path;
            array.beginStructure();
            array >> service >> path;
            array.endStructure();
            nodes.append({service, path.path()});
        }
        array.endArray();
        return nodes;
    }

    QString name(const Node& node) {
        const QDBusMessage reply =
            call(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {accessible, QStringLiteral("Name")});
        // The property comes wrapped in a variant. A failed call leaves nothing to unwrap and ends
        // as an empty name, which matches none of the names searched for.
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    }

    // The first node named `wanted` below `root`, breadth first.
    std::optional<Node> find(const Node& root, const QString& wanted) {
        QList<Node> queue{root};
        // Each node visited costs a round trip for its name and, unless it matches, another for
        // its children, so the walk stops after 500. The root itself is compared first.
        for (int visited = 0; !queue.isEmpty() && visited < 500; ++visited) {
            const Node node = queue.takeFirst();
            if (name(node) == wanted)
                return node;
            queue.append(children(node));
        }
        return std::nullopt;
    }

    // Calls the node's action of that name; false if it has none.
    bool doAction(const Node& node, const QString& action) {
        const QString interface = QStringLiteral("org.a11y.atspi.Action");
        const QDBusMessage actions = call(node, interface, QStringLiteral("GetActions"));
        if (actions.type() != QDBusMessage::ReplyMessage)
            return false;
        const QDBusArgument array = actions.arguments().at(0).value<QDBusArgument>();
        // DoAction takes an action's position, not its name, so the list is read to find it. The
        // first match counts, and the loop still runs to the end so that m_seen gets all the
        // names.
        int index = -1;
        array.beginArray();
        for (int i = 0; !array.atEnd(); ++i) {
            QString actionName, description, keys;
            array.beginStructure();
            array >> actionName >> description >> keys;
            array.endStructure();
            // The bridge gives the actions' names as the user reads them ("Toggle").
            if (actionName.compare(action, Qt::CaseInsensitive) == 0 && index < 0)
                index = i;
            m_seen.append(actionName);
        }
        array.endArray();
        if (index < 0)
            return false;
        return call(node, interface, QStringLiteral("DoAction"), {index})
            .arguments()
            .value(0)
            .toBool();
    }

    // It grows with each doAction() call and is not cleared between them.
    QStringList m_seen; // the action names offered, for a failure's message

private:
    // Not connected until connect() replaces it.
    QDBusConnection m_bus{QString()};
};

// A delegate that draws one button on each row, and names its editor.
class ButtonDelegate final : public QStyledItemDelegate, public RowButtons {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Counts the presses that arrive through pressRowButton(), the test's proof that the action
    // reached the delegate.
    int presses = 0;

    int rowButtonCount(const QModelIndex&) const override { return 1; }
    // The row's text is part of the name, so row "Mail" gives "Configure Mail", the name the test
    // searches for.
    QString rowButtonName(const QModelIndex& index, int) const override {
        return QStringLiteral("Configure ") + index.data().toString();
    }
    // A square as high as the row, at its right end in either layout direction. For a row 200 wide
    // from x 0 and 20 high, right() is 199 and the button covers 179 to 198.
    QRect rowButtonRect(const QRect& row, Qt::LayoutDirection, int) const override {
        return {row.right() - row.height(), row.top(), row.height(), row.height()};
    }
    void pressRowButton(const QModelIndex&, int) override { ++presses; }
    // The name set here is what the test later looks for below the row being edited.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor->setAccessibleName(QStringLiteral("New name"));
        return editor;
    }
};

// The root of the whole desktop, whose children are the applications that have registered with the
// bus.
const Node desktop{QStringLiteral("org.a11y.atspi.Registry"),
                   QStringLiteral("/org/a11y/atspi/accessible/root")};
} // namespace

class TestAtSpiToggle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showInTrayTogglesThroughTheAccessibilityBus() {
        // Each object is handed some of those above it, so the order of declaration matters: the
        // dialog, made last, is destroyed first.
        MemorySettingsStore settings;
        AppStorage storage{settings};
        FakeClock clock;
        NotificationCenter notifications;
        ViewModelServices services{storage, settings, clock, notifications};
        services.refreshCatalogAtStartUp = false;
        TrovendaleViewModel viewModel(services);
        FakeStatusBar bar;
        MenuBarManager manager(viewModel, settings, notifications, bar);
        FakeLoginItem loginItem;
        RecordedLines loginLines;
        LaunchAtLoginManager launchAtLogin(loginItem, loginLines);
        PreferencesDialog dialog(manager, &launchAtLogin);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The starting state has to be on, because the first toggle is expected to turn it off.
        QVERIFY(manager.isEnabled());

        AtSpiClient reader;
        QVERIFY2(reader.connect(), "no accessibility bus");
        // This program, once its bridge has registered with the desktop.
        QTRY_VERIFY_WITH_TIMEOUT(!reader.children(desktop).isEmpty(), 10000);
        // The test relies on this program being the root's last child, which a session bus of its
        // own provides.
        const Node program = reader.children(desktop).last();
        const std::optional<Node> box = reader.find(program, QStringLiteral("Show in tray"));
        QVERIFY(box);

        QVERIFY2(reader.doAction(*box, QStringLiteral("toggle")),
                 qPrintable(reader.m_seen.join(", ")));
        // Polled, as the manager may follow on a later turn of the event loop. The box is then
        // checked too, so that control and state agree.
        QTRY_VERIFY(!manager.isEnabled());
        QVERIFY(!dialog.showInTrayBox()->isChecked());
        // The same node serves again, and the second toggle brings back the first state.
        QVERIFY(reader.doAction(*box, QStringLiteral("toggle")));
        QTRY_VERIFY(manager.isEnabled());
    }

    // A button drawn on a row and the editor open on a row are found below
    // the row, and the button is pressed, as a screen reader does it.
    void aRowsButtonAndEditorThroughTheAccessibilityBus() {
        QListView list;
        ListViewAccessible::expose(&list);
        QStringListModel model({QStringLiteral("Mail"), QStringLiteral("Files")});
        list.setModel(&model);
        // The view owns neither the model nor the delegate, so both stay locals of the test.
        ButtonDelegate delegate;
        list.setItemDelegate(&delegate);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The editor opens on the second row, "Files", while the button is pressed on the first,
        // "Mail", so neither check leans on the other.
        list.edit(model.index(1, 0));

        AtSpiClient reader;
        QVERIFY2(reader.connect(), "no accessibility bus");
        QTRY_VERIFY_WITH_TIMEOUT(!reader.children(desktop).isEmpty(), 10000);
        const Node program = reader.children(desktop).last();
        const std::optional<Node> row = reader.find(program, QStringLiteral("Mail"));
        QVERIFY(row);
        // The search starts at the row and not at the program, which proves that the button is a
        // descendant of its own row.
        const std::optional<Node> button = reader.find(*row, QStringLiteral("Configure Mail"));
        QVERIFY(button);
        QVERIFY2(reader.doAction(*button, QStringLiteral("press")),
                 qPrintable(reader.m_seen.join(", ")));
        QTRY_COMPARE(delegate.presses, 1);
        const std::optional<Node> files = reader.find(program, QStringLiteral("Files"));
        QVERIFY(files);
        // Again from the row, so an editor exposed elsewhere in the list would not be found.
        QVERIFY(reader.find(*files, QStringLiteral("New name")));
    }
};

QTEST_MAIN(TestAtSpiToggle)
#include "tst_atspitoggle.moc"

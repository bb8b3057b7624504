/*
 * Checks, without a running compositor, how IPC bytes become messages, how a JSON tree becomes a
 * SwayTree, and how a placement becomes a command string and is read back. initTestCase loads one
 * fixture into m_tree, and the tests of the tree, the commands and the placements read it without
 * changing it; the reader tests build their own byte streams. The expected commands follow from
 * the fixture's work areas, 1280x800 at 0,0 on HEADLESS-1 and 1920x1050 at 1280,30 on HDMI-A-1, so
 * when a command row fails, theTreeIsRead is the first test to look at.
 */
#include "platform/linux/placing/sway/I3IpcReader.h"
#include "platform/linux/placing/sway/SwayCommands.h"
#include "platform/linux/placing/sway/SwayTree.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

// Lets AppPlacement be a column type of the data table in windowsArePlacedByCommands_data.
Q_DECLARE_METATYPE(AppPlacement)

// A tree as headless sway sent it (two windows on workspaces 1 and 2, the
// second floating), with a second output added: a numbered workspace with a
// name, and a workspace named without a number showing an X11 window
// fullscreen, as i3 lists one (a window id, no pid).
class TestSwayIpc : public QObject {
    Q_OBJECT

private:
    SwayTree m_tree;

    // Searches the fixture by container id and returns a reference into m_tree, which holds only
    // as long as m_tree is not assigned again. An unknown id ends the whole test program through
    // qFatal, so callers need no check.
    const SwayTree::Window& window(qint64 id) const {
        for (const SwayTree::Window& window : m_tree.windows) {
            if (window.id == id)
                return window;
        }
        qFatal("no window %lld in the fixture", id);
    }
    static AppPlacement placement(std::optional<int> workspace, AppPlacement::Place place,
                                  QRect rect = {}, QString monitor = {}) {
        AppPlacement placed;
        placed.workspace = workspace;
        placed.place = place;
        placed.rect = rect;
        placed.monitor = monitor;
        return placed;
    }

private Q_SLOTS:
    // A failed check here makes Qt Test skip the test functions, so none of them runs on an empty
    // tree.
    void initTestCase() {
        QFile file(QStringLiteral(FIXTURES_DIR "/tree.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_tree = SwayTree::of(QJsonDocument::fromJson(file.readAll()).object());
    }

    // The three messages take 18, 21 and 14 bytes, each a 14-byte header and its payload, 53 in
    // all. Chunks of 1 and 7 therefore cut through headers and payloads, and the whole stream as
    // one chunk leaves several messages in the buffer at once.
    void messagesAreReadWhateverTheirChunks() {
        const QByteArray stream = I3IpcReader::encoded(I3IpcReader::runCommand, "[{}]") +
                                  I3IpcReader::encoded(I3IpcReader::windowEvent, "{\"a\":1}") +
                                  I3IpcReader::encoded(I3IpcReader::getTree, {});
        for (const qsizetype chunk : {qsizetype(1), qsizetype(7), stream.size()}) {
            I3IpcReader reader;
            QList<I3IpcReader::Message> read;
            for (qsizetype at = 0; at < stream.size(); at += chunk) {
                // At the end mid gives what is left: with chunks of 7 the eighth holds only 4
                // bytes.
                reader.append(stream.mid(at, chunk));
                // One append can complete several messages, so next is asked until it has none; an
                // empty result here means that more bytes are needed, not that the stream is
                // broken.
                while (std::optional<I3IpcReader::Message> message = reader.next())
                    read.append(*message);
            }
            QCOMPARE(read.size(), 3);
            QCOMPARE(read[0].payload, QByteArray("[{}]"));
            QVERIFY(!read[0].isEvent());
            QCOMPARE(read[1].type, I3IpcReader::windowEvent);
            QVERIFY(read[1].isEvent());
            QCOMPARE(read[2].type, quint32(I3IpcReader::getTree));
            // A message without a payload is still a message: the header alone completes it.
            QCOMPARE(read[2].payload, QByteArray());
            QVERIFY(!reader.broken());
        }
    }

    void aBrokenStreamEndsTheReading_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::newRow("another protocol") << QByteArray("HTTP/1.1 200 OK\r\n");
        QByteArray tooLong = I3IpcReader::encoded(I3IpcReader::getTree, {});
        const quint32 length = I3IpcReader::payloadLimit + 1;
        // The length field follows the six bytes of the "i3-ipc" magic and is in the machine's own
        // byte order, so the integer's bytes are copied in as they lie in memory. The limit plus
        // one is the smallest length that must be refused.
        tooLong.replace(6, 4, reinterpret_cast<const char*>(&length), 4);
        QTest::newRow("a length beyond the limit") << tooLong;
    }
    void aBrokenStreamEndsTheReading() {
        QFETCH(QByteArray, stream);
        I3IpcReader reader;
        reader.append(stream);
        QVERIFY(!reader.next());
        QVERIFY(reader.broken());
        // Even a well-formed message is not read after the break, since the reader can no longer
        // tell where a message begins. The caller has to start again with a new reader.
        reader.append(I3IpcReader::encoded(I3IpcReader::getTree, {}));
        QVERIFY(!reader.next());
    }

    void theTreeIsRead() {
        QCOMPARE(m_tree.currentWorkspace, QStringLiteral("1"));
        QCOMPARE(m_tree.outputs.size(), 2); // the scratchpad's output left out
        QCOMPARE(m_tree.outputs[0].name, QStringLiteral("HEADLESS-1"));
        QCOMPARE(m_tree.outputs[0].workArea, QRect(0, 0, 1280, 800));
        QCOMPARE(m_tree.outputs[1].geometry, QRect(1280, 0, 1920, 1080));
        // The bar takes 30 px off the top: y goes from 0 to 30 and the height from 1080 to 1050.
        QCOMPARE(m_tree.outputs[1].workArea, QRect(1280, 30, 1920, 1050)); // below its bar
        QStringList workspaces;
        for (const SwayTree::Workspace& workspace : m_tree.workspaces)
            workspaces << QStringLiteral("%1=%2@%3")
                              .arg(workspace.name)
                              .arg(workspace.number)
                              .arg(workspace.output);
        // A workspace whose name has no number gets -1, while "3: mail" keeps its full name beside
        // the number 3.
        QCOMPARE(workspaces, (QStringList{"1=1@HEADLESS-1", "2=2@HEADLESS-1", "3: mail=3@HDMI-A-1",
                                          "web=-1@HDMI-A-1"}));
        QCOMPARE(m_tree.windows.size(), 4);
        const SwayTree::Window& tiled = window(7);
        QCOMPARE(tiled.pid, 20869);
        QCOMPARE(tiled.appId, QStringLiteral("org.example.one"));
        QCOMPARE(tiled.workspace, QStringLiteral("1"));
        QVERIFY(!tiled.floating);
        const SwayTree::Window& floating = window(8);
        QVERIFY(floating.floating);
        QCOMPARE(floating.workspace, QStringLiteral("2"));
        QCOMPARE(floating.rect, QRect(100, 50, 400, 300));
        const SwayTree::Window& x11 = window(24);
        // A window listed without a pid reads as 0, so it has to be known by its X11 window id,
        // class or instance.
        QCOMPARE(x11.pid, 0);
        QCOMPARE(x11.x11Window, 6291459u);
        QCOMPARE(x11.windowClass, QStringLiteral("Firefox"));
        QCOMPARE(x11.instance, QStringLiteral("Navigator"));
        QVERIFY(x11.fullscreen);
    }

    void windowsArePlacedByCommands_data() {
        QTest::addColumn<qint64>("window");
        QTest::addColumn<AppPlacement>("placement");
        QTest::addColumn<QString>("commands");
        using Place = AppPlacement::Place;
        // With no place asked, the window's floating state and size are left alone and only the
        // workspace changes.
        QTest::newRow("a workspace") << qint64(7) << placement(2, Place::none)
                                     << "[con_id=7] move container to workspace number 2";
        QTest::newRow("the current workspace")
            << qint64(8) << placement(AppPlacement::currentWorkspace, Place::none)
            << "[con_id=8] move container to workspace number 1";
        // An empty string means that there is no command to send.
        QTest::newRow("nothing asked") << qint64(7) << placement(std::nullopt, Place::none) << "";
        QTest::newRow("maximised is tiled")
            << qint64(8) << placement(3, Place::maximised)
            << "[con_id=8] fullscreen disable, floating disable, move container to workspace "
               "number 3";
        // A half of the output that the workspace it goes to is on.
        QTest::newRow("a half on another output")
            << qint64(7) << placement(3, Place::leftHalf)
            << "[con_id=7] fullscreen disable, floating enable, resize set width 960 px height "
               "1050 px, move absolute position 1280 px 30 px, move container to workspace "
               "number 3";
        // Floating onto an output would take it to the workspace shown there.
        QTest::newRow("a rect, its workspace kept")
            << qint64(8) << placement(std::nullopt, Place::rect, QRect(10, 20, 300, 200))
            << "[con_id=8] fullscreen disable, floating enable, resize set width 300 px height "
               "200 px, move absolute position 10 px 20 px, move container to workspace number 2";
        // The rect counts from the output's work area, not from the whole layout: 10,20 on
        // HDMI-A-1 becomes 1280+10 and 30+20, so 1290,50.
        QTest::newRow("a rect on a named output")
            << qint64(8)
            << placement(std::nullopt, Place::rect, QRect(10, 20, 300, 200),
                         QStringLiteral("HDMI-A-1"))
            << "[con_id=8] fullscreen disable, floating enable, resize set width 300 px height "
               "200 px, move absolute position 1290 px 50 px, move container to workspace "
               "number 2";
        // Workspace 7 is not in the tree, so it gives no output; the 1280x800 area of HEADLESS-1,
        // where the window is, applies. 900+600 would pass the right edge and 600+400 the bottom,
        // so the position moves back to 1280-600=680 and 800-400=400 while the size stays.
        QTest::newRow("a rect clamped, on a workspace not made yet")
            << qint64(7) << placement(7, Place::rect, QRect(900, 600, 600, 400))
            << "[con_id=7] fullscreen disable, floating enable, resize set width 600 px height "
               "400 px, move absolute position 680 px 400 px, move container to workspace "
               "number 7";
        // The right half begins at 1280+960=2240. The workspace has no number to go by, so the
        // command names it in quotes.
        QTest::newRow("kept on a workspace without a number")
            << qint64(24) << placement(std::nullopt, Place::rightHalf)
            << "[con_id=24] fullscreen disable, floating enable, resize set width 960 px height "
               "1050 px, move absolute position 2240 px 30 px, move container to workspace "
               "\"web\"";
    }
    void windowsArePlacedByCommands() {
        QFETCH(qint64, window);
        QFETCH(AppPlacement, placement);
        QFETCH(QString, commands);
        // The fetched locals hide the members of the same names, hence this->window for the
        // lookup.
        QCOMPARE(SwayCommands::placing(this->window(window), placement, m_tree), commands);
    }

    // The way back from a window to a placement: a floating window gives its rect and output,
    // while a tiled or fullscreen one counts as maximised, the counterpart of the "maximised is
    // tiled" row.
    void aWindowsPlacementIsRead() {
        const AppPlacement floating = SwayCommands::placementOf(window(8), m_tree);
        QCOMPARE(floating.workspace, 2);
        QCOMPARE(floating.place, AppPlacement::Place::rect);
        QCOMPARE(floating.rect, QRect(100, 50, 400, 300));
        QCOMPARE(floating.monitor, QStringLiteral("HEADLESS-1"));
        const AppPlacement tiled = SwayCommands::placementOf(window(22), m_tree);
        QCOMPARE(tiled.place, AppPlacement::Place::maximised);
        QCOMPARE(tiled.workspace, 3);
        QCOMPARE(tiled.workspaceName, QStringLiteral("3: mail"));
        // A workspace without a number cannot be stored as one.
        const AppPlacement fullscreen = SwayCommands::placementOf(window(24), m_tree);
        QCOMPARE(fullscreen.place, AppPlacement::Place::maximised);
        QCOMPARE(fullscreen.workspace, std::nullopt);
    }

    // Quotes and backslashes get a backslash before them. The semicolon needs none, because inside
    // quotes it does not start a new command; unquoted, "kill" would be read as one.
    void namesAreQuotedForTheParser() {
        QCOMPARE(SwayCommands::quoted(QStringLiteral("a \"b\" \\c; kill")),
                 QStringLiteral("\"a \\\"b\\\" \\\\c; kill\""));
    }
};

QTEST_GUILESS_MAIN(TestSwayIpc)
#include "tst_swayipc.moc"

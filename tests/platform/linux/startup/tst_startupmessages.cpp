/*
 * Checks three sets of plain functions: decoding and encoding startup messages, building and
 * reading startup IDs, and telling the session kind from environment variables. No X server is
 * contacted, as the inputs are literal texts, IDs made on the spot and environments built by the
 * test. The machine's host name does enter, because an ID is credited to an application just when
 * it was made on this host.
 */
#include "platform/linux/startup/StartupIds.h"
#include "platform/linux/startup/StartupMessage.h"
#include "platform/linux/x11/DisplaySession.h"

#include <QSysInfo>
#include <QTest>

// The text of startup messages, startup IDs, and which session is X11.
class TestStartupMessages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("type");
        // A flat list with keys at even places and their values right after them.
        QTest::addColumn<QStringList>("keysAndValues");
        QTest::newRow("plain") << QByteArray("remove: ID=abc_TIME5") << "remove"
                               << QStringList{"ID", "abc_TIME5"};
        QTest::newRow("quoted blanks")
            << QByteArray("new: ID=\"a b\" NAME=\"Text Editor\" SCREEN=0") << "new"
            << QStringList{"ID", "a b", "NAME", "Text Editor", "SCREEN", "0"};
        QTest::newRow("escapes inside and outside quotes")
            << QByteArray("change: NAME=\"say \\\"hi\\\" \\\\ there\" BIN=a\\ b") << "change"
            << QStringList{"NAME", "say \"hi\" \\ there", "BIN", "a b"};
        // Quotes may open and close within a value: x, then "y z", then w join to "xy zw".
        QTest::newRow("quoted part of a value")
            << QByteArray("new: ID=x\"y z\"w") << "new" << QStringList{"ID", "xy zw"};
        // An empty value still counts as a field, so two fields are expected.
        QTest::newRow("empty value")
            << QByteArray("new: ID=\"\" NAME=x") << "new" << QStringList{"ID", "", "NAME", "x"};
        QTest::newRow("utf-8") << QByteArray("new: NAME=\"Éditeur de texte\"") << "new"
                               << QStringList{"NAME", QStringLiteral("Éditeur de texte")};
    }
    void decodes() {
        QFETCH(QByteArray, text);
        QFETCH(QString, type);
        QFETCH(QStringList, keysAndValues);
        const auto message = StartupMessage::decode(text);
        QVERIFY(message);
        QCOMPARE(message->type, type);
        // Looking up the expected keys would not notice a surplus field; the count does.
        QCOMPARE(message->fields.size(), keysAndValues.size() / 2);
        for (qsizetype i = 0; i < keysAndValues.size(); i += 2)
            QCOMPARE(message->value(keysAndValues[i]), keysAndValues[i + 1]);
        // What we write reads back the same.
        QCOMPARE(StartupMessage::decode(message->encode()), message);
    }

    void rejectsWhatIsNoMessage_data() {
        QTest::addColumn<QByteArray>("text");
        // The type before the colon is required, even if the fields are well formed.
        QTest::newRow("no type") << QByteArray("ID=x");
        QTest::newRow("unterminated quote") << QByteArray("new: NAME=\"open");
        // A key with no equals sign makes the whole message invalid; it is not read as an empty
        // value.
        QTest::newRow("key without value") << QByteArray("new: ID");
    }
    void rejectsWhatIsNoMessage() {
        QFETCH(QByteArray, text);
        QVERIFY(!StartupMessage::decode(text));
    }

    void quotesOnlyWhereNeeded() {
        StartupMessage message =
            StartupMessage::make(QStringLiteral("new"), QStringLiteral("id_TIME1"));
        message.set(QStringLiteral("NAME"), QStringLiteral("My \"Editor\""));
        message.set(QStringLiteral("ICON"), QStringLiteral("C:\\x"));
        // The ID needs no quotes and gets none. NAME is quoted for its blank and quotation marks.
        // ICON has no blank but is quoted too, for its backslash, which is doubled. The ID comes
        // first, then the fields in the order they were set.
        QCOMPARE(message.encode(),
                 QByteArray("new: ID=id_TIME1 NAME=\"My \\\"Editor\\\"\" ICON=\"C:\\\\x\""));
        QCOMPARE(StartupMessage::remove(QStringLiteral("a b")).encode(),
                 QByteArray("remove: ID=\"a b\""));
    }

    void startupIdsAreUniqueAndCarryTheTime() {
        // Application and time are the same in both calls, so the IDs must differ by something
        // else.
        const QString first = StartupIds::make(QStringLiteral("org.example.Editor"), 4242);
        const QString second = StartupIds::make(QStringLiteral("org.example.Editor"), 4242);
        QVERIFY(first != second);
        QVERIFY(first.contains(QLatin1String("org.example.Editor")));
        QVERIFY(!StartupIds::make(QStringLiteral("a b"), 1).contains(QLatin1Char(' ')));
        QCOMPARE(StartupIds::timestampOf(first), 4242u);
        // An ID without a time gives 0, so 0 means that no time is known.
        QCOMPARE(StartupIds::timestampOf(QStringLiteral("no-time")), 0u);
    }

    void startupIdsNameTheirApplication_data() {
        QTest::addColumn<QString>("startupId");
        QTest::addColumn<QString>("application");
        // The handwritten rows need this machine's real name. With a foreign one they would be
        // refused for their host, and the fault each row is about would go untested.
        const QString host = QSysInfo::machineHostName();
        QTest::newRow("ours") << StartupIds::make(QStringLiteral("org.example.Editor"), 7)
                              << "org.example.Editor";
        // The ID ends in "-2", much like the counter that follows it. The application is what
        // stands between the host name and the last dash, so splitting at the first dash or
        // dropping two trailing parts would cut it short.
        QTest::newRow("dashes in the ID")
            << StartupIds::make(QStringLiteral("firefox-esr-2"), 7) << "firefox-esr-2";
        // Well formed but for its host, which is not this one.
        QTest::newRow("another host's") << "vantorelle-12-other.example-org.example.Editor-0_TIME7"
                                        << "";
        // GTK's form names the program, not its entry.
        QTest::newRow("another launcher's")
            << QStringLiteral("gnome-shell-12-%1-firefox-0_TIME7").arg(host) << "";
        // Nothing stands between the host and the counter, hence the two dashes in a row.
        QTest::newRow("no application")
            << QStringLiteral("vantorelle-12-%1--0_TIME7").arg(host) << "";
        // Names an application on this host, yet is refused for want of the _TIME part.
        QTest::newRow("no time")
            << QStringLiteral("vantorelle-12-%1-org.example.Editor-0").arg(host) << "";
    }
    void startupIdsNameTheirApplication() {
        QFETCH(QString, startupId);
        QFETCH(QString, application);
        QCOMPARE(StartupIds::applicationOf(startupId), application);
    }

    void sessionKinds_data() {
        QTest::addColumn<QString>("sessionType");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<bool>("x11");
        QTest::addColumn<bool>("wayland");
        QTest::newRow("x11 session") << "x11"
                                     << ":0"
                                     << "" << true << false;
        QTest::newRow("wayland session with Xwayland") << "wayland"
                                                       << ":0"
                                                       << "wayland-0" << false << true;
        // The declared type decides: DISPLAY does not make it an X11 session, and a missing
        // WAYLAND_DISPLAY does not undo the type.
        QTest::newRow("wayland session, DISPLAY only") << "wayland"
                                                       << ":0"
                                                       << "" << false << true;
        QTest::newRow("no type, DISPLAY only") << ""
                                               << ":1"
                                               << "" << true << false;
        // Without a type the display variables decide, and WAYLAND_DISPLAY outweighs DISPLAY.
        QTest::newRow("no type, both") << ""
                                       << ":1"
                                       << "wayland-0" << false << true;
        QTest::newRow("tty") << "tty"
                             << ""
                             << "" << false << false;
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << false << false;
    }
    void sessionKinds() {
        QFETCH(QString, sessionType);
        QFETCH(QString, display);
        QFETCH(QString, waylandDisplay);
        QFETCH(bool, x11);
        QFETCH(bool, wayland);
        // Starts empty, not from the system's environment, so the session the test runs in has no
        // influence. An empty column leaves its variable unset, which is not the same as setting
        // it to an empty text.
        QProcessEnvironment environment;
        if (!sessionType.isEmpty())
            environment.insert(QStringLiteral("XDG_SESSION_TYPE"), sessionType);
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        if (!waylandDisplay.isEmpty())
            environment.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
        QCOMPARE(DisplaySession::isX11(environment), x11);
        QCOMPARE(DisplaySession::isWayland(environment), wayland);
    }
};

// Needs no display, not even for the session kinds, which come from variables alone.
QTEST_GUILESS_MAIN(TestStartupMessages)
#include "tst_startupmessages.moc"

/*
 * Launches a recorder program through GIO with a StartupLaunchContext and reads back the two
 * values that the program wrote to a file. Each case launches twice with the same context: the
 * first launch must receive the token, if there is one, and the second must receive nothing. Stale
 * values are put into this process's own environment beforehand, so a context that merely let the
 * child inherit them would be caught.
 */
#include "FakeClock.h"
#include "platform/linux/startup/StartupLaunchContext.h"
#include "platform/linux/startup/StartupSequences.h"
#include "platform/linux/startup/X11StartupListener.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gio/gdesktopappinfo.h>

// What launched applications get of the startup ID or activation token this
// program was started with, where it can give no startup ID of its own.
class TestActivationToken : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;

    // Launches a recorder entry through GIO as the workspace does; what it was given.
    QStringList launchRecorder(StartupLaunchContext& context, bool startupNotify,
                               const QString& name) {
        // Each launch needs a name of its own: the wait below ends as soon as the output exists,
        // so a file left by an earlier launch would be read at once.
        const QString output = m_files.filePath(name);
        const QString path = m_files.filePath(name + QStringLiteral(".desktop"));
        QFile entry(path);
        // Failures come back as a list of one text, which can never equal the expected two, so the
        // caller's QCOMPARE prints the reason. QVERIFY cannot be used in a function that returns a
        // value.
        if (!entry.open(QIODevice::WriteOnly))
            return {QStringLiteral("no entry")};
        entry.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=" TOKENRECORDER_PATH
                    " " +
                    QFile::encodeName(output) +
                    "\nStartupNotify=" + (startupNotify ? "true" : "false") + "\n");
        // Closed before GIO loads the entry, since the text may still be in the buffer until then.
        entry.close();
        std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)> info(
            g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData()),
            &g_object_unref);
        if (!info)
            return {QStringLiteral("entry not loaded")};
        GError* error = nullptr;
        // The context goes in twice: as GIO's launch context, and by address as the user data that
        // processStarted casts back.
        const bool launched = g_desktop_app_info_launch_uris_as_manager(
            info.get(), nullptr, context.get(), G_SPAWN_DEFAULT, nullptr, nullptr,
            &TestActivationToken::processStarted, &context, &error);
        g_clear_error(&error);
        if (!launched)
            return {QStringLiteral("not launched")};
        if (!QTest::qWaitFor([&output] { return QFileInfo::exists(output); }, 20000))
            return {QStringLiteral("no output")};
        QFile recorded(output);
        if (!recorded.open(QIODevice::ReadOnly))
            return {QStringLiteral("unreadable output")};
        // Takes the two values and drops what follows, such as the empty piece after a final
        // newline.
        return QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n')).mid(0, 2);
    }
    static void processStarted(GDesktopAppInfo*, GPid, gpointer context) {
        // Tells the context that a process has started with the token, after which the next launch
        // must not get it.
        static_cast<StartupLaunchContext*>(context)->tokenHandedOn();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_files.isValid());
        // Left from the launch of this program: never handed on as it stands.
        qputenv("DESKTOP_STARTUP_ID", "stale-startup-id");
        qputenv("XDG_ACTIVATION_TOKEN", "stale-token");
    }

    void tokenGoesToTheFirstLaunchOnly_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("startupNotify");
        QTest::addColumn<QStringList>("first");
        const QStringList none{QString(), QString()};
        QTest::newRow("token, startup notification")
            << "token-1" << true << QStringList{"token-1", "token-1"};
        QTest::newRow("token, no startup notification")
            << "token-2" << false << QStringList{"token-2", "token-2"};
        // Without a token the result must be two empty values, not the stale ones.
        QTest::newRow("no token") << "" << true << none;
    }
    void tokenGoesToTheFirstLaunchOnly() {
        QFETCH(QString, token);
        QFETCH(bool, startupNotify);
        QFETCH(QStringList, first);
        FakeClock clock;
        StartupSequences sequences(nullptr, nullptr, clock); // no X11 session
        StartupLaunchContext context(sequences, token);
        // The tag becomes part of a path on the Exec line, where a blank would split the argument.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        QCOMPARE(launchRecorder(context, startupNotify, tag + QStringLiteral("-first")), first);
        const QStringList none{QString(), QString()};
        QCOMPARE(launchRecorder(context, startupNotify, tag + QStringLiteral("-second")), none);
    }
};

QTEST_GUILESS_MAIN(TestActivationToken)
#include "tst_activationtoken.moc"

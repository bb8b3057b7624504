/*
 * Writes a small executable under each name in the table and checks whether ExecProgram::of takes
 * it for an application's own program or gives nothing because the name is a wrapper's. Only the
 * file name differs between rows, so it alone decides the result.
 */
#include "platform/linux/processes/ExecProgram.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Which programs of an Exec line are the application's own, and which only
// run it (shells, interpreters, sandboxes): those are nobody's application.
class TestExecProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wrappersAreNotTheProgram_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wrapper");
        QTest::newRow("a shell") << "sh" << true;
        QTest::newRow("a sandbox") << "flatpak-spawn" << true;
        QTest::newRow("an interpreter") << "python" << true;
        // A version may follow an interpreter's name, but the whole name has to fit: "python3.11"
        // does, "python3x" and "pythonista" do not.
        QTest::newRow("an interpreter's version") << "python3.11" << true;
        QTest::newRow("another interpreter's version") << "lua5.4" << true;
        QTest::newRow("electron's number") << "electron25" << true;
        QTest::newRow("a named build") << "wine64" << true;
        QTest::newRow("a longer name") << "pythonista" << false;
        QTest::newRow("letters after the version") << "python3x" << false;
        QTest::newRow("electron takes no dotted version") << "electron1.2" << false;
        QTest::newRow("a name that starts like one") << "envoy" << false;
        QTest::newRow("an application") << "editor" << false;
    }

    void wrappersAreNotTheProgram() {
        QFETCH(QString, name);
        QFETCH(bool, wrapper);
        QTemporaryDir bin;
        QFile program(bin.filePath(name));
        QVERIFY(program.open(QIODevice::WriteOnly));
        // The literal is split because a hex escape takes in every hex digit after it, and the E
        // of "ELF" is one. These four bytes mark a binary, so the result must not be called a
        // script.
        program.write("\x7f"
                      "ELF");
        program.close();
        QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        const auto found = ExecProgram::of({program.fileName(), QStringLiteral("%U")});
        QCOMPARE(!found, wrapper);
        if (found) {
            QCOMPARE(found->path, program.fileName());
            QVERIFY(!found->script);
        }
    }
};

QTEST_GUILESS_MAIN(TestExecProgram)
#include "tst_execprogram.moc"

#include "EntryRulesWorld.h"
#include "ui/config/AppLaunchConfigView.h"
#include "workspace/WorkspaceHelper.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

Q_DECLARE_METATYPE(LaunchType)

namespace {
const QString linksOnly = QStringLiteral("org.example.Browser");
const QString filesOnly = QStringLiteral("org.example.Editor");
const QString both = QStringLiteral("org.example.Mail");
const QString neither = QStringLiteral("org.example.Clock");

// The sheet over the real rules, reading real entry files.
struct SheetWorld : EntryWorld {
    std::unique_ptr<AppLaunchConfigView> sheet;

    SheetWorld() {
        workspace.install(linksOnly, "x-scheme-handler/http;x-scheme-handler/https;");
        workspace.install(filesOnly, "text/plain;");
        workspace.install(both, "text/plain;x-scheme-handler/mailto;x-scheme-handler/https;");
        workspace.install(neither, QString());
    }

    AppLaunchConfigView& open(const QString& id,
                              std::optional<AppLaunchConfig> existing = std::nullopt) {
        const AppInfo app{QUuid::createUuid(), QStringLiteral("Example"), id, {}, {}, {}};
        sheet = std::make_unique<AppLaunchConfigView>(app, existing, rules);
        sheet->show();
        return *sheet;
    }
};

void type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
}
} // namespace

class TestConfigSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void initialKind_data() {
        QTest::addColumn<QString>("app");
        QTest::addColumn<int>("existing"); // 0: none, 1: files, 2: links
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("picker");
        QTest::addColumn<LaunchType>("type");
        QTest::newRow("links only") << linksOnly << 0 << true << false << LaunchType::url;
        QTest::newRow("links only, saved as files")
            << linksOnly << 1 << true << false << LaunchType::url;
        QTest::newRow("files only") << filesOnly << 0 << true << false << LaunchType::file;
        QTest::newRow("both") << both << 0 << true << true << LaunchType::file;
        QTest::newRow("both, saved as links") << both << 2 << true << true << LaunchType::url;
        QTest::newRow("neither") << neither << 0 << false << false << LaunchType::file;
    }
    void initialKind() {
        QFETCH(QString, app);
        QFETCH(int, existing);
        QFETCH(bool, supported);
        QFETCH(bool, picker);
        QFETCH(LaunchType, type);
        SheetWorld world;
        std::optional<AppLaunchConfig> config;
        if (existing == 1)
            config = AppLaunchConfig{app, LaunchAction::files({})};
        if (existing == 2)
            config = AppLaunchConfig{app, LaunchAction::urls({"https://example.com"})};
        AppLaunchConfigView& sheet = world.open(app, config);
        QCOMPARE(sheet.windowTitle(), QStringLiteral("Launch Example with..."));
        QCOMPARE(sheet.isSupported(), supported);
        QCOMPARE(sheet.showsTypePicker(), picker);
        QCOMPARE(sheet.selectedType(), type);
        if (!supported) {
            QVERIFY(!sheet.saveButton());
            return;
        }
        QCOMPARE(sheet.linkField()->isVisible(), type == LaunchType::url);
        QCOMPARE(sheet.addFileButton()->isVisible(), type == LaunchType::file);
        QCOMPARE(sheet.width(), 400);
    }

    void linkHintsAndAdding() {
        SheetWorld world;
        AppLaunchConfigView& sheet = world.open(linksOnly);
        QLineEdit* field = sheet.linkField();
        QCOMPARE(field->placeholderText(), QStringLiteral("Enter a link"));
        QCOMPARE(sheet.hint(), QString());
        QVERIFY(!sheet.addLinkButton()->isEnabled());
        type(field, QStringLiteral("my site.com"));
        QCOMPARE(sheet.hint(), QStringLiteral("Enter a valid web link"));
        type(field, QStringLiteral("example.com"));
        QCOMPARE(sheet.hint(), QStringLiteral("Press Return to add link"));
        QVERIFY(sheet.addLinkButton()->isEnabled());

        // Plain Return adds the link; the same link again leaves one entry.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(sheet.urlStrings(), QStringList{"example.com"});
        QVERIFY(field->text().isEmpty());
        type(field, QStringLiteral("  example.com "));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(sheet.urlStrings(), QStringList{"example.com"});
        type(field, QStringLiteral("my site.com"));
        QCOMPARE(sheet.hint(), QStringLiteral("Will open in Example"));
    }

    void whiteSpaceLinkBlocksSaving() {
        SheetWorld world;
        AppLaunchConfigView& sheet = world.open(linksOnly);
        QVERIFY(sheet.saveButton()->isEnabled()); // an empty list is a valid configuration
        type(sheet.linkField(), QStringLiteral("   "));
        QTest::keyClick(sheet.linkField(), Qt::Key_Return);
        QCOMPARE(sheet.urlStrings(), QStringList{QString()});
        QVERIFY(!sheet.saveButton()->isEnabled());
        QVERIFY(!sheet.testButton()->isEnabled());
    }

    void saveKeepsAValidTypedLink_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("saved");
        QTest::newRow("valid") << " news.example.org " << QStringList{"a.org", "news.example.org"};
        QTest::newRow("invalid") << "my site.com" << QStringList{"a.org"};
    }
    void saveKeepsAValidTypedLink() {
        QFETCH(QString, typed);
        QFETCH(QStringList, saved);
        SheetWorld world;
        AppLaunchConfigView& sheet =
            world.open(both, AppLaunchConfig{both, LaunchAction::urls({"a.org"})});
        QSignalSpy saves(&sheet, &AppLaunchConfigView::saved);
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        type(sheet.linkField(), typed);
        QVERIFY(sheet.saveButton()->isEnabled());
        QTest::keyClick(sheet.linkField(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(saves.size(), 1); // the shortcut clicks the button as it would be seen
        QCOMPARE(sheet.urlStrings(), saved);
        const auto config = saves.at(0).at(0).value<AppLaunchConfig>();
        QCOMPARE(config.bundleId, both);
        QCOMPARE(config.action, LaunchAction::urls(saved));
    }

    void filesAndTheirErrors() {
        SheetWorld world;
        AppLaunchConfigView& sheet = world.open(filesOnly);
        const QString report = world.file(QStringLiteral("report.txt"));
        sheet.addPickedFile({QUrl::fromLocalFile(report), QString()});
        sheet.addPickedFile({QUrl::fromLocalFile(report), QString()});
        QCOMPARE(sheet.filePaths(), QStringList{report});

        sheet.addPickedFile({std::nullopt, QStringLiteral("refused")});
        QCOMPARE(sheet.errorMessage(), QStringLiteral("Unable to access the selected file."));
        const QString locked = world.file(QStringLiteral("locked.txt"));
        world.access.unreadable.insert(locked);
        sheet.addPickedFile({QUrl::fromLocalFile(locked), QString()});
        QCOMPARE(sheet.errorMessage(),
                 QStringLiteral("Unable to access the selected file. Please try again."));
        QCOMPARE(sheet.filePaths(), QStringList{report});

        // The file goes away after it was chosen: the trial run says so.
        QVERIFY(sheet.testButton()->isEnabled());
        QFile::remove(report);
        QSignalSpy tests(&sheet, &AppLaunchConfigView::testFinished);
        sheet.testButton()->click();
        sheet.testButton()->click(); // waits for the first run
        QVERIFY(sheet.isTesting());
        QVERIFY(tests.wait());
        QCOMPARE(tests.size(), 1);
        QCOMPARE(sheet.errorMessage(), QStringLiteral("File not found: report.txt"));
        QVERIFY(!sheet.isTesting());
    }
};

QTEST_MAIN(TestConfigSheet)
#include "tst_configsheet.moc"

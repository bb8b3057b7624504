/*
 * Drives the sheet that chooses the links or files an application is launched with, using the real
 * rules and entry files on disk. SheetWorld installs four applications that differ in what they
 * accept and opens the sheet for one of them. The tests then type, click and press keys as a user
 * would, and read the hints, the lists, the buttons' states and the configuration carried by the
 * saved signal. Each test has a world of its own, so no files or sheets carry over.
 */
#include "EntryRulesWorld.h"
#include "ui/config/AppLaunchConfigView.h"
#include "ui/controls/ElidedLabel.h"
#include "workspace/WorkspaceHelper.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <memory>

// Lets LaunchType be a column of test data, which QTest stores and fetches by its meta type.
Q_DECLARE_METATYPE(LaunchType)

namespace {
const QString linksOnly = QStringLiteral("org.example.Browser");
const QString filesOnly = QStringLiteral("org.example.Editor");
const QString both = QStringLiteral("org.example.Mail");
const QString neither = QStringLiteral("org.example.Clock");

// The sheet over the real rules, reading real entry files.
struct SheetWorld : EntryWorld {
    // A member of the derived struct, so it is destroyed before the base that holds the rules it
    // was given.
    std::unique_ptr<AppLaunchConfigView> sheet;

    // The four cover each combination of links and files. The last one declares no types at all,
    // so the sheet has nothing to offer for it.
    SheetWorld() {
        workspace.install(linksOnly, "x-scheme-handler/http;x-scheme-handler/https;");
        workspace.install(filesOnly, "text/plain;");
        workspace.install(both, "text/plain;x-scheme-handler/mailto;x-scheme-handler/https;");
        workspace.install(neither, QString());
    }

    // Replaces any sheet opened before, so a reference from an earlier call is no longer valid.
    // Without an existing configuration the sheet starts as for an application set up for the
    // first time.
    AppLaunchConfigView& open(const QString& id,
                              std::optional<AppLaunchConfig> existing = std::nullopt,
                              const QString& name = QStringLiteral("Example")) {
        const AppInfo app{QUuid::createUuid(), name, id, {}, {}, {}};
        sheet = std::make_unique<AppLaunchConfigView>(app, existing, rules);
        sheet->show();
        return *sheet;
    }
};

// Whether the button is drawn in the accent colour, as the prominent one is.
bool drawnInAccent(QPushButton* button) {
    // The sample is taken 6 pixels from the left edge at half height, inside the frame and clear
    // of the centred label.
    const QImage image = button->grab().toImage();
    // The style shades the face, so its hue is what tells.
    const QColor seen = image.pixelColor(6, image.height() / 2);
    // The active group is asked for, so that the reference colour does not depend on whether the
    // window has the focus.
    const QColor accent = button->palette().color(QPalette::Active, QPalette::Highlight);
    // Saturation is tested as well because a grey has the hue -1: against an accent of hue 5 the
    // distance would be only 6, and a grey button would pass.
    return seen.hsvSaturation() > 80 && std::abs(seen.hsvHue() - accent.hsvHue()) < 20;
}

// Clears first, so a second call replaces the text. The keys are sent one by one, so the sheet
// reacts to each change as it does to a user.
void type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
}
} // namespace

class TestConfigSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One fixed style keeps the widths and the sampled colours from depending on the desktop the
    // tests run on.
    void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }

    void initialKind_data() {
        QTest::addColumn<QString>("app");
        QTest::addColumn<int>("existing"); // 0: none, 1: files, 2: links
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("picker");
        QTest::addColumn<LaunchType>("type");
        // What the application accepts comes first: in the row after this one a saved list of
        // files gives way to links, as the browser takes no files.
        QTest::newRow("links only") << linksOnly << 0 << true << false << LaunchType::url;
        QTest::newRow("links only, saved as files")
            << linksOnly << 1 << true << false << LaunchType::url;
        QTest::newRow("files only") << filesOnly << 0 << true << false << LaunchType::file;
        // With both kinds possible the picker appears and files are the start, unless a saved
        // configuration says links, as in the next row.
        QTest::newRow("both") << both << 0 << true << true << LaunchType::file;
        QTest::newRow("both, saved as links") << both << 2 << true << true << LaunchType::url;
        // The type is still files here, but only as a default: the sheet has no picker and nothing
        // to save.
        QTest::newRow("neither") << neither << 0 << false << false << LaunchType::file;
    }
    // A long name is cut in the heading and wrapped in the hint: the sheet stays 400 wide.
    void aLongNameKeepsTheSheetsWidth() {
        SheetWorld world;
        // Four times 38 characters, far more than fits in 400 pixels.
        const QString name = QStringLiteral("Extraordinarily Long Application Name ").repeated(4);
        AppLaunchConfigView& sheet = world.open(
            linksOnly, AppLaunchConfig{linksOnly, LaunchAction::urls({"https://example.com"})},
            name);
        // Lets the layout settle before the width and the cut heading are read.
        QCoreApplication::processEvents();
        QCOMPARE(sheet.width(), 400);
        auto* heading = sheet.findChild<ElidedLabel*>();
        QVERIFY(heading);
        // The heading ends in an ellipsis, while the hint below has to keep the name whole.
        QVERIFY2(heading->text().endsWith(QChar(0x2026)), qPrintable(heading->text()));
        QCOMPARE(sheet.hint(), QStringLiteral("Will open in %1").arg(name));
    }

    void initialKind() {
        QFETCH(QString, app);
        QFETCH(int, existing);
        QFETCH(bool, supported);
        QFETCH(bool, picker);
        QFETCH(LaunchType, type);
        SheetWorld world;
        std::optional<AppLaunchConfig> config;
        // An empty list of files is enough, since only the kind of the saved configuration matters
        // here.
        if (existing == 1)
            config = AppLaunchConfig{app, LaunchAction::files({})};
        if (existing == 2)
            config = AppLaunchConfig{app, LaunchAction::urls({"https://example.com"})};
        AppLaunchConfigView& sheet = world.open(app, config);
        QCOMPARE(sheet.windowTitle(), QStringLiteral("Launch Example with..."));
        QCOMPARE(sheet.isSupported(), supported);
        QCOMPARE(sheet.showsTypePicker(), picker);
        QCOMPARE(sheet.selectedType(), type);
        // This case returns early, as the checks further down are about fields that only a
        // supported application needs.
        if (!supported) {
            QVERIFY(!sheet.saveButton());
            // Nothing to configure: Close is the way out.
            auto* close = sheet.findChild<QDialogButtonBox*>();
            QVERIFY(close && close->button(QDialogButtonBox::Close));
            close->button(QDialogButtonBox::Close)->click();
            QVERIFY(!sheet.isVisible());
            return;
        }
        // Exactly one of the two ways to add an item is visible, the one for the selected type.
        QCOMPARE(sheet.linkField()->isVisible(), type == LaunchType::url);
        QCOMPARE(sheet.addFileButton()->isVisible(), type == LaunchType::file);
        QCOMPARE(sheet.width(), 400);
        // The focus starts where the user starts, never on Save.
        sheet.activateWindow();
        // focusWidget() is null while no window of the application is active, so the comparison
        // below has to wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        // The two branches have different pointer types, so one is cast to give the expression a
        // common one.
        QWidget* start = type == LaunchType::url ? static_cast<QWidget*>(sheet.linkField())
                                                 : sheet.addFileButton();
        QCOMPARE(QApplication::focusWidget(), start);
    }

    void linkHintsAndAdding() {
        SheetWorld world;
        AppLaunchConfigView& sheet = world.open(linksOnly);
        QLineEdit* field = sheet.linkField();
        QCOMPARE(field->placeholderText(), QStringLiteral("Enter a link"));
        // With no text and no links there is nothing to say yet.
        QCOMPARE(sheet.hint(), QString());
        QVERIFY(!sheet.addLinkButton()->isEnabled());
        // The space makes this no web link, whereas "example.com" below is accepted without a
        // scheme.
        type(field, QStringLiteral("my site.com"));
        QCOMPARE(sheet.hint(), QStringLiteral("Enter a valid web link"));
        type(field, QStringLiteral("example.com"));
        QCOMPARE(sheet.hint(), QStringLiteral("Press Return to add link"));
        QVERIFY(sheet.addLinkButton()->isEnabled());

        // Plain Return adds the link; the same link again leaves one entry.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(sheet.urlStrings(), QStringList{"example.com"});
        QVERIFY(field->text().isEmpty());
        // The spaces around the link are cut off before it is compared, so this is the same link
        // as the first and is not added again.
        type(field, QStringLiteral("  example.com "));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(sheet.urlStrings(), QStringList{"example.com"});
        // The same invalid text gave a warning while the list was empty. Now that a link is
        // listed, the hint says where it will open instead.
        type(field, QStringLiteral("my site.com"));
        QCOMPARE(sheet.hint(), QStringLiteral("Will open in Example"));
    }

    void whiteSpaceLinkBlocksSaving() {
        SheetWorld world;
        AppLaunchConfigView& sheet = world.open(linksOnly);
        QVERIFY(sheet.saveButton()->isEnabled()); // an empty list is a valid configuration
        // The three spaces are trimmed to nothing, yet Return still adds the result, so the list
        // holds one empty entry. That entry, and not the emptied field, is what blocks Save and
        // Test.
        type(sheet.linkField(), QStringLiteral("   "));
        QTest::keyClick(sheet.linkField(), Qt::Key_Return);
        QCOMPARE(sheet.urlStrings(), QStringList{QString()});
        QVERIFY(!sheet.saveButton()->isEnabled());
        QVERIFY(!sheet.testButton()->isEnabled());
        // The row at fault says why.
        QCOMPARE(sheet.itemProblems(), QStringList{QStringLiteral("Not a valid web link")});
        // Its remove button has a name a screen reader can say.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the rows replaced
        QStringList removeButtons;
        // The sheet may have other tool buttons, so only those whose names begin with "Remove" are
        // collected.
        for (const QToolButton* button : sheet.findChildren<QToolButton*>()) {
            if (button->accessibleName().startsWith(QStringLiteral("Remove")))
                removeButtons.append(button->accessibleName());
        }
        // A link normally gives the button its name. An empty one has no text to read out, so a
        // fixed phrase stands in.
        QCOMPARE(removeButtons, QStringList{QStringLiteral("Remove empty entry")});
    }

    void saveKeepsAValidTypedLink_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("saved");
        // The typed link is trimmed and put after the one already listed, without Return having
        // been pressed for it.
        QTest::newRow("valid") << " news.example.org " << QStringList{"a.org", "news.example.org"};
        // Text that is no link is left out, and the save still goes through with the rest.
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
        // Unfinished text in the field does not disable Save, not even in the invalid row: only
        // listed items can do that.
        QVERIFY(sheet.saveButton()->isEnabled());
        QTest::keyClick(sheet.linkField(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(saves.size(), 1); // the shortcut clicks the button as it would be seen
        QCOMPARE(sheet.urlStrings(), saved);
        // The first argument of the first signal is the configuration the caller would store, so
        // it is checked apart from what the sheet displays.
        const auto config = saves.at(0).at(0).value<AppLaunchConfig>();
        QCOMPARE(config.bundleId, both);
        QCOMPARE(config.action, LaunchAction::urls(saved));
    }

    // Test and Save both follow the listed files: one the application takes
    // enables them, one that is gone disables them, and a disabled Save is
    // not drawn as if it could be pressed.
    void testAndSaveFollowTheListedFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        // The state expected of both Test and Save, whereas "exists" says whether the file is left
        // on disk.
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("problems"); // under the rows, as the sheet opens
        QTest::newRow("a text file") << "notes.txt" << true << true << QStringList{};
        QTest::newRow("a file that is gone")
            << "notes.txt" << false << false << QStringList{"File not found"};
        // The file is there, but the editor's entry lists only text/plain, so the problem names
        // the application and not the file.
        QTest::newRow("a file the application does not take")
            << "photo.png" << true << false << QStringList{"Example cannot open this file"};
    }
    void testAndSaveFollowTheListedFiles() {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(bool, valid);
        QFETCH(QStringList, problems);
        SheetWorld world;
        // The bytes every PNG file starts with, so that the name and the contents agree that it is
        // no text.
        const QByteArray png("\x89PNG\r\n\x1a\n", 8);
        // The file is created even for the row where it is gone, and removed before the sheet
        // opens, so that the path is a real one.
        QString path = world.file(name, name.endsWith(".png") ? png : QByteArray("text\n"));
        if (!exists)
            QFile::remove(path);
        AppLaunchConfigView& sheet =
            world.open(filesOnly, AppLaunchConfig{filesOnly, LaunchAction::files({path})});
        QCOMPARE(sheet.filePaths(), QStringList{path});
        QCOMPARE(sheet.testButton()->isEnabled(), valid);
        QCOMPARE(sheet.saveButton()->isEnabled(), valid);
        // Colour and enabled state must go together, and Cancel is never the prominent button,
        // whatever the state of Save.
        QCOMPARE(drawnInAccent(sheet.saveButton()), valid);
        QVERIFY(!drawnInAccent(sheet.cancelButton()));
        QCOMPARE(sheet.itemProblems(), problems);
    }

    // The sheet's keys wherever the focus is: Ctrl+Return saves, Ctrl+Escape
    // and Escape cancel, and plain Return is never Save.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("Ctrl+Return")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << false;
        QTest::newRow("Ctrl+Enter")
            << int(Qt::Key_Enter) << int(Qt::ControlModifier) << true << false;
        QTest::newRow("Ctrl+Escape")
            << int(Qt::Key_Escape) << int(Qt::ControlModifier) << false << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << true;
        // The one row where neither signal may come.
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, saves);
        QFETCH(bool, cancels);
        SheetWorld world;
        const QString report = world.file(QStringLiteral("report.txt"));
        AppLaunchConfigView& sheet =
            world.open(both, AppLaunchConfig{both, LaunchAction::files({report})});
        QSignalSpy saved(&sheet, &AppLaunchConfigView::saved);
        QSignalSpy rejected(&sheet, &QDialog::rejected);
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        // The focus is on Test, which is neither Save nor a field, so the shortcut has to work for
        // the sheet as a whole.
        sheet.testButton()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        // The booleans count as 1 or 0: Ctrl+Return expects 1 + 0 signals and Escape 0 + 1. The
        // sum is waited for, and the two checks after it tell which signal it was.
        QTRY_COMPARE(saved.size() + rejected.size(), int(saves) + int(cancels));
        QCOMPARE(saved.size(), int(saves));
        QCOMPARE(rejected.size(), int(cancels));
        if (saves) {
            QCOMPARE(saved.at(0).at(0).value<AppLaunchConfig>().action,
                     LaunchAction::files({report}));
        }
    }

    void filesAndTheirErrors() {
        SheetWorld world;
        AppLaunchConfigView& sheet = world.open(filesOnly);
        const QString report = world.file(QStringLiteral("report.txt"));
        // A picked file is a URL with an error text beside it. The same file picked twice is
        // listed once.
        sheet.addPickedFile({QUrl::fromLocalFile(report), QString()});
        sheet.addPickedFile({QUrl::fromLocalFile(report), QString()});
        QCOMPARE(sheet.filePaths(), QStringList{report});

        // Without a URL the pick itself failed, and the user sees the sheet's own message, not the
        // text "refused".
        sheet.addPickedFile({std::nullopt, QStringLiteral("refused")});
        QCOMPARE(sheet.errorMessage(), QStringLiteral("Unable to access the selected file."));
        const QString locked = world.file(QStringLiteral("locked.txt"));
        // The file exists, but the fake access is told to refuse it. This gives the longer
        // message, and the file does not join the list.
        world.access.unreadable.insert(locked);
        sheet.addPickedFile({QUrl::fromLocalFile(locked), QString()});
        QCOMPARE(sheet.errorMessage(),
                 QStringLiteral("Unable to access the selected file. Please try again."));
        QCOMPARE(sheet.filePaths(), QStringList{report});

        // The file goes away after it was chosen: the trial run says so.
        QVERIFY(sheet.testButton()->isEnabled());
        // The buttons were enabled while the file was still there. The sheet is not told of the
        // removal, so the trial run has to find it.
        QFile::remove(report);
        QSignalSpy tests(&sheet, &AppLaunchConfigView::testFinished);
        sheet.testButton()->click();
        sheet.testButton()->click(); // waits for the first run
        // The run is still going after both clicks, because it ends only when wait() turns the
        // event loop. Just one finished signal follows, so the second click started no run of its
        // own.
        QVERIFY(sheet.isTesting());
        QVERIFY(tests.wait());
        QCOMPARE(tests.size(), 1);
        // The message gives the file's name without its folder.
        QCOMPARE(sheet.errorMessage(), QStringLiteral("File not found: report.txt"));
        QVERIFY(!sheet.isTesting());
    }
};

// Supplies main() with a QApplication. The moc output is included below it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestConfigSheet)
#include "tst_configsheet.moc"

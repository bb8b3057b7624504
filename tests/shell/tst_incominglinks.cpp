// What the links handed to the window do: the program's own launch and show
// links, and every other link refused with a line in the log and no change.
#include "../state/ViewModelFixture.h"
#include "shell/IncomingLinks.h"
#include "shell/WindowArguments.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

namespace {
// Anchored at the start, so a warning that merely quotes a refusal does not match. The order test
// appends the beginning of a link to it, which ties the expected warning to that one link.
const QString refusal = QStringLiteral("^Refused the link ");
} // namespace

class TestIncomingLinks : public QObject {
    Q_OBJECT

    struct World {
        // Declared before links, so it is destroyed after it: links is built on this fixture's
        // notifications and view model.
        ViewModelFixture fixture;
        // Names in the order of the launch calls, which the order test compares as a list.
        QStringList launched;
        // A count rather than a flag, so that bringing the window forward twice for one post would
        // be noticed.
        int shown = 0;
        QList<QStringList> offered; // files of sets, each call's

        // Built last, in the constructor's body, because the view model it takes exists only once
        // fixture.make() has run.
        std::unique_ptr<IncomingLinks> links;

        // The six names are chosen to be confused: "Work" and "work" differ in case alone, "A&B"
        // and "A+B" hold characters with a meaning in a query, and "Été" needs UTF-8. The lambdas
        // capture this, so a World has to stay where it was built.
        World() {
            fixture.store({makeSet("Work"), makeSet("Work Apps"), makeSet("A&B"),
                           makeSet(QStringLiteral("Été")), makeSet("A+B"), makeSet("work")});
            TrovendaleViewModel& viewModel = fixture.make();
            // Starts with nothing selected, so a selection found later comes from a link.
            viewModel.setSelectedSet(std::nullopt);
            links = std::make_unique<IncomingLinks>(
                fixture.notifications, viewModel,
                IncomingLinks::Actions{[this](const AppSet& set) { launched << set.name; },
                                       [this] { ++shown; },
                                       [this](const QStringList& paths) { offered << paths; }});
        }
        TrovendaleViewModel& viewModel() { return *fixture.viewModel; }
        // Goes through the notification instead of calling IncomingLinks directly. The tests check
        // the results right after it returns, without running an event loop, so the links have to
        // be handled within the post.
        void post(const QList<QUrl>& urls) {
            fixture.notifications.post(Notifications::handleIncomingURLs,
                                       {{QStringLiteral("urls"), QVariant::fromValue(urls)}});
        }
    };

private Q_SLOTS:
    // An empty launched or selected means that no set is expected there. notFound stands for the
    // alert about an unknown set, shown counts how often the window comes forward, and refused
    // asks for the warning in the log.
    void eachLinkDoesWhatItAsks_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("launched");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("notFound");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("refused");

        // A known set, by its exact name.
        QTest::newRow("launch") << "vantorelle://launch?set=Work"
                                << "Work"
                                << "" << false << 0 << false;
        QTest::newRow("show") << "vantorelle://show?set=Work"
                              << ""
                              << "Work" << false << 1 << false;
        // The action stands in the URL's host part, where case does not count, unlike in the set's
        // name.
        QTest::newRow("action in capitals") << "vantorelle://LAUNCH?set=Work"
                                            << "Work"
                                            << "" << false << 0 << false;
        // A bare slash after the action is accepted, while a longer path such as /Work is among
        // the refused links below.
        QTest::newRow("trailing slash") << "vantorelle://show/?set=Work"
                                        << ""
                                        << "Work" << false << 1 << false;
        // Percent-encoded names, decoded before they are matched.
        QTest::newRow("space") << "vantorelle://launch?set=Work%20Apps"
                               << "Work Apps"
                               << "" << false << 0 << false;
        // The query has to be split before it is decoded. Decoded first, %26 would become a
        // separator and leave the name "A" with a stray second parameter.
        QTest::newRow("ampersand") << "vantorelle://launch?set=A%26B"
                                   << "A&B"
                                   << "" << false << 0 << false;
        QTest::newRow("UTF-8") << "vantorelle://show?set=%C3%89t%C3%A9"
                               << "" << QStringLiteral("Été") << false << 1 << false;
        // Form decoding would turn the plus into a space and look for "A B", which is not stored.
        QTest::newRow("plus is a plus") << "vantorelle://launch?set=A+B"
                                        << "A+B"
                                        << "" << false << 0 << false;
        // An unknown one: the alert, in the window brought forward.
        QTest::newRow("launch unknown") << "vantorelle://launch?set=Play"
                                        << ""
                                        << "" << true << 1 << false;
        QTest::newRow("show unknown") << "vantorelle://show?set=Play"
                                      << ""
                                      << "" << true << 1 << false;
        // Both "Work" and "work" are stored, and "WORK" still matches neither.
        QTest::newRow("names are exact") << "vantorelle://launch?set=WORK"
                                         << ""
                                         << "" << true << 1 << false;
        // Decoded once, %2520 gives the name "Work%20Apps", which no set has. A second decoding
        // would give "Work Apps" and launch a stored set.
        QTest::newRow("percent-encoded unknown") << "vantorelle://launch?set=Work%2520Apps"
                                                 << ""
                                                 << "" << true << 1 << false;
        // Anything else.
        for (const char* link :
             {"https://example.org/?set=Work", "vantorelle://delete?set=Work",
              "vantorelle://create?set=New", "vantorelle://rename?set=Work&to=Play",
              "vantorelle://launch", "vantorelle://launch?set=", "vantorelle://launch?name=Work",
              "vantorelle://launch?set=Work&set=work", "vantorelle://launch?set=Work&also=1",
              "vantorelle://launch/Work?set=Work", "vantorelle://launch?set=Work#now",
              "vantorelle://me@launch?set=Work", "vantorelle://launch:8080?set=Work",
              "vantorelle:launch?set=Work", "file:///home/me/Work.desktop",
              "sftp://host/home/me/Work.vantorelle-set"})
            QTest::newRow(link) << link << ""
                                << "" << false << 0 << true;
    }
    void eachLinkDoesWhatItAsks() {
        QFETCH(QString, link);
        QFETCH(QString, launched);
        QFETCH(QString, selected);
        QFETCH(bool, notFound);
        QFETCH(int, shown);
        QFETCH(bool, refused);
        World world;
        const QList<AppSet> before = world.viewModel().appSets();
        // Qt Test fails the function if an announced message does not arrive, so this line is the
        // check that a refusal is logged.
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(refusal));

        world.post({QUrl(link)});

        // An empty expectation becomes an empty list, not a list holding one empty name.
        QCOMPARE(world.launched, launched.isEmpty() ? QStringList() : QStringList{launched});
        const std::optional<AppSet> selection = world.viewModel().selectedSet();
        QCOMPARE(selection ? selection->name : QString(), selected);
        const std::optional<TrovendaleError> error = world.viewModel().error();
        QCOMPARE(error.has_value(), notFound);
        if (notFound)
            QCOMPARE(error->kind(), TrovendaleError::Kind::appSetNotFound);
        QCOMPARE(world.shown, shown);
        // No link changes a set, in memory or in the store.
        QCOMPARE(world.viewModel().appSets(), before);
        // The store is compared as well as the view model, since a change might reach one without
        // the other.
        QCOMPARE(world.fixture.stored(), before);
    }

    // A refused link in the middle must not stop those after it. The launches arrive as "work",
    // then "Work", and the single show link accounts for both the selection "A&B" and the one time
    // the window is shown.
    void linksAreHandledInTheOrderGiven() {
        World world;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(refusal + "vantorelle://delete"));
        world.post({QUrl("vantorelle://launch?set=work"), QUrl("vantorelle://delete?set=Work"),
                    QUrl("vantorelle://show?set=A%26B"), QUrl("vantorelle://launch?set=Work")});
        QCOMPARE(world.launched, (QStringList{"work", "Work"}));
        QCOMPARE(world.viewModel().selectedSet()->name, QStringLiteral("A&B"));
        QCOMPARE(world.shown, 1);
    }

    // Two set files stand on either side of a launch link. Both paths arrive in one offer, so the
    // window comes forward once, and the launch between them still happens.
    void setFilesAreOfferedTogetherInTheWindow() {
        World world;
        // The ending is recognised in capitals too, and %20 in the URI becomes a space in the
        // offered path.
        world.post({QUrl("file:///home/me/Work.vantorelle-set"),
                    QUrl("vantorelle://launch?set=Work"),
                    QUrl("file:///tmp/My%20Sets.VANTORELLE-SET")});
        QCOMPARE(world.launched, QStringList{"Work"});
        QCOMPARE(world.offered, (QList<QStringList>{{"/home/me/Work.vantorelle-set",
                                                     "/tmp/My Sets.VANTORELLE-SET"}}));
        QCOMPARE(world.shown, 1);
        QCOMPARE(world.fixture.stored().size(), 6); // nothing before the answer
    }

    // window tells whether parse returns a request at all. Where it is false, the other two
    // columns are not looked at.
    void argumentsThatAskForTheWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("background");
        QTest::addColumn<int>("links");
        QTest::newRow("nothing") << QStringList{} << true << false << 0;
        QTest::newRow("background") << QStringList{"--background"} << true << true << 0;
        // Any file URI counts as a link at this stage, even one without the ending of a set file.
        QTest::newRow("links") << QStringList{"vantorelle://show?set=A", "file:///tmp/x"} << true
                               << false << 2;
        QTest::newRow("a set file's path")
            << QStringList{"Work.vantorelle-set", "/tmp/b.vantorelle-set"} << true << false << 2;
        QTest::newRow("background and a link")
            << QStringList{"--background", "vantorelle://launch?set=A"} << true << true << 1;
        QTest::newRow("subcommand") << QStringList{"list"} << false << false << 0;
        QTest::newRow("help") << QStringList{"--help"} << false << false << 0;
        // One word that is not a link is enough to leave the whole line to the command line,
        // including the link before it.
        QTest::newRow("a link and a subcommand")
            << QStringList{"vantorelle://show?set=A", "list"} << false << false << 0;
        QTest::newRow("a set named with a colon")
            << QStringList{"launch", "Work: mail"} << false << false << 0;
    }
    void argumentsThatAskForTheWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, window);
        QFETCH(bool, background);
        QFETCH(int, links);
        // The environment is passed in, so the test's own variables play no part. The two values
        // differ to show that each lands in its own field of Activation.
        QProcessEnvironment environment;
        environment.insert("XDG_ACTIVATION_TOKEN", "token-1");
        environment.insert("DESKTOP_STARTUP_ID", "id-2");
        const std::optional<InstanceRequest> request =
            WindowArguments::parse(QStringList{"vantorelle"} + arguments, environment);
        QCOMPARE(request.has_value(), window);
        if (!request)
            return;
        QCOMPARE(request->background, background);
        QCOMPARE(request->links.size(), links);
        for (const QUrl& link : request->links) // absolute, for a window elsewhere
            QVERIFY(!link.isLocalFile() || QDir::isAbsolutePath(link.toLocalFile()));
        QCOMPARE(request->activation, (Activation{"token-1", "id-2"}));
    }
};

QTEST_GUILESS_MAIN(TestIncomingLinks)
#include "tst_incominglinks.moc"

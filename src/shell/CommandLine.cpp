/*
 * Runs the program as a command-line tool. The arguments are parsed into an Invocation, whose
 * entry in the subcommand table supplies the handler and its kind of access to the stored sets.
 * That access decides whether the settings lock is taken before the view model is built, and
 * whether the start may save. The handler then works through a CommandContext, while errors the
 * view model publishes are printed and counted on the side. The exit status is 0 for success, 1
 * for a failure and 2 for wrong usage.
 */
#include "CommandLine.h"

#include "AppComposition.h"
#include "AppsCommand.h"
#include "CaptureCommand.h"
#include "CommandContext.h"
#include "ConfigCommands.h"
#include "DesktopModule.h"
#include "LaunchCommand.h"
#include "MenuCommand.h"
#include "PlaceCommand.h"
#include "QuitCommand.h"
#include "SetCommands.h"
#include "TerminalText.h"
#include "model/AppStorage.h"
#include "platform/SettingsLocking.h"
#include "platform/SystemClock.h"
#include "platform/linux/settings/IniSettingsStore.h"
#include "state/TrovendaleViewModel.h"

#include <QLoggingCategory>
#include <QSet>
#include <QTextStream>
#include <functional>
#include <memory>

namespace CommandLine {

namespace {

using Handler = QCoro::Task<CommandStatus> (*)(CommandContext&, QStringList);

// What a subcommand does with the stored sets.
enum class Access {
    reads,   // stores nothing
    changes, // holds the settings' change lock from reading the sets to saving them
    launches // stamps its set under the lock, without holding it through the launch
};

// One row of the table that drives lookup, help and locking alike. The synopsis repeats the name,
// because usage() prints it straight after the program's name.
struct Subcommand {
    const char* name;
    const char* synopsis;
    Handler handler;
    Access access;
};

// Wraps a plain function as a coroutine, so that the table holds a single handler type. The
// function is a template argument, which gives each command its own instance and needs no captured
// state. The arguments are taken by value and so live in the coroutine's frame.
template <CommandStatus (*Command)(CommandContext&, const QStringList&)>
QCoro::Task<CommandStatus> runNow(CommandContext& context, QStringList args) {
    co_return Command(context, args);
}

// Usage lists the commands in this order. A command that saves sets needs Access::changes here:
// run() takes the lock and allows the first save on the strength of this column alone.
const Subcommand subcommands[] = {
    {"list", "list [--json]", &runNow<SetCommands::list>, Access::reads},
    {"create", "create NAME APP_ID...", &runNow<SetCommands::create>, Access::changes},
    {"rename", "rename NAME NEW_NAME", &runNow<SetCommands::rename>, Access::changes},
    {"duplicate", "duplicate NAME", &runNow<SetCommands::duplicate>, Access::changes},
    {"delete", "delete NAME", &runNow<SetCommands::remove>, Access::changes},
    {"add", "add NAME APP_ID...", &runNow<SetCommands::addApps>, Access::changes},
    {"remove", "remove NAME APP_ID", &runNow<SetCommands::removeApp>, Access::changes},
    {"configure", "configure NAME APP_ID --files PATH... | --links LINK...",
     &runNow<ConfigCommands::configure>, Access::changes},
    {"test", "test NAME APP_ID", &ConfigCommands::test, Access::reads},
    {"place", "place NAME APP_ID [--workspace N|current] [PLACE] | --clear",
     &runNow<PlaceCommand::place>, Access::changes},
    {"order", "order NAME alphabetical|mostRecent|manual [APP_ID...]", &runNow<SetCommands::order>,
     Access::changes},
    {"apps", "apps [--json] [--rescan]", &runNow<AppsCommand::apps>, Access::reads},
    {"launch", "launch NAME | launch --id UUID", &LaunchCommand::launch, Access::launches},
    {"menu", "menu NAME on|off", &runNow<MenuCommand::menu>, Access::changes},
    {"capture", "capture NAME [--all-workspaces]", &CaptureCommand::capture, Access::changes},
    {"quit", "quit NAME", &QuitCommand::quit, Access::reads},
    {"export", "export NAME [FILE] | export --all [FILE]", &runNow<SetCommands::exportSets>,
     Access::reads},
    {"import", "import FILE...", &runNow<SetCommands::importSets>, Access::changes},
};

const Subcommand* findSubcommand(const QString& name) {
    for (const auto& subcommand : subcommands) {
        if (name == QLatin1String(subcommand.name))
            return &subcommand;
    }
    return nullptr;
}

// The commands that look up installed applications' names without loading the
// catalogue first; the others decode the cache only if they load it (a launch
// reads its set's entries alone).
bool usesCatalogueAtOnce(const Subcommand& subcommand) {
    static const QSet<QString> names{QStringLiteral("configure"), QStringLiteral("test"),
                                     QStringLiteral("quit")};
    // The result becomes readCatalogueCacheAtStart, so a new command that needs names without
    // loading the catalogue must be added to this list.
    return names.contains(QLatin1String(subcommand.name));
}

// What parse() found. With neither a subcommand nor a problem, the arguments held no subcommand at
// all.
struct Invocation {
    bool help = false;
    bool version = false;
    bool verbose = false;
    const Subcommand* subcommand = nullptr;
    QStringList args;
    QString problem;
};

// Sorts the words in one pass: global options, then the subcommand, then its arguments. In "list
// --verbose --json" the second word sets verbose and args holds only "--json". In "configure Work
// app --files --help" the last word stays an item, since "--files" is already in args.
Invocation parse(const QStringList& arguments) {
    Invocation invocation;
    bool optionsEnded = false;
    for (const auto& arg : arguments.mid(1)) {
        // Global options go before the subcommand's own lists of items.
        const bool inItems = invocation.args.contains(QLatin1String("--files")) ||
                             invocation.args.contains(QLatin1String("--links"));
        if (!optionsEnded && !inItems) {
            if (arg == QLatin1String("--")) {
                // The first "--" is dropped and ends the global options; a later one is passed on
                // as an ordinary argument.
                optionsEnded = true;
                continue;
            }
            if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
                invocation.help = true;
                continue;
            }
            if (arg == QLatin1String("--version")) {
                invocation.version = true;
                continue;
            }
            if (arg == QLatin1String("--verbose")) {
                invocation.verbose = true;
                continue;
            }
        }
        // The first word that is no global option must be the subcommand, so "--json list" reports
        // "--json" as unknown. Once a problem is set the lookup isn't tried again, and the message
        // keeps naming the first wrong word.
        if (!invocation.subcommand && invocation.problem.isEmpty()) {
            invocation.subcommand = findSubcommand(arg);
            if (!invocation.subcommand)
                invocation.problem =
                    QStringLiteral("unknown subcommand \"%1\"").arg(TerminalText::escaped(arg));
            continue;
        }
        invocation.args.append(arg);
    }
    return invocation;
}

// Prints every error the view model publishes while a command runs.
class ErrorPrinter {
public:
    // A command that changes sets holds back a start-up failure to decode
    // them: whether it is the command's failure depends on what it does.
    ErrorPrinter(TrovendaleViewModel& viewModel, QTextStream& err, bool holdLoadFailure)
        : m_err(err) {
        // An error from the view model's construction came before the connection below could
        // exist, so it is fetched by hand.
        if (const auto& error = viewModel.error()) { // published during start-up
            if (holdLoadFailure && error->kind() == TrovendaleError::Kind::loadFailed &&
                viewModel.services().storage.holdsUnreadable())
                m_loadFailure = error;
            else
                print(*error);
        }
        // The signal is also sent when an error is cleared, hence the test for a value.
        QObject::connect(&viewModel, &TrovendaleViewModel::errorChanged, &viewModel,
                         [this, &viewModel] {
                             if (viewModel.error())
                                 print(*viewModel.error());
                         });
    }
    bool printedAny() const { return m_count > 0; }

    // Once the command is done: a change it saved set the unreadable sets
    // aside, and the load failure is only a warning that says where they are.
    // Without one it fails the command, as it would a read.
    void finish(const std::optional<QString>& setAside) {
        // Nothing was held back, or it has been dealt with already.
        if (!m_loadFailure)
            return;
        if (setAside) {
            m_err << "vantorelle: warning: "
                  << TerminalText::escaped(m_loadFailure->errorDescription())
                  << "; the unreadable sets were kept in " << TerminalText::escaped(*setAside)
                  << Qt::endl;
        } else {
            // Goes through print() so that it counts, and the exit status becomes 1; the warning
            // above isn't counted.
            print(*m_loadFailure);
        }
        m_loadFailure.reset();
    }

private:
    void print(const TrovendaleError& error) {
        // Error texts can contain names of sets and files, so control characters are escaped
        // before they reach the terminal. Qt::endl also flushes, so the message shows at once.
        m_err << TerminalText::escaped(error.errorDescription()) << Qt::endl;
        ++m_count;
    }
    QTextStream& m_err;
    int m_count = 0;
    std::optional<TrovendaleError> m_loadFailure;
};

// Log lines (--verbose) name files and sets too: they go on to the handler
// in place, escaped.
class EscapedLog {
public:
    // Keeps the handler that was installed before, both to pass lines on to and to put back at the
    // end. It is held in a static because Qt takes a plain function, so only one EscapedLog may
    // exist at a time.
    EscapedLog() { s_next = qInstallMessageHandler(&handle); }
    ~EscapedLog() { qInstallMessageHandler(s_next); }
    EscapedLog(const EscapedLog&) = delete;
    EscapedLog& operator=(const EscapedLog&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        s_next(type, context, TerminalText::escaped(text));
    }
    static inline QtMessageHandler s_next = nullptr;
};

} // namespace

QString usage() {
    QString text = QStringLiteral("Usage: vantorelle [--verbose] SUBCOMMAND [ARGS...]\n"
                                  "       vantorelle [--background] [LINK...]\n"
                                  "       vantorelle --help | --version\n"
                                  "\nSubcommands:\n");
    // Built from the table, so a new row appears in the help by itself.
    for (const auto& subcommand : subcommands)
        text += QStringLiteral("  vantorelle %1\n").arg(QLatin1String(subcommand.synopsis));
    text += QStringLiteral(
        "\nA set is named by its exact name. Without a subcommand the window opens, or the\n"
        "one already open comes forward; --background starts it without showing it. The\n"
        "links vantorelle://launch?set=NAME and vantorelle://show?set=NAME launch or show\n"
        "a set in the window. The PLACE of an application's windows is --maximised,\n"
        "--left-half, --right-half or --rect X,Y,WIDTH,HEIGHT[@MONITOR].\n");
    return text;
}

QCoro::Task<int> run(QStringList arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Done before any service is made: help, version and usage errors need neither settings nor
    // desktop.
    const Invocation invocation = parse(arguments);
    // Tested first, so "--help" wins over "--version" and over an unknown subcommand, and exits
    // with 0.
    if (invocation.help) {
        out << usage();
        co_return 0;
    }
    if (invocation.version) {
        out << "vantorelle " << VANTORELLE_VERSION << '\n';
        co_return 0;
    }
    if (!invocation.problem.isEmpty() || !invocation.subcommand) {
        if (!invocation.problem.isEmpty())
            err << "vantorelle: " << invocation.problem << '\n';
        err << usage();
        co_return 2;
    }
    // The logging categories are switched both ways, so without --verbose their lines are off
    // whatever their default is.
    QLoggingCategory::setFilterRules(invocation.verbose ? QStringLiteral("com.trovendale.*=true")
                                                        : QStringLiteral("com.trovendale.*=false"));

    const EscapedLog log;
    // The desktop's parts are loaded beside the command's own start.
    AppComposition composition(DesktopModule::load());
    const Access access = invocation.subcommand->access;
    // Declared before the view model and so destroyed after it: the lock lasts until the view
    // model is gone. For other kinds of access it stays empty.
    LockAttempt held;
    if (access == Access::changes) {
        held = co_await lockSettingsForChanges(composition.settings(), composition.clock());
        // Without the lock the command ends here, before a view model could read or save the sets.
        if (!held.lock) {
            err << "vantorelle: " << TerminalText::escaped(held.error) << '\n';
            co_return 1;
        }
    }
    // Editing and listing need no catalogue refresh and no folder watcher.
    AppComposition::Options options{false, false, access == Access::changes,
                                    usesCatalogueAtOnce(*invocation.subcommand)};
    // Built only now, with the lock held for a changing command. For "rename" the options come out
    // as false, false, true, false; for "quit" as false, false, false, true.
    TrovendaleViewModel viewModel(composition.services(options));
    // Set up before the handler runs, so that errors published while it works are printed and
    // counted.
    ErrorPrinter errors(viewModel, err, access == Access::changes);
    QObject::connect(&viewModel, &TrovendaleViewModel::warned, &viewModel,
                     [&err](const QString& text) {
                         err << "vantorelle: warning: " << TerminalText::escaped(text) << Qt::endl;
                     });
    CommandContext context{viewModel, out, err, composition.launchConfigRules(),
                           composition.desktop()};
    const CommandStatus status = co_await invocation.subcommand->handler(context, invocation.args);
    // Sends the command's output ahead of any held-back load failure, which finish() prints next.
    out.flush();
    // Asked for after the handler, because only then is it known whether a save put the unreadable
    // sets aside.
    errors.finish(viewModel.services().storage.setAsideCopy());
    if (status == CommandStatus::usageError) {
        err << "Usage: vantorelle " << invocation.subcommand->synopsis << '\n';
        co_return 2;
    }
    // A handler may return done although the view model published an error, as when a set isn't
    // found; the printer's count turns that into 1.
    co_return status == CommandStatus::failed || errors.printedAny() ? 1 : 0;
}

} // namespace CommandLine

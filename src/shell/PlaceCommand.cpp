/*
 * Turns the words after the set and the application into a placement, a Clear or an error text,
 * and stores the outcome in the set's arrangement. parseOptions walks the words and leaves the
 * value of --rect to parseRect. Neither needs the context, so a mistake in the options is reported
 * before the set is looked up. place then replaces the application's earlier placement in a copy
 * of the arrangement and saves that copy.
 */
#include "PlaceCommand.h"

#include "TerminalText.h"
#include "state/TrovendaleViewModel.h"

#include <QRegularExpression>

namespace PlaceCommand {

namespace {

// "-1920,0,1280,720@DP-1" gives the position -1920,0, the size 1280 by 720 and the monitor "DP-1";
// without the @ part the monitor stays empty. The pattern allows six digits a number, so toInt
// cannot overflow.
std::variant<AppPlacement, QString> parseRect(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^(-?\d{1,6}),(-?\d{1,6}),(\d{1,6}),(\d{1,6})(?:@(\S+))?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QStringLiteral("--rect takes X,Y,WIDTH,HEIGHT[@MONITOR], not \"%1\"").arg(text);
    AppPlacement placement;
    placement.place = AppPlacement::Place::rect;
    placement.rect = QRect(match.captured(1).toInt(), match.captured(2).toInt(),
                           match.captured(3).toInt(), match.captured(4).toInt());
    // The pattern lets a size of 0 through, as in 0,0,0,600; it is caught here.
    if (placement.rect.isEmpty())
        return QStringLiteral("--rect needs a width and a height above 0");
    placement.monitor = match.captured(5);
    return placement;
}

} // namespace

std::variant<AppPlacement, Clear, QString> parseOptions(const QStringList& options) {
    // Counts only when it stands alone: beside other options --clear ends in an error.
    if (options == QStringList{QStringLiteral("--clear")})
        return Clear{};
    AppPlacement placement;
    bool placeGiven = false;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString& option = options[i];
        const bool isPlace =
            option == QLatin1String("--maximised") || option == QLatin1String("--left-half") ||
            option == QLatin1String("--right-half") || option == QLatin1String("--rect");
        // Asked before the branches below, so a second place is refused even when it repeats the
        // first.
        if (isPlace && placeGiven)
            return QStringLiteral(
                "give one place: --maximised, --left-half, --right-half or --rect");
        if (option == QLatin1String("--workspace")) {
            if (placement.workspace || i + 1 >= options.size())
                return QStringLiteral("--workspace takes one number, or \"current\"");
            // Moves past the value, so that the loop does not read it as an option.
            const QString value = options[++i];
            bool number = false;
            const int workspace = value.toInt(&number);
            if (value == QLatin1String("current"))
                placement.workspace = AppPlacement::currentWorkspace;
            else if (number && workspace >= 1 && workspace <= 1000)
                placement.workspace = workspace;
            else
                return QStringLiteral("workspaces are numbered from 1, not \"%1\"").arg(value);
        } else if (option == QLatin1String("--maximised")) {
            placement.place = AppPlacement::Place::maximised;
        } else if (option == QLatin1String("--left-half")) {
            placement.place = AppPlacement::Place::leftHalf;
        } else if (option == QLatin1String("--right-half")) {
            placement.place = AppPlacement::Place::rightHalf;
        } else if (option == QLatin1String("--rect")) {
            if (i + 1 >= options.size())
                return QStringLiteral("--rect takes X,Y,WIDTH,HEIGHT[@MONITOR]");
            const auto rect = parseRect(options[++i]);
            if (const QString* problem = std::get_if<QString>(&rect))
                return *problem;
            // Copied field by field: assigning the whole placement would lose a workspace read
            // earlier, as in --workspace 2 --rect 0,0,800,600.
            const AppPlacement& parsed = std::get<AppPlacement>(rect);
            placement.place = parsed.place;
            placement.rect = parsed.rect;
            placement.monitor = parsed.monitor;
        } else {
            return QStringLiteral("unknown option \"%1\"").arg(option);
        }
        placeGiven = placeGiven || isPlace;
    }
    // Only an empty list comes here with neither, as each option that passes the loop sets one of
    // them.
    if (!placement.workspace && !placeGiven)
        return QStringLiteral("give --workspace, a place, or --clear");
    return placement;
}

CommandStatus place(CommandContext& context, const QStringList& args) {
    if (args.size() < 3)
        return CommandStatus::usageError;
    const auto parsed = parseOptions(args.mid(2));
    if (const QString* problem = std::get_if<QString>(&parsed)) {
        context.err << "vantorelle: " << TerminalText::escaped(*problem) << '\n';
        return CommandStatus::usageError;
    }
    const auto set = context.findSet(args[0]);
    if (!set)
        return CommandStatus::done;
    const QString& bundleId = args[1];
    SetArrangement arrangement = set->arrangement;
    // Done for a new placement and for --clear alike: the application never ends up with two, and
    // --clear needs no more than this. Only the copy has changed so far, so the failure below
    // leaves the stored arrangement as it was.
    arrangement.placements.removeIf(
        [&bundleId](const AppPlacement& placement) { return placement.bundleId == bundleId; });
    if (const AppPlacement* placement = std::get_if<AppPlacement>(&parsed)) {
        if (!set->applications.contains(bundleId)) {
            context.err << "vantorelle: " << TerminalText::escaped(bundleId) << " is not in "
                        << TerminalText::escaped(set->name) << '\n';
            return CommandStatus::failed;
        }
        AppPlacement placed = *placement;
        // parseOptions does not know the application; without its identifier the removal above
        // would not find this placement next time.
        placed.bundleId = bundleId;
        arrangement.placements.append(placed);
    }
    context.viewModel.saveArrangement(set->id, arrangement);
    return CommandStatus::done;
}

} // namespace PlaceCommand

#include "AppsCommand.h"

#include "TerminalText.h"
#include "model/CachedAppInfos.h"
#include "model/DecodingError.h"
#include "model/JsonText.h"
#include "model/RecordJson.h"
#include "model/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "state/TrovendaleViewModel.h"

#include <QCoroTask>

namespace AppsCommand {

namespace {

// The cached catalogue, when it decodes.
std::optional<QList<AppInfo>> cachedApps(const std::optional<QByteArray>& bytes) {
    if (!bytes)
        return std::nullopt;
    try {
        return CachedAppInfos::decode(*bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

QList<AppInfo> installedApps(CommandContext& context, bool rescan) {
    TrovendaleViewModel& viewModel = context.viewModel;
    if (rescan)
        viewModel.forgetCatalogueUpdateTime();
    QCoro::waitFor(viewModel.loadInstalledApps());
    // What follows may read the cache's file, and the command may end.
    QCoro::waitFor(viewModel.catalogueCacheWritten());
    return viewModel.installedApps();
}

CommandStatus apps(CommandContext& context, const QStringList& args) {
    bool json = false;
    bool rescan = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--json"))
            json = true;
        else if (arg == QLatin1String("--rescan"))
            rescan = true;
        else
            return CommandStatus::usageError;
    }
    const QList<AppInfo> apps = installedApps(context, rescan);
    if (json) {
        // The cache's own bytes when they hold this catalogue (a failed cache
        // write leaves older ones behind), else the same form written afresh.
        // Read once: after the load the store reads a long value back from its file.
        const auto bytes =
            context.viewModel.services().settings.data(SettingsKeys::cachedInstalledApps);
        const auto cached = cachedApps(bytes);
        const QByteArray text =
            cached && *cached == apps ? *bytes : JsonText::write(RecordJson::encode(apps));
        context.out << TerminalText::escapedJson(QString::fromUtf8(text)) << '\n';
        return CommandStatus::done;
    }
    for (const AppInfo& app : apps)
        context.out << TerminalText::escaped(app.name) << '\t'
                    << TerminalText::escaped(app.bundleIdentifier) << '\n';
    return CommandStatus::done;
}

} // namespace AppsCommand

#include "DesktopEntryCatalog.h"

#include "DesktopEntryFile.h"
#include "EntryVerdict.h"
#include "ProgramLookup.h"
#include "platform/ApplicationFolders.h"
#include "platform/LogChannel.h"

#include <QFile>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Candidate {
    QString id;
    QString path;
};

// The entries of one folder's top level, hidden names left out; none (and the
// error logged) when the folder cannot be listed.
bool listEntries(const QString& folder, QHash<QString, qsizetype>& seen,
                 QList<Candidate>& winners) {
    const QByteArray encodedFolder = QFile::encodeName(folder);
    DIR* dir = ::opendir(encodedFolder.constData());
    if (!dir) {
        const int error = errno;
        qCCritical(trovendaleLog, "Failed to read directory %s: %s", encodedFolder.constData(),
                   std::strerror(error));
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        const QString id = ApplicationFolders::desktopFileId(name);
        if (id.isEmpty() || seen.contains(id))
            continue; // a folder earlier in precedence already has this ID
        seen.insert(id, winners.size());
        winners.append({id, folder + u'/' + name});
    }
    ::closedir(dir);
    return true;
}

std::optional<QByteArray> readFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes(4096, Qt::Uninitialized);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        size += n;
    }
    ::close(fd);
    bytes.truncate(size);
    return bytes;
}

} // namespace

DesktopEntryCatalog::DesktopEntryCatalog(QStringList foldersInPrecedenceOrder,
                                         DesktopContext context)
    : m_folders(std::move(foldersInPrecedenceOrder)), m_context(std::move(context)) {}

std::unique_ptr<DesktopEntryCatalog>
DesktopEntryCatalog::forEnvironment(const QProcessEnvironment& environment) {
    return std::make_unique<DesktopEntryCatalog>(ApplicationFolders::inPrecedenceOrder(environment),
                                                 DesktopContext::fromEnvironment(environment));
}

bool DesktopEntryCatalog::isSkippedIdentifier(const QString& id) {
    return id.contains(QLatin1String(".helper")) || id.contains(QLatin1String(".plugin")) ||
           id.contains(QLatin1String(".agent"));
}

QList<AppInfo> DesktopEntryCatalog::scanInstalledApps() {
    QHash<QString, qsizetype> seen;
    QList<Candidate> winners;
    for (const QString& folder : m_folders)
        listEntries(folder, seen, winners);

    // One lookup per scan: the search path's folders are listed once for all entries.
    ProgramLookup programs(m_context.searchPath);
    QList<AppInfo> apps;
    apps.reserve(winners.size());
    for (const Candidate& candidate : winners) {
        if (isSkippedIdentifier(candidate.id))
            continue;
        auto bytes = readFile(candidate.path);
        if (!bytes)
            continue;
        const auto entry = DesktopEntryFile::parse(std::move(*bytes));
        if (!entry || !EntryVerdict::opensAsBundle(*entry, programs, m_context.currentDesktops))
            continue;
        AppInfo info;
        info.id = QUuid::createUuid();
        info.name = entry->localeString(EntryVerdict::desktopGroup, "Name", m_context.languages)
                        .value_or(candidate.id);
        info.bundleIdentifier = candidate.id;
        info.icon = AppIcon::forFile(candidate.path);
        info.url = QUrl::fromLocalFile(candidate.path);
        apps.append(std::move(info));
    }
    return apps;
}

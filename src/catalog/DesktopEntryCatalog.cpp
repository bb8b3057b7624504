#include "DesktopEntryCatalog.h"

#include "DesktopEntryFile.h"
#include "EntryVerdict.h"
#include "ProgramLookup.h"
#include "platform/ApplicationFolders.h"
#include "platform/EntryFiles.h"
#include "platform/LogChannel.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Candidate {
    QString id;
    QString path;
    int folder;      // a descriptor of the folder that holds it
    QByteArray name; // the file name in that folder
};

// Adds the entries of one folder's top level, hidden names left out, whose ID
// no earlier folder has. Returns the folder's descriptor (kept open for reading
// the entries by name), or -1 with the error logged when it cannot be listed.
int listEntries(const QString& folder, QSet<QString>& seen, QList<Candidate>& winners) {
    const QByteArray encodedFolder = QFile::encodeName(folder);
    DIR* dir = ::opendir(encodedFolder.constData());
    if (!dir) {
        const int error = errno;
        qCCritical(trovendaleLog, "Failed to read directory %s: %s", encodedFolder.constData(),
                   std::strerror(error));
        return -1;
    }
    const int descriptor = ::fcntl(::dirfd(dir), F_DUPFD_CLOEXEC, 0);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        const QString id = ApplicationFolders::desktopFileId(name);
        if (id.isEmpty() || seen.contains(id))
            continue; // a folder earlier in precedence already has this ID
        seen.insert(id);
        winners.append({id, folder + u'/' + name, descriptor, QByteArray(entry->d_name)});
    }
    ::closedir(dir);
    return descriptor;
}

// A random (version 4) UUID from the scan's own generator: asking the system
// for every record's randomness would cost a system call per application.
QUuid randomUuid(QRandomGenerator64& random) {
    std::array<quint64, 2> words{random.generate64(), random.generate64()};
    QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof words);
    bytes[6] = char((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = char((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    return QUuid::fromRfc4122(bytes);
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
    QSet<QString> seen;
    QList<Candidate> winners;
    QList<int> folders;
    for (const QString& folder : m_folders) {
        if (const int descriptor = listEntries(folder, seen, winners); descriptor >= 0)
            folders.append(descriptor);
    }

    // One lookup per scan: the search path's folders are listed once for all entries.
    ProgramLookup programs(m_context.searchPath);
    QRandomGenerator64 random(QRandomGenerator::system()->generate64());
    QList<AppInfo> apps;
    apps.reserve(winners.size());
    for (const Candidate& candidate : winners) {
        if (isSkippedIdentifier(candidate.id))
            continue;
        auto bytes = EntryFiles::read(candidate.folder, candidate.name.constData(), candidate.path);
        if (!bytes)
            continue;
        const auto entry = DesktopEntryFile::parse(std::move(*bytes));
        if (!entry || !EntryVerdict::opensAsBundle(*entry, programs, m_context.currentDesktops))
            continue;
        AppInfo info;
        info.id = randomUuid(random);
        info.name = entry->localeString(EntryVerdict::desktopGroup, "Name", m_context.languages)
                        .value_or(candidate.id);
        info.bundleIdentifier = candidate.id;
        info.icon = AppIcon::forFile(candidate.path);
        info.url = QUrl::fromLocalFile(candidate.path);
        apps.append(std::move(info));
    }
    for (int descriptor : folders)
        ::close(descriptor);
    return apps;
}

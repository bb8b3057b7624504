#include "DesktopEntryCatalog.h"

#include "DesktopEntryFile.h"
#include "EntryVerdict.h"
#include "ProgramLookup.h"
#include "platform/LogChannel.h"
#include "platform/SetEntryNames.h"
#include "platform/files/ApplicationFolderTree.h"
#include "platform/files/ApplicationFolders.h"
#include "platform/files/EntryFiles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTextBoundaryFinder>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace {

struct Candidate {
    QString id;
    QString path;
    int folder;              // a descriptor of the application folder that holds it
    QByteArray relativePath; // below that folder
};

// Adds the entries of one folder and its subfolders whose ID no earlier folder
// has. Returns the folder's descriptor (kept open for reading the entries), or
// an invalid one when the folder is missing or cannot be listed.
UniqueFd listEntries(const QString& folder, QSet<QString>& seen, QList<Candidate>& winners) {
    UniqueFd descriptor = ApplicationFolderTree::open(folder);
    if (!descriptor.isValid()) {
        // Most of the standard folders do not exist on a given system: that
        // is normal and says nothing. One that exists but cannot be read is
        // worth a line in a verbose log.
        const int error = errno;
        if (error != ENOENT)
            qCDebug(trovendaleLog, "Failed to read directory %s: %s",
                    QFile::encodeName(folder).constData(), std::strerror(error));
        return descriptor;
    }
    for (auto& entry : ApplicationFolderTree::list(descriptor.get()).entries) {
        if (seen.contains(entry.id) || SetEntryNames::isSetEntry(entry.id))
            continue; // a folder earlier in precedence has this ID, or it is a set's entry
        seen.insert(entry.id);
        QString path = folder + u'/' + QFile::decodeName(entry.relativePath);
        winners.append({std::move(entry.id), std::move(path), descriptor.get(),
                        std::move(entry.relativePath)});
    }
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

// Longer than any name a list row shows. An entry's text is the entry
// author's to choose: a name of a megabyte would be laid out on every
// repaint and matched on every key typed.
constexpr qsizetype longestName = 256;

// The name as far as the catalogue keeps it, cut between two characters as
// the user sees them, the cut marked.
QString shownName(QString name) {
    if (name.size() <= longestName)
        return name;
    // A little past the cut is enough to tell whether a character goes on there.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name.constData(),
                                  std::min(name.size(), longestName + 32));
    graphemes.setPosition(longestName);
    const qsizetype cut = graphemes.isAtBoundary() ? longestName : graphemes.toPreviousBoundary();
    name.truncate(cut > 0 ? cut : longestName);
    return name + u'\u2026';
}

// The catalogue's record of the candidate, if it is an application.
std::optional<AppInfo> recordOf(const Candidate& candidate, const DesktopContext& context,
                                ProgramLookup& programs, QRandomGenerator64& random) {
    if (DesktopEntryCatalog::isSkippedIdentifier(candidate.id))
        return std::nullopt;
    auto bytes =
        EntryFiles::read(candidate.folder, candidate.relativePath.constData(), candidate.path);
    if (!bytes)
        return std::nullopt;
    const auto entry = DesktopEntryFile::parse(std::move(*bytes));
    if (!entry || !EntryVerdict::opensAsBundle(*entry, programs, context.currentDesktops))
        return std::nullopt;
    AppInfo info;
    info.id = randomUuid(random);
    info.name = shownName(entry->localeString(EntryVerdict::desktopGroup, "Name", context.languages)
                              .value_or(candidate.id));
    info.bundleIdentifier = candidate.id;
    info.icon = AppIcon::forFile(candidate.path);
    info.url = QUrl::fromLocalFile(candidate.path);
    return info;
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
    // ".helper", ".plugin" or ".agent" anywhere: each starts at a dot, of which there are few.
    for (qsizetype dot = id.indexOf(u'.'); dot >= 0; dot = id.indexOf(u'.', dot + 1)) {
        const QStringView rest = QStringView(id).sliced(dot + 1);
        if (rest.startsWith(u"helper") || rest.startsWith(u"plugin") || rest.startsWith(u"agent"))
            return true;
    }
    return false;
}

QList<AppInfo> DesktopEntryCatalog::scanInstalledApps() {
    QSet<QString> seen;
    QList<Candidate> winners;
    std::vector<UniqueFd> folders;
    for (const QString& folder : m_folders) {
        if (UniqueFd descriptor = listEntries(folder, seen, winners); descriptor.isValid())
            folders.push_back(std::move(descriptor));
    }

    // One lookup per scan: the search path's folders are listed once for all entries.
    ProgramLookup programs(m_context.searchPath);
    QRandomGenerator64 random(QRandomGenerator::system()->generate64());
    QList<AppInfo> apps;
    apps.reserve(winners.size());
    for (const Candidate& candidate : winners) {
        if (std::optional<AppInfo> info = recordOf(candidate, m_context, programs, random))
            apps.append(std::move(*info));
    }
    return apps;
}

QList<AppInfo> DesktopEntryCatalog::installedApps(const QStringList& bundleIds) {
    // A few entries: each program is asked for, as GLib asks, not every folder listed.
    ProgramLookup programs(m_context.searchPath, ProgramLookup::Search::askEachFolder);
    QRandomGenerator64 random(QRandomGenerator::system()->generate64());
    std::vector<std::optional<UniqueFd>> folders(m_folders.size()); // opened at their first use
    QSet<QString> seen;
    QList<AppInfo> apps;
    for (const QString& id : bundleIds) {
        if (seen.contains(id) || !ApplicationFolders::isApplicationId(id) ||
            SetEntryNames::isSetEntry(id))
            continue;
        seen.insert(id);
        // The first folder that has the ID decides alone, as in a scan.
        for (qsizetype at = 0; at < m_folders.size(); ++at) {
            std::optional<UniqueFd>& folder = folders[size_t(at)];
            if (!folder)
                folder = ApplicationFolderTree::open(m_folders[at]);
            if (!folder->isValid())
                continue;
            QByteArray relativePath = ApplicationFolderTree::find(folder->get(), id);
            if (relativePath.isEmpty())
                continue;
            const Candidate candidate{id, m_folders[at] + u'/' + QFile::decodeName(relativePath),
                                      folder->get(), std::move(relativePath)};
            if (std::optional<AppInfo> info = recordOf(candidate, m_context, programs, random))
                apps.append(std::move(*info));
            break;
        }
    }
    return apps;
}

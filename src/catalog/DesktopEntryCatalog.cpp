#include "DesktopEntryCatalog.h"

#include "EntryFields.h"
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
#include <QStringBuilder>
#include <QTextBoundaryFinder>
#include <algorithm>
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

// The application folder, open for listing and reading its entries; invalid
// when it is missing or cannot be listed.
UniqueFd openFolder(const QString& folder) {
    UniqueFd descriptor = ApplicationFolderTree::open(folder);
    // Most of the standard folders do not exist on a given system: that is
    // normal and says nothing. One that exists but cannot be read is worth a
    // line in a verbose log.
    if (const int error = errno; !descriptor.isValid() && error != ENOENT)
        qCDebug(trovendaleLog, "Failed to read directory %s: %s",
                QFile::encodeName(folder).constData(), std::strerror(error));
    return descriptor;
}

// Adds the entries of one open folder and its subfolders whose ID no earlier
// folder has. Their IDs are remembered in `seen` only where a later folder
// is to be listed.
void listEntries(const QString& folder, int descriptor, QSet<QString>& seen, bool remember,
                 QList<Candidate>& winners) {
    for (auto& entry : ApplicationFolderTree::list(descriptor).entries) {
        if (seen.contains(entry.id) || SetEntryNames::isSetEntry(entry.id))
            continue; // a folder earlier in precedence has this ID, or it is a set's entry
        if (remember)
            seen.insert(entry.id);
        QString path = folder % u'/' % ApplicationFolderTree::decodedName(entry.relativePath);
        winners.append(
            {std::move(entry.id), std::move(path), descriptor, std::move(entry.relativePath)});
    }
}

// A random (version 4) UUID from the scan's own generator: asking the system
// for every record's randomness would cost a system call per application.
QUuid randomUuid(QRandomGenerator64& random) {
    const std::array<quint64, 2> words{random.generate64(), random.generate64()};
    std::array<char, sizeof words> bytes;
    std::memcpy(bytes.data(), words.data(), sizeof words);
    bytes[6] = char((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = char((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), bytes.size()));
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

// QUrl::fromLocalFile(path), made for every entry of a scan: an absolute path
// without a '%' (nearly all) is taken as it stands, the '%' it would escape
// and a "//" host it would take apart being absent.
QUrl fileUrl(const QString& path) {
    if (!path.startsWith(u'/') || path.startsWith(u"//") || path.contains(u'%'))
        return QUrl::fromLocalFile(path);
    static const QUrl scheme = [] {
        QUrl url;
        url.setScheme(QStringLiteral("file"));
        return url;
    }();
    QUrl url = scheme;
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

// What the records of one scan or lookup share.
class Records {
public:
    Records(const DesktopContext& context, ProgramLookup::Search search)
        : m_context(context), m_programs(context.searchPath, search),
          m_random(QRandomGenerator::system()->generate64()) {}

    // The catalogue's record of the candidate, if it is an application. The
    // record takes the candidate's strings.
    std::optional<AppInfo> of(Candidate&& candidate) {
        if (DesktopEntryCatalog::isSkippedIdentifier(candidate.id) ||
            !EntryFiles::read(candidate.folder, candidate.relativePath.constData(), candidate.path,
                              m_bytes))
            return std::nullopt;
        const auto entry = EntryFields::read(m_bytes, m_context.languages);
        if (!entry || !EntryVerdict::opensAsBundle(*entry, m_programs, m_context.currentDesktops))
            return std::nullopt;
        AppInfo info;
        info.id = randomUuid(m_random);
        info.name = shownName(entry->localizedName().value_or(candidate.id));
        info.bundleIdentifier = std::move(candidate.id);
        info.url = fileUrl(candidate.path);
        info.icon = AppIcon::forFile(candidate.path);
        return info;
    }

private:
    const DesktopContext& m_context;
    ProgramLookup m_programs;
    QRandomGenerator64 m_random;
    QByteArray m_bytes; // each entry's text in turn, in storage kept for the next
};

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
    const QStringView view(id);
    for (qsizetype dot = 0; dot < view.size(); ++dot) {
        // Most dots are followed by none of the words' first letters.
        if (view[dot] != u'.' || dot + 1 == view.size() ||
            (view[dot + 1] != u'h' && view[dot + 1] != u'p' && view[dot + 1] != u'a'))
            continue;
        const QStringView rest = view.sliced(dot + 1);
        if (rest.startsWith(u"helper") || rest.startsWith(u"plugin") || rest.startsWith(u"agent"))
            return true;
    }
    return false;
}

QList<AppInfo> DesktopEntryCatalog::scanInstalledApps() {
    std::vector<UniqueFd> folders;
    folders.reserve(size_t(m_folders.size()));
    for (const QString& folder : m_folders)
        folders.push_back(openFolder(folder));
    QSet<QString> seen;
    QList<Candidate> winners;
    for (size_t at = 0; at < folders.size(); ++at) {
        if (!folders[at].isValid())
            continue;
        const bool later = std::any_of(folders.begin() + qsizetype(at) + 1, folders.end(),
                                       [](const UniqueFd& folder) { return folder.isValid(); });
        listEntries(m_folders[qsizetype(at)], folders[at].get(), seen, later, winners);
    }

    // The search path's folders are listed once for all entries.
    Records records(m_context, ProgramLookup::Search::listFolders);
    QList<AppInfo> apps;
    apps.reserve(winners.size());
    for (Candidate& candidate : winners) {
        if (std::optional<AppInfo> info = records.of(std::move(candidate)))
            apps.append(std::move(*info));
    }
    return apps;
}

QList<AppInfo> DesktopEntryCatalog::installedApps(const QStringList& bundleIds) {
    // A few entries: each program is asked for, as GLib asks, not every folder listed.
    Records records(m_context, ProgramLookup::Search::askEachFolder);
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
            Candidate candidate{
                id, m_folders[at] + u'/' + ApplicationFolderTree::decodedName(relativePath),
                folder->get(), std::move(relativePath)};
            if (std::optional<AppInfo> info = records.of(std::move(candidate)))
                apps.append(std::move(*info));
            break;
        }
    }
    return apps;
}

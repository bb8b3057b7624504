#include "ApplicationFolderTree.h"

#include "ApplicationFolders.h"

#include <QFile>
#include <QHash>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace ApplicationFolderTree {

namespace {

constexpr QByteArrayView suffix = ".desktop";

bool isEntryName(QByteArrayView name) {
    return name.size() > suffix.size() && name.endsWith(suffix);
}

// The folders being entered, by identity, so that a link back up is not followed.
class Ancestors {
public:
    bool enter(int folder) {
        struct stat status {};
        if (::fstat(folder, &status) != 0)
            return false;
        for (const auto& [device, inode] : m_path) {
            if (device == status.st_dev && inode == status.st_ino)
                return false;
        }
        m_path.emplace_back(status.st_dev, status.st_ino);
        return true;
    }
    void leave() { m_path.pop_back(); }

private:
    std::vector<std::pair<dev_t, ino_t>> m_path;
};

UniqueFd openSubfolder(int parent, const char* name) {
    // O_DIRECTORY refuses anything else (a FIFO too) before it could block.
    return UniqueFd(
        ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

QString idOf(QByteArrayView relativePath) {
    const QByteArrayView name = relativePath.chopped(suffix.size());
    // Only an entry in a subfolder needs a copy to turn its '/' into '-'.
    return name.contains('/') ? decodedName(name.toByteArray().replace('/', '-'))
                              : decodedName(name);
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

class Lister {
public:
    Listing listing;

    // Lists a folder already entered in `ancestors`.
    void list(UniqueFd folder, const QByteArray& prefix) {
        std::unique_ptr<DIR, DirCloser> dir(::fdopendir(folder.get()));
        if (!dir)
            return;
        (void)folder.release();
        while (const dirent* item = ::readdir(dir.get())) {
            const QByteArrayView name(item->d_name);
            if (name.startsWith('.'))
                continue;
            if (isEntryName(name)) {
                add(prefix + name.toByteArray());
                continue;
            }
            if (item->d_type != DT_DIR && item->d_type != DT_LNK && item->d_type != DT_UNKNOWN)
                continue;
            UniqueFd subfolder = openSubfolder(::dirfd(dir.get()), item->d_name);
            if (!subfolder.isValid() || !ancestors.enter(subfolder.get()))
                continue;
            const QByteArray path = prefix + name.toByteArray();
            listing.subfolders.append(path);
            list(std::move(subfolder), path + '/');
            ancestors.leave();
        }
    }

    Ancestors ancestors;

private:
    void add(QByteArray relativePath) {
        QString id = idOf(relativePath);
        // One look into the index: a new ID gets the next entry's place.
        const qsizetype known = m_indexes.size();
        qsizetype& index = m_indexes[id];
        if (m_indexes.size() > known) {
            index = listing.entries.size();
            listing.entries.append({std::move(relativePath), std::move(id)});
        } else if (findsFirst(relativePath, listing.entries[index].relativePath)) {
            listing.entries[index].relativePath = std::move(relativePath);
        }
    }

    QHash<QString, qsizetype> m_indexes;
};

class Finder {
public:
    QByteArray found;

    bool find(int folder, QByteArrayView rest, const QByteArray& prefix) {
        if (!rest.startsWith('.')) {
            const QByteArray name = rest.toByteArray() + suffix.toByteArray();
            struct stat status {};
            // A dangling link is there all the same: it masks the copies below it.
            if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
                found = prefix + name;
                return true;
            }
        }
        for (qsizetype dash = rest.indexOf('-'); dash >= 0; dash = rest.indexOf('-', dash + 1)) {
            const QByteArray name = rest.first(dash).toByteArray();
            const QByteArrayView remaining = rest.sliced(dash + 1);
            if (name.isEmpty() || name.startsWith('.') || isEntryName(name) || remaining.isEmpty())
                continue;
            UniqueFd subfolder = openSubfolder(folder, name.constData());
            if (!subfolder.isValid() || !m_ancestors.enter(subfolder.get()))
                continue;
            const bool hit = find(subfolder.get(), remaining, prefix + name + '/');
            m_ancestors.leave();
            if (hit)
                return true;
        }
        return false;
    }

    bool start(int folder) { return m_ancestors.enter(folder); }

private:
    Ancestors m_ancestors;
};

} // namespace

UniqueFd open(const QString& folder) {
    return UniqueFd(::open(QFile::encodeName(folder).constData(),
                           O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

Listing list(int folder) {
    Lister lister;
    UniqueFd own(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (own.isValid() && lister.ancestors.enter(own.get()))
        lister.list(std::move(own), {});
    return std::move(lister.listing);
}

QByteArray find(int folder, const QString& id) {
    if (!ApplicationFolders::isApplicationId(id))
        return {};
    const QByteArray name = QFile::encodeName(id);
    Finder finder;
    if (!finder.start(folder) || !finder.find(folder, name, {}))
        return {};
    return finder.found;
}

QString decodedName(QByteArrayView name) {
    for (const char c : name) {
        if (quint8(c) >= 0x80)
            return QFile::decodeName(name.toByteArray());
    }
    return QString::fromLatin1(name);
}

bool findsFirst(QByteArrayView a, QByteArrayView b) {
    // The paths differ only where one has a folder boundary and the other a
    // dash. At the first such place the lookup tries the file that goes on
    // without further folders first, then the shorter folder name.
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() || at == b.size())
        return false;
    if (a[at] == '-')
        return a.indexOf('/', at) < 0;
    return b.indexOf('/', at) >= 0;
}

} // namespace ApplicationFolderTree

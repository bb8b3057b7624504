#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// Finds programs the way GLib's g_find_program_in_path does: a name with a '/'
// is taken as a path; any other is looked for in each folder of the search
// path (an empty entry is the current folder; no PATH at all means
// "/bin:/usr/bin:."). A program counts when it is an executable file that is
// not a folder. Each folder is listed at most once and each name looked up at
// most once, so a scan of thousands of entries costs a few folder listings.
class ProgramLookup {
public:
    // How a folder is searched: listed once, for a scan of many entries; or
    // asked for each name, for a lookup of a few, as GLib asks.
    enum class Search { listFolders, askEachFolder };

    explicit ProgramLookup(std::optional<QByteArray> searchPath,
                           Search search = Search::listFolders);

    bool exists(QByteArrayView program);

    static bool isExecutableFile(const QByteArray& path);

private:
    struct Folder {
        QByteArray path;
        bool listed = false;
        bool listable = false;
        std::unordered_set<std::string> names; // short names need no allocation
    };
    bool findInFolder(Folder& folder, QByteArrayView program);

    std::vector<Folder> m_folders;
    Search m_search;
    QHash<QByteArray, bool> m_known;
};

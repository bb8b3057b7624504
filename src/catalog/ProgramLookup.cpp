#include "ProgramLookup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

ProgramLookup::ProgramLookup(std::optional<QByteArray> searchPath, Search search)
    : m_search(search) {
    const QByteArray path = searchPath.value_or(QByteArrayLiteral("/bin:/usr/bin:."));
    for (const QByteArray& entry : path.split(':')) {
        Folder folder;
        folder.path = entry.isEmpty() ? QByteArrayLiteral(".") : entry;
        m_folders.push_back(std::move(folder));
    }
}

bool ProgramLookup::isExecutableFile(const QByteArray& path) {
    if (::access(path.constData(), X_OK) != 0)
        return false;
    struct stat status {};
    if (::stat(path.constData(), &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    // For root, access() grants X_OK to any file; ask for an execute bit as GLib does.
    return ::getuid() != 0 || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

bool ProgramLookup::exists(QByteArrayView program) {
    // Asked without a copy of the name; it is copied once, the first time.
    const QByteArray name = QByteArray::fromRawData(program.data(), program.size());
    if (const auto known = m_known.constFind(name); known != m_known.cend())
        return *known;
    bool found = false;
    if (program.contains('/')) {
        found = isExecutableFile(program.toByteArray());
    } else if (!program.isEmpty()) {
        for (Folder& folder : m_folders) {
            if ((found = findInFolder(folder, program)))
                break;
        }
    }
    m_known.insert(program.toByteArray(), found);
    return found;
}

bool ProgramLookup::findInFolder(Folder& folder, QByteArrayView program) {
    if (!folder.listed && m_search == Search::listFolders) {
        folder.listed = true;
        if (DIR* dir = ::opendir(folder.path.constData())) {
            folder.listable = true;
            while (const dirent* entry = ::readdir(dir))
                folder.names.emplace(entry->d_name);
            ::closedir(dir);
        }
    }
    // A folder that can be searched but not listed is asked directly.
    if (folder.listable &&
        !folder.names.contains(std::string(program.data(), size_t(program.size()))))
        return false;
    return isExecutableFile(folder.path + '/' + program.toByteArray());
}

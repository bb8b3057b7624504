#pragma once

#include "UniqueFd.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One application folder with its subfolders, read as the Desktop Entry
// Specification and GIO read it: "wine/Programs/Notepad.desktop" is the
// desktop file ID "wine-Programs-Notepad". Hidden files and folders are
// skipped, links are followed, and a folder is never entered again below
// itself, so a link to a parent ends. The listing and the lookup of one ID
// apply the same rules, so both find the same file.
namespace ApplicationFolderTree {

struct Entry {
    QByteArray relativePath; // "wine/Programs/Notepad.desktop"
    QString id;              // "wine-Programs-Notepad"
};

struct Listing {
    // One entry per ID: of two files with the same ID, the one the lookup finds.
    QList<Entry> entries;
    QList<QByteArray> subfolders; // relative paths, each below the folders before it
};

// The folder opened for listing; invalid, with errno set, when it cannot be.
UniqueFd open(const QString& folder);

// Everything below the open folder. Subfolders that cannot be read are left out.
Listing list(int folder);

// The relative path of the entry with `id` in the open folder, empty when
// there is none. Each '-' of the ID may stand for a folder, as in GIO; the
// first existing name wins in this order: the file at the current level, then
// the subfolders named by the ID's beginnings, shortest first.
QByteArray find(int folder, const QString& id);

// QFile::decodeName(name), without setting up a decoder for the ASCII names
// nearly every entry has.
QString decodedName(QByteArrayView name);

// Whether, of two relative paths with the same ID, `a` is the one find() reaches first.
bool findsFirst(QByteArrayView a, QByteArrayView b);

} // namespace ApplicationFolderTree

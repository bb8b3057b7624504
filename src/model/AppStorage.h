#pragma once

#include "AppSet.h"
#include "AppSetsWriter.h"

#include <QByteArray>
#include <optional>

class SettingsStore;

// Keeps the user's sets as one JSON document under "appSets".
class AppStorage {
public:
    explicit AppStorage(SettingsStore& defaults);

    // Writes the whole list; on return the document is on disk. An unreadable
    // document that load() met is first copied aside. Throws AppStorageError
    // (encodingFailed, persistenceFailed); the stored document is then unchanged.
    void save(const QList<AppSet>& sets);

    // The stored sets, or none when nothing is stored under the key. Throws
    // AppStorageError: persistenceFailed when the settings cannot be read;
    // decodingFailed for a stored value that is not data or not a valid
    // document, whose text is then set aside before the next save replaces it.
    // A set whose id repeats an earlier set's gets a fresh id, so that ids
    // are unique in memory; the next save stores it.
    QList<AppSet> load();

    // Whether the stored document is another than the one last loaded or
    // saved here: another process saved since. With the change lock held
    // (taking it reads the settings again) the answer is final.
    bool changedSinceLoad() const;

    // A document load() could not read, which the next save sets aside.
    bool holdsUnreadable() const { return m_unreadable.has_value(); }
    // Where a save set the unreadable document aside, once one did.
    const std::optional<QString>& setAsideCopy() const { return m_setAside; }

    QByteArray encode(const QList<AppSet>& sets) const;
    const QString appSetsKey;

private:
    SettingsStore& m_defaults;
    AppSetsWriter m_writer; // where each set is in the last document loaded or saved
    std::optional<QByteArray> m_unreadable;
    std::optional<QByteArray> m_known; // the stored text last loaded or saved
    std::optional<QString> m_setAside;
};

#pragma once

#include "AppSet.h"

#include <QByteArray>
#include <optional>

class SettingsStore;

// Keeps the user's sets as one JSON document under "appSets".
class AppStorage {
public:
    explicit AppStorage(SettingsStore& defaults);

    // Writes the whole list; on return the document is on disk.
    // Throws AppStorageError (encodingFailed, persistenceFailed).
    void save(const QList<AppSet>& sets);

    // The stored sets, or none when nothing is stored. Throws AppStorageError
    // (decodingFailed) for an unreadable document, whose bytes are then set
    // aside before the next save replaces them.
    QList<AppSet> load();

    QByteArray encode(const QList<AppSet>& sets) const;
    const QString appSetsKey;

private:
    SettingsStore& m_defaults;
    std::optional<QByteArray> m_unreadable;
};

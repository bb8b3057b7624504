/*
 * Sends each settings key to one of two INI files, and answers a read from that file first and
 * from the registered defaults second. Changes take the file's lock, check that the file could be
 * read, and only then hand the change to IniFile. The error text of a change ends up in
 * m_lastError, under a mutex because the two files may be written from different threads. The
 * cache file object is made without a lock, so its first use has to be over before a second thread
 * touches cache keys.
 */
#include "platform/linux/settings/IniSettingsStore.h"

#include "model/SettingsKeys.h"

#include <QMutexLocker>
#include <QStandardPaths>

using namespace std::chrono_literals;

namespace {
// A write outside a held lock waits this long for another process's change.
constexpr auto writeLockWait = 10s;

// Only the keys named here go to the cache file; a further cache key that is not added lands in
// the main settings file.
bool isCacheKey(const QString& key) {
    return key == SettingsKeys::cachedInstalledApps || key == SettingsKeys::appsLastUpdateTime;
}

// Adopts a lock that the caller has already taken and gives it up on destruction. It keeps a
// reference, so the IniFile must outlive it.
class HeldLock final : public SettingsLock {
public:
    explicit HeldLock(IniFile& file) : m_file(file) {}
    ~HeldLock() override { m_file.unlock(); }

private:
    IniFile& m_file;
};
} // namespace

IniSettingsStore::IniSettingsStore(const QString& settingsFile, const QString& cacheFile)
    : m_settings(settingsFile), m_cachePath(cacheFile) {}

IniFile& IniSettingsStore::cacheFile() const {
    if (!m_cache)
        m_cache = std::make_unique<IniFile>(m_cachePath);
    return *m_cache;
}

std::unique_ptr<IniSettingsStore> IniSettingsStore::forCurrentUser() {
    return std::make_unique<IniSettingsStore>(defaultSettingsFile(), defaultCacheFile());
}

QString IniSettingsStore::defaultSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/vantorelle/vantorelle.conf");
}

QString IniSettingsStore::defaultCacheFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/vantorelle/catalog.conf");
}

IniFile& IniSettingsStore::fileFor(const QString& key) {
    return isCacheKey(key) ? cacheFile() : m_settings;
}

const IniFile& IniSettingsStore::fileFor(const QString& key) const {
    return isCacheKey(key) ? cacheFile() : m_settings;
}

QVariant IniSettingsStore::value(const QString& key) const {
    const IniFile& file = fileFor(key);
    // Presence decides, not the value: a key stored empty still hides its default. With neither,
    // the result is an invalid QVariant.
    return file.contains(key) ? file.value(key) : m_defaults.value(key);
}

bool IniSettingsStore::setValue(const QString& key, const QVariant& value) {
    return write(key, value);
}

bool IniSettingsStore::remove(const QString& key) {
    return write(key, std::nullopt);
}

bool IniSettingsStore::write(const QString& key, const std::optional<QVariant>& value) {
    QString error;
    const bool written = writeFile(fileFor(key), key, value, error);
    // Taken after the file work, so a wait of up to ten seconds for a file lock never blocks
    // lastWriteError.
    const QMutexLocker locker(&m_errorMutex);
    // Assigned whatever the outcome, so the text of an earlier failure does not outlast this
    // write.
    m_lastError = error;
    return written;
}

bool IniSettingsStore::writeFile(IniFile& file, const QString& key,
                                 const std::optional<QVariant>& value, QString& error) {
    bool busy = false;
    if (!file.lock(writeLockWait, error, busy))
        return false;
    // Made only once the lock is held: a failed attempt unlocks nothing, and each return below
    // unlocks.
    const HeldLock held(file);
    // A file that could not be read is never replaced by what little is known of it.
    if (!file.readError().isEmpty()) {
        error = file.readError();
        return false;
    }
    // Removing an absent key succeeds without rewriting the file.
    if (!value && !file.contains(key))
        return true;
    return file.write(key, value, error);
}

SettingsStore::Edit IniSettingsStore::editData(const QString& key, const QByteArray& base,
                                               qsizetype keepFront, QByteArrayView middle,
                                               qsizetype keepBack) {
    QString error;
    // Stays failed when the lock is not obtained; an unreadable file gives notApplicable instead.
    Edit edited = Edit::failed;
    IniFile& file = fileFor(key);
    bool busy = false;
    if (file.lock(writeLockWait, error, busy)) {
        const HeldLock held(file);
        // Taking the lock read the file again: an outside change is another text.
        edited = file.readError().isEmpty()
                     ? file.edit(key, base, keepFront, middle, keepBack, error)
                     : Edit::notApplicable;
    }
    const QMutexLocker locker(&m_errorMutex);
    m_lastError = error;
    return edited;
}

void IniSettingsStore::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        m_defaults.insert(it.key(), it.value());
}

std::optional<QString> IniSettingsStore::keepCopy(const QString& key, const QByteArray& bytes) {
    const auto kept = IniFile::keepBeside(fileFor(key).path(), key, QStringLiteral("json"), bytes);
    if (!kept) {
        const QMutexLocker locker(&m_errorMutex);
        m_lastError =
            QStringLiteral("cannot keep a copy of %1 beside %2").arg(key, fileFor(key).path());
    }
    return kept;
}

std::optional<QByteArray> IniSettingsStore::storedText(const QString& key) const {
    const IniFile& file = fileFor(key);
    // Defaults do not count here, unlike in value().
    if (!file.contains(key))
        return std::nullopt;
    if (const auto raw = file.rawValue(key))
        return raw;
    // A key QSettings found where the plain reading does not (a group's key).
    return file.value(key).toString().toUtf8();
}

QString IniSettingsStore::readError(const QString& key) const {
    return fileFor(key).readError();
}

LockAttempt IniSettingsStore::tryLockForChanges() {
    LockAttempt attempt;
    // A wait of zero gives up at once. Only the main file is locked, and attempt.lock must be
    // released before this store is destroyed.
    if (m_settings.lock(0ms, attempt.error, attempt.busy))
        attempt.lock = std::make_unique<HeldLock>(m_settings);
    return attempt;
}

#include "platform/linux/settings/IniFile.h"

#include "platform/LogChannel.h"
#include "platform/files/BoundedFile.h"
#include "platform/files/DurableFile.h"
#include "platform/linux/settings/IniFormat.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString lockPathFor(const QString& path) {
    const QFileInfo info(path);
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".lock");
}

using Stamp = IniFile::Stamp;

struct FileText {
    bool exists = false;
    QByteArray bytes; // none when the file holds what was known
    QString error;
    Stamp stamp;
    bool known = false; // the file holds the text known of it
};

Stamp stampOf(const struct stat& status) {
    return {true, quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

Stamp stampAt(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return stampOf(status);
}

// Far beyond any real store (a set takes a few hundred bytes).
constexpr qint64 largestFile = qint64(1) << 30;

// Whether the rest of the file is these pieces, read a slice at a time:
// under the lock the file is read again for every change and mostly found as
// it was, which then costs no array of its size.
bool readsAs(QFile& file, const QByteArrayList& pieces) {
    QByteArray slice(64 * 1024, Qt::Uninitialized);
    auto piece = pieces.cbegin();
    qsizetype inPiece = 0;
    for (;;) {
        const qint64 read = file.read(slice.data(), slice.size());
        if (read < 0)
            return false;
        if (read == 0) { // the end: no more of the pieces may be left
            for (; piece != pieces.cend(); ++piece, inPiece = 0) {
                if (piece->size() != inPiece)
                    return false;
            }
            return true;
        }
        for (QByteArrayView left(slice.constData(), read); !left.isEmpty();) {
            if (piece == pieces.cend())
                return false;
            const qsizetype compared = std::min(left.size(), piece->size() - inPiece);
            if (std::memcmp(left.data(), piece->constData() + inPiece, size_t(compared)) != 0)
                return false;
            left = left.sliced(compared);
            inPiece += compared;
            if (inPiece == piece->size()) {
                ++piece;
                inPiece = 0;
            }
        }
    }
}

// The file's bytes in an array of the size it had when opened, so that the
// array kept of a long value holds no more: QIODevice::readAll() makes room
// for twice that much.
QByteArray readWhole(QFile& file, qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    for (qint64 read = 0; got < size; got += read) {
        read = file.read(bytes.data() + got, size - got);
        if (read <= 0)
            break;
    }
    bytes.truncate(got);
    if (got == size) { // it may have grown since
        if (const QByteArray more = file.readAll(); !more.isEmpty())
            bytes += more;
    }
    return bytes;
}

// The file's text; with `known`, none when the file holds just that.
FileText readText(const QString& path, const QByteArrayList* known = nullptr) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    if (!info.isFile())
        return {true,
                {},
                QStringLiteral("cannot read %1: not a regular file").arg(path),
                stampAt(path)};
    // Opened without waiting, and only as a regular file: a FIFO put in its
    // place since never holds the window.
    const BoundedFile::Opened opened =
        BoundedFile::open(AT_FDCWD, QFile::encodeName(path).constData(), largestFile);
    QFile file;
    if (!opened.descriptor.isValid() ||
        !file.open(opened.descriptor.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        const BoundedFile::Contents refused{std::nullopt, opened.refusal, opened.errorNumber};
        return {true,
                {},
                QStringLiteral("cannot read %1: %2")
                    .arg(path, opened.refusal == BoundedFile::Refusal::notRegular
                                   ? QStringLiteral("not a regular file")
                                   : BoundedFile::refusalText(refused, largestFile)),
                stampAt(path)};
    }
    // The file opened, not what the name may stand for by now.
    struct stat status {};
    const Stamp stamp = ::fstat(file.handle(), &status) == 0 ? stampOf(status) : Stamp{};
    if (known && stamp.exists && stamp.size == DurableFile::sizeOf(*known)) {
        if (readsAs(file, *known))
            return {true, {}, {}, stamp, true};
        file.seek(0);
    }
    FileText text{true, readWhole(file, stamp.size), {}, stamp};
    if (file.error() != QFileDevice::NoError)
        text.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    return text;
}

QByteArray joined(const QByteArrayList& pieces) {
    return pieces.size() == 1 ? pieces.front() : pieces.join();
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)), m_lock(lockPathFor(m_path)) {
    reload();
}

std::optional<QByteArray> IniFile::rawValue(const QString& key) const {
    // Looked for once per content: the sets are compared often, and are long.
    auto found = m_rawValues.constFind(key);
    if (found != m_rawValues.cend())
        return *found;
    if (m_plain)
        return std::nullopt;
    return *m_rawValues.insert(key, IniFormat::rawValue(joined(m_text), key));
}

QVariant IniFile::value(const QString& key) const {
    if (!m_spelledOnly.contains(key))
        return m_values.value(key);
    if (const auto handed = m_handOver.find(key); handed != m_handOver.end()) {
        const QByteArray bytes = std::move(*handed);
        m_handOver.erase(handed);
        return bytes;
    }
    const std::optional<QByteArray> bytes = m_spelt.bytes(key);
    return bytes ? QVariant(*bytes) : QVariant();
}

bool IniFile::changedOnDisk() const {
    return stampAt(m_path) != m_stamp;
}

void IniFile::reload() {
    FileText text = readText(m_path, &m_text);
    m_stamp = text.stamp;
    if (!text.error.isEmpty()) {
        m_values.clear();
        m_spelledOnly.clear();
        m_handOver.clear();
        m_text.clear();
        m_rawValues.clear();
        m_plain = false;
        m_spelt = {};
        m_malformed = false;
        m_readError = text.error;
        return;
    }
    m_readError.clear();
    if (text.known) {
        if (!m_values.isEmpty())
            return;
        text.bytes = joined(m_text);
    }
    QHash<QString, IniFormat::Spelling> spelt;
    if (auto plain = IniFormat::readPlain(text.bytes, &spelt)) {
        takePlain(std::move(text.bytes), std::move(*plain), std::move(spelt));
        return;
    }
    // QSettings reads the file by its name: read it again afterwards, so that
    // a file replaced in between is not taken for the text it replaced.
    for (int attempt = 0; attempt < 3; ++attempt) {
        parse(text.bytes);
        FileText again = readText(m_path);
        m_stamp = again.stamp;
        if (again.bytes == text.bytes && again.error.isEmpty())
            break;
        text = std::move(again);
    }
}

// The long values' spellings become pieces of their own, the longest of them
// the very array the file was read into: the file's text is never copied.
void IniFile::takePlain(QByteArray text, QVariantMap values,
                        QHash<QString, IniFormat::Spelling> spelt) {
    struct Long {
        qsizetype at;
        qsizetype size;
        QString key;
        qsizetype piece = 0;
    };
    std::vector<Long> longs;
    m_rawValues.clear();
    for (auto it = spelt.cbegin(); it != spelt.cend(); ++it) {
        if (it->text.size() >= IniEscapedValues::markSpacing)
            longs.push_back({it->text.data() - text.constData(), it->text.size(), it.key()});
        else
            m_rawValues.insert(it.key(), it->text.toByteArray());
    }
    std::sort(longs.begin(), longs.end(), [](const Long& a, const Long& b) { return a.at < b.at; });
    const auto longest = std::max_element(
        longs.begin(), longs.end(), [](const Long& a, const Long& b) { return a.size < b.size; });
    QByteArrayList pieces;
    qsizetype from = 0;
    for (Long& value : longs) {
        if (value.at > from)
            pieces << text.sliced(from, value.at - from);
        value.piece = pieces.size();
        pieces << (&value == &*longest ? QByteArray() : text.sliced(value.at, value.size));
        from = value.at + value.size;
    }
    if (from < text.size() || pieces.isEmpty())
        pieces << text.sliced(from);
    if (longest != longs.end()) {
        // Cut down where it lies: the array is this one's alone.
        text.truncate(longest->at + longest->size);
        text.remove(0, longest->at);
        pieces[longest->piece] = std::move(text);
    }
    // The escaping of the next write starts from these spellings, and the
    // long byte arrays are kept only so.
    m_spelt = {};
    m_spelledOnly.clear();
    m_handOver.clear();
    for (const Long& value : longs) {
        const QByteArray& piece = pieces.at(value.piece);
        m_rawValues.insert(value.key, piece);
        QVariant& read = values[value.key];
        std::vector<IniEscapedValues::Mark>& marks = spelt[value.key].marks;
        if (IniEscapedValues::keeps(read) && !marks.empty()) {
            m_spelt.adopt(value.key, piece, std::move(marks));
            m_spelledOnly.insert(value.key);
            m_handOver.insert(value.key, read.toByteArray());
            read = QVariant();
        }
    }
    m_values = std::move(values);
    m_text = std::move(pieces);
    m_plain = true;
    m_malformed = false;
}

void IniFile::parse(const QByteArray& text) {
    m_values.clear();
    m_spelledOnly.clear();
    m_handOver.clear();
    m_text = {text};
    m_rawValues.clear();
    m_plain = false;
    m_spelt = {};
    m_malformed = false;
    if (text.isEmpty())
        return;
    const QSettings settings(m_path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        m_values.insert(key, settings.value(key));
    // Known only once every section was parsed.
    m_malformed = settings.status() == QSettings::FormatError;
}

bool IniFile::write(const QString& key, const std::optional<QVariant>& value, QString& error) {
    QVariantMap values = m_values;
    if (value)
        values.insert(key, *value);
    else
        values.remove(key);
    QSet<QString> spelt = m_spelledOnly;
    spelt.remove(key);
    return write(values, spelt, error);
}

SettingsStore::Edit IniFile::edit(const QString& key, const QByteArray& base, qsizetype keepFront,
                                  QByteArrayView middle, qsizetype keepBack, QString& error) {
    const std::optional<QByteArray> raw = rawValue(key);
    if (!raw || raw->constData() != base.constData() || raw->size() != base.size() ||
        !m_values.contains(key))
        return SettingsStore::Edit::notApplicable;
    const IniEscapedValues before = m_spelt;
    if (!m_spelt.edit(key, keepFront, middle, keepBack))
        return SettingsStore::Edit::notApplicable;
    QVariantMap values = m_values;
    values.insert(key, QVariant());
    QSet<QString> spelt = m_spelledOnly;
    spelt.insert(key);
    if (!write(values, spelt, error)) {
        m_spelt = before;
        return SettingsStore::Edit::failed;
    }
    m_handOver.remove(key);
    return SettingsStore::Edit::written;
}

bool IniFile::write(const QVariantMap& values, const QSet<QString>& spelt, QString& error) {
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        error = QStringLiteral("cannot write %1: cannot make its folder").arg(m_path);
        return false;
    }
    if (m_malformed) {
        // QSettings skips what it cannot read: keep the whole file before
        // the values it did read replace it.
        const auto kept =
            keepBeside(m_path, info.completeBaseName(), info.suffix(), joined(m_text));
        if (!kept) {
            error = QStringLiteral("cannot set the malformed %1 aside").arg(m_path);
            return false;
        }
        qCWarning(trovendaleLog, "%s was malformed; it was copied to %s", qPrintable(m_path),
                  qPrintable(*kept));
        m_malformed = false;
    }

    // Written in pieces, the long values' spellings apart, and kept so.
    QHash<QString, QByteArray> rawValues;
    const IniEscapedValues before = m_spelt;
    QByteArrayList text = IniFormat::writePieces(values, &rawValues, &m_spelt, &spelt);
    if (std::any_of(spelt.cbegin(), spelt.cend(),
                    [&](const QString& key) { return !rawValues.contains(key); })) {
        m_spelt = before;
        error = QStringLiteral("cannot write %1: a value's text was lost").arg(m_path);
        return false;
    }
    if (!DurableFile::replace(m_path, text, error)) {
        m_spelt = before;
        return false;
    }
    // Written under the lock: no other change can come between.
    m_stamp = stampAt(m_path);
    m_values = values;
    m_spelledOnly = spelt;
    for (const QString& key : std::as_const(m_handOver).keys()) {
        if (!spelt.contains(key))
            m_handOver.remove(key);
    }
    m_text = std::move(text);
    m_rawValues.clear();
    for (auto it = rawValues.cbegin(); it != rawValues.cend(); ++it)
        m_rawValues.insert(it.key(), it.value());
    m_plain = true;
    m_readError.clear();
    return true;
}

bool IniFile::lock(std::chrono::milliseconds wait, QString& error, bool& busy) {
    busy = false;
    if (m_lock.holds() == 0)
        QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QDeadlineTimer deadline(wait);
    FileLock::Result result = m_lock.tryLock(error);
    // The holder is another command, done within milliseconds.
    while (result == FileLock::Result::busy && !deadline.hasExpired()) {
        QThread::msleep(20);
        result = m_lock.tryLock(error);
    }
    if (result == FileLock::Result::refused)
        error = QStringLiteral("cannot lock %1: %2").arg(m_path, error);
    if (result != FileLock::Result::held) {
        busy = result == FileLock::Result::busy;
        return false;
    }
    if (m_lock.holds() == 1)
        reload();
    return true;
}

void IniFile::unlock() {
    m_lock.unlock();
}

std::optional<QString> IniFile::keepBeside(const QString& path, const QString& base,
                                           const QString& extension, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString stem = folder + u'/' + base + QStringLiteral("-unreadable-") + stamp;
    const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
    QString copyPath = stem + suffix;
    for (int n = 2; QFileInfo::exists(copyPath); ++n)
        copyPath = stem + QStringLiteral("-%1").arg(n) + suffix;
    QString error;
    if (!DurableFile::replace(copyPath, bytes, error))
        return std::nullopt;
    return copyPath;
}

#include "CachedAppInfos.h"

#include "JsonReader.h"
#include "JsonText.h"
#include "RecordJson.h"

#include <QStringDecoder>
#include <charconv>
#include <string>

namespace CachedAppInfos {

namespace {

// The compact JSON text, read token by token; every reading fails (none, or
// false) on anything the full parser might read otherwise.
class CompactText {
public:
    explicit CompactText(QByteArrayView text) : m_text(text) {}

    bool atEnd() const { return m_pos == m_text.size(); }

    bool take(char ch) {
        if (m_pos == m_text.size() || m_text[m_pos] != ch)
            return false;
        ++m_pos;
        return true;
    }

    // A member's name: printable ASCII without escapes.
    std::optional<QByteArrayView> key() {
        if (!take('"'))
            return std::nullopt;
        const qsizetype start = m_pos;
        for (; m_pos < m_text.size(); ++m_pos) {
            const char ch = m_text[m_pos];
            if (ch == '"')
                return m_text.sliced(start, m_pos++ - start);
            if (ch < ' ' || ch > '~' || ch == '\\')
                return std::nullopt;
        }
        return std::nullopt;
    }

    // A string, its escapes resolved; its UTF-8 must be valid, as for Qt's parser.
    std::optional<QString> string() {
        if (!take('"'))
            return std::nullopt;
        m_bytes.clear();
        bool ascii = true;
        qsizetype run = m_pos;
        while (m_pos < m_text.size()) {
            const char ch = m_text[m_pos];
            if (ch == '"' || ch == '\\') {
                const QByteArrayView plain = m_text.sliced(run, m_pos - run);
                if (ch == '"') {
                    ++m_pos;
                    if (m_bytes.empty()) // no escape: the text as it stands
                        return ascii ? QString::fromLatin1(plain) : fromUtf8(plain);
                    m_bytes.append(plain.data(), size_t(plain.size()));
                    const QByteArrayView bytes(m_bytes.data(), qsizetype(m_bytes.size()));
                    return ascii ? QString::fromLatin1(bytes) : fromUtf8(bytes);
                }
                m_bytes.append(plain.data(), size_t(plain.size()));
                if (!unescape(ascii))
                    return std::nullopt;
                run = m_pos;
                continue;
            }
            if (uchar(ch) < 0x20)
                return std::nullopt;
            ascii = ascii && uchar(ch) < 0x80;
            ++m_pos;
        }
        return std::nullopt;
    }

private:
    // The escape at the current position, onto m_bytes.
    bool unescape(bool& ascii) {
        if (m_pos + 1 >= m_text.size())
            return false;
        const char kind = m_text[m_pos + 1];
        m_pos += 2;
        switch (kind) {
        case '"':
        case '\\':
        case '/':
            m_bytes += kind;
            return true;
        case 'b':
            m_bytes += '\b';
            return true;
        case 'f':
            m_bytes += '\f';
            return true;
        case 'n':
            m_bytes += '\n';
            return true;
        case 'r':
            m_bytes += '\r';
            return true;
        case 't':
            m_bytes += '\t';
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        unsigned value = 0;
        const char* digits = m_text.data() + m_pos;
        if (m_pos + 4 > m_text.size() ||
            std::from_chars(digits, digits + 4, value, 16).ptr != digits + 4)
            return false;
        const auto code = char16_t(value);
        m_pos += 4;
        // Surrogate pairs are left to the full parser.
        if (code >= 0xD800 && code <= 0xDFFF)
            return false;
        const QByteArray utf8 = QStringView(&code, 1).toUtf8();
        m_bytes.append(utf8.constData(), size_t(utf8.size()));
        ascii = ascii && code < 0x80;
        return true;
    }

    static std::optional<QString> fromUtf8(QByteArrayView bytes) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                         QStringDecoder::Flag::Stateless);
        QString text = decoder(bytes);
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }

    QByteArrayView m_text;
    qsizetype m_pos = 0;
    std::string m_bytes; // the string being read, as UTF-8, once it had an escape
};

struct Fields {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> bundleIdentifier;
    std::optional<QString> url;
    std::optional<QString> version;

    std::optional<QString>* slot(QByteArrayView key) {
        if (key == "id")
            return &id;
        if (key == "name")
            return &name;
        if (key == "bundleIdentifier")
            return &bundleIdentifier;
        if (key == "url")
            return &url;
        if (key == "version")
            return &version;
        return nullptr;
    }
};

// One object whose members are all strings; a known member given twice fails
// (the full parser keeps one of them), unknown ones are skipped as
// decodeAppInfo skips them.
bool readObject(CompactText& text, Fields& fields) {
    if (!text.take('{'))
        return false;
    if (text.take('}'))
        return true;
    do {
        const auto key = text.key();
        if (!key || !text.take(':'))
            return false;
        auto value = text.string();
        if (!value)
            return false;
        if (std::optional<QString>* slot = fields.slot(*key)) {
            if (slot->has_value())
                return false;
            *slot = std::move(value);
        }
    } while (text.take(','));
    return text.take('}');
}

// The record as decodeAppInfo makes it; none where it would raise.
std::optional<AppInfo> appInfoOf(Fields& fields) {
    if (!fields.id || !fields.name || !fields.bundleIdentifier)
        return std::nullopt;
    const auto id = JsonReader::uuidFrom(*fields.id);
    if (!id)
        return std::nullopt;
    AppInfo info;
    info.id = *id;
    info.name = std::move(*fields.name);
    info.bundleIdentifier = std::move(*fields.bundleIdentifier);
    if (fields.url) {
        info.url = JsonReader::urlFrom(*fields.url);
        if (!info.url)
            return std::nullopt;
    }
    info.version = std::move(fields.version);
    QString iconPath = info.url ? info.url->toLocalFile() : QString();
    iconPath.squeeze(); // built a character run at a time, with room for twice as many
    info.icon = AppIcon::forFile(iconPath);
    return info;
}

} // namespace

std::optional<QList<AppInfo>> decodeCompact(const QByteArray& bytes) {
    CompactText text(bytes);
    if (!text.take('['))
        return std::nullopt;
    QList<AppInfo> apps;
    if (!text.take(']')) {
        do {
            Fields fields;
            if (!readObject(text, fields))
                return std::nullopt;
            auto app = appInfoOf(fields);
            if (!app)
                return std::nullopt;
            apps.append(std::move(*app));
        } while (text.take(','));
        if (!text.take(']'))
            return std::nullopt;
    }
    if (!text.atEnd())
        return std::nullopt;
    apps.squeeze();
    return apps;
}

QList<AppInfo> decode(const QByteArray& bytes) {
    if (auto apps = decodeCompact(bytes))
        return std::move(*apps);
    return RecordJson::decodeAppInfos(JsonReader(JsonText::read(bytes)));
}

} // namespace CachedAppInfos

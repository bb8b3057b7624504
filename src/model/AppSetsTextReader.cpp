#include "AppSetsTextReader.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace AppSetsTextReader {

namespace {

bool isAsciiDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool isHexDigit(char ch) {
    return isAsciiDigit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// What the reading keeps from set to set: the strings and lists read so
// far, by their spelling in the document (a user's sets name the same few
// applications again and again, and their launch configurations the same
// files and links: each is then held once), and the room to read lists in.
struct Reading {
    QHash<QByteArrayView, QString> texts;
    QHash<QByteArrayView, QStringList> lists;
    QStringList items;              // a list's strings while it is read
    QList<AppLaunchConfig> configs; // a set's launch configurations while they are read
};

// The items moved into a list of their own size, `from` left empty with its
// room: ten thousand sets' lists grown an item at a time held a third more.
template <typename T> QList<T> exactly(QList<T>& from) {
    QList<T> items;
    items.reserve(from.size());
    for (T& item : from)
        items.append(std::move(item));
    from.clear();
    return items;
}

// A read position in the text; every read either takes what it names and
// moves past it or fails.
class Cursor {
public:
    explicit Cursor(QByteArrayView text) : m_at(text.data()), m_end(text.data() + text.size()) {}

    bool atEnd() const { return m_at == m_end; }
    const char* at() const { return m_at; }

    bool take(char ch) {
        if (m_at == m_end || *m_at != ch)
            return false;
        ++m_at;
        return true;
    }

    bool take(QByteArrayView literal) {
        if (m_end - m_at < literal.size() || QByteArrayView(m_at, literal.size()) != literal)
            return false;
        m_at += literal.size();
        return true;
    }

    bool peek(char ch) const { return m_at != m_end && *m_at == ch; }

    // A JSON string, its quotes taken; printable ASCII with "\/" escapes is
    // read here, anything else by the JSON parser itself. With `shared`, a
    // string spelt as one read before is that one's text.
    std::optional<QString> string(Reading* shared = nullptr) {
        QByteArrayView token;
        bool plain = true;
        if (!stringToken(token, plain))
            return std::nullopt;
        if (shared) {
            if (const auto found = shared->texts.constFind(token); found != shared->texts.cend())
                return *found;
        }
        std::optional<QString> text = plain ? plainString(token) : parsed(token);
        if (shared && text)
            shared->texts.insert(token, *text);
        return text;
    }

    // Plain text only: the forms below are never escaped.
    std::optional<QByteArrayView> plainText() {
        QByteArrayView token;
        bool plain = true;
        if (!stringToken(token, plain) || !plain || token.contains('\\'))
            return std::nullopt;
        return token.sliced(1, token.size() - 2);
    }

    // A list spelt as one read before is that one, and so is each string in it.
    std::optional<QStringList> strings(Reading& shared) {
        const char* start = m_at;
        if (!take('['))
            return std::nullopt;
        if (take(']'))
            return QStringList();
        QStringList& items = shared.items;
        items.clear();
        do {
            std::optional<QString> item = string(&shared);
            if (!item)
                return std::nullopt;
            items.append(std::move(*item));
        } while (take(','));
        if (!take(']'))
            return std::nullopt;
        const QByteArrayView token(start, m_at - start);
        if (const auto found = shared.lists.constFind(token); found != shared.lists.cend())
            return *found;
        return *shared.lists.insert(token, exactly(items));
    }

    // yyyy-MM-ddTHH:mm:ssZ of a real date and time, as the ISO reading makes it.
    std::optional<QDateTime> date() {
        const std::optional<QByteArrayView> text = plainText();
        if (!text || text->size() != 20)
            return std::nullopt;
        const QByteArrayView t = *text;
        const auto digits = [&t](qsizetype from, qsizetype count) {
            int value = 0;
            for (qsizetype i = from; i < from + count; ++i) {
                if (!isAsciiDigit(t[i]))
                    return -1;
                value = value * 10 + (t[i] - '0');
            }
            return value;
        };
        if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' ||
            t[19] != 'Z')
            return std::nullopt;
        const QDate day(digits(0, 4), digits(5, 2), digits(8, 2));
        const QTime time(digits(11, 2), digits(14, 2), digits(17, 2));
        if (digits(0, 4) < 0 || !day.isValid() || !time.isValid())
            return std::nullopt;
        return QDateTime(day, time, Qt::UTC);
    }

    std::optional<QUuid> uuid() {
        const std::optional<QByteArrayView> text = plainText();
        if (!text || text->size() != 36)
            return std::nullopt;
        for (qsizetype i = 0; i < 36; ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            if (dash ? (*text)[i] != '-' : !isHexDigit((*text)[i]))
                return std::nullopt;
        }
        return QUuid::fromString(QLatin1String(text->data(), text->size()));
    }

private:
    // From the opening quote to the closing one; `plain` stays true for
    // printable ASCII whose only escape is "\/".
    bool stringToken(QByteArrayView& token, bool& plain) {
        if (!peek('"'))
            return false;
        const char* at = m_at + 1;
        while (at != m_end && *at != '"') {
            const uchar ch = uchar(*at);
            if (ch == '\\') {
                if (at + 1 == m_end)
                    return false;
                plain = plain && at[1] == '/';
                at += 2;
                continue;
            }
            if (ch < 0x20)
                return false; // not JSON
            plain = plain && ch < 0x7F;
            ++at;
        }
        if (at == m_end)
            return false;
        token = QByteArrayView(m_at, at + 1 - m_at);
        m_at = at + 1;
        return true;
    }

    static QString plainString(QByteArrayView token) {
        QString text(token.size() - 2, Qt::Uninitialized);
        QChar* to = text.data();
        for (qsizetype i = 1; i + 1 < token.size(); ++i) {
            if (token[i] == '\\')
                ++i; // only "\/" is plain
            *to++ = QLatin1Char(token[i]);
        }
        text.truncate(to - text.constData());
        return text;
    }

    static std::optional<QString> parsed(QByteArrayView token) {
        QJsonParseError error;
        const QJsonDocument document =
            QJsonDocument::fromJson('[' + token.toByteArray() + ']', &error);
        if (error.error != QJsonParseError::NoError || !document.isArray() ||
            document.array().size() != 1 || !document.array().at(0).isString())
            return std::nullopt;
        return document.array().at(0).toString();
    }

    const char* m_at;
    const char* m_end;
};

std::optional<LaunchAction> action(Cursor& in, Reading& shared) {
    const bool files = in.take("{\"action\":{\"files\":{\"_0\":");
    if (!files && !in.take("{\"action\":{\"urls\":{\"_0\":"))
        return std::nullopt;
    std::optional<QStringList> items = in.strings(shared);
    if (!items || !in.take("}}"))
        return std::nullopt;
    return files ? LaunchAction::files(std::move(*items)) : LaunchAction::urls(std::move(*items));
}

std::optional<AppSet> set(Cursor& in, Reading& shared) {
    AppSet set;
    if (!in.take("{\"applications\":"))
        return std::nullopt;
    std::optional<QStringList> applications = in.strings(shared);
    if (!applications || !in.take(",\"creationDate\":"))
        return std::nullopt;
    set.applications = std::move(*applications);
    const std::optional<QDateTime> created = in.date();
    if (!created || !in.take(",\"id\":"))
        return std::nullopt;
    set.creationDate = *created;
    const std::optional<QUuid> id = in.uuid();
    if (!id)
        return std::nullopt;
    set.id = *id;
    if (in.take(",\"isExpanded\":true"))
        set.isExpanded = true;
    else if (in.take(",\"isExpanded\":false"))
        set.isExpanded = false;
    if (in.take(",\"lastLaunchDate\":")) {
        set.lastLaunchDate = in.date();
        if (!set.lastLaunchDate)
            return std::nullopt;
    }
    if (!in.take(",\"launchConfigs\":["))
        return std::nullopt;
    if (!in.take(']')) {
        QList<AppLaunchConfig>& configs = shared.configs;
        configs.clear();
        do {
            std::optional<LaunchAction> launch = action(in, shared);
            if (!launch || !in.take(",\"bundleId\":"))
                return std::nullopt;
            std::optional<QString> bundleId = in.string(&shared);
            if (!bundleId || !in.take('}'))
                return std::nullopt;
            configs.append({std::move(*bundleId), std::move(*launch)});
        } while (in.take(','));
        if (!in.take(']'))
            return std::nullopt;
        set.launchConfigs = exactly(configs);
    }
    if (!in.take(",\"launchOrder\":"))
        return std::nullopt;
    const std::optional<QString> order = in.string();
    const std::optional<AppSet::LaunchOrder> launchOrder =
        order ? launchOrderFromText(*order) : std::nullopt;
    if (!launchOrder || !in.take(",\"name\":")) // another order is the JSON reader's to keep
        return std::nullopt;
    set.launchOrder = *launchOrder;
    std::optional<QString> name = in.string();
    if (!name || !in.take('}'))
        return std::nullopt;
    set.name = std::move(*name);
    return set;
}

} // namespace

std::optional<QList<AppSet>> read(const QByteArray& text, std::vector<SetSpan>* spans) {
    Cursor in(text);
    if (!in.take('['))
        return std::nullopt;
    QList<AppSet> sets;
    sets.reserve(text.size() / 256);
    Reading shared;
    if (spans) {
        spans->clear();
        spans->reserve(size_t(text.size() / 256));
    }
    if (!in.take(']')) {
        do {
            const char* start = in.at();
            std::optional<AppSet> next = set(in, shared);
            if (!next)
                return std::nullopt;
            sets.append(std::move(*next));
            if (spans)
                spans->push_back({start - text.constData(), in.at() - start});
        } while (in.take(','));
        if (!in.take(']'))
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    sets.squeeze();
    if (spans)
        spans->shrink_to_fit();
    return sets;
}

} // namespace AppSetsTextReader

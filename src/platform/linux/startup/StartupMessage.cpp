/*
 * Converts startup-notification messages between a type with ordered fields and their one-line
 * text form. encode() quotes values where needed, and decode() walks the bytes once, undoing
 * quotes and escapes as it goes. Both work on UTF-8 bytes, which is sound because the delimiters
 * are ASCII and never occur inside a longer character.
 */
#include "platform/linux/startup/StartupMessage.h"

StartupMessage StartupMessage::make(const QString& type, const QString& startupId) {
    StartupMessage message;
    message.type = type;
    message.set(QStringLiteral("ID"), startupId);
    return message;
}

// Gives the first match, as decode() keeps repeated keys. A missing key and an empty value look
// alike.
QString StartupMessage::value(const QString& key) const {
    for (const auto& [name, value] : fields) {
        if (name == key)
            return value;
    }
    return {};
}

// Replaces in place, so the field keeps its position in the encoded text.
void StartupMessage::set(const QString& key, const QString& value) {
    for (auto& field : fields) {
        if (field.first == key) {
            field.second = value;
            return;
        }
    }
    fields.append({key, value});
}

namespace {

// An empty value becomes `""`. A value such as `say "hi"` becomes `"say \"hi\""`.
QByteArray quoted(const QByteArray& value) {
    const bool needsQuotes = value.isEmpty() || value.contains(' ') || value.contains('\t') ||
                             value.contains('\n') || value.contains('"') || value.contains('\\');
    if (!needsQuotes)
        return value;
    QByteArray result = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + '"';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

QByteArray StartupMessage::encode() const {
    QByteArray text = type.toUtf8() + ':';
    for (const auto& [key, value] : fields)
        text += ' ' + key.toUtf8() + '=' + quoted(value.toUtf8());
    return text;
}

std::optional<StartupMessage> StartupMessage::decode(const QByteArray& text) {
    const qsizetype colon = text.indexOf(':');
    // Position 0 is refused too: a message needs a type before the colon.
    if (colon <= 0)
        return std::nullopt;
    StartupMessage message;
    message.type = QString::fromUtf8(text.left(colon)).trimmed();
    qsizetype i = colon + 1;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        const qsizetype equals = text.indexOf('=', i);
        if (equals < 0)
            return std::nullopt;
        const QString key = QString::fromUtf8(text.mid(i, equals - i)).trimmed();
        // A value is quoted or not in parts; a backslash escapes the next byte anywhere.
        QByteArray value;
        bool inQuotes = false;
        i = equals + 1;
        for (; i < n; ++i) {
            const char c = text[i];
            // A lone backslash at the very end has nothing to escape and is kept as a plain byte.
            if (c == '\\' && i + 1 < n) {
                value += text[++i];
            } else if (c == '"') {
                // Quotes only switch the mode and are not stored, so `Text" "Editor` reads as
                // `Text Editor`.
                inQuotes = !inQuotes;
            } else if (!inQuotes && isBlank(c)) {
                break;
            } else {
                value += c;
            }
        }
        if (inQuotes)
            return std::nullopt;
        message.fields.append({key, QString::fromUtf8(value)});
    }
    return message;
}

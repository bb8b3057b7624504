#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// One message of the startup-notification protocol, such as
// `new: ID="x" NAME="Text Editor" SCREEN=0` or `remove: ID="x"`.
struct StartupMessage {
    QString type; // "new", "change" or "remove"
    QList<std::pair<QString, QString>> fields;

    static StartupMessage make(const QString& type, const QString& startupId);
    static StartupMessage remove(const QString& startupId) {
        return make(QStringLiteral("remove"), startupId);
    }

    QString value(const QString& key) const;
    QString id() const { return value(QStringLiteral("ID")); }
    void set(const QString& key, const QString& value);

    // The message text in UTF-8; values are quoted when they hold blanks,
    // quotes or backslashes, with quotes and backslashes escaped.
    QByteArray encode() const;
    // None when the text is no message (no `type:` prefix, unterminated quote).
    static std::optional<StartupMessage> decode(const QByteArray& text);

    friend bool operator==(const StartupMessage&, const StartupMessage&) = default;
};

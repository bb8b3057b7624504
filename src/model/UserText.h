#pragma once

#include <QList>
#include <QString>
#include <initializer_list>

// A text for people in two forms: English, for the command line and the logs
// (scripts read them), and in the user's language, for the window. Names,
// paths and other programs' messages are the same in both.
class UserText {
public:
    UserText() = default;
    // Implicit: a plain text is the same in both forms.
    UserText(QString plain) : m_english(plain), m_localized(std::move(plain)) {}
    UserText(const char* plain) : UserText(QString::fromUtf8(plain)) {}

    // `source`, marked for lupdate with QT_TRANSLATE_NOOP in `context`, with
    // its %1, %2... replaced at once by `arguments` (up to four) in the same
    // form: an argument's own "%1" is never replaced again.
    static UserText translated(const char* context, const char* source,
                               std::initializer_list<UserText> arguments = {});

    // The texts one after another, `separator` between each two.
    static UserText joined(const QList<UserText>& texts, const QString& separator);

    const QString& english() const { return m_english; }
    const QString& localized() const { return m_localized; }
    bool isEmpty() const { return m_english.isEmpty(); }

    friend bool operator==(const UserText&, const UserText&) = default;

private:
    UserText(QString english, QString localized)
        : m_english(std::move(english)), m_localized(std::move(localized)) {}

    QString m_english;
    QString m_localized;
};

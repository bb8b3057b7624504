/*
 * Builds the English and the localized form side by side, giving each the matching form of every
 * argument or part, so the two languages never mix.
 */
#include "UserText.h"

#include <QCoreApplication>
#include <QList>

namespace {

// Uses one arg() call because chained calls would search inserted text again: "%1: %2" with "a%2"
// and "b" gives "a%2: b", but chained it would give "ab: b".
QString filled(const QString& text, const QList<QString>& arguments) {
    switch (arguments.size()) {
    case 0:
        return text;
    case 1:
        return text.arg(arguments[0]);
    case 2:
        return text.arg(arguments[0], arguments[1]);
    case 3:
        return text.arg(arguments[0], arguments[1], arguments[2]);
    default:
        Q_ASSERT(arguments.size() == 4);
        return text.arg(arguments[0], arguments[1], arguments[2], arguments[3]);
    }
}

} // namespace

UserText UserText::joined(const QList<UserText>& texts, const QString& separator) {
    QStringList english;
    QStringList localized;
    for (const UserText& text : texts) {
        english.append(text.m_english);
        localized.append(text.m_localized);
    }
    return {english.join(separator), localized.join(separator)};
}

UserText UserText::translated(const char* context, const char* source,
                              std::initializer_list<UserText> arguments) {
    QList<QString> english;
    QList<QString> localized;
    for (const UserText& argument : arguments) {
        english.append(argument.m_english);
        localized.append(argument.m_localized);
    }
    // The translation is looked up now, so a later change of language leaves this text as it is.
    return {filled(QString::fromUtf8(source), english),
            filled(QCoreApplication::translate(context, source), localized)};
}

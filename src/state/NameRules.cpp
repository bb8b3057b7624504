/*
 * Decides how a set may be named: outer blanks are dropped, a name is taken only on an exact,
 * case-sensitive match, and a copy gets its base name or that name with a free number. For the
 * number, uniqueCopyName strips the old one, takes the highest in use and counts on in text.
 */
#include "NameRules.h"

#include "model/AppSet.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace NameRules {

namespace {

bool isSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool isTaken(const QString& name, const QList<AppSet>& sets, const QUuid& except) {
    return std::any_of(sets.begin(), sets.end(), [&](const AppSet& set) {
        return set.name == name && (except.isNull() || set.id != except);
    });
}

// Carries from the right: "199" becomes "200", and "99" runs out of digits and gets a 1 in front,
// "100".
QString incremented(QString digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

QString copyBase(const QString& name) {
    static const QRegularExpression numberSuffix(QStringLiteral(" \\d+$"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    QString base = name;
    for (auto match = numberSuffix.match(base); match.hasMatch(); match = numberSuffix.match(base))
        base.truncate(match.capturedStart());
    return base;
}

// Only the last word after the base is read: for "Work", "Workshop 7" leaves "shop 7" and gives 7.
// A number beyond qint64 gives none.
std::optional<qint64> copyNumber(const QString& base, const QString& name) {
    if (name == base || !name.startsWith(base))
        return std::nullopt;
    const QString rest = trimmed(name.mid(base.size()));
    qsizetype lastSpace = rest.size() - 1;
    while (lastSpace >= 0 && !isSpace(rest[lastSpace]))
        --lastSpace;
    const QString lastPart = rest.mid(lastSpace + 1);
    bool ok = false;
    const qint64 number = lastPart.toLongLong(&ok, 10);
    if (!ok || lastPart.isEmpty())
        return std::nullopt;
    return number;
}

QString uniqueCopyName(const QString& name, const QList<AppSet>& sets) {
    const QString base = copyBase(name);
    QSet<QString> names;
    qint64 highest = 1;
    for (const auto& set : sets) {
        names.insert(set.name);
        if (const auto number = copyNumber(base, set.name))
            highest = std::max(highest, *number);
    }
    if (!names.contains(base))
        return base;
    // Gaps are not filled: Work, Work 2 and Work 5 lead to Work 6. The loop is still needed, as
    // copyNumber passes over numbers beyond qint64.
    QString number = QString::number(highest);
    do {
        number = incremented(number);
    } while (names.contains(base + u' ' + number));
    return base + u' ' + number;
}

} // namespace NameRules

#include "NameRules.h"

#include "model/AppSet.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace NameRules {

namespace {

bool isSpace(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Adds one to a non-negative decimal number written as text, so that no
// suffix can overflow.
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

QString uniqueCopyName(const QString& name, const QList<AppSet>& sets) {
    std::set<QString> names;
    for (const AppSet& set : sets)
        names.insert(set.name);
    return uniqueCopyName(name, names);
}

QString uniqueCopyName(const QString& name, const std::set<QString>& names) {
    static const QRegularExpression numberSuffix(QStringLiteral(" \\d+$"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    QString base = name;
    for (auto match = numberSuffix.match(base); match.hasMatch(); match = numberSuffix.match(base))
        base.truncate(match.capturedStart());

    // In code-unit order the names that begin with `base` follow it in one run.
    qint64 highest = 1;
    for (auto it = names.lower_bound(base); it != names.end() && it->startsWith(base); ++it) {
        if (*it == base)
            continue;
        const QString rest = trimmed(it->mid(base.size()));
        qsizetype lastSpace = rest.size() - 1;
        while (lastSpace >= 0 && !isSpace(rest[lastSpace]))
            --lastSpace;
        const QString lastPart = rest.mid(lastSpace + 1);
        bool ok = false;
        const qint64 number = lastPart.toLongLong(&ok, 10);
        if (ok && !lastPart.isEmpty())
            highest = std::max(highest, number);
    }

    if (!names.contains(base))
        return base;
    QString number = QString::number(highest);
    do {
        number = incremented(number);
    } while (names.contains(base + u' ' + number));
    return base + u' ' + number;
}

} // namespace NameRules

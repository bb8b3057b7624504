/*
 * Hands out names that are not yet taken, trying the name itself, then its copy base, then
 * numbered copies of that base. Each name given is recorded at once, so the next call sees it. The
 * names are scanned once for each base; after that, recording a name keeps the base's highest
 * number current.
 */
#include "CopyNames.h"

#include "NameRules.h"
#include "model/AppSet.h"

CopyNames::CopyNames(const QList<AppSet>& sets) {
    for (const AppSet& set : sets)
        m_names.insert(set.name);
}

QString CopyNames::take(const QString& name) {
    if (!contains(name)) {
        add(name);
        return name;
    }
    const QString base = NameRules::copyBase(name);
    if (!contains(base)) {
        add(base);
        return base;
    }
    QString number = QString::number(highestFor(base));
    // The search begins at the highest number known, 1 when there is none, and still tests each
    // candidate against the names taken.
    do {
        number = NameRules::incremented(number);
    } while (contains(base + u' ' + number));
    const QString copy = base + u' ' + number;
    add(copy);
    return copy;
}

qint64 CopyNames::highestFor(const QString& base) {
    if (const auto known = m_highest.constFind(base); known != m_highest.cend())
        return *known;
    qint64 highest = 1;
    // The order of the set puts all names that begin with the base in one run, so the scan stops
    // at the first that does not.
    for (auto it = m_names.lower_bound(base); it != m_names.end() && it->startsWith(base); ++it) {
        if (const auto number = NameRules::copyNumber(base, *it))
            highest = std::max(highest, *number);
    }
    m_highest.insert(base, highest);
    m_baseLengths.insert(base.size());
    return highest;
}

void CopyNames::add(const QString& name) {
    m_names.insert(name);
    // Keeps every known base's highest number true: only a base that begins
    // the name can count it.
    for (const qsizetype length : std::as_const(m_baseLengths)) {
        // A name shorter than the base cannot begin with it, and left() would return the whole
        // name.
        if (length > name.size())
            continue;
        const auto known = m_highest.find(name.left(length));
        if (known == m_highest.end())
            continue;
        if (const auto number = NameRules::copyNumber(known.key(), name))
            *known = std::max(*known, *number);
    }
}

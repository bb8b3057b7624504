#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <set>

struct AppSet;

// The sets' names, for naming many sets in a row (an import): each gets its
// own name while free, else its copy's name as NameRules::uniqueCopyName
// gives it, without a pass over every set for each one.
class CopyNames {
public:
    explicit CopyNames(const QList<AppSet>& sets);

    bool contains(const QString& name) const { return m_names.contains(name); }
    // `name` when free, else its copy's name; taken from then on.
    QString take(const QString& name);

private:
    void add(const QString& name);
    qint64 highestFor(const QString& base);

    std::set<QString> m_names;        // in code-unit order: those that begin alike are neighbours
    QHash<QString, qint64> m_highest; // by copy base, once one was asked for
    QSet<qsizetype> m_baseLengths;    // of m_highest's keys
};

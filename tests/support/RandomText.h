#pragma once

#include <QRandomGenerator>
#include <QStringList>

// Up to `maxLength` pieces of `alphabet`, drawn from `random`.
inline QString randomText(QRandomGenerator& random, const QStringList& alphabet, int maxLength) {
    QString text;
    const int length = int(random.bounded(maxLength + 1));
    for (int i = 0; i < length; ++i)
        text += alphabet.at(int(random.bounded(qsizetype(alphabet.size()))));
    return text;
}

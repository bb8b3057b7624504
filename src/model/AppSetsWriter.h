#pragma once

#include "AppSet.h"

#include <QByteArray>
#include <QList>
#include <vector>

// Writes the stored sets' document as AppSetsText does, from the last
// document it wrote: a set that did not change since is copied from there,
// a stretch of such sets in their old order at once, so that a change of one
// set among thousands costs little more than copying the document.
class AppSetsWriter {
public:
    QByteArray write(const QList<AppSet>& sets);

private:
    struct Span {
        qsizetype at;
        qsizetype size;
    };
    QByteArray m_last;         // the last document
    QList<AppSet> m_lastSets;  // its sets, in its order
    std::vector<Span> m_spans; // where each of them is in it
};

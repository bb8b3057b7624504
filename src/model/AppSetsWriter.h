#pragma once

#include "AppSet.h"
#include "AppSetsTextReader.h"

#include <QByteArray>
#include <QList>
#include <vector>

// Writes the stored sets' document as AppSetsText does, from the last
// document it wrote: a set that did not change since is copied from there,
// a stretch of such sets in their old order at once, so that a change of one
// set among thousands costs little more than copying the document.
class AppSetsWriter {
public:
    using Span = AppSetsTextReader::SetSpan;

    QByteArray write(const QList<AppSet>& sets);
    // Takes a document read from the store as the last one written: each
    // span holds the text its set was read from, which reads back as that
    // set, so the first save after a load copies what did not change.
    void adopt(const QByteArray& document, const QList<AppSet>& sets, std::vector<Span> spans);

private:
    QByteArray m_last;         // the last document
    QList<AppSet> m_lastSets;  // its sets, in its order
    std::vector<Span> m_spans; // where each of them is in it
};

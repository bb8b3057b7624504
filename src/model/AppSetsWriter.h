#pragma once

#include "AppSet.h"
#include "AppSetsTextReader.h"

#include <QByteArray>
#include <QList>
#include <vector>

// Writes the stored sets' document as AppSetsText does, as an edit of the
// last document written: the sets equal at its start and at its end stay as
// they are there, and only those between are encoded, so that a change of one
// set among thousands costs little more than encoding that set. The last
// document itself is not kept here: the store holds its text.
class AppSetsWriter {
public:
    using Span = AppSetsTextReader::SetSpan;

    // The next document: the last one's first `keepFront` bytes, then
    // `middle`, then its last `keepBack` bytes; `whole` when `middle` is the
    // whole document (there is no last one to edit).
    struct Edit {
        bool whole = true;
        qsizetype keepFront = 0;
        qsizetype keepBack = 0;
        QByteArray middle;
        qsizetype size = 0;      // of the next document
        std::vector<Span> spans; // where each set is in it
    };

    // The next document for `sets` (may throw as AppSetsText does).
    Edit edit(const QList<AppSet>& sets) const;
    // The next document encoded afresh.
    static Edit whole(const QList<AppSet>& sets);
    // The edit reached the store: its document is the last one.
    void took(const QList<AppSet>& sets, Edit edit);
    // Takes a document read from the store as the last one written: each
    // span holds the text its set was read from, which reads back as that
    // set, so the first save after a load keeps what did not change.
    void adopt(qsizetype size, const QList<AppSet>& sets, std::vector<Span> spans);

private:
    qsizetype m_size = -1;     // of the last document; -1 when there is none
    QList<AppSet> m_lastSets;  // its sets, in its order
    std::vector<Span> m_spans; // where each of them is in it
};

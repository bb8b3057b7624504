#pragma once

#include "AppSet.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QUuid>

// Writes the stored sets' document as AppSetsText does, keeping each set's
// text from the last document: a set that did not change since is copied,
// not written again, so that a change of one set among thousands costs
// little more than copying the document.
class AppSetsWriter {
public:
    QByteArray write(const QList<AppSet>& sets);

private:
    struct Written {
        AppSet set;
        QByteArray text;
        quint64 round; // the last write that wrote it
    };
    // Changed in place: building it again for every write cost more than
    // writing the sets that changed.
    QHash<QUuid, Written> m_written;
    quint64 m_round = 0;
    qsizetype m_lastSize = 0;
};

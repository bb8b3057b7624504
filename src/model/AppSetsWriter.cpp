#include "AppSetsWriter.h"

#include "AppSetsText.h"

QByteArray AppSetsWriter::write(const QList<AppSet>& sets) {
    QHash<QUuid, Written> written;
    written.reserve(sets.size());
    QByteArray out;
    out.reserve(m_lastSize > 0 ? m_lastSize + m_lastSize / 16 : sets.size() * 320 + 2);
    out += '[';
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const AppSet& set = sets.at(i);
        if (i > 0)
            out += ',';
        const auto before = m_written.constFind(set.id);
        if (before != m_written.cend() && before->set == set) {
            out += before->text;
            written.insert(set.id, *before);
            continue;
        }
        const qsizetype start = out.size();
        AppSetsText::appendSet(out, set); // may throw: nothing is kept then
        written.insert(set.id, {set, out.sliced(start)});
    }
    out += ']';
    // Only the sets of this document: a set that went is not kept.
    m_written = std::move(written);
    m_lastSize = out.size();
    return out;
}

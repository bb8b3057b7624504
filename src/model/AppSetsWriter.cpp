#include "AppSetsWriter.h"

#include "AppSetsText.h"

QByteArray AppSetsWriter::write(const QList<AppSet>& sets) {
    ++m_round;
    QByteArray out;
    out.reserve(m_lastSize > 0 ? m_lastSize + m_lastSize / 16 : sets.size() * 320 + 2);
    out += '[';
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const AppSet& set = sets.at(i);
        if (i > 0)
            out += ',';
        const auto before = m_written.find(set.id);
        if (before != m_written.end() && before->set == set) {
            out += before->text;
            before->round = m_round;
            continue;
        }
        const qsizetype start = out.size();
        AppSetsText::appendSet(out, set); // may throw: what is kept still holds
        m_written.insert(set.id, {set, out.sliced(start), m_round});
    }
    out += ']';
    // Only the sets of this document are kept: a set that went is let go.
    if (m_written.size() > sets.size())
        m_written.removeIf([this](const auto& entry) { return entry.value().round != m_round; });
    m_lastSize = out.size();
    return out;
}

#include "AppSetsWriter.h"

#include "AppSetsText.h"

#include <QHash>
#include <QUuid>
#include <optional>

QByteArray AppSetsWriter::write(const QList<AppSet>& sets) {
    QByteArray out;
    out.reserve(m_last.isEmpty() ? sets.size() * 320 + 2 : m_last.size() + m_last.size() / 16);
    out += '[';
    std::vector<Span> spans;
    spans.reserve(size_t(sets.size()));
    // Where a set of the last document was, when it is not in its old place.
    std::optional<QHash<QUuid, qsizetype>> lastPositions;
    const auto unchangedPosition = [&](const AppSet& set, qsizetype position) -> qsizetype {
        if (position < m_lastSets.size() && m_lastSets.at(position).id == set.id)
            return m_lastSets.at(position) == set ? position : -1;
        if (!lastPositions) {
            lastPositions.emplace();
            lastPositions->reserve(m_lastSets.size());
            for (qsizetype last = m_lastSets.size() - 1; last >= 0; --last)
                lastPositions->insert(m_lastSets.at(last).id, last);
        }
        const auto found = lastPositions->constFind(set.id);
        return found != lastPositions->cend() && m_lastSets.at(*found) == set ? *found : -1;
    };
    // The stretch of the last document still to copy, and where it goes.
    qsizetype runFrom = -1, runTo = -1, runOut = -1;
    const auto copyRun = [&] {
        if (runFrom >= 0)
            out.append(QByteArrayView(m_last).sliced(runFrom, runTo - runFrom));
        runFrom = -1;
    };
    for (qsizetype position = 0; position < sets.size(); ++position) {
        const AppSet& set = sets.at(position);
        const qsizetype last = unchangedPosition(set, position);
        const Span* kept = last >= 0 ? &m_spans[size_t(last)] : nullptr;
        if (kept && runFrom >= 0 && kept->at == runTo + 1) {
            // The next one there: the comma between comes along.
            spans.push_back({runOut + kept->at - runFrom, kept->size});
            runTo = kept->at + kept->size;
            continue;
        }
        copyRun();
        if (position > 0)
            out += ',';
        if (kept) {
            runFrom = kept->at;
            runTo = kept->at + kept->size;
            runOut = out.size();
            spans.push_back({out.size(), kept->size});
            continue;
        }
        const qsizetype start = out.size();
        AppSetsText::appendSet(out, set); // may throw: what is kept still holds
        spans.push_back({start, out.size() - start});
    }
    copyRun();
    out += ']';
    m_last = out;
    m_lastSets = sets;
    m_spans = std::move(spans);
    return out;
}

void AppSetsWriter::adopt(const QByteArray& document, const QList<AppSet>& sets,
                          std::vector<Span> spans) {
    if (qsizetype(spans.size()) != sets.size())
        return;
    m_last = document;
    m_lastSets = sets;
    m_spans = std::move(spans);
}

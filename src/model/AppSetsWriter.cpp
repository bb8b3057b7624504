/*
 * Works out how to turn the last saved document into the new one by replacing only its middle.
 * edit() compares the new sets with the remembered ones and changes no state; took() records the
 * outcome, so it needs the same sets and edit, once that edit is in the document. adopt() takes
 * over a document's sets and spans after checking them.
 */
#include "AppSetsWriter.h"

#include "AppSetsText.h"

namespace {
bool same(const AppSet& a, const AppSet& b) {
    return a.id == b.id && a == b;
}
} // namespace

AppSetsWriter::Edit AppSetsWriter::whole(const QList<AppSet>& sets) {
    Edit next;
    next.middle = AppSetsText::write(sets, &next.spans);
    next.size = next.middle.size();
    return next;
}

AppSetsWriter::Edit AppSetsWriter::edit(const QList<AppSet>& sets) const {
    const qsizetype count = m_lastSets.size();
    if (m_size < 0 || count == 0)
        return whole(sets);
    // The sets equal at the start, and at the end (not overlapping those).
    const qsizetype common = std::min(count, sets.size());
    qsizetype front = 0;
    while (front < common && same(m_lastSets.at(front), sets.at(front)))
        ++front;
    qsizetype back = 0;
    while (back < common - front &&
           same(m_lastSets.at(count - 1 - back), sets.at(sets.size() - 1 - back)))
        ++back;

    Edit next;
    next.whole = false;
    // The kept front stops before the comma after its last set, or just after the opening bracket
    // when no set is kept.
    next.keepFront = front > 0 ? m_spans[size_t(front - 1)].at + m_spans[size_t(front - 1)].size
                               : m_spans.front().at;
    const qsizetype backFrom =
        back > 0 ? m_spans[size_t(count - back)].at : m_spans.back().at + m_spans.back().size;
    next.keepBack = m_size - backFrom;
    next.spans.reserve(size_t(sets.size()));
    next.spans.assign(m_spans.begin(), m_spans.begin() + front);
    const qsizetype changed = sets.size() - back;
    for (qsizetype i = front; i < changed; ++i) {
        if (i > 0)
            next.middle += ',';
        const qsizetype start = next.keepFront + next.middle.size();
        AppSetsText::appendSet(next.middle, sets.at(i)); // may throw: what is kept still holds
        next.spans.push_back({start, next.keepFront + next.middle.size() - start});
    }
    // The old comma before the kept back went with the middle; with no set ahead of it, none is
    // needed.
    if (back > 0 && changed > 0)
        next.middle += ',';
    // With spans {1,10}, {12,10}, {23,10} in 34 bytes and the second set now 15 bytes, keepFront
    // is 11, backFrom 23 and the middle 17 with its two commas. The shift is 5, so the third set
    // moves to 28 and the size becomes 39.
    const qsizetype shift = next.keepFront + next.middle.size() - backFrom;
    for (qsizetype i = count - back; i < count; ++i)
        next.spans.push_back({m_spans[size_t(i)].at + shift, m_spans[size_t(i)].size});
    next.size = next.keepFront + next.middle.size() + next.keepBack;
    return next;
}

void AppSetsWriter::took(const QList<AppSet>& sets, Edit edit) {
    m_size = edit.size;
    m_lastSets = sets;
    m_spans = std::move(edit.spans);
}

void AppSetsWriter::adopt(qsizetype size, const QList<AppSet>& sets, std::vector<Span> spans) {
    // Cleared first, so that spans refused below make the next edit write the whole document.
    m_size = -1;
    if (qsizetype(spans.size()) != sets.size())
        return;
    // Spans in order, each within the document.
    qsizetype end = 0;
    for (const Span& span : spans) {
        if (span.at < end || span.size < 0 || span.at + span.size > size)
            return;
        end = span.at + span.size;
    }
    m_size = size;
    m_lastSets = sets;
    m_spans = std::move(spans);
}

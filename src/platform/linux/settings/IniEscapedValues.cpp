/*
 * Builds the escaped text of long byte arrays incrementally, from one entry per key that holds the
 * last text and marks into it. spell() finds a change by comparing the new bytes with the kept
 * ones, while edit() is told where it lies and works from the text alone. Both copy up to a mark,
 * escape the changed stretch, and copy on from a later mark once the escape state agrees there;
 * closed() then replaces the entry. adopt() seeds entries from text already spelt, and
 * forgetUnspelt() drops those that nothing has flagged since its previous call.
 */
#include "IniEscapedValues.h"

#include "IniFormat.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr qsizetype smallest = 16 * 1024;
constexpr qsizetype block = 256;

// Equal 256-byte blocks are skipped with memcmp, then the rest is walked byte by byte, so the
// count is exact: 600 equal bytes give two blocks (512) and 88 single steps.
qsizetype commonPrefix(QByteArrayView a, QByteArrayView b) {
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype n = 0;
    while (n + block <= limit && std::memcmp(a.data() + n, b.data() + n, size_t(block)) == 0)
        n += block;
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

// `limit` must not exceed either size, as nothing else stops the backward reads. The caller also
// takes the common start off it, so that no byte counts twice: "aaa" becoming "aa" has a prefix of
// 2, a limit of 0 and so a suffix of 0.
qsizetype commonSuffix(QByteArrayView a, QByteArrayView b, qsizetype limit) {
    const char* endA = a.data() + a.size();
    const char* endB = b.data() + b.size();
    qsizetype n = 0;
    while (n + block <= limit &&
           std::memcmp(endA - n - block, endB - n - block, size_t(block)) == 0)
        n += block;
    while (n < limit && endA[-n - 1] == endB[-n - 1])
        ++n;
    return n;
}
} // namespace

bool IniEscapedValues::keeps(const QVariant& value) {
    return value.metaType().id() == QMetaType::QByteArray && value.toByteArray().size() >= smallest;
}

QByteArray IniEscapedValues::spell(const QString& key, const QByteArray& bytes) {
    Spelt next;
    next.bytes = bytes;
    const bool quoted = IniFormat::quotesByteArray(bytes);
    const auto found = m_values.find(key);
    // An entry without bytes has nothing to compare with, and one without marks has no place to
    // resume from; both are escaped from the start.
    const Spelt* last =
        found != m_values.end() && found->hasBytes && !found->marks.empty() ? &*found : nullptr;
    next.text.reserve((last ? last->text.size() + (bytes.size() - last->bytes.size())
                            : bytes.size() + bytes.size() / 8) +
                      64);
    if (quoted)
        next.text += '"';
    next.text += "@ByteArray(";
    next.bodyStart = next.text.size();

    bool afterHexEscape = false;
    const auto escape = [&](qsizetype from, qsizetype to) {
        for (qsizetype at = from; at < to; at += markSpacing) {
            // The mark is taken before its stretch is appended, so it holds the text position and
            // state in which that stretch begins.
            next.marks.push_back({at, next.text.size() - next.bodyStart, afterHexEscape});
            IniFormat::appendEscapedBytes(
                QByteArrayView(bytes).sliced(at, std::min(markSpacing, to - at)), afterHexEscape,
                next.text);
        }
    };
    if (!last) {
        escape(0, bytes.size());
    } else {
        // What lies before the last mark within the common start, and after
        // the first mark within the common end, is copied.
        const QByteArray& before = last->bytes;
        const qsizetype prefix = commonPrefix(before, bytes);
        const qsizetype suffix =
            commonSuffix(before, bytes, std::min(before.size(), bytes.size()) - prefix);
        const auto byAt = [](const Mark& mark, qsizetype at) { return mark.at < at; };
        // The first mark is at 0 and the last at the end, so both searches find one. With marks at
        // 0, 4096, 8192 and 10000 and only byte 5000 changed, the prefix is 5000 and the suffix
        // 4999: front is 4096, back is 8192, and 4096 bytes are escaped.
        const auto front =
            std::upper_bound(last->marks.begin(), last->marks.end(), prefix,
                             [](qsizetype at, const Mark& mark) { return at < mark.at; }) -
            1;
        const auto back =
            std::lower_bound(last->marks.begin(), last->marks.end(), before.size() - suffix, byAt);
        const QByteArrayView lastBody =
            QByteArrayView(last->text).sliced(last->bodyStart, last->marks.back().textAt);
        // The front mark is left out because escape() sets one at the same place.
        next.marks.assign(last->marks.begin(), front);
        next.text += lastBody.first(front->textAt);
        afterHexEscape = front->afterHexEscape;
        // Old positions behind the change move by this much: after three bytes are inserted, the
        // old mark at 8192 stands at 8195.
        const qsizetype shift = bytes.size() - before.size();
        escape(front->at, back->at + shift);
        // The old text from a mark on is valid only if escaping arrives there in the state it had
        // then; otherwise the following bytes could be spelt differently.
        if (afterHexEscape == back->afterHexEscape) {
            const qsizetype textShift = next.text.size() - next.bodyStart - back->textAt;
            next.text += lastBody.sliced(back->textAt);
            // The end mark is not copied, since closed() adds it.
            for (auto mark = back; mark + 1 != last->marks.end(); ++mark)
                next.marks.push_back(
                    {mark->at + shift, mark->textAt + textShift, mark->afterHexEscape});
            afterHexEscape = last->marks.back().afterHexEscape;
        } else {
            escape(back->at + shift, bytes.size()); // the change reaches on
        }
    }
    return closed(key, std::move(next), bytes.size(), afterHexEscape, quoted);
}

std::optional<QByteArray> IniEscapedValues::edit(const QString& key, qsizetype keepFront,
                                                 QByteArrayView middle, qsizetype keepBack) {
    const auto found = m_values.constFind(key);
    if (found == m_values.cend() || found->marks.empty())
        return std::nullopt;
    const Spelt& last = *found;
    const std::vector<Mark>& marks = last.marks;
    // The end mark gives the length of the value, so the bytes themselves are not needed.
    const qsizetype size = marks.back().at;
    if (keepFront < 0 || keepBack < 0 || keepFront + keepBack > size)
        return std::nullopt;
    const QByteArrayView body =
        QByteArrayView(last.text).sliced(last.bodyStart, marks.back().textAt);
    const auto atOrBefore = [&](qsizetype at) {
        return std::upper_bound(marks.begin(), marks.end(), at,
                                [](qsizetype at, const Mark& mark) { return at < mark.at; }) -
               1;
    };
    const qsizetype backFrom = size - keepBack;
    const auto front = atOrBefore(keepFront);
    const auto back = std::lower_bound(marks.begin(), marks.end(), backFrom,
                                       [](const Mark& mark, qsizetype at) { return mark.at < at; });
    // The bytes between the marks and the change, read back from the text.
    qsizetype textAt = front->textAt;
    const std::optional<QByteArray> head =
        IniFormat::unescapeBytes(body, textAt, keepFront - front->at);
    // Unescaping can start only at a mark, so the tail is read from the mark at or before the kept
    // end, and the surplus is cut off below. With backFrom 5001 and marks at 4096 and 8192, 4096
    // bytes are read and the first 905 dropped.
    const auto tailMark = atOrBefore(backFrom);
    textAt = tailMark->textAt;
    const std::optional<QByteArray> tail =
        IniFormat::unescapeBytes(body, textAt, back->at - tailMark->at);
    if (!head || !tail)
        return std::nullopt;
    QByteArray changed = *head;
    changed.append(middle).append(QByteArrayView(*tail).sliced(backFrom - tailMark->at));

    // A separator anywhere quotes it; the text spells each one as itself.
    const bool quoted = IniFormat::quotesByteArray(changed) ||
                        IniFormat::quotesByteArray(body.first(front->textAt)) ||
                        IniFormat::quotesByteArray(body.sliced(back->textAt));
    Spelt next;
    // The full bytes are never assembled here, so bytes() must read them from the text and spell()
    // must not compare against the empty array.
    next.hasBytes = false;
    next.text.reserve(last.text.size() + changed.size() + changed.size() / 8 + 64);
    if (quoted)
        next.text += '"';
    next.text += "@ByteArray(";
    next.bodyStart = next.text.size();
    next.marks.reserve(marks.size() + size_t(changed.size() / markSpacing) + 2);
    next.marks.assign(marks.begin(), front);
    next.text += body.first(front->textAt);
    bool afterHexEscape = front->afterHexEscape;
    const auto escape = [&](QByteArrayView bytes, qsizetype at) {
        for (qsizetype from = 0; from < bytes.size(); from += markSpacing) {
            next.marks.push_back({at + from, next.text.size() - next.bodyStart, afterHexEscape});
            IniFormat::appendEscapedBytes(
                bytes.sliced(from, std::min(markSpacing, bytes.size() - from)), afterHexEscape,
                next.text);
        }
    };
    escape(changed, front->at);
    const qsizetype shift = front->at + changed.size() - back->at;
    // Where the change reaches on, the old bytes are escaped again until the
    // state at a mark is the one the old text had there.
    auto mark = back;
    // Stops at the end mark at the latest, when every old byte has been escaped again and nothing
    // is left to copy.
    for (; mark + 1 != marks.end() && mark->afterHexEscape != afterHexEscape; ++mark) {
        textAt = mark->textAt;
        const std::optional<QByteArray> stretch =
            IniFormat::unescapeBytes(body, textAt, (mark + 1)->at - mark->at);
        if (!stretch)
            return std::nullopt;
        escape(*stretch, mark->at + shift);
    }
    if (mark->afterHexEscape == afterHexEscape) {
        const qsizetype textShift = next.text.size() - next.bodyStart - mark->textAt;
        next.text += body.sliced(mark->textAt);
        for (; mark + 1 != marks.end(); ++mark)
            next.marks.push_back(
                {mark->at + shift, mark->textAt + textShift, mark->afterHexEscape});
        afterHexEscape = marks.back().afterHexEscape;
    }
    return closed(key, std::move(next), size + shift, afterHexEscape, quoted);
}

QByteArray IniEscapedValues::closed(const QString& key, Spelt next, qsizetype size,
                                    bool afterHexEscape, bool quoted) {
    // Must come before the parenthesis is added: this mark's textAt is the length of the escaped
    // body, by which later calls cut the body out of the text.
    next.marks.push_back({size, next.text.size() - next.bodyStart, afterHexEscape});
    next.text += ')';
    if (quoted)
        next.text += '"';
    // Taken before the entry is moved into the table; the two arrays share their data.
    const QByteArray text = next.text;
    m_values.insert(key, std::move(next));
    return text;
}

std::optional<QByteArray> IniEscapedValues::keep(const QString& key) {
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    // Counts as a spelling, so the entry outlasts the next forgetUnspelt().
    found->spelt = true;
    return found->text;
}

std::optional<QByteArray> IniEscapedValues::bytes(const QString& key) const {
    const auto found = m_values.constFind(key);
    if (found == m_values.cend() || found->marks.empty())
        return std::nullopt;
    if (found->hasBytes)
        return found->bytes;
    qsizetype at = found->bodyStart;
    return IniFormat::unescapeBytes(found->text, at, found->marks.back().at);
}

void IniEscapedValues::forgetUnspelt() {
    for (auto it = m_values.begin(); it != m_values.end();) {
        if (it->spelt) {
            // The flag holds for one round only: the entry goes at the next call unless it is
            // spelt, edited, kept or adopted again before then.
            it->spelt = false;
            ++it;
        } else {
            it = m_values.erase(it);
        }
    }
}

void IniEscapedValues::adopt(const QString& key, const QByteArray& bytes, const QByteArray& text,
                             std::vector<Mark> marks) {
    Spelt read;
    read.bytes = bytes;
    read.text = text;
    // The same offset spell() and edit() record: 11 for the marker alone, 12 with a quote before
    // it.
    read.bodyStart = (text.startsWith('"') ? 1 : 0) + qsizetype(std::strlen("@ByteArray("));
    read.marks = std::move(marks);
    m_values.insert(key, std::move(read));
}

void IniEscapedValues::adopt(const QString& key, const QByteArray& text, std::vector<Mark> marks) {
    adopt(key, {}, text, std::move(marks));
    // Left true, spell() would take the old value for an empty one and could append the old body
    // after the newly escaped bytes.
    m_values[key].hasBytes = false;
}

#include "IniEscapedValues.h"

#include "IniFormat.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr qsizetype smallest = 16 * 1024;
constexpr qsizetype block = 256;

qsizetype commonPrefix(QByteArrayView a, QByteArrayView b) {
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype n = 0;
    while (n + block <= limit && std::memcmp(a.data() + n, b.data() + n, size_t(block)) == 0)
        n += block;
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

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
    const Spelt* last = found != m_values.end() && !found->marks.empty() ? &*found : nullptr;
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
        const auto front =
            std::upper_bound(last->marks.begin(), last->marks.end(), prefix,
                             [](qsizetype at, const Mark& mark) { return at < mark.at; }) -
            1;
        const auto back =
            std::lower_bound(last->marks.begin(), last->marks.end(), before.size() - suffix, byAt);
        const QByteArrayView lastBody =
            QByteArrayView(last->text).sliced(last->bodyStart, last->marks.back().textAt);
        next.marks.assign(last->marks.begin(), front);
        next.text += lastBody.first(front->textAt);
        afterHexEscape = front->afterHexEscape;
        const qsizetype shift = bytes.size() - before.size();
        escape(front->at, back->at + shift);
        if (afterHexEscape == back->afterHexEscape) {
            const qsizetype textShift = next.text.size() - next.bodyStart - back->textAt;
            next.text += lastBody.sliced(back->textAt);
            for (auto mark = back; mark + 1 != last->marks.end(); ++mark)
                next.marks.push_back(
                    {mark->at + shift, mark->textAt + textShift, mark->afterHexEscape});
            afterHexEscape = last->marks.back().afterHexEscape;
        } else {
            escape(back->at + shift, bytes.size()); // the change reaches on
        }
    }
    next.marks.push_back({bytes.size(), next.text.size() - next.bodyStart, afterHexEscape});
    next.text += ')';
    if (quoted)
        next.text += '"';
    const QByteArray text = next.text;
    m_values.insert(key, std::move(next));
    return text;
}

void IniEscapedValues::forgetUnspelt() {
    for (auto it = m_values.begin(); it != m_values.end();) {
        if (it->spelt) {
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
    read.bodyStart = (text.startsWith('"') ? 1 : 0) + qsizetype(std::strlen("@ByteArray("));
    read.marks = std::move(marks);
    m_values.insert(key, std::move(read));
}

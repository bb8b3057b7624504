/*
 * Turns a stream of bytes into whole framed messages, and a type and payload into one frame to
 * send. Received bytes pile up in a single buffer, and next() cuts the oldest complete message off
 * its front, so a caller repeats it until it gives none. A broken stream stays broken until the
 * reader is replaced.
 */
#include "platform/linux/placing/sway/I3IpcReader.h"

#include <cstring>

namespace {
constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr qsizetype headerSize = sizeof magic + 2 * sizeof(quint32);

// Copied, not read through a cast pointer: the words lie at offsets 6 and 10, unaligned for a
// quint32.
quint32 wordAt(const QByteArray& bytes, qsizetype offset) {
    quint32 word = 0;
    std::memcpy(&word, bytes.constData() + offset, sizeof word);
    return word;
}
} // namespace

QByteArray I3IpcReader::encoded(quint32 type, const QByteArray& payload) {
    QByteArray message(magic, sizeof magic);
    const auto length = quint32(payload.size());
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    message.append(reinterpret_cast<const char*>(&type), sizeof type);
    message.append(payload);
    return message;
}

std::optional<I3IpcReader::Message> I3IpcReader::next() {
    if (m_broken)
        return std::nullopt;
    // Compares as much of the magic as has arrived, so with 3 bytes buffered only "i3-" is
    // checked.
    const qsizetype checked = std::min<qsizetype>(m_buffer.size(), sizeof magic);
    if (std::memcmp(m_buffer.constData(), magic, size_t(checked)) != 0) {
        m_broken = true;
        m_buffer.clear();
        return std::nullopt;
    }
    if (m_buffer.size() < headerSize)
        return std::nullopt;
    const quint32 length = wordAt(m_buffer, sizeof magic);
    if (length > payloadLimit) {
        m_broken = true;
        m_buffer.clear();
        return std::nullopt;
    }
    // A payload of 10 bytes needs 14 + 10 = 24 in the buffer; until then nothing is consumed.
    if (m_buffer.size() < headerSize + qsizetype(length))
        return std::nullopt;
    Message message{wordAt(m_buffer, sizeof magic + sizeof(quint32)),
                    m_buffer.mid(headerSize, length)};
    m_buffer.remove(0, headerSize + length);
    return message;
}

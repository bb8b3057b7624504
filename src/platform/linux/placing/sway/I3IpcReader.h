#pragma once

#include <QByteArray>
#include <optional>

// The message framing of i3's IPC, which sway speaks too: the magic
// "i3-ipc", the payload's length and the message type (both 32-bit, in the
// host's byte order), then the payload, JSON.
class I3IpcReader {
public:
    enum Type : quint32 {
        runCommand = 0,
        getWorkspaces = 1,
        subscribe = 2,
        getOutputs = 3,
        getTree = 4,
    };
    // Events carry this bit in their type; replies never do.
    static constexpr quint32 eventBit = 0x80000000u;
    static constexpr quint32 windowEvent = eventBit | 3;
    // Larger than any tree a desktop sends; a longer length is a broken stream.
    static constexpr quint32 payloadLimit = 64u * 1024 * 1024;

    struct Message {
        quint32 type = 0;
        QByteArray payload;

        bool isEvent() const { return (type & eventBit) != 0; }
    };

    static QByteArray encoded(quint32 type, const QByteArray& payload);

    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    // The next whole message received; none until one is complete, and none
    // ever after the stream broke (a wrong magic, a length beyond the limit).
    std::optional<Message> next();
    bool broken() const { return m_broken; }

private:
    QByteArray m_buffer;
    bool m_broken = false;
};

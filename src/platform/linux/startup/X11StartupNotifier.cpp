/*
 * Cuts one encoded startup message into 20-byte client messages and queues them all before a
 * single flush. They name the same source window, by which a receiver can join them again.
 */
#include "platform/linux/startup/X11StartupNotifier.h"

#include "platform/linux/x11/XcbConnection.h"

#include <cstring>

X11StartupNotifier::X11StartupNotifier(XcbConnection& connection) : m_connection(connection) {}

void X11StartupNotifier::send(const StartupMessage& message) {
    constexpr qsizetype chunk = 20;
    const QByteArray text = message.encode() + '\0';
    const xcb_atom_t begin = m_connection.atom("_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = m_connection.atom("_NET_STARTUP_INFO");
    const xcb_window_t source = m_connection.ownWindow();
    // A text of 45 bytes, nul included, goes out as 20, 20 and 5 bytes. Clearing the event first
    // leaves zeros behind the last 5.
    for (qsizetype offset = 0; offset < text.size(); offset += chunk) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = source;
        event.type = offset == 0 ? begin : more;
        const QByteArray part = text.mid(offset, chunk);
        std::memcpy(event.data.data8, part.constData(), part.size());
        xcb_send_event(m_connection.connection(), 0, m_connection.root(),
                       XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(m_connection.connection());
}

/*
 * Watches for an XEmbed system tray on a connection of its own. The constructor notes whether the
 * tray selection has an owner already; later arrivals are seen as MANAGER messages on the root
 * window, read whenever the socket has data, and reported by a signal.
 */
#include "platform/linux/x11/XEmbedTrayWatch.h"

#include "platform/linux/x11/XcbConnection.h"

#include <QSocketNotifier>
#include <cstdlib>

XEmbedTrayWatch::XEmbedTrayWatch(std::unique_ptr<XcbConnection> connection, QObject* parent)
    : QObject(parent), m_connection(std::move(connection)) {
    xcb_connection_t* c = m_connection->connection();
    // Each screen has its own tray selection: screen 0 uses _NET_SYSTEM_TRAY_S0.
    m_selection =
        m_connection->atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(m_connection->screenNumber()));
    m_manager = m_connection->atom("MANAGER");
    // Listening first, then asking: a tray that starts in between is not missed.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, m_connection->root(), XCB_CW_EVENT_MASK, &events);
    const xcb_get_selection_owner_cookie_t cookie = xcb_get_selection_owner(c, m_selection);
    if (m_connection->answered()) {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(c, cookie, nullptr), &std::free);
        m_ownerAtStart = reply && reply->owner != XCB_NONE;
    } else {
        xcb_discard_reply(c, cookie.sequence);
    }
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &XEmbedTrayWatch::readEvents);
    // Events that xcb read while waiting for the answer already sit in its queue, where the socket
    // no longer signals them.
    readEvents();
}

XEmbedTrayWatch::~XEmbedTrayWatch() = default;

void XEmbedTrayWatch::readEvents() {
    xcb_connection_t* c = m_connection->connection();
    bool appeared = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        // The top bit marks events sent by another client, as MANAGER messages are, so it is
        // masked off before comparing.
        if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
            continue;
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->format == 32 && message->type == m_manager &&
            message->data.data32[1] == m_selection)
            appeared = true;
    }
    // A broken connection can leave the socket readable, which would call this method over and
    // over.
    if (m_connection->hasError())
        m_notifier->setEnabled(false);
    // Emitted after the queue is drained, so several announcements in one batch give one signal.
    if (appeared)
        Q_EMIT managerAppeared();
}

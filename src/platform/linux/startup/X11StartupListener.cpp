/*
 * Listens on the X11 root window for startup-notification messages and puts their pieces back
 * together. Each client message carries up to 20 bytes; they gather in m_pending by sending window
 * until a NUL ends the text, which is then decoded and signalled.
 */
#include "platform/linux/startup/X11StartupListener.h"

#include "platform/linux/x11/XcbConnection.h"

#include <QSocketNotifier>
#include <cstdlib>

X11StartupListener::X11StartupListener(std::unique_ptr<XcbConnection> connection, QObject* parent)
    : QObject(parent), m_connection(std::move(connection)) {
    xcb_connection_t* c = m_connection->connection();
    m_begin = m_connection->atom("_NET_STARTUP_INFO_BEGIN");
    m_more = m_connection->atom("_NET_STARTUP_INFO");
    // Messages go to the root window with the property-change mask.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, m_connection->root(), XCB_CW_EVENT_MASK, &events);
    xcb_flush(c);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11StartupListener::readEvents);
    // Events may already sit in xcb's queue, where the socket notifier would not report them.
    // m_notifier must be set by now, as readEvents() uses it.
    readEvents();
}

X11StartupListener::~X11StartupListener() = default;

void X11StartupListener::readEvents() {
    xcb_connection_t* c = m_connection->connection();
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        // The top bit marks events sent by another client, so it is masked off before comparing.
        if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
            continue;
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->format != 8 || (message->type != m_begin && message->type != m_more))
            continue;
        // A continuation without its beginning (sent before we listened) is dropped.
        if (message->type == m_more && !m_pending.contains(message->window))
            continue;
        // Keyed by window, so messages from different senders may interleave.
        QByteArray& text = m_pending[message->window];
        if (message->type == m_begin)
            text.clear();
        const char* data = reinterpret_cast<const char*>(message->data.data8);
        // A text of 45 bytes comes as 20, 20 and 5. One of exactly 40 needs a third piece that
        // starts with the NUL.
        const qsizetype end = qstrnlen(data, 20);
        text.append(data, end);
        if (end == 20)
            continue;
        const QByteArray complete = m_pending.take(message->window);
        if (const auto decoded = StartupMessage::decode(complete)) {
            Q_EMIT received(*decoded);
            if (decoded->type == QLatin1String("remove"))
                Q_EMIT completed(decoded->id());
        }
    }
    // A broken connection can leave its socket readable, which would trigger the notifier
    // endlessly.
    if (m_connection->hasError())
        m_notifier->setEnabled(false);
}

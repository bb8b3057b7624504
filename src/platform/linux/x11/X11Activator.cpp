/*
 * Asks the window manager to activate each window in turn, all with one server time, and flushes
 * once at the end. The order of the list matters, as the last request decides which window ends up
 * active.
 */
#include "platform/linux/x11/X11Activator.h"

#include "platform/linux/x11/XcbConnection.h"

X11Activator::X11Activator(XcbConnection& connection) : m_connection(connection) {}

void X11Activator::activate(const QList<X11Window>& windows) {
    if (windows.isEmpty())
        return;
    const xcb_timestamp_t now = m_connection.serverTime();
    xcb_window_t active = XCB_NONE;
    const xcb_get_property_cookie_t asked =
        xcb_ewmh_get_active_window(m_connection.ewmh(), m_connection.screenNumber());
    if (!m_connection.answered()) {
        xcb_discard_reply(m_connection.connection(), asked.sequence);
        return; // a stalled server would not act on the requests either
    }
    xcb_ewmh_get_active_window_reply(m_connection.ewmh(), asked, &active, nullptr);
    for (const X11Window& window : windows) {
        xcb_ewmh_request_change_active_window(m_connection.ewmh(), m_connection.screenNumber(),
                                              window.id, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, now,
                                              active);
        // The next request names this window as the active one: for A, B and C the requests carry
        // the previously active window, then A, then B.
        active = window.id;
    }
    xcb_flush(m_connection.connection());
}

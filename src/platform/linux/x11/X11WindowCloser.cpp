/*
 * Closes windows by asking the window manager, after two checks: that it supports such requests,
 * and which of the windows take WM_DELETE_WINDOW. Each check sends its questions together, waits
 * once and then either reads or discards every reply. Only windows that pass get a request.
 */
#include "platform/linux/x11/X11WindowCloser.h"

#include "platform/linux/x11/XcbConnection.h"

#include <algorithm>

namespace {
// Whether a property of type ATOM lists `atom`.
bool listsAtom(const std::optional<QByteArray>& atoms, xcb_atom_t atom) {
    if (!atoms)
        return false;
    const auto* first = reinterpret_cast<const xcb_atom_t*>(atoms->constData());
    // The value is raw bytes holding 32-bit atoms: 12 bytes are three atoms.
    const auto* last = first + atoms->size() / qsizetype(sizeof(xcb_atom_t));
    return std::find(first, last, atom) != last;
}
} // namespace

X11WindowCloser::X11WindowCloser(XcbConnection& connection) : m_connection(connection) {}

bool X11WindowCloser::windowManagerCloses() {
    xcb_ewmh_connection_t* ewmh = m_connection.ewmh();
    const xcb_get_property_cookie_t check = m_connection.askProperty(
        m_connection.root(), ewmh->_NET_SUPPORTING_WM_CHECK, XCB_ATOM_WINDOW);
    const xcb_get_property_cookie_t supported =
        m_connection.askProperty(m_connection.root(), ewmh->_NET_SUPPORTED, XCB_ATOM_ATOM);
    if (!m_connection.answered()) {
        // A reply neither read nor discarded would stay queued in the connection, so both are
        // given up by sequence number.
        xcb_discard_reply(m_connection.connection(), check.sequence);
        xcb_discard_reply(m_connection.connection(), supported.sequence);
        return false;
    }
    const auto checkWindow = m_connection.propertyAnswer(check);
    const auto atoms = m_connection.propertyAnswer(supported);
    // A window ID takes 4 bytes, so a shorter value names no check window.
    return checkWindow && checkWindow->size() >= 4 && listsAtom(atoms, ewmh->_NET_CLOSE_WINDOW);
}

QList<X11Window> X11WindowCloser::takingDeleteRequests(const QList<X11Window>& windows) {
    const xcb_atom_t protocols = m_connection.atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = m_connection.atom("WM_DELETE_WINDOW");
    QList<xcb_get_property_cookie_t> asked;
    for (const X11Window& window : windows)
        asked.append(m_connection.askProperty(window.id, protocols, XCB_ATOM_ATOM));
    QList<X11Window> taking;
    if (!m_connection.answered()) {
        for (const auto& question : std::as_const(asked))
            xcb_discard_reply(m_connection.connection(), question.sequence);
        return taking;
    }
    // Questions were asked in the order of the windows, so asked[i] belongs to windows[i] and the
    // result keeps that order. A window without the property is left out.
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (listsAtom(m_connection.propertyAnswer(asked[i]), deleteWindow))
            taking.append(windows[i]);
    }
    return taking;
}

// True means that requests were sent, not that windows have closed. If one of three windows does
// not take WM_DELETE_WINDOW, the other two are asked and the result is still true.
bool X11WindowCloser::close(const QList<X11Window>& windows) {
    if (windows.isEmpty() || !windowManagerCloses())
        return false;
    const QList<X11Window> closing = takingDeleteRequests(windows);
    if (closing.isEmpty())
        return false;
    const xcb_timestamp_t now = m_connection.serverTime();
    for (const X11Window& window : closing) {
        xcb_ewmh_request_close_window(m_connection.ewmh(), m_connection.screenNumber(), window.id,
                                      now, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    }
    xcb_flush(m_connection.connection());
    return true;
}

/*
 * Opens a connection to the X server and answers small questions over it: atoms, window properties
 * and the server's time. A connection leaves open() only with a root window and the EWMH atoms in
 * place, so later methods rely on both. Requests are queued by XCB, which is why the methods that
 * poll with a deadline flush first. Those polls also take events off the queue and drop the ones
 * they don't want, so the connection suits users that need no events of their own.
 */
#include "platform/linux/x11/XcbConnection.h"

#include "platform/linux/x11/DisplaySession.h"

#include <QDeadlineTimer>
#include <cstdlib>
#include <poll.h>
#include <xcb/xcbext.h>

namespace {
// XCB hands out replies, errors and events as malloc'ed memory, so they are released with free and
// not delete.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T* pointer) {
    return Reply<T>(pointer, &std::free);
}
} // namespace

std::unique_ptr<XcbConnection> XcbConnection::open(const QProcessEnvironment& environment) {
    if (!DisplaySession::isX11(environment))
        return nullptr;
    const QByteArray display = environment.value(QStringLiteral("DISPLAY")).toLocal8Bit();
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.constData(), &screen);
    // xcb_connect gives back a connection object even when it fails; that object still has to be
    // released with xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // From here the object owns the connection, so the early return below closes it through the
    // destructor.
    std::unique_ptr<XcbConnection> result(new XcbConnection(connection, screen));
    if (result->m_root == XCB_NONE || !result->m_ewmhReady)
        return nullptr;
    return result;
}

XcbConnection::XcbConnection(xcb_connection_t* connection, int screenNumber)
    : m_connection(connection), m_screenNumber(screenNumber) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The server lists its screens in order, and screenNumber is the index taken from the display
    // name: for ":0.1" it is 1, so the iterator moves once. If the list ends first, m_root stays
    // XCB_NONE and open() gives the connection up.
    for (int i = 0; it.rem && i < screenNumber; ++i)
        xcb_screen_next(&it);
    if (it.rem)
        m_root = it.data->root;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection, &m_ewmh);
    m_ewmhReady = xcb_ewmh_init_atoms_replies(&m_ewmh, cookies, nullptr) != 0;
}

XcbConnection::~XcbConnection() {
    // The atom data is wiped only if its set-up succeeded, and before the connection it belongs to
    // is closed.
    if (m_ewmhReady)
        xcb_ewmh_connection_wipe(&m_ewmh);
    xcb_disconnect(m_connection);
}

xcb_atom_t XcbConnection::atom(const QByteArray& name) {
    if (const auto found = m_atoms.constFind(name); found != m_atoms.cend())
        return *found;
    auto answer = reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.constData()), nullptr));
    const xcb_atom_t atom = answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
    // Only a real atom is remembered; after a failed request the next call asks the server again.
    if (atom != XCB_ATOM_NONE)
        m_atoms.insert(name, atom);
    return atom;
}

xcb_window_t XcbConnection::ownWindow() {
    // Made on first use and kept, so that repeated calls name the same window.
    if (m_ownWindow != XCB_NONE)
        return m_ownWindow;
    m_ownWindow = xcb_generate_id(m_connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // A 1x1 input-only window that is never mapped. It selects property changes because
    // serverTime() waits for exactly that event on it.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_ownWindow, m_root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    xcb_flush(m_connection);
    return m_ownWindow;
}

xcb_timestamp_t XcbConnection::serverTime() {
    const xcb_window_t window = ownWindow();
    const xcb_atom_t stamp = atom("_VANTORELLE_TIME_STAMP");
    // Appending zero bytes leaves the property's value as it is, yet the server still sends a
    // PropertyNotify, and that event carries its time.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, window, stamp, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(m_connection);
    // The server answers a property change at once; other events on this
    // connection are of no interest to its users.
    const QDeadlineTimer deadline(answerDeadline);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            auto owned = reply(event);
            // The top bit of response_type marks events sent by another client with SendEvent; it
            // is masked off so that only the event's kind is compared.
            if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (notify->window == window && notify->atom == stamp)
                return notify->time;
        }
        // Taken anew in each round, so unrelated events can't stretch the wait beyond the deadline
        // as a whole.
        const qint64 left = deadline.remainingTime();
        if (hasError() || left <= 0)
            return XCB_CURRENT_TIME;
        pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&readable, 1, int(left));
    }
}

bool XcbConnection::answered() {
    // Replies come in the order of the requests: once this one's is there, all are.
    const unsigned int fence = xcb_get_input_focus(m_connection).sequence;
    xcb_flush(m_connection);
    const QDeadlineTimer deadline(answerDeadline);
    for (;;) {
        void* answer = nullptr;
        xcb_generic_error_t* error = nullptr;
        // Non-zero means the request is settled, by a reply or by an error; either one proves that
        // the earlier requests were handled. Both pointers may be null, which free accepts.
        if (xcb_poll_for_reply(m_connection, fence, &answer, &error)) {
            std::free(answer);
            std::free(error);
            return true;
        }
        const qint64 left = deadline.remainingTime();
        if (hasError() || left <= 0) {
            // Tells XCB to drop the late reply when it comes, as nobody will collect it.
            xcb_discard_reply(m_connection, fence);
            return false;
        }
        pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&readable, 1, int(left));
        // Reads what has come; events on this connection are of no interest here.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }
}

std::optional<QByteArray> XcbConnection::property(xcb_window_t window, xcb_atom_t property,
                                                  xcb_atom_t type) {
    return propertyAnswer(askProperty(window, property, type));
}

xcb_get_property_cookie_t XcbConnection::askProperty(xcb_window_t window, xcb_atom_t property,
                                                     xcb_atom_t type) {
    // The length counts 32-bit units: 1 << 16 is 65536 units, so at most 262144 bytes are returned
    // and a longer value is cut there.
    return xcb_get_property(m_connection, 0, window, property, type, 0, 1 << 16);
}

std::optional<QByteArray> XcbConnection::propertyAnswer(xcb_get_property_cookie_t cookie) {
    auto answer = reply(xcb_get_property_reply(m_connection, cookie, nullptr));
    // Type NONE is the server's answer for a property that isn't set. A property that is set but
    // empty gives an empty array instead, so callers can tell the two apart.
    if (!answer || answer->type == XCB_ATOM_NONE)
        return std::nullopt;
    const int length = xcb_get_property_value_length(answer.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(answer.get())), length);
}

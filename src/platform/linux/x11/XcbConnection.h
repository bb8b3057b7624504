#pragma once

#include <QByteArray>
#include <QHash>
#include <QProcessEnvironment>
#include <chrono>
#include <memory>
#include <optional>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

// One connection to the X server of an X11 session, with the EWMH atoms and
// a small unmapped window of this program's own (the source of its startup
// messages, and the means of reading the server's time).
class XcbConnection {
public:
    // None outside an X11 session (no X connection is ever tried under
    // Wayland) or when the display cannot be reached.
    static std::unique_ptr<XcbConnection>
    open(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    xcb_connection_t* connection() const { return m_connection; }
    xcb_ewmh_connection_t* ewmh() { return &m_ewmh; }
    xcb_window_t root() const { return m_root; }
    int screenNumber() const { return m_screenNumber; }
    bool hasError() const { return xcb_connection_has_error(m_connection) != 0; }

    xcb_atom_t atom(const QByteArray& name);
    xcb_window_t ownWindow();
    // How long an answer of the server is waited for before a stalled server
    // (or one another client has grabbed) is given up on.
    static constexpr std::chrono::milliseconds answerDeadline{200};

    // The server's current time, read from the notification of a property
    // change on the own window: the time stamp window managers compare.
    // XCB_CURRENT_TIME when the server does not answer within the deadline.
    xcb_timestamp_t serverTime();
    // Waits until the server has answered every request sent so far, so that
    // their replies can be read without waiting; false when it has not
    // within the deadline (the caller then discards those replies).
    bool answered();

    // A property of `window` as raw bytes; none when it is not set.
    std::optional<QByteArray> property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    // The same in two halves, so that many requests share one round trip.
    xcb_get_property_cookie_t askProperty(xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type);
    std::optional<QByteArray> propertyAnswer(xcb_get_property_cookie_t cookie);

private:
    XcbConnection(xcb_connection_t* connection, int screenNumber);

    xcb_connection_t* m_connection;
    int m_screenNumber;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_ownWindow = XCB_NONE;
    xcb_ewmh_connection_t m_ewmh{};
    bool m_ewmhReady = false;
    QHash<QByteArray, xcb_atom_t> m_atoms;
};

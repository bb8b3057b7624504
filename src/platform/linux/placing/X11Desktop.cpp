/*
 * Reads desktops, monitors and window state from the X server, and sends the window manager
 * requests to change them. Properties arrive as raw bytes, which cardinals and atoms split into
 * numbers; a missing property becomes an empty list, for which each reader has its own fallback.
 * monitors joins RandR's geometry with workArea, while stateOf sends all its questions before it
 * reads a reply. The requests are flushed but not confirmed, so a caller learns their outcome only
 * by reading the state again.
 */
#include "platform/linux/placing/X11Desktop.h"

#include "platform/linux/x11/XcbConnection.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/randr.h>

namespace {

// XCB allocates replies with malloc, so they are released with free, not delete.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Splits a format-32 property into its numbers. memcpy is used because the bytes need not be
// aligned for a quint32; a tail shorter than four bytes is dropped, so 10 bytes give two numbers.
QList<quint32> cardinals(const std::optional<QByteArray>& value) {
    QList<quint32> result;
    if (!value)
        return result;
    for (qsizetype at = 0; at + 4 <= value->size(); at += 4) {
        quint32 number = 0;
        std::memcpy(&number, value->constData() + at, sizeof number);
        result.append(number);
    }
    return result;
}

QList<xcb_atom_t> atoms(const std::optional<QByteArray>& value) {
    const QList<quint32> numbers = cardinals(value);
    return QList<xcb_atom_t>(numbers.begin(), numbers.end());
}

} // namespace

X11Desktop::X11Desktop(XcbConnection& connection) : m_connection(connection) {}

int X11Desktop::desktopCount() {
    const QList<quint32> count = cardinals(m_connection.property(
        m_connection.root(), m_connection.ewmh()->_NET_NUMBER_OF_DESKTOPS, XCB_ATOM_CARDINAL));
    // With 0 for a missing answer, a check that a desktop is below the count refuses every
    // desktop.
    return count.isEmpty() ? 0 : int(count.first());
}

int X11Desktop::currentDesktop() {
    const QList<quint32> current = cardinals(m_connection.property(
        m_connection.root(), m_connection.ewmh()->_NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL));
    return current.isEmpty() ? -1 : int(current.first());
}

QStringList X11Desktop::desktopNames() {
    const auto names =
        m_connection.property(m_connection.root(), m_connection.ewmh()->_NET_DESKTOP_NAMES,
                              m_connection.ewmh()->UTF8_STRING);
    if (!names || names->isEmpty())
        return {};
    QByteArray text = *names;
    // Names are separated by NUL and the last may end in one too: without the chop, two names with
    // a closing NUL would give a third, empty one. Empty names in between are kept, so that
    // positions still match desktop numbers.
    if (text.endsWith('\0'))
        text.chop(1);
    QStringList result;
    for (const QByteArray& name : text.split('\0'))
        result.append(QString::fromUtf8(name));
    return result;
}

std::optional<QRect> X11Desktop::workArea() {
    const QList<quint32> areas = cardinals(m_connection.property(
        m_connection.root(), m_connection.ewmh()->_NET_WORKAREA, XCB_ATOM_CARDINAL));
    // The property holds x, y, width and height for each desktop in turn: desktop 2 starts at
    // index 8 and needs at least 12 numbers. An unknown current desktop is read as desktop 0.
    const int desktop = std::max(currentDesktop(), 0);
    if (areas.size() < 4 * (desktop + 1))
        return std::nullopt;
    const qsizetype at = 4 * desktop;
    return QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));
}

QList<MonitorArea> X11Desktop::monitors() {
    xcb_connection_t* c = m_connection.connection();
    QList<MonitorArea> result;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (randr && randr->present) {
        // The 1 asks for active monitors only.
        const auto asked = xcb_randr_get_monitors(c, m_connection.root(), 1);
        // Without an answer the reply is discarded instead of waited for, and the list goes back
        // empty, without the whole-screen fallback below.
        if (!m_connection.answered()) {
            xcb_discard_reply(c, asked.sequence);
            return result;
        }
        Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(c, asked, nullptr),
                                                    &std::free);
        if (reply) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t* info = it.data;
                MonitorArea monitor;
                monitor.geometry = QRect(info->x, info->y, info->width, info->height);
                monitor.primary = info->primary != 0;
                // RandR gives the name as an atom, which takes one more round trip for each
                // monitor. If that fails, the name stays empty and the monitor is still listed.
                const auto name = xcb_get_atom_name(c, info->name);
                Reply<xcb_get_atom_name_reply_t> named(xcb_get_atom_name_reply(c, name, nullptr),
                                                       &std::free);
                if (named)
                    monitor.name = QString::fromUtf8(xcb_get_atom_name_name(named.get()),
                                                     xcb_get_atom_name_name_length(named.get()));
                result.append(monitor);
            }
        }
    }
    // A missing RandR, a failed request and an empty monitor list all end here.
    if (result.isEmpty()) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        result.append({QString(), QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels),
                       QRect(), true});
    }
    // Panels and docks take their part of the monitor they are on.
    const std::optional<QRect> area = workArea();
    for (MonitorArea& monitor : result) {
        // A monitor of 1920x1080 at 0,0 and a work area of 3840x1040 at 0,40 give 1920x1040 at
        // 0,40. A monitor the work area does not touch keeps its whole geometry.
        const QRect covered = area ? monitor.geometry.intersected(*area) : QRect();
        monitor.workArea = covered.isEmpty() ? monitor.geometry : covered;
    }
    return result;
}

std::optional<X11WindowState> X11Desktop::stateOf(quint32 window) {
    xcb_connection_t* c = m_connection.connection();
    xcb_ewmh_connection_t* ewmh = m_connection.ewmh();
    // The questions go out together and the replies are read afterwards, so the wait is about one
    // round trip instead of one for each question.
    const auto geometry = xcb_get_geometry(c, window);
    // A window manager usually puts the window inside a frame window, which makes the x and y of
    // its geometry relative to that frame. Translating its corner 0,0 gives the position in root
    // coordinates.
    const auto origin = xcb_translate_coordinates(c, window, m_connection.root(), 0, 0);
    const auto desktop = m_connection.askProperty(window, ewmh->_NET_WM_DESKTOP, XCB_ATOM_CARDINAL);
    const auto state = m_connection.askProperty(window, ewmh->_NET_WM_STATE, XCB_ATOM_ATOM);
    const auto extents =
        m_connection.askProperty(window, ewmh->_NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL);
    const auto title = m_connection.askProperty(window, ewmh->_NET_WM_NAME, ewmh->UTF8_STRING);
    const auto plainTitle = m_connection.askProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    const auto transientFor =
        m_connection.askProperty(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    const auto type = m_connection.askProperty(window, ewmh->_NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM);
    // Replies nobody reads would stay queued in the connection, so each one is discarded before
    // giving up.
    if (!m_connection.answered()) {
        for (const unsigned int sequence :
             {geometry.sequence, origin.sequence, desktop.sequence, state.sequence,
              extents.sequence, title.sequence, plainTitle.sequence, transientFor.sequence,
              type.sequence})
            xcb_discard_reply(c, sequence);
        return std::nullopt;
    }
    Reply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(c, geometry, nullptr), &std::free);
    Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(c, origin, nullptr),
                                                &std::free);
    const QList<quint32> desktops = cardinals(m_connection.propertyAnswer(desktop));
    const QList<xcb_atom_t> states = atoms(m_connection.propertyAnswer(state));
    const QList<quint32> frame = cardinals(m_connection.propertyAnswer(extents));
    const auto utf8Title = m_connection.propertyAnswer(title);
    const auto latinTitle = m_connection.propertyAnswer(plainTitle);
    const QList<quint32> transient = cardinals(m_connection.propertyAnswer(transientFor));
    const QList<xcb_atom_t> types = atoms(m_connection.propertyAnswer(type));
    // A window destroyed in the meantime gives null here. The test waits until every reply has
    // been taken, so that an early return leaves none queued.
    if (!size || !at)
        return std::nullopt;
    X11WindowState result;
    result.transient = !transient.isEmpty() && transient.first() != XCB_NONE;
    // A window that names no type counts as normal, and so does one that lists NORMAL among
    // others.
    result.normal = types.isEmpty() || types.contains(ewmh->_NET_WM_WINDOW_TYPE_NORMAL);
    // EWMH writes 0xFFFFFFFF for a window on all desktops. That value and a missing property both
    // leave the default, onAllDesktops.
    if (!desktops.isEmpty() && desktops.first() != 0xFFFFFFFF)
        result.desktop = int(desktops.first());
    result.maximised = states.contains(ewmh->_NET_WM_STATE_MAXIMIZED_VERT) &&
                       states.contains(ewmh->_NET_WM_STATE_MAXIMIZED_HORZ);
    // The extents run left, right, top, bottom. With 2, 2, 30, 2 and a client of 800x600 at
    // 102,130, the frame is 804x632 at 100,100. Any other number of values counts as no
    // decorations.
    const int left = frame.size() == 4 ? int(frame[0]) : 0;
    const int right = frame.size() == 4 ? int(frame[1]) : 0;
    const int top = frame.size() == 4 ? int(frame[2]) : 0;
    const int bottom = frame.size() == 4 ? int(frame[3]) : 0;
    result.frame = QRect(at->dst_x - left, at->dst_y - top, size->width + left + right,
                         size->height + top + bottom);
    // WM_NAME of type STRING is Latin-1 and serves only where _NET_WM_NAME gives nothing.
    result.title = utf8Title ? QString::fromUtf8(*utf8Title)
                             : QString::fromLatin1(latinTitle.value_or(QByteArray()));
    return result;
}

// The desktop counts from 0; -1 would be sent as 0xFFFFFFFF, which EWMH reads as all desktops.
// Without the flush the request could sit in XCB's buffer until something else sends it.
void X11Desktop::moveToDesktop(quint32 window, int desktop) {
    xcb_ewmh_request_change_wm_desktop(m_connection.ewmh(), m_connection.screenNumber(), window,
                                       quint32(desktop), XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    xcb_flush(m_connection.connection());
}

void X11Desktop::setMaximised(quint32 window, bool maximised) {
    xcb_ewmh_connection_t* ewmh = m_connection.ewmh();
    // One message carries both states, so the window manager changes height and width together.
    xcb_ewmh_request_change_wm_state(ewmh, m_connection.screenNumber(), window,
                                     maximised ? XCB_EWMH_WM_STATE_ADD : XCB_EWMH_WM_STATE_REMOVE,
                                     ewmh->_NET_WM_STATE_MAXIMIZED_VERT,
                                     ewmh->_NET_WM_STATE_MAXIMIZED_HORZ,
                                     XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    xcb_flush(m_connection.connection());
}

void X11Desktop::moveResize(quint32 window, const QRect& frame) {
    // The size asked for is the client's: the frame less the decorations.
    const QList<quint32> extents = cardinals(
        m_connection.property(window, m_connection.ewmh()->_NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL));
    // This reverses the sum in stateOf: with extents 2, 2, 30, 2, a frame of 804x632 asks for a
    // client of 800x600. The request below keeps each side at 1 or more, since X allows no window
    // of zero size.
    const int across = extents.size() == 4 ? int(extents[0] + extents[1]) : 0;
    const int down = extents.size() == 4 ? int(extents[2] + extents[3]) : 0;
    // The flags tell the window manager which of the four values are given; it leaves the others
    // as they are.
    const auto flags = xcb_ewmh_moveresize_window_opt_flags_t(
        XCB_EWMH_MOVERESIZE_WINDOW_X | XCB_EWMH_MOVERESIZE_WINDOW_Y |
        XCB_EWMH_MOVERESIZE_WINDOW_WIDTH | XCB_EWMH_MOVERESIZE_WINDOW_HEIGHT);
    // North-west gravity: x and y are where the frame's top left goes.
    xcb_ewmh_request_moveresize_window(
        m_connection.ewmh(), m_connection.screenNumber(), window, XCB_GRAVITY_NORTH_WEST,
        XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER, flags, quint32(frame.x()), quint32(frame.y()),
        quint32(std::max(frame.width() - across, 1)), quint32(std::max(frame.height() - down, 1)));
    xcb_flush(m_connection.connection());
}

void X11Desktop::showDesktop(int desktop) {
    // The server's time lets a window manager tell this request from an older one.
    xcb_ewmh_request_change_current_desktop(m_connection.ewmh(), m_connection.screenNumber(),
                                            quint32(desktop), m_connection.serverTime());
    xcb_flush(m_connection.connection());
}

/*
 * Lists the session's top-level windows with the properties that identify them, and picks out
 * those of one application. topLevels() gets the IDs from clientWindows(), asks for all properties
 * in one batch and builds a record per window; of() then filters these with
 * X11WindowOwner::owns(). Nothing is kept between calls, so each one asks the server again. If the
 * server does not answer in time, the lists are empty.
 */
#include "platform/linux/x11/X11Windows.h"

#include "platform/linux/x11/XcbConnection.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

// Tries the process, then the GTK application ID, then the window class; the first match decides.
// A failed test does not rule a window out, so one with a foreign process ID can still match by
// class.
bool X11WindowOwner::owns(const X11Window& window) const {
    if (window.pid > 0 && processIds.contains(window.pid))
        return true;
    if (!window.gtkApplicationId.isEmpty() && window.gtkApplicationId == desktopId)
        return true;
    // Toolkits derive the class from the program name, often in another case.
    const QString& wanted = startupWmClass.isEmpty() ? desktopId : startupWmClass;
    // A class named by the entry must match exactly: "Editor" does not match "editor". The desktop
    // ID is only a guess at the class, so "editor" matches "Editor".
    const Qt::CaseSensitivity cs =
        startupWmClass.isEmpty() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Otherwise an owner without names would match every window that has no WM_CLASS, as both
    // strings are empty.
    if (wanted.isEmpty())
        return false;
    return window.className.compare(wanted, cs) == 0 ||
           window.instanceName.compare(wanted, cs) == 0;
}

X11Windows::X11Windows(XcbConnection& connection) : m_connection(connection) {}

QList<quint32> X11Windows::clientWindows() {
    xcb_connection_t* c = m_connection.connection();
    // The stacking list keeps the window manager's order; without a window
    // manager the root's mapped children are the top-level windows.
    const xcb_get_property_cookie_t lists[] = {
        m_connection.askProperty(m_connection.root(),
                                 m_connection.ewmh()->_NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW),
        m_connection.askProperty(m_connection.root(), m_connection.ewmh()->_NET_CLIENT_LIST,
                                 XCB_ATOM_WINDOW)};
    // Children come bottom of the stack first, unmapped ones included; topLevels() records in
    // `mapped` which are viewable. Asked along with the lists, the fallback costs no second round
    // trip.
    const xcb_query_tree_cookie_t children = xcb_query_tree(c, m_connection.root());
    if (!m_connection.answered()) {
        for (const auto& list : lists)
            xcb_discard_reply(c, list.sequence);
        xcb_discard_reply(c, children.sequence);
        return {};
    }
    std::optional<QList<quint32>> windows;
    // Both answers are read even when the first one serves, so that no reply stays queued. The
    // stacking list comes first in the array and so wins over the plain list.
    for (const auto& list : lists) {
        const auto value = m_connection.propertyAnswer(list);
        if (value && !windows) {
            // An empty list is a valid answer: no client windows.
            const auto* ids = reinterpret_cast<const quint32*>(value->constData());
            windows = QList<quint32>(ids, ids + value->size() / qsizetype(sizeof(quint32)));
        }
    }
    // Fetched before the return below for the same reason, and freed on every path.
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, children, nullptr), &std::free);
    if (windows)
        return *windows;
    QList<quint32> result;
    if (!tree)
        return result;
    const xcb_window_t* ids = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        result.append(ids[i]);
    return result;
}

QList<X11Window> X11Windows::topLevels() {
    xcb_connection_t* c = m_connection.connection();
    const xcb_atom_t gtkId = m_connection.atom("_GTK_APPLICATION_ID");
    const xcb_atom_t startupIdAtom = m_connection.atom("_NET_STARTUP_ID");
    const xcb_atom_t utf8 = m_connection.ewmh()->UTF8_STRING;
    // Every question is sent before the first answer is read: one round
    // trip for all windows, not five per window.
    struct Asked {
        quint32 id;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t pid;
        xcb_get_property_cookie_t wmClass;
        xcb_get_property_cookie_t application;
        xcb_get_property_cookie_t startupId;
    };
    QList<Asked> asked;
    // clientWindows() finishes its own round trip before the first question of this loop is sent.
    for (const quint32 id : clientWindows()) {
        asked.append(
            {id, xcb_get_window_attributes(c, id),
             m_connection.askProperty(id, m_connection.ewmh()->_NET_WM_PID, XCB_ATOM_CARDINAL),
             m_connection.askProperty(id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
             m_connection.askProperty(id, gtkId, utf8),
             // UTF8_STRING as startup notification asks, STRING from some: either is ASCII.
             m_connection.askProperty(id, startupIdAtom, XCB_GET_PROPERTY_TYPE_ANY)});
    }
    QList<X11Window> result;
    if (!m_connection.answered()) {
        for (const Asked& question : std::as_const(asked)) {
            xcb_discard_reply(c, question.attributes.sequence);
            for (const auto& property :
                 {question.pid, question.wmClass, question.application, question.startupId})
                xcb_discard_reply(c, property.sequence);
        }
        return result;
    }
    for (const Asked& question : std::as_const(asked)) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, question.attributes, nullptr), &std::free);
        // All answers are taken before the window may be skipped, so none is left in the
        // connection's queue.
        const auto pid = m_connection.propertyAnswer(question.pid);
        const auto wmClass = m_connection.propertyAnswer(question.wmClass);
        const auto application = m_connection.propertyAnswer(question.application);
        const auto startupId = m_connection.propertyAnswer(question.startupId);
        if (!attributes || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue; // gone meanwhile, or no window anyone sees
        X11Window window;
        window.id = question.id;
        window.mapped = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        if (pid && pid->size() >= 4) {
            quint32 value = 0;
            // Read as the 32 bits the property holds, then widened to the signed 64-bit field.
            std::memcpy(&value, pid->constData(), sizeof value);
            window.pid = value;
        }
        if (wmClass) {
            // The value "editor\0Editor\0" splits into "editor", "Editor" and an empty rest.
            // value() gives an empty string where a part is missing.
            const QList<QByteArray> parts = wmClass->split('\0');
            window.instanceName = QString::fromLocal8Bit(parts.value(0));
            window.className = QString::fromLocal8Bit(parts.value(1));
        }
        if (application)
            window.gtkApplicationId = QString::fromUtf8(*application);
        if (startupId)
            window.startupId = QString::fromUtf8(*startupId);
        result.append(window);
    }
    return result;
}

// Removing the others keeps the stacking order of those that stay.
QList<X11Window> X11Windows::of(const X11WindowOwner& owner) {
    QList<X11Window> windows = topLevels();
    windows.removeIf([&owner](const X11Window& window) { return !owner.owns(window); });
    return windows;
}

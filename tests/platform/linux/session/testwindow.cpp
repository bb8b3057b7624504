// A test application for the X11 tests: maps one top-level window after a
// delay, with the properties toolkits set, and (like toolkits) completes its
// startup sequence once the window is mapped. With --closable it takes
// WM_DELETE_WINDOW and ends when asked to close, as toolkits' windows do.
// Started with a DESKTOP_STARTUP_ID, it puts the ID on its window as _NET_STARTUP_ID.
//   signals_testwindow [--delay MS] [--class INSTANCE,CLASS] [--gtk-id ID] [--title TITLE]
//                      [--no-pid] [--closable]
#include "platform/linux/startup/StartupMessage.h"
#include "platform/linux/startup/X11StartupNotifier.h"
#include "platform/linux/x11/XcbConnection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption delay(QStringLiteral("delay"), QString(), QStringLiteral("ms"),
                                   QStringLiteral("0"));
    const QCommandLineOption wmClass(QStringLiteral("class"), QString(), QStringLiteral("class"));
    const QCommandLineOption gtkId(QStringLiteral("gtk-id"), QString(), QStringLiteral("id"));
    const QCommandLineOption title(QStringLiteral("title"), QString(), QStringLiteral("title"),
                                   QStringLiteral("signals test window"));
    const QCommandLineOption noPid(QStringLiteral("no-pid"));
    const QCommandLineOption closable(QStringLiteral("closable"));
    parser.addOptions({delay, wmClass, gtkId, title, noPid, closable});
    parser.process(app);

    auto x = XcbConnection::open();
    if (!x) {
        std::fputs("no X11 display\n", stderr);
        return 1;
    }
    xcb_connection_t* c = x->connection();
    const xcb_window_t window = xcb_generate_id(c);
    // The values must stand in the order of their mask bits: the white background first, then the
    // event mask. Structure events are what bring the map notification to the handler below.
    const uint32_t values[] = {0xffffff, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    // As large as the screen, so that any two of these windows overlap.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x->root(), 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const QByteArray name = parser.value(title).toUtf8();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        name.size(), name.constData());
    // Leaving the property out gives a window that cannot be traced to its process by PID.
    if (!parser.isSet(noPid)) {
        const uint32_t pid = uint32_t(QCoreApplication::applicationPid());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x->ewmh()->_NET_WM_PID,
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    if (parser.isSet(wmClass)) {
        // WM_CLASS holds two strings, each ended by a NUL. "a,B" turns into a, NUL, B, and the
        // appended NUL makes it four bytes.
        QByteArray value = parser.value(wmClass).toLocal8Bit();
        value.replace(',', '\0');
        value += '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            value.size(), value.constData());
    }
    if (parser.isSet(gtkId)) {
        const QByteArray value = parser.value(gtkId).toUtf8();
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x->atom("_GTK_APPLICATION_ID"),
                            x->ewmh()->UTF8_STRING, 8, value.size(), value.constData());
    }
    // Looked up even without --closable, since the event handler compares incoming messages with
    // both atoms.
    const xcb_atom_t protocols = x->atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = x->atom("WM_DELETE_WINDOW");
    if (parser.isSet(closable))
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1,
                            &deleteWindow);
    const QByteArray startupId = qgetenv("DESKTOP_STARTUP_ID");
    if (!startupId.isEmpty())
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x->atom("_NET_STARTUP_ID"),
                            x->ewmh()->UTF8_STRING, 8, startupId.size(), startupId.constData());
    // Requests wait in the client's buffer until flushed; without this the window would not reach
    // the server before the event loop starts.
    xcb_flush(c);

    QSocketNotifier events(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    // The handler captures main's locals by reference, which holds because they live until exec()
    // returns.
    QObject::connect(&events, &QSocketNotifier::activated, [&] {
        // Loops until the queue is empty: one read of the socket can queue several events, and the
        // notifier does not fire again for those already taken off it.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // The top bit marks an event sent by another client, as a window manager's close
            // request is. Clearing it turns 161 into 33, the client message type.
            const uint8_t type = event->response_type & ~0x80;
            const bool mapped = type == XCB_MAP_NOTIFY;
            // The cast comes before the type is known, so its fields are read only after the type
            // test on the next line has passed.
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            const bool asked = type == XCB_CLIENT_MESSAGE && message->type == protocols &&
                               message->data.data32[0] == deleteWindow;
            // The event belongs to the caller of xcb_poll_for_event. Both flags are worked out
            // first, as nothing may read the event after this.
            std::free(event);
            if (asked) {
                std::printf("asked to close\n");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            }
            // Without a startup ID nothing is sent and "mapped" is not printed, so a reader must
            // not wait for that line then.
            if (mapped && !startupId.isEmpty()) {
                X11StartupNotifier(*x).send(StartupMessage::remove(QString::fromUtf8(startupId)));
                std::printf("mapped\n");
                std::fflush(stdout);
            }
        }
        // A lost server connection also ends the program, with success; otherwise it would run on
        // without a window.
        if (xcb_connection_has_error(c))
            QCoreApplication::exit(0);
    });
    // Text that is not a number converts to 0, which maps the window as soon as the event loop
    // runs. The map request needs its own flush, since the earlier one has long passed.
    QTimer::singleShot(parser.value(delay).toInt(), [&] {
        xcb_map_window(c, window);
        xcb_flush(c);
    });
    return app.exec();
}

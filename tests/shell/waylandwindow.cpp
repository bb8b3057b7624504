// A plain xdg-shell window for the Wayland tests, the way a launcher or any
// other application shows one: it covers the program's window and, asked
// with a line "token" on its standard input, gets an xdg-activation token
// from the compositor for its own surface and prints it as "token VALUE".
// Prints "mapped" once its first buffer is on screen. Runs until the
// compositor closes it or goes away, also once its standard input is closed
// (an application launched with /dev/null there).
//   shell_waylandwindow APP_ID [TITLE]
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// The one state shared by main and the event callbacks, which get it through their data pointer.
// The callbacks run inside main's roundtrip and dispatch calls, so no locking is needed. A global
// that the compositor does not announce stays null.
struct Client {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    xdg_activation_v1* activation = nullptr;
    wl_surface* surface = nullptr;
    bool mapped = false;
    bool running = true;
    int width = 320; // of the buffer on screen
    int height = 240;
    int askedWidth = 0; // the compositor's latest size; 0: the window's own choice
    int askedHeight = 0;
};

// Runs once for each global the compositor announces and binds the four this window uses, matched
// by interface name. The last argument of each bind is the version whose requests and events the
// window then speaks.
void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* client = static_cast<Client*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        client->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        client->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        client->shell =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        client->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}
// Empty, but the listener needs it: libwayland aborts when an event arrives whose handler is null.
void globalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener{global, globalRemoved};

void ping(void*, xdg_wm_base* shell, uint32_t serial) {
    xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener shellListener{ping};

// One white buffer; the compositor places the window, and sizes it where it says a size.
wl_buffer* whiteBuffer(wl_shm* shm, int width, int height) {
    // XRGB8888 takes four bytes a pixel: 320 by 240 gives a stride of 1280 and a size of 307200
    // bytes.
    const int stride = width * 4;
    const int size = stride * height;
    const int fd = memfd_create("waylandwindow", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    // Every byte 0xff makes each pixel white; the X byte is ignored. The pixels live in the memory
    // file, so they outlast the unmapping.
    std::memset(pixels, 0xff, size_t(size));
    munmap(pixels, size_t(size));
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland has duplicated the descriptor for
    // sending, so both can go here.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// Ends a configure sequence: toplevelConfigure has already stored the size, and this applies it.
// The acknowledgement must come before the commit that answers it.
void surfaceConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* client = static_cast<Client*>(data);
    xdg_surface_ack_configure(surface, serial);
    // A size of 0 by 0 keeps the current 320 by 240. If 800 by 600 is asked next, that counts as a
    // resize; the same size asked again does not.
    const bool resized =
        client->askedWidth > 0 && client->askedHeight > 0 &&
        (client->askedWidth != client->width || client->askedHeight != client->height);
    if (resized) {
        client->width = client->askedWidth;
        client->height = client->askedHeight;
    }
    // The first configure always attaches a buffer, as that is what maps the window. Later ones
    // need a new buffer only for a new size; otherwise the commit alone answers and the old
    // content stays.
    if (!client->mapped || resized) {
        wl_surface_attach(client->surface, whiteBuffer(client->shm, client->width, client->height),
                          0, 0);
        client->mapped = true;
    }
    wl_surface_commit(client->surface);
}
const xdg_surface_listener surfaceListener{surfaceConfigure};

// Only remembers the size; it takes effect in surfaceConfigure, which the compositor triggers
// after this event.
void toplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
    auto* client = static_cast<Client*>(data);
    client->askedWidth = width;
    client->askedHeight = height;
}
void toplevelClose(void* data, xdg_toplevel*) {
    static_cast<Client*>(data)->running = false;
}
// This event and the next came with later versions of xdg_wm_base than the version 1 bound here;
// the handlers just fill the listener's slots.
void toplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener toplevelListener{toplevelConfigure, toplevelClose, toplevelBounds,
                                             toplevelCapabilities};

void tokenDone(void*, xdg_activation_token_v1* token, const char* value) {
    std::printf("token %s\n", value);
    // Standard output is fully buffered when it is a pipe, so without the flush a waiting test
    // would not see the line.
    std::fflush(stdout);
    xdg_activation_token_v1_destroy(token);
}
const xdg_activation_token_v1_listener tokenListener{tokenDone};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: shell_waylandwindow APP_ID [TITLE]\n", stderr);
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("no Wayland display\n", stderr);
        return 1;
    }
    Client client;
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &client);
    // The globals announced on connecting have all been handled once this returns, so a null
    // pointer below means the interface is absent. Activation may be absent: a token request is
    // then answered with "no-activation".
    wl_display_roundtrip(display);
    if (!client.compositor || !client.shm || !client.shell) {
        std::fputs("the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n", stderr);
        return 1;
    }
    xdg_wm_base_add_listener(client.shell, &shellListener, nullptr);
    client.surface = wl_compositor_create_surface(client.compositor);
    xdg_surface* surface = xdg_wm_base_get_xdg_surface(client.shell, client.surface);
    xdg_surface_add_listener(surface, &surfaceListener, &client);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, &client);
    xdg_toplevel_set_app_id(toplevel, argv[1]);
    // The last argument: the title if given, otherwise the application ID.
    xdg_toplevel_set_title(toplevel, argv[argc - 1]);
    // A commit without a buffer asks for the first configure; xdg-shell forbids attaching a buffer
    // before that has been acknowledged.
    wl_surface_commit(client.surface);
    while (!client.mapped && wl_display_dispatch(display) != -1) {
    }
    // The mapped flag is set when the buffer is attached on this side; the roundtrip lets the
    // compositor process that commit before "mapped" is printed.
    wl_display_roundtrip(display);
    std::puts("mapped");
    std::fflush(stdout);

    std::string input;
    bool reading = true;
    while (client.running) {
        // Preparing to read fails while events are still queued, so these are dispatched first.
        // Once it succeeds, each path must either read the events or cancel the read.
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        pollfd fds[]{{wl_display_get_fd(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // After end of input only the display is polled, since a closed input stays ready and
        // would make the loop spin. An interrupted poll goes on with both revents at 0 and so
        // cancels the read.
        if (poll(fds, reading ? 2 : 1, -1) < 0 && errno != EINTR) {
            wl_display_cancel_read(display);
            break;
        }
        if (fds[0].revents & POLLIN) {
            if (wl_display_read_events(display) != 0)
                break;
        } else {
            wl_display_cancel_read(display);
        }
        if (fds[0].revents & (POLLERR | POLLHUP))
            break;
        wl_display_dispatch_pending(display);
        // A closed pipe can report POLLHUP without POLLIN; the read then returns 0, which ends the
        // reading but not the window.
        if (reading && (fds[1].revents & (POLLIN | POLLHUP))) {
            char chunk[256];
            const ssize_t read = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (read <= 0) {
                reading = false;
                continue;
            }
            input.append(chunk, size_t(read));
            // Input may arrive in pieces: "tok" waits in the string, and a following "en\ntoken\n"
            // then yields two requests. A continue in the body still runs the erase, so each line
            // is consumed once.
            for (size_t end; (end = input.find('\n')) != std::string::npos;
                 input.erase(0, end + 1)) {
                if (input.compare(0, end, "token") != 0)
                    continue;
                if (!client.activation) {
                    std::puts("no-activation");
                    std::fflush(stdout);
                    continue;
                }
                // For this focused surface, as a launcher asks for the
                // application it starts.
                xdg_activation_token_v1* token =
                    xdg_activation_v1_get_activation_token(client.activation);
                xdg_activation_token_v1_add_listener(token, &tokenListener, nullptr);
                xdg_activation_token_v1_set_surface(token, client.surface);
                xdg_activation_token_v1_commit(token);
            }
        }
    }
    wl_display_disconnect(display);
    return 0;
}

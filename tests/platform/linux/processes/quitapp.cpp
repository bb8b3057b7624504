// A GApplication with the usual "quit" action, as GTK and GIO applications
// have: it owns the application ID given as its argument on the session bus,
// exports its actions there (org.gtk.Actions) and ends when "quit" is
// activated.
#include <cstdio>
#include <gio/gio.h>

namespace {
void quit(GSimpleAction*, GVariant*, gpointer application) {
    std::puts("quit");
    std::fflush(stdout);
    g_application_quit(G_APPLICATION(application));
}

void activate(GApplication* application, gpointer) {
    g_application_hold(application);
    std::puts("ready");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !g_application_id_is_valid(argv[1]))
        return 2;
    GApplication* application = g_application_new(argv[1], G_APPLICATION_DEFAULT_FLAGS);
    GSimpleAction* action = g_simple_action_new("quit", nullptr);
    g_signal_connect(action, "activate", G_CALLBACK(quit), application);
    g_action_map_add_action(G_ACTION_MAP(application), G_ACTION(action));
    g_object_unref(action);
    g_signal_connect(application, "activate", G_CALLBACK(activate), nullptr);
    char* arguments[] = {argv[0], nullptr};
    const int status = g_application_run(application, 1, arguments);
    g_object_unref(application);
    return status;
}

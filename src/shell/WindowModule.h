#pragma once

// The window lives in a module of its own, loaded only when a window is
// wanted: the subcommands start without the window's libraries.
namespace WindowModule {

// The name of the module's entry: int entry(int* argc, char** argv), which
// runs the window program in this process and returns its exit status.
inline constexpr char entryName[] = "vantorelle_window_main";

// Loads the module from the program's own folder and runs its entry; says why
// and returns 1 when it cannot be loaded. Needs no QCoreApplication.
int run(int& argc, char** argv);

} // namespace WindowModule

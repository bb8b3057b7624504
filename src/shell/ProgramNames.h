#pragma once

// The names Qt gives the program: its folders, its log and its bus.
namespace ProgramNames {

// Needs a QCoreApplication, or a QApplication for the window.
void apply();

} // namespace ProgramNames

#pragma once
// The program block of Trassel: the start sequence and the end of the run.

namespace trassel {

// Splash, application title, main window, data module, daily timetable window. False when the
// program has to end at once (no database file); nothing is shown then.
bool StartUp();
// Frees what StartUp created (the main window with its children, the data module, the splash).
void ShutDown();

} // namespace trassel

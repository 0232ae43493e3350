#pragma once
// The start of every program: the application object, the application title, the forms of the
// run, the message loop until the main form closes, then the forms freed.

#include <QString>

#include <functional>

namespace platform::ui {

struct ProgramStart
{
    // The application title (message box captions); empty leaves it unset.
    QString title;
    // Creates the forms of the run in their order and shows the main form; false ends the
    // program before the message loop (freeForms still runs).
    std::function<bool()> createForms;
    // Frees what createForms made.
    std::function<void()> freeForms;
    // The exit code when createForms ends the program.
    int failureCode = 0;
};

int runProgram(int &argc, char **argv, const ProgramStart &start);

// Runs createForms as a program's start: an error it raises is shown, and the same error shown
// only once however often the start raises it (each dataset opened on a database that could not
// be opened); later errors show as always. False when createForms returned false or raised.
bool startForms(const std::function<bool()> &createForms);

} // namespace platform::ui

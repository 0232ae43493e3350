#pragma once
// The suite's small tool box: command-line switches, shell open, query date literals, the user
// name and the folders beside the program.

#include <QString>

namespace common {

// True when a command-line parameter (1 to the last, not the program path) contains the switch
// text, case-sensitively; false for an empty switch. Tests set the parameters with
// platform::sys::setArguments.
bool HasSwitch(const QString &switchText);

// Opens a file, folder or web address through the shell service; an empty text does nothing.
// The outcome is not examined.
void ShellOpen(const QString &target);

// "dd.mm.yyyy" -> "#mm/dd/yyyy#" by fixed character positions, without validation.
QString DateToSqlLiteral(const QString &date);

// The login name of the current user, at most 127 characters.
QString CurrentUserName();

// Program folder + "sql/", "txt/", "word/", "daten/"; set by InitQtools.
extern QString SqlDir;
extern QString TxtDir;
extern QString WordDir;
extern QString DatenDir;

// Sets the folder paths from the program folder; called once at program start (tests call it
// after pointing the program file elsewhere). withDatenDir false leaves DatenDir empty.
void InitQtools(bool withDatenDir = true);

} // namespace common

#pragma once
// The program folder and the settings file beside the program; the user name.

#include <QString>

namespace platform::sys {

// The running program file's full path (tests may set another).
QString programFile();
// The program file's folder with a trailing "/".
QString programFolder();
// The program file's path with the extension ".ini" (trassel -> trassel.ini).
QString settingsFile();
// Points the program file somewhere else (tests); an empty path returns to the real one.
void setProgramFile(const QString &path);

// The login name of the current user, at most 127 characters.
QString userName();

} // namespace platform::sys

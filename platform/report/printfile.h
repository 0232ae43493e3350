#pragma once
// The file the printer set-up proposes for printing into a file: the report's title made fit
// for a file name, with ".pdf", in the folder last printed into (at first the home folder).

#include <QString>

namespace platform::report {

QString printFileProposal(const QString &title);
// Remembers the folder of a file printed into, for the next proposal (also in later runs).
void rememberPrintFolder(const QString &file);

// The title as a file name without extension: "/" and "\" become "-", the other characters no
// file system takes (: * ? " < > | and control characters) are left out, spaces run together,
// and spaces and dots at either end go; "Bericht" when nothing is left.
QString fileNameOfTitle(const QString &title);

} // namespace platform::report

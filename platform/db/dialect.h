#pragma once
// The Access/Paradox-flavoured statements of the programs turned into SQLite's dialect, outside
// string literals only:
//   #mm/dd/yyyy#          -> 'yyyy-mm-dd 00:00:00' (a malformed literal stays as it is)
//   delete * from         -> delete from
//   SET tab.col = ...     -> SET col = ...
//   ""                    -> '' (an empty text)
//   "text"                -> 'text' where double quotes mark texts (the Access-derived programs);
//                            otherwise "Rec-Nr" stays a quoted name

#include <QString>

namespace platform::db {

// What double-quoted text means in a program's statements.
enum class DoubleQuotes
{
    Names, // a quoted name ("Rec-Nr"): the Paradox programs
    Text,  // a text, as in Access ("where Ort = \"Name\"")
};

QString ToSqlite(const QString &statement, DoubleQuotes quotes = DoubleQuotes::Names);

} // namespace platform::db

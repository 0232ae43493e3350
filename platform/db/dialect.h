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

// A statement in SQLite's dialect with the German text order (order.h) for each ORDER BY term
// that names no collation of its own ("ORDER BY Name DESC" -> "ORDER BY Name COLLATE GERMAN DESC").
// Only SELECT statements (and WITH ... SELECT) change: a statement that creates something keeps
// its text, so no schema ever names the collation.
QString GermanOrderBy(const QString &statement);

} // namespace platform::db

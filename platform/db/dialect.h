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
#include <QStringList>

#include <functional>

namespace platform::db {

// What double-quoted text means in a program's statements.
enum class DoubleQuotes
{
    Names, // a quoted name ("Rec-Nr"): the Paradox programs
    Text,  // a text, as in Access ("where Ort = \"Name\"")
};

QString ToSqlite(const QString &statement, DoubleQuotes quotes = DoubleQuotes::Names);

// One ORDER BY term: its expression without collation, direction and null placement, and its
// position in the statement's own ORDER BY (-1 in a sub-select or a window).
struct OrderTerm
{
    QString expression;
    int outerIndex = -1;
};

// A statement in SQLite's dialect with the German text order (order.h) for each ORDER BY term
// that names no collation of its own ("ORDER BY Name DESC" -> "ORDER BY Name COLLATE GERMAN DESC"),
// where german(term) holds (every such term without a test; OrderStatement in order.h decides by
// the columns' declared types). Only SELECT statements (and WITH ... SELECT) change: a statement
// that creates something keeps its text, so no schema ever names the collation.
QString GermanOrderBy(const QString &statement, const std::function<bool(const OrderTerm &)> &german);
QString GermanOrderBy(const QString &statement);

// The expressions of the statement's own ORDER BY terms, in order (empty without one).
QStringList OuterOrderTerms(const QString &statement);
// The statement with the expressions added to the result columns of its last select (the one
// before its own ORDER BY); empty when that select has no FROM.
QString WithResultColumns(const QString &statement, const QStringList &expressions);

} // namespace platform::db

#pragma once
// Text order as the firm's users know it: case ignored, Ä/Ö/Ü with their base letters, ß as "ss";
// texts that differ only there keep a fixed order among themselves (exact comparison).
//
// The order lives in the statements, never in a file: every connection of the layer knows the
// collation GERMAN, the layer adds "COLLATE GERMAN" to the ORDER BY terms of the statements it
// reads (OrderStatement below) and to a table's index order. No schema names it, so the files
// stay readable by any SQLite, and no index is ever built or read under it.
//
// Only text takes it: on numbers, keys and dates (canonical text "YYYY-MM-DD HH:MM:SS", where
// the German order is the plain one) the terms keep SQLite's plain order, so an index serves them.

#include <QString>

struct sqlite3;

namespace platform::db {

inline constexpr char GermanCollation[] = "GERMAN";

// <0, 0, >0 as a sorts before, with or after b.
int CompareGerman(const QString &a, const QString &b);
// The same for UTF-8 texts.
int CompareGermanUtf8(const char *a, int aSize, const char *b, int bSize);

// Whether a column of this declared type sorts in German order: text, or any value (no type).
bool SortsAsText(const QString &declaredType);

// The statement with the German order on each ORDER BY term that sorts text. A term of the
// statement's own ORDER BY that names a column (through a result name, a position or the tables
// of its last select) follows that column's declared type; an expression, or a term of a
// sub-select or a window, takes the German order.
QString OrderStatement(sqlite3 *handle, const QString &statement);

// Makes the collation known to one SQLite handle.
void RegisterGermanOrder(sqlite3 *handle);

} // namespace platform::db

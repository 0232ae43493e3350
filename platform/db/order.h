#pragma once
// Text order as the firm's users know it: case ignored, Ä/Ö/Ü with their base letters, ß as "ss";
// texts that differ only there keep a fixed order among themselves (exact comparison).
//
// The order lives in the statements, never in a file: every connection of the layer knows the
// collation GERMAN, the layer adds "COLLATE GERMAN" to the ORDER BY terms of the statements it
// reads (GermanOrderBy in dialect.h) and to a table's index order. No schema names it, so the
// files stay readable by any SQLite, and no index is ever built or read under it.

#include <QString>

struct sqlite3;

namespace platform::db {

inline constexpr char GermanCollation[] = "GERMAN";

// <0, 0, >0 as a sorts before, with or after b.
int CompareGerman(const QString &a, const QString &b);
// The same for UTF-8 texts.
int CompareGermanUtf8(const char *a, int aSize, const char *b, int bSize);

// Makes the collation known to one SQLite handle.
void RegisterGermanOrder(sqlite3 *handle);

} // namespace platform::db

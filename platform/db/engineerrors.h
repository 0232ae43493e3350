#pragma once
// The engine's errors in German: one table for every error a statement or a database file can
// meet. The message names the object from the engine's text (table, column, key, word the parser
// stopped at) or the file; a trigger's own RAISE text is shown as it stands. The engine's English
// text never reaches the user: it is written to standard error with the statement, for support.

#include <QString>

namespace platform::db {

// The German message for an engine error (extended result code and the engine's text) on the
// database file at path (may be empty); writes the engine's text and the statement (or, without
// one, the file) to standard error.
QString engineMessage(int code, const QString &engineText, const QString &path,
                      const QString &statement = QString());

} // namespace platform::db

#pragma once
// The Access/Paradox-flavoured statements of the programs turned into SQLite's dialect, outside
// string literals only:
//   #mm/dd/yyyy#          -> 'yyyy-mm-dd 00:00:00' (a malformed literal stays as it is)
//   delete * from         -> delete from
//   SET tab.col = ...     -> SET col = ...
//   ""                    -> '' (an empty text)

#include <QString>

namespace platform::db {

QString ToSqlite(const QString &statement);

} // namespace platform::db

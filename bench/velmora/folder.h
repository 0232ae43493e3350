#pragma once
// A program folder and vehicles for the fleet benchmarks: the database in daten/zeb.db, made by the caller,
// and the program file beside it, so that the data module finds its database as at a real start.

#include "platform/sys/paths.h"

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace velmorabench {

template<class MakeDatabase>
void programFolder(const QTemporaryDir &dir, MakeDatabase &&makeDatabase)
{
    QDir(dir.path()).mkpath(QStringLiteral("daten"));
    makeDatabase(dir.path() + QStringLiteral("/daten/zeb.db"));
    platform::sys::setProgramFile(dir.path() + QStringLiteral("/velmora"));
}

// Active vehicles 1..count named "Fahrzeug <n>".
inline void addVehicles(sqlite3 *db, int count)
{
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Fahrzeug (Id, Fahrzeug, Aktiv) VALUES (?, ?, 1)", -1, &s, nullptr);
    for (int v = 1; v <= count; ++v) {
        const QByteArray name = QStringLiteral("Fahrzeug %1").arg(v).toUtf8();
        sqlite3_bind_int(s, 1, v);
        sqlite3_bind_text(s, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

} // namespace velmorabench

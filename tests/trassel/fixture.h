#pragma once
// A Trassel program folder for tests: the settings file, the sql texts and a train database built
// from the delivered schema, with three groups and a small timetable; the clock stands on
// Monday 14.05.2007 09:05:47.

#include "support/events.h"
#include "support/seams.h"
#include "support/sqlfile.h"

#include "platform/db/connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace trasseltest {

using testsupport::flushDeletes;

class TrasselTest : public testsupport::ProgramDbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds a database from the delivered schema and the given scripts; returns its path.
    QString makeDatabase(const QString &name, const QStringList &scripts) const;
    // Writes the settings file with the database path (an empty text leaves [db] out).
    void writeIni(const QString &dbPath, const QString &more = QString()) const;
    // Sets the command line and runs the start sequence; asserts that it went on.
    void start(const QStringList &switches = {QStringLiteral("/editor")});

    // Another copy's write lock on the database, held until the connection goes; the program's own
    // connection gives up waiting for it after 50 ms.
    std::unique_ptr<platform::db::Connection> holdWriteLock() const;

    // A daily row of the train with the given number, date and times ("YYYY-MM-DD HH:MM:SS").
    void addDaily(int zug, const QString &datum, const QString &soll, const QString &ist = QString()) const;
};

// The delivered schema, demo data and sql texts.
QString sourceFile(const QString &relative);

} // namespace trasseltest

#pragma once
// A Velmora program folder for tests: daten/zeb.db built from the delivered schema with a few
// vehicles and pick-list rows; the clock stands on Friday 15.06.2007 10:00.

#include "support/seams.h"
#include "support/sqlfile.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace velmoratest {

class VelmoraTest : public testsupport::ProgramDbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The start sequence (without showing the main window); asserts the forms exist.
    void start();
};

// A file of the delivered program folder (schema, demo data, update.txt).
QString sourceFile(const QString &relative);
// Runs a script on a database file, creating it.
void runScript(const QString &path, const QString &sql);
// Lets windows closed with delete-on-close go.
void flushDeletes();

} // namespace velmoratest

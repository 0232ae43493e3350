#pragma once
// A Velmora program folder for the record windows: daten/zeb.db from the delivered schema with
// a few vehicles, consumables, consumption records, invoices, parts and categories; the clock
// stands on Monday 14.05.2007 09:00.

#include "support/seams.h"
#include "support/sqlfile.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace velmoratest {

class RecordsTest : public testsupport::ProgramDbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the start sequence (main window and data module).
    void start();
    // Starts on a copy of the built demo database and opens the consumption, repair and parts
    // windows.
    void openRecordWindowsOnTheDemoData();
};

} // namespace velmoratest

#pragma once
// A Velmora program folder for the record windows: daten/zeb.db from the delivered schema with
// a few vehicles, consumables, consumption records, invoices, parts and categories; the clock
// stands on Monday 14.05.2007 09:00.

#include "support/seams.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace velmoratest {

class RecordsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the start sequence (main window and data module).
    void start();

    // Runs statements on the database through a handle of its own.
    void exec(const QString &sql) const;
    // The first column of the first row as text; invalid for null or no row.
    QVariant scalar(const QString &sql) const;
    int count(const QString &sql) const { return scalar(sql).toInt(); }

    std::unique_ptr<testsupport::ProgramFolder> m_dir;
    QString m_db;
    bool m_started = false;
};

} // namespace velmoratest

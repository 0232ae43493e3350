#pragma once
// A small fleet database for the data-aware controls: vehicles, pick list, daily trains.

#include "platform/db/connection.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace uitest {

class DbFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The first column of the first row, read through a handle of its own; invalid for null.
    QVariant scalar(const QString &sql) const;
    // Shows the form and makes it the active window, so focus and keys behave.
    void showForm();

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<platform::db::Connection> m_conn;
    // Fahrzeug in the order of Id, with its data source.
    platform::db::Table *m_fahrzeug = nullptr;
    platform::db::DataSource *m_source = nullptr;
    // The vehicle types of the pick list ("select Id, Ftyp from Typ where Ftyp <> ''").
    platform::db::Query *m_typen = nullptr;
    platform::db::DataSource *m_typenSource = nullptr;
    std::unique_ptr<QWidget> m_form;
};

} // namespace uitest

/*
 * Creates a fresh SQLite file for each test inside a temporary directory and seeds it with types
 * and vehicles through a raw handle. It then opens the platform connection on that same file and
 * wires a table, a query and their data sources under one form widget. scalar opens the file again
 * on a separate read-only handle, so a test checks what really reached the file rather than what a
 * dataset buffers.
 */
#include "dbfixture.h"

#include <QApplication>
#include <QTest>

#include <sqlite3.h>

namespace uitest {

namespace {

// There are three vehicles, with Ids 1 to 3, and four types. The fourth type has an empty Ftyp, so
// the pick-list query's filter leaves three types. Vehicles 2 and 3 carry NULLs for the null
// cases.
const char *Schema =
    "CREATE TABLE Typ (Id INTEGER PRIMARY KEY AUTOINCREMENT, Ftyp VARCHAR(30), Hersteller VARCHAR(30),"
    "  Verbrauch VARCHAR(30));"
    "CREATE TABLE Fahrzeug (Id INTEGER PRIMARY KEY AUTOINCREMENT, Fahrzeug VARCHAR(40) NOT NULL DEFAULT '',"
    "  Beschreibung TEXT, Hersteller VARCHAR(30), Typ INTEGER, Kaufdatum DATE, Preis CURRENCY, Aktiv BOOLEAN,"
    "  Stunden INTEGER, Abfahrt TIME);"
    "INSERT INTO Typ (Ftyp, Hersteller, Verbrauch) VALUES ('LKW', 'MAN', 'Diesel'), ('Radlader', 'Volvo', 'Benzin'),"
    "  ('Stapler', 'Linde', ''), ('', 'Scania', 'Öl');"
    "INSERT INTO Fahrzeug (Fahrzeug, Beschreibung, Hersteller, Typ, Kaufdatum, Preis, Aktiv, Stunden, Abfahrt) VALUES"
    "  ('HH-ZB 101', 'Kipper', 'MAN', 1, '2004-03-15 00:00:00', 85000.5, 1, 1200, '1899-12-30 05:20:00'),"
    "  ('HH-ZB 102', NULL, 'Volvo', 2, '2005-07-01 00:00:00', NULL, 0, NULL, NULL),"
    "  ('HH-ZB 103', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);";

} // namespace

void DbFixture::SetUp()
{
    m_path = m_dir.filePath(QStringLiteral("zeb.db"));
    sqlite3 *db = nullptr;
    sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char *err = nullptr;
    if (sqlite3_exec(db, Schema, nullptr, nullptr, &err) != SQLITE_OK) {
        ADD_FAILURE() << "schema: " << (err ? err : "?");
        sqlite3_free(err);
    }
    // The seeding handle is closed before the connection opens the same file.
    sqlite3_close(db);

    m_conn = std::make_unique<platform::db::Connection>();
    m_conn->SetDatabaseName(m_path);
    m_conn->Open();
    m_form = std::make_unique<QWidget>();
    // These objects are parented to m_form, so resetting m_form deletes them. Their raw pointers
    // are dangling after TearDown.
    m_fahrzeug = new platform::db::Table(m_form.get());
    m_fahrzeug->SetDatabase(m_conn.get());
    m_fahrzeug->SetTableName(QStringLiteral("Fahrzeug.db"));
    m_source = new platform::db::DataSource(m_form.get());
    m_source->SetDataSet(m_fahrzeug);
    m_typen = new platform::db::Query(m_form.get());
    m_typen->SetDatabase(m_conn.get());
    m_typen->SQL().SetText(QStringLiteral("select Id, Ftyp from Typ where Ftyp <> ''"));
    m_typenSource = new platform::db::DataSource(m_form.get());
    m_typenSource->SetDataSet(m_typen);
}

void DbFixture::TearDown()
{
    // The form's children still use m_conn, so they are destroyed before it.
    m_form.reset();
    m_conn.reset();
}

QVariant DbFixture::scalar(const QString &sql) const
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    QVariant out;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "query: " << sqlite3_errmsg(db);
    } else if (sqlite3_step(s) == SQLITE_ROW) {
        // Integers become qlonglong, so EXPECT_EQ(..., 1200) compares equal. NULL leaves the
        // variant invalid. Text and blobs are read as UTF-8.
        switch (sqlite3_column_type(s, 0)) {
        case SQLITE_INTEGER: out = qlonglong(sqlite3_column_int64(s, 0)); break;
        case SQLITE_FLOAT: out = sqlite3_column_double(s, 0); break;
        case SQLITE_NULL: break;
        default: out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

void DbFixture::showForm()
{
    m_form->resize(640, 480);
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    // Key and focus checks rely on the form being the active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
}

} // namespace uitest

/*
 * Helpers for the Anzelo tests. They build bilder.mdb in the fixture's program folder from the
 * schema script plus statements given by each test, start the program's forms, drive the window
 * with keys and mouse clicks, and read the file back through SQLite handles of their own. start
 * must run before any helper that touches Form1 or Data. It sets m_started so that TearDown frees
 * the forms only when they were created.
 */
#include "anzelo_fixture.h"

#include "fixture.h"

#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/program.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

namespace anzelotest {

namespace {

QString readSchema()
{
    // The script path comes from the ANZELO_SCHEMA_SQL macro. If the file cannot be read, the test
    // is marked failed but goes on with an empty schema, so only the extra statements run.
    QFile file(QStringLiteral(ANZELO_SCHEMA_SQL));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << ANZELO_SCHEMA_SQL;
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

AnzeloTest::AnzeloTest() : m_folder(QStringLiteral("anzelo")) {}

void AnzeloTest::TearDown()
{
    // A test that frees the forms itself clears m_started first, so they are not freed twice.
    if (m_started)
        anzelo::FreeForms();
}

void AnzeloTest::makeDatabase(const QString &statements)
{
    // The schema comes first in the one script, so the test's inserts find their tables.
    dbtest::makeDatabase(dbPath(), readSchema() + statements);
}

QVariant AnzeloTest::scalar(const QString &sql) const
{
    return dbtest::scalar(dbPath(), sql);
}

QStringList AnzeloTest::images() const
{
    sqlite3 *db = nullptr;
    // Each call opens its own read-only handle, so it sees what is stored in the file and not the
    // program's unsaved edits.
    sqlite3_open_v2(dbPath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    QStringList out;
    // If the query cannot be prepared, for example because no Image table exists, the failure is
    // recorded and the list stays empty.
    if (sqlite3_prepare_v2(db, "select Nr, Datei, Zeit, Aktiv from Image order by ID", -1, &s, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "query: " << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(s) == SQLITE_ROW) {
            QStringList cells;
            // The four columns are read in select order. A null becomes "-", so the row 2,
            // 'b.jpg', 8, 0 reads "2|b.jpg|8|0".
            for (int c = 0; c < 4; ++c)
                cells << (sqlite3_column_type(s, c) == SQLITE_NULL
                              ? QStringLiteral("-")
                              : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c))));
            out << cells.join(u'|');
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

void AnzeloTest::start()
{
    platform::ui::startForms([] {
        anzelo::CreateForms();
        return true;
    });
    // This is set before the asserts, so TearDown still frees the forms when an assert below
    // returns early.
    m_started = true;
    ASSERT_TRUE(anzelo::Form1);
    ASSERT_TRUE(anzelo::Data);
    anzelo::Form1->show();
    QApplication::setActiveWindow(anzelo::Form1);
    // The window must be active so that key clicks and focus reach its controls.
    EXPECT_TRUE(QTest::qWaitForWindowActive(anzelo::Form1));
}

void AnzeloTest::type(platform::ui::DBEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // selectAll makes the typed text replace the old text. Empty text becomes a Delete on the
    // selection, because keyClicks of nothing sends no key.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void AnzeloTest::press(const char *name)
{
    testsupport::click(anzelo::Form1, QLatin1String(name));
}

void AnzeloTest::clickGridRow(int row)
{
    platform::ui::DBGrid *grid = anzelo::Form1->DBGrid1;
    // The cell in column 1 of the row is used. A row scrolled out of view gives an invalid rect
    // and stops the test.
    const QRect cell = grid->visualRect(grid->model()->index(row, 1));
    ASSERT_TRUE(cell.isValid()) << "row " << row << " is not visible";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace anzelotest

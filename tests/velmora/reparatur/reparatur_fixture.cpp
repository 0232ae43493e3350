/*
 * Prepares each repair-report test: a fixed clock, a program folder whose database is built from
 * the delivered schema plus seed rows, a printer service that writes a PDF, and a preview host
 * that records pages. start() creates the program's forms and sets m_started, so TearDown frees
 * only forms that were created. report() queues a modal double for the named dialog, clicks a
 * main-window menu item and compares host.runs before and after the click to tell whether a
 * preview ran. pick() imitates a user's choice in a drop-down list.
 */
#include "reparatur_fixture.h"

#include "support/sqlfile.h"

#include "velmora/main.h"

#include "common/Report.h"
#include "platform/sys/clock.h"
#include "platform/sys/textfile.h"
#include "platform/ui/controls.h"

namespace velmoratest {

void pick(platform::ui::ComboBox *box, int index)
{
    // The index is set before activated is emitted, so handlers that read the box's current item
    // see the new choice, not the old one.
    box->setItemIndex(index);
    emit box->activated(index);
}

void ReparaturTest::SetUp()
{
    // A fixed clock on 15.06.2007 makes every dialog open with the period 01.01.2007 - 31.12.2007
    // and the year 2007.
    platform::sys::Clock::set(QDateTime(QDate(2007, 6, 15), QTime(10, 0)));
    m_dir = std::make_unique<testsupport::ProgramFolder>(QStringLiteral("velmora"));
    // An empty database file is written first, and the schema script then creates the tables in
    // it.
    m_db = m_dir->write(QStringLiteral("daten/zeb.db"), {});
    testsupport::runSql(m_db, platform::sys::readTextFile(QStringLiteral(VELMORA_SOURCE_DIR "/data/schema.sql")));
    // Vehicle 3 inactive, 5 without flag; categories out of name order; invoice 17 of no vehicle;
    // Kran's two invoices add up to zero.
    exec(QStringLiteral(
        "INSERT INTO Fahrzeug (Id, Fahrzeug, Aktiv) VALUES (1, 'Bagger', 1), (2, 'Kran', 1), (3, 'Alt', 0),"
        " (4, 'Transporter', 1), (5, 'Transporter', NULL), (6, 'O''Brien', 1), (7, NULL, 1);"
        "INSERT INTO Tkategorie (Nr, Typname, Reihe) VALUES (1, 'Motor', 1), (2, 'Getriebe', 2), (3, 'Bremse', 3);"
        "INSERT INTO Reparaturen (Id, Fid, Datum, Firma, Beschreibung, \"Rec-Nr\", Kurztitel, Betrag) VALUES"
        " (10, 1, '2007-01-15 00:00:00', 'Meyer', 'Inspektion nach 5000 Betriebsstunden mit Wechsel aller Filter,"
        " des Motoröls und der Hydraulikflüssigkeit, Prüfung der Bremsen, der Beleuchtung und der Hupe,"
        " Abschmieren aller Lager und Probefahrt', 'R-17', 'Inspektion', 100),"
        " (11, 1, '2006-12-15 00:00:00', 'Krause', 'Schlauch', 'R-09', 'Hydraulik', 100),"
        " (12, 2, '2007-03-01 00:00:00', 'Meyer', 'ohne Teile', 'R-20', 'Prüfung', 50),"
        " (19, 2, '2007-03-02 00:00:00', 'Meyer', 'Gutschrift', 'R-21', 'Gutschrift', -50),"
        " (13, 3, '2007-02-10 00:00:00', 'Alt GmbH', NULL, 'A-1', 'Bremsen', 80),"
        " (14, 4, '2006-12-31 00:00:00', 'Süd', NULL, 'S-1', 'Bremsen', 30),"
        " (15, 5, '2007-12-31 00:00:00', 'Süd', NULL, 'S-2', 'Bremsen', 20),"
        " (16, 6, '2007-04-01 00:00:00', 'Nord', NULL, 'N-1', 'Licht', 25),"
        " (17, 99, '2007-05-01 00:00:00', 'Weg', NULL, 'W-1', 'Weg', 10);"
        "INSERT INTO Austausch (Id, Rid, Ersatzteil, Betriebsstunden, Notiz, Betrag, Typ) VALUES"
        " (1, 10, 'Ölfilter', 5000, NULL, 60, 1), (2, 10, 'Motoröl', 5000, '7 Liter', 40, 1),"
        " (3, 11, 'Schlauch', 4870, NULL, 100, 2), (4, 13, 'Bremsbelag', 900, NULL, 80, 3),"
        " (5, 14, 'Bremsbelag', 1200, NULL, 30, 3), (6, 15, 'Bremsscheibe', 300, NULL, 20, 3),"
        " (7, 16, 'Glühbirne', NULL, NULL, 25, 1), (8, 16, 'Lampe', NULL, NULL, 0, NULL),"
        " (9, 16, 'Sonderteil', NULL, NULL, 0, 9), (10, 17, 'Weg', NULL, NULL, 10, 1);"));

    // One printer, "Drucker A", whose output goes to druck.pdf in the fixture's temporary folder.
    printers = std::make_unique<platform::report::PdfPrinterService>(m_out.filePath("druck.pdf"),
                                                                     QStringList{"Drucker A"});
    // These services are global; TearDown sets both back to nullptr so they never point at this
    // fixture's destroyed members.
    platform::report::setPrinterService(printers.get());
    platform::report::setPreviewHost(&host);
    // Each preview stores its pages and, if the preview form exists, its window title, for the
    // test to inspect afterwards.
    host.onPreview = [this](platform::report::ReportPrinter &printer) {
        pages = printer.Pages();
        if (common::PrevForm)
            previewTitle = common::PrevForm->windowTitle();
    };
}

void ReparaturTest::TearDown()
{
    // The services are cleared first, then the forms are freed, and the program folder holding the
    // database is removed last.
    platform::report::setPreviewHost(nullptr);
    platform::report::setPrinterService(nullptr);
    if (m_started)
        velmora::FreeForms();
    m_dir.reset();
}

void ReparaturTest::start()
{
    // m_started is set before the forms are created, so TearDown frees them even when the
    // assertion below ends start() early.
    m_started = true;
    velmora::CreateForms();
    ASSERT_TRUE(velmora::FMain);
}

bool ReparaturTest::report(const char *item, const char *dialogName, const std::function<void(QDialog *)> &fill,
                           bool ok)
{
    // Cleared so that a cancelled or failed run leaves an empty list rather than the previous
    // report's pages.
    pages = {};
    const int runs = host.runs;
    // The double must be queued before the click: it runs fill on the dialog and then presses
    // Button1 ("&OK") or Button2 ("Abbruch").
    testsupport::modals().expect(testsupport::ModalDouble::press(ok ? "Button1" : "Button2", fill), dialogName);
    // EXPECT rather than ASSERT: a missing menu item records a failure, but report still returns a
    // result.
    EXPECT_TRUE(testsupport::click(velmora::FMain, item)) << item;
    // True only if at least one preview ran during the click; a cancelled dialog leaves host.runs
    // unchanged.
    return host.runs > runs;
}

} // namespace velmoratest

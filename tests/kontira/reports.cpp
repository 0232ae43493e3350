/*
 * Sets up the report fixtures. SetUp copies three delivered sql texts from the source tree into
 * the test folder, writes five dispo jobs, and installs the fixture's preview host and PDF printer
 * service as the global report services. TearDown removes both services before the base class
 * tears down. The preview callback stores each preview's pages and the preview window's title, so
 * tests can check both after a report is shown.
 */
#include "reports.h"

#include "common/Report.h"
#include "platform/sys/textfile.h"
#include "support/pdftext.h"

namespace kontiratest {

using namespace platform::report;

void ReportTest::SetUp()
{
    KontiraTest::SetUp();
    // Each text goes under sql/ in the test folder with the same relative path it has in the
    // source tree.
    for (const char *name : {"AbrechnungErstellen.txt", "berichtcontainer.txt", "berichtzeb.txt"})
        m_dir->writeText(QStringLiteral("sql/") + QLatin1String(name),
                         platform::sys::readTextFile(sourceFile(QStringLiteral("sql/") + QLatin1String(name))));
    // Jobs A0 and A4 fall on either side of March 2004. A3 has NULL overtime and A0 to A4 mix NULL
    // and filled remarks, so month bounds and empty fields can both be checked.
    exec(QStringLiteral(
        "INSERT INTO dispo (Datum, PosNr, Kunde, Unternehmer, NettoKunde, NettoUnternehmer, Ueberzeit, ueberzeitUN,"
        " CtrNr, BesonderheitenKunde, BesonderheitenUN, Gewicht) VALUES"
        " ('2004-02-29 00:00:00', 'A0', 1, 2, 1000, 1000, 0, 0, NULL, NULL, NULL, NULL),"
        " ('2004-03-01 00:00:00', 'A1', 1, 2, 100, 80, 2, 1, 'MSKU 1234567', 'Rampe 3', 'Schlüssel holen', 12.5),"
        " ('2004-03-15 00:00:00', 'A2', 3, 2, 200, 150, 0, 0, 'TGHU 7654321', NULL, NULL, 20),"
        " ('2004-03-31 00:00:00', 'A3', 1, 4, 50, 40, NULL, NULL, NULL, NULL, NULL, NULL),"
        " ('2004-04-01 00:00:00', 'A4', 1, 2, 1000, 1000, 0, 0, NULL, NULL, NULL, NULL)"));
    // Both services point at members of this fixture, so they must be unset before the fixture is
    // destroyed.
    setPreviewHost(&host);
    setPrinterService(&printers);
    host.onPreview = [this](ReportPrinter &printer) {
        previews.append(printer.Pages());
        // If no preview form exists, an empty title is stored, so previewTitles stays in step with
        // previews.
        previewTitles.append(common::PrevForm ? common::PrevForm->windowTitle() : QString());
    };
}

void ReportTest::TearDown()
{
    // Resetting before KontiraTest::TearDown keeps the global services from pointing at host and
    // printers after they are gone.
    setPreviewHost(nullptr);
    setPrinterService(nullptr);
    KontiraTest::TearDown();
}

QString ReportTest::pdfText(const QString &path)
{
    return testsupport::pdfText(path);
}

} // namespace kontiratest

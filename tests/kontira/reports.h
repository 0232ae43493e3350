#pragma once
// Report and billing tests: the delivered sql texts in the program folder, jobs of March 2004,
// the preview host keeping the pages and the PDF printer service.
//
// Jobs of March 2004 (rates: Hansa 45, Becker 30, Baltic 50, Özdemir 35):
//   A1 01.03. Hansa / Becker     100 / 80, overtime 2 / 1, remarks for both
//   A2 15.03. Baltic / Becker    200 / 150, overtime 0 / 0
//   A3 31.03. Hansa / Özdemir     50 / 40, no overtime
// and A0 on 29.02.2004 and A4 on 01.04.2004 outside the month.

#include "fixture.h"

#include "platform/report/pages.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"

#include <QTemporaryDir>

namespace kontiratest {

class ReportTest : public KontiraTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // pdftotext -layout of a file.
    static QString pdfText(const QString &path);

    QTemporaryDir out;
    platform::report::PdfPrinterService printers{out.filePath("print.pdf"), {"Drucker A"}};
    platform::report::CallbackPreviewHost host;
    QList<platform::report::PageList> previews;
    QStringList previewTitles;
};

} // namespace kontiratest

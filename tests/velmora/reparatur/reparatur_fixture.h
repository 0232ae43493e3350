#pragma once
// A Velmora program folder for the repair reports: daten/zeb.db from the delivered schema with
// vehicles (two named "Transporter", one with a quote in its name, inactive ones), categories,
// invoices around 01.01.2007 and their parts; the clock stands on Friday 15.06.2007 10:00.
// Previews go to a host that keeps the pages, printing into a PDF file.

#include "support/seams.h"
#include "support/sqlfile.h"

#include "platform/report/pages.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"

#include <QDialog>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace platform::ui {
class ComboBox;
}

namespace velmoratest {

class ReparaturTest : public testsupport::ProgramDbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the start sequence (main window, data module, dialogs, the repair sums form).
    void start();

    // Triggers a menu item of the main window whose launcher shows the dialog named dialogName;
    // fill sets it up before "&OK" (or, with ok false, before "Abbruch"). Returns whether a
    // preview ran; its pages are in pages.
    bool report(const char *item, const char *dialogName, const std::function<void(QDialog *)> &fill = {},
                bool ok = true);

    QTemporaryDir m_out;
    std::unique_ptr<platform::report::PdfPrinterService> printers;
    platform::report::CallbackPreviewHost host;
    platform::report::PageList pages;
    QString previewTitle;
};

// A choice in a drop-down list as the user makes it.
void pick(platform::ui::ComboBox *box, int index);

} // namespace velmoratest

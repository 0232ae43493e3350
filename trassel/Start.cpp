/*
 * Starts and ends the program: StartUp shows the splash, creates the main window and the data
 * module, opens the daily timetable and shows the main window, and ShutDown deletes the three
 * objects it made.
 */
#include "trassel/Start.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Zug.h"

#include "common/Info.h"
#include "common/Qtools.h"
#include "common/Report.h"
#include "platform/ui/messages.h"

namespace trassel {

bool StartUp()
{
    common::InitQtools();
    // The printer list, remembered, with the print menu; an emptied zoom field means 100.
    common::setPreviewSettings({.initialZoom = 150,
                                .fitWidthWhenComplete = true,
                                .emptyZoomIs100 = true,
                                .printerBox = true,
                                .printMenu = true});

    common::Finfo = new common::TFinfo(QStringLiteral("Trassel"));
    common::Finfo->show();
    common::Finfo->repaint();

    platform::ui::setApplicationTitle(QStringLiteral("Trassel"));

    // The window is not kept here; the calls below reach it through FMain.
    new TFMain;
    Data = new TData;
    if (Data->Terminated()) {
        ShutDown();
        return false;
    }
    // The timetable window is opened before the main window is shown.
    FMain->Zeitplan1Click();
    FMain->ShowMainWindow();
    return true;
}

void ShutDown()
{
    delete FMain.data();
    delete Data.data();
    delete common::Finfo.data();
}

} // namespace trassel

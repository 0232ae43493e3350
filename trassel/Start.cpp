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
    common::setReportProgram(common::ReportProgram::Trassel);

    common::Finfo = new common::TFinfo(QStringLiteral("Trassel"));
    common::Finfo->show();
    common::Finfo->repaint();

    platform::ui::setApplicationTitle(QStringLiteral("Trassel"));

    new TFMain;
    Data = new TData;
    if (Data->Terminated()) {
        ShutDown();
        return false;
    }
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

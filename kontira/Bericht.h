#pragma once
// TFBericht: asks for period, report type, output, details and title of a report. Report
// production (ProduceReport, behind TFmain::BerichtErstellen) fills the report query from its SQL
// file, binds the layout to the type and previews or prints it. The period rules here serve the
// billing window as well.

#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dialog.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/updown.h"

#include <QDate>
#include <QPointer>

class QGroupBox;
class QLabel;

namespace kontira {

// --- the period of a month or a year ---------------------------------------------------------

struct Period
{
    QDate von;
    QDate bis;
};

// The month m (1 to 12) of year y: its 1st to its last day, February with 29 days in a year
// divisible by 4.
Period MonthPeriod(int m, int y);
// The whole year y.
Period YearPeriod(int y);
// The line "where Datum >= #von# and Datum < #bis + 1 day#" (query date literals): the period's
// last day counts whole, jobs with a time of day included.
QString PeriodLine(const QDate &von, const QDate &bis);
// The month list with the long month names and the year spinner from 2000 to 2099, both on
// today's month and year (without running their handlers).
void SetUpPeriodChoice(platform::ui::ComboBox *Monatbox, platform::ui::UpDown *Jahr);

// --- the report forms ------------------------------------------------------------------------

// The masks of the report forms' money and hours.
inline const QString MoneyMask = QStringLiteral("#,##0.00 €");
inline const QString HoursMask = QStringLiteral("0.0 h");

// --- the report dialog -----------------------------------------------------------------------

class TFBericht : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit TFBericht(QWidget *owner = nullptr);

    QGroupBox *GroupBox1;
    QLabel *Label1;
    platform::ui::DateTimePicker *von;
    QLabel *Label2;
    platform::ui::DateTimePicker *bis;
    QLabel *Label3;
    platform::ui::ComboBox *Monatbox;
    QLabel *Label4;
    platform::ui::Edit *Jahredit;
    platform::ui::UpDown *Jahr;
    QLabel *Label5;
    platform::ui::Edit *edTitel;
    platform::ui::RadioGroup *Typ;
    platform::ui::RadioGroup *Ziel;
    platform::ui::RadioGroup *Details;
    platform::ui::Button *OKBtn;
    platform::ui::Button *CancelBtn;
    platform::ui::StatusBar *StatusBar1;

    void FormCreate();
    void MonatboxChange();
    void JahrClick();
};

// The report dialog that start-up creates; it stays hidden.
extern QPointer<TFBericht> FBericht;

// Report types and choices of the dialog.
enum ReportType { rtKunde = 0, rtUnternehmer = 1, rtZEB = 2 };

// The default title of a report type when the settings file has none.
QString DefaultReportTitle(int type);

// Report production with the owner of the dialog and report form (see TFmain::BerichtErstellen).
void ProduceReport(QWidget *owner, bool given, int type, const QDate &from, const QDate &to, int details,
                   int output);

} // namespace kontira

/*
 * Shows and edits the rows of Data->Tagesdaten for one date and one group. The date picker and the
 * group tabs select them, and every change of either first posts a pending edit and then reloads
 * through LoadDay, which fills the tabs once from stamm_gruppen and builds the day's statement
 * from tagesdaten.sql. Tab i belongs to the group id m_groupIds[i]; m_shownDate, m_shownTab and
 * m_dayStatement remember what was last loaded, so that a failed post can put the controls back
 * and a refresh can rerun the same statement. Outside editor mode the window becomes a read-only
 * display that a timer refreshes and that reports failures in the main window's status bar. The
 * tool buttons add the day's scheduled rows, delete a day, set arrival times, add special trains,
 * and print, export or mail the daily report, with one CSV attachment per chosen group.
 */
#include "trassel/Zug.h"

#include "trassel/BTagesbericht.h"
#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Sonderzug.h"
#include "trassel/exportauswahl.h"

#include "common/Qtools.h"
#include "platform/db/editing.h"
#include "platform/db/transaction.h"
#include "platform/report/preview.h"
#include "platform/sys/clock.h"
#include "platform/sys/datetime.h"
#include "platform/sys/errors.h"
#include "platform/sys/formats.h"
#include "platform/sys/inifile.h"
#include "platform/sys/paths.h"
#include "platform/sys/textfile.h"
#include "platform/ui/application.h"
#include "platform/ui/kit.h"
#include "platform/ui/messages.h"
#include "platform/ui/shell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace trassel {

using namespace platform::db;
using platform::sys::Format;
using namespace platform::ui::kit;
using platform::ui::guarded;

QPointer<Tfzug> fzug;

namespace {

// The default sort column of the day's rows, set by FormCreate before the first load.
const QString SollzeitColumn = QStringLiteral("Sollzeit");

// Seconds of a date-time field's value from the zero day (0 for an empty field).
qint64 fieldSeconds(const Field *field)
{
    // Seconds from the zero day; an empty field and a time of exactly midnight on the zero day
    // both give 0.
    return field->IsNull() ? 0 : secondsFromZero(field->AsDateTime());
}

} // namespace

Tfzug::Tfzug(QWidget *parent) : platform::ui::Form(parent)
{
    named(this, "fzug");
    buildForm();
    wire();
    // wire runs before FormCreate, so the handlers are connected while FormCreate sets the date
    // and loads the first day.
    FormCreate();
}

Tfzug::~Tfzug() = default;

void Tfzug::buildForm()
{
    setCaption(QStringLiteral("Zeitplan"));
    resize(900, 560);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    outer->addWidget(createCoolBar());
    outer->addWidget(createGrid(), 1);
    // Without a data module the navigator and grid get no source.
    DBNavigator1->setDataSource(Data ? Data->Tagesdaten1 : nullptr);
    createHiddenComponents();
}

QWidget *Tfzug::createCoolBar()
{
    CoolBar1 = make<QWidget>(this, "CoolBar1");
    auto *bands = new QHBoxLayout(CoolBar1);
    bands->setContentsMargins(2, 2, 2, 2);

    // Band 1: the navigator (moving, post and cancel only).
    DBNavigator1 = make<platform::ui::DBNavigator>(CoolBar1, "DBNavigator1");
    DBNavigator1->setVisibleButtons(platform::ui::MoveNavButtons | platform::ui::PostCancelNavButtons);
    DBNavigator1->setShowHint(true);
    bands->addWidget(DBNavigator1, 0, Qt::AlignTop);

    QLayout *dayBand = createDayBand();
    bands->addLayout(dayBand);
    bands->setAlignment(dayBand, Qt::AlignTop);
    bands->addWidget(createButtonRows());
    bands->addWidget(createRefreshPanel(), 0, Qt::AlignTop);
    bands->addStretch(1);
    return CoolBar1;
}

// The day.
QLayout *Tfzug::createDayBand()
{
    auto *dayBand = new QHBoxLayout;
    Label1 = make<QLabel>(CoolBar1, "Label1", QStringLiteral("Datum"));
    setDatum = make<platform::ui::DateTimePicker>(CoolBar1, "setDatum");
    setDatum->setToolTip(QStringLiteral("Tagesdatum wählen"));
    dayBand->addWidget(Label1);
    dayBand->addWidget(setDatum);
    return dayBand;
}

// Two rows of tool buttons.
QWidget *Tfzug::createButtonRows()
{
    ToolBar1 = make<QWidget>(CoolBar1, "ToolBar1");
    auto *rows = new QGridLayout(ToolBar1);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(2);
    rows->setVerticalSpacing(0);
    const auto icon = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    Tagesbeginn = makeToolButton(ToolBar1, "Tagesbeginn", QStringLiteral("Tagesbeginn"),
                                 QStringLiteral("Zugdaten des Tages eintragen"), icon(QStyle::SP_FileDialogNewFolder));
    auto *separator = make<QFrame>(ToolBar1, "ToolButton1");
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    tagloeschen = makeToolButton(ToolBar1, "tagloeschen", QStringLiteral("Tag löschen"),
                                 QStringLiteral("Züge des Tages löschen (VORSICHT)"), icon(QStyle::SP_TrashIcon));
    Berichtmenu = make<QMenu>(this, "Berichtmenu");
    Vorschau1 = named(Berichtmenu->addAction(QStringLiteral("&Vorschau")), "Vorschau1");
    Ausdruck1 = named(Berichtmenu->addAction(QStringLiteral("&Ausdruck")), "Ausdruck1");
    btbericht = makeToolButton(ToolBar1, "btbericht", QStringLiteral("Bericht"),
                               QStringLiteral("Tagesbericht ausdrucken"), icon(QStyle::SP_FileDialogDetailedView));
    // Clicking the button prints at once; its drop-down offers preview or print.
    btbericht->setDropdownMenu(Berichtmenu);
    Exportieren = makeToolButton(ToolBar1, "Exportieren", QStringLiteral("Exportieren"),
                                 QStringLiteral("Tagesbericht exportieren (csv, Excel)"), icon(QStyle::SP_DialogSaveButton));
    Mail = makeToolButton(ToolBar1, "Mail", QStringLiteral("e-Mail"),
                          QStringLiteral("Tagesbericht per Mail verschicken"), icon(QStyle::SP_ArrowForward));
    ankunft = makeToolButton(ToolBar1, "ankunft", QStringLiteral("IST-Zeit setzen"),
                             QStringLiteral("Zug-Ankunft JETZT"), icon(QStyle::SP_MediaPlay));
    Folgetag = makeToolButton(ToolBar1, "Folgetag", QStringLiteral("Folgetag"),
                              QStringLiteral("Zugankunft plus ein Tag"), icon(QStyle::SP_MediaSeekForward));
    Sonderzug = makeToolButton(ToolBar1, "Sonderzug", QStringLiteral("Sonderzug"),
                               QString(), icon(QStyle::SP_FileIcon));
    rows->addWidget(Tagesbeginn, 0, 0);
    rows->addWidget(separator, 0, 1);
    rows->addWidget(tagloeschen, 0, 2);
    rows->addWidget(btbericht, 0, 3);
    rows->addWidget(Exportieren, 0, 4);
    rows->addWidget(Mail, 0, 5);
    rows->addWidget(ankunft, 1, 0);
    rows->addWidget(Folgetag, 1, 2);
    rows->addWidget(Sonderzug, 1, 3);
    return ToolBar1;
}

// The refresh panel of the display mode.
QWidget *Tfzug::createRefreshPanel()
{
    Aktualisierung = make<QWidget>(CoolBar1, "Aktualisierung");
    auto *refresh = new QHBoxLayout(Aktualisierung);
    refresh->setContentsMargins(0, 0, 0, 0);
    Label2 = make<QLabel>(Aktualisierung, "Label2", QStringLiteral("Aktualisierung:"));
    refreshtime = make<platform::ui::Edit>(Aktualisierung, "refreshtime");
    refreshtime->setToolTip(QStringLiteral("Aktualisierung in Minuten"));
    refreshtime->setMaximumWidth(40);
    // The text and the up-down position both start at 1 minute; refreshtimeChange reads the
    // position.
    refreshtime->setText(QStringLiteral("1"));
    UpDown1 = make<platform::ui::UpDown>(Aktualisierung, "UpDown1");
    // 0 to 100 minutes; 0 stops the timer.
    UpDown1->setRange(0, 100);
    UpDown1->setAssociate(refreshtime);
    UpDown1->setPosition(1);
    UpDown1->setThousands(false);
    UpDown1->setWrap(false);
    SpeedButton1 = make<platform::ui::ToolButton>(Aktualisierung, "SpeedButton1");
    SpeedButton1->setToolTip(QStringLiteral("JETZT aktualisieren"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    refresh->addWidget(Label2);
    refresh->addWidget(refreshtime);
    refresh->addWidget(UpDown1);
    refresh->addWidget(SpeedButton1);
    // Hidden until setUpDisplayMode shows it; in editor mode it stays hidden.
    Aktualisierung->setVisible(false);
    return Aktualisierung;
}

// The groups as tabs over the day's grid.
QWidget *Tfzug::createGrid()
{
    Control = make<platform::ui::TabControl>(this, "Control");
    Gitter = make<platform::ui::DBGrid>(Control, "Gitter");
    Gitter->setDataSource(Data ? Data->Tagesdaten1 : nullptr);
    // Each column as wide as its title or a typical value, so that the day fits a 1024 window.
    struct GridColumn
    {
        const char *name;
        const char *sample;
        bool readOnly; // train, terminal and statistics flag belong to the master row
    };
    const GridColumn columns[] = {
        {"Datum", "00.00.0000", false},
        {"Zug", "0000000", true},
        {"Terminal", "Lübeck Skandinavienkai", true},
        {"Sollzeit", "00:00", false},
        {"Istzeit", "00:00", false},
        {"Verspaetung", "0000", false},
        {"Lage", "Gleis 00 Nord", false},
        {"Bemerkung", "Verspätung Zulauf, Lokwechsel", false},
        {"Statistik", "", true},
    };
    const QFontMetrics cellFont = Gitter->fontMetrics();
    const QFontMetrics titleFont = Gitter->horizontalHeader()->fontMetrics();
    // Padding per column: twice the header margin plus 8 pixels.
    const int margin = 2 * Gitter->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Gitter) + 8;
    for (const GridColumn &gc : columns) {
        const QString name = QLatin1String(gc.name);
        // The wider of title and sample wins: "Terminal" takes the width of its sample, while
        // "Statistik", with an empty sample, takes that of its title.
        const int width = std::max(titleFont.horizontalAdvance(name),
                                   cellFont.horizontalAdvance(QString::fromUtf8(gc.sample)))
            + margin;
        platform::ui::Column &c = Gitter->addColumn(name, name, width);
        c.ReadOnly = gc.readOnly;
    }
    Gitter->columnsChanged();
    Control->setBodyWidget(Gitter);
    return Control;
}

// The memo, the refresh timer and the table that special trains are written through.
void Tfzug::createHiddenComponents()
{
    Memo = make<platform::ui::Memo>(this, "Memo");
    Memo->setVisible(false);

    Timer1 = make<QTimer>(this, "Timer1");

    // Opened only inside addSpecialTrain, which appends one master row to Stamm_Terminal through
    // it.
    Sonderzug1 = make<Table>(this, "Sonderzug1");
    Sonderzug1->SetDatabase(Data ? Data->Datenbank : nullptr);
    Sonderzug1->SetTableName(QStringLiteral("Stamm_Terminal"));
    Sonderzug1->AddField(QStringLiteral("ID"), ftAutoInc);
    Sonderzug1->AddField(QStringLiteral("Zug"), ftFloat);
    Sonderzug1->AddField(QStringLiteral("Terminal"), ftString, 255);
    Sonderzug1->AddField(QStringLiteral("Zeit"), ftDateTime);
    Sonderzug1->AddField(QStringLiteral("Gruppe"), ftInteger);
    Sonderzug1->AddField(QStringLiteral("statistik"), ftBoolean);
}

void Tfzug::wire()
{
    on(setDatum, &platform::ui::DateTimePicker::OnChange, this, &Tfzug::setDatumChange);
    // A tab change goes through the same handler as a date change, so it too posts a pending edit
    // before the reload.
    on(Control, &platform::ui::TabControl::OnChange, this, &Tfzug::setDatumChange);
    on(refreshtime, &platform::ui::Edit::OnChange, this, &Tfzug::refreshtimeChange);
    on(Timer1, &QTimer::timeout, this, &Tfzug::Timer1Timer);
    // The refresh button runs the same code as a timer tick.
    on(SpeedButton1, &platform::ui::ToolButton::OnClick, this, &Tfzug::Timer1Timer);
    on(ankunft, &platform::ui::ToolButton::OnClick, this, &Tfzug::ankunftClick);
    on(Folgetag, &platform::ui::ToolButton::OnClick, this, &Tfzug::FolgetagClick);
    on(Tagesbeginn, &platform::ui::ToolButton::OnClick, this, &Tfzug::TagesbeginnClick);
    on(tagloeschen, &platform::ui::ToolButton::OnClick, this, &Tfzug::tagloeschenClick);
    on(Sonderzug, &platform::ui::ToolButton::OnClick, this, &Tfzug::SonderzugClick);
    on(btbericht, &platform::ui::ToolButton::OnClick, this, &Tfzug::btberichtClick);
    on(Vorschau1, &QAction::triggered, this, &Tfzug::Vorschau1Click);
    on(Ausdruck1, &QAction::triggered, this, &Tfzug::Ausdruck1Click);
    on(Exportieren, &platform::ui::ToolButton::OnClick, this, &Tfzug::ExportierenClick);
    on(Mail, &platform::ui::ToolButton::OnClick, this, &Tfzug::MailClick);
}

bool Tfzug::editorMode() const
{
    // With the main window gone, the window acts as a display.
    return FMain && FMain->EditorMode;
}

void Tfzug::FormCreate()
{
    // Enables the daily report item; FormClose disables it again.
    if (FMain)
        FMain->setDayReportEnabled(true);
    setDatum->setDate(platform::sys::Clock::today());
    // Set before LoadDay, whose statement ends with "order by" and this column.
    OrderColumn = SollzeitColumn;
    // A failure ends these steps (and is shown); the display mode is set up all the same, and the
    // display keeps saying what failed until a refresh succeeds.
    try {
        LoadDay();
    } catch (...) {
        // showFailure rethrows the caught exception to read it, so it is called inside this
        // handler.
        if (!editorMode())
            showFailure();
        platform::ui::showCurrentException();
    }
    if (!editorMode())
        setUpDisplayMode();
}

void Tfzug::setUpDisplayMode()
{
    // The editing and sending buttons are hidden; the report button stays.
    for (QWidget *w : std::initializer_list<QWidget *>{Tagesbeginn, tagloeschen, Mail, Exportieren, ankunft, Folgetag,
                                                       Sonderzug})
        w->setVisible(false);
    Aktualisierung->setVisible(true);
    // Starts the timer with the up-down's present position, 1 minute unless changed.
    refreshtimeChange();
    if (Data)
        Data->Tagesdaten->SetReadOnly(true);
    Gitter->setOptions(platform::ui::dgTitles | platform::ui::dgColumnResize | platform::ui::dgRowLines
                       | platform::ui::dgRowSelect | platform::ui::dgConfirmDelete | platform::ui::dgCancelOnExit);
}

void Tfzug::fillTabs()
{
    Data->OpenDatabase();
    // Tabs and ids are rebuilt together in the query's order: tab i belongs to m_groupIds[i], with
    // no "all" tab as in the master data window.
    m_groupIds.clear();
    Control->clearTabs();
    Query *q = Data->query1;
    q->Close();
    q->SQL().Clear();
    q->SQL().Add(QStringLiteral("select id, gruppe from stamm_gruppen"));
    q->Open();
    QStringList captions;
    for (q->First(); !q->Eof(); q->Next()) {
        m_groupIds.append(q->FieldByName(QStringLiteral("id"))->AsInteger());
        captions.append(q->FieldByName(QStringLiteral("gruppe"))->AsString());
    }
    q->Close();
    Control->setTabs(captions);
    // With no groups no tab is chosen, and GroupId gives 0.
    if (Control->count() > 0)
        Control->setTabIndex(0);
    // Set only after everything succeeded, so a failing read leaves the flag false and the next
    // LoadDay tries again.
    m_tabsFilled = true;
}

int Tfzug::GroupId() const
{
    const int tab = Control->TabIndex();
    // 0 when no tab is chosen or the index has no id.
    return tab >= 0 && tab < m_groupIds.size() ? m_groupIds.at(tab) : 0;
}

QString Tfzug::dayLiteral() const
{
    // Taken from the picker's text, not from the date last loaded.
    return common::DateToSqlLiteral(setDatum->Text());
}

void Tfzug::LoadDay()
{
    if (!m_tabsFilled)
        fillTabs();
    loadDay(GroupId());
}

void Tfzug::loadDay(int groupId)
{
    Query *t = Data->Tagesdaten;
    t->Close();
    // Recorded before the statement is built, so setDatumChange can return the picker and tab to
    // them when a post fails.
    m_shownDate = setDatum->Date();
    m_shownTab = Control->TabIndex();
    // False while the statement is incomplete and true from the moment it is whole, so a failing
    // Open still leaves a statement that requeryDay can rerun.
    m_dayStatement = false;
    t->SQL().Clear();
    t->SQL().LoadFromFile(common::SqlDir + QStringLiteral("tagesdaten.sql"));
    t->SQL().Add(Format(QStringLiteral("where datum=%s and stamm_terminal.gruppe=%d"),
                        {dayLiteral(), QString::number(groupId)}));
    t->SQL().Add(QStringLiteral("order by ") + OrderColumn);
    m_dayStatement = true;
    t->Open();
}

void Tfzug::PostPendingEdit()
{
    Query *t = Data->Tagesdaten;
    // Only a row being edited is posted; a post that fails throws to the caller.
    if (editing(t))
        t->Post();
}

void Tfzug::setDatumChange()
{
    try {
        PostPendingEdit();
    } catch (...) {
        // The rows of the former day and group stay on screen: so do the picker and the tab.
        setDatum->setDate(m_shownDate);
        if (m_shownTab >= 0 && m_shownTab < Control->count())
            Control->setTabIndex(m_shownTab);
        // Rethrown, so the new day is not loaded.
        throw;
    }
    LoadDay();
}

void Tfzug::refreshtimeChange()
{
    if (editorMode())
        return;
    const int minutes = UpDown1->Position();
    if (minutes == 0) {
        Timer1->stop();
    } else {
        // Minutes to milliseconds: 5 gives 300000, and the top of the range, 100, gives 6000000.
        Timer1->setInterval(minutes * 60000);
        Timer1->start();
    }
}

void Tfzug::Timer1Timer()
{
    auto refresh = [this] {
        requeryDay();
        if (FMain)
            FMain->showStatus(Format(QStringLiteral("Aktualisiert: %s Uhr"),
                          {platform::sys::TimeToStr(platform::sys::Clock::time())}));
    };
    if (editorMode()) {
        // In editor mode an exception goes on to the caller.
        refresh();
        return;
    }
    // An unattended display reports a failure in its status bar, not in a message box that
    // every later tick would add to; the timer keeps running.
    try {
        refresh();
    } catch (...) {
        showFailure();
    }
}

void Tfzug::showFailure()
{
    try {
        // Rethrows the exception being handled, so this must be called from a catch block; an
        // EAbort shows nothing, while a platform or standard exception shows its message in the
        // status bar.
        throw;
    } catch (const platform::sys::EAbort &) {
    } catch (const platform::sys::Exception &e) {
        if (FMain)
            FMain->showStatus(e.message());
    } catch (const std::exception &e) {
        if (FMain)
            FMain->showStatus(QString::fromUtf8(e.what()));
    }
}

void Tfzug::ankunftClick()
{
    Query *t = Data->Tagesdaten;
    // Nothing happens without an open dataset holding a row.
    if (!t->Active() || t->IsEmpty())
        return;
    t->Edit();
    const QTime now = platform::sys::Clock::time();
    // Seconds are dropped: the arrival is stored to the minute as a time of day.
    t->FieldByName(QStringLiteral("Istzeit"))->SetAsDateTime(platform::sys::timeOfDay(QTime(now.hour(), now.minute())));
    t->Post();
}

void Tfzug::FolgetagClick()
{
    Query *t = Data->Tagesdaten;
    if (!t->Active() || t->IsEmpty())
        return;
    Field *ist = t->FieldByName(QStringLiteral("Istzeit"));
    // An empty Istzeit, and one of exactly midnight on the zero day, counts as unset and first
    // gets the current time, posted by ankunftClick.
    if (fieldSeconds(ist) == 0)
        ankunftClick();
    // More than 86400 seconds means a day was already added, so a second click stops here: 14:30
    // is 52200, and after one click it is 138600.
    if (fieldSeconds(ist) > 86400)
        return;
    t->Edit();
    // Adds one day to the date part, keeping the time.
    ist->SetAsDateTime(ist->IsNull() ? platform::sys::timeOfDay(QTime(0, 0)).addDays(1) : ist->AsDateTime().addDays(1));
    t->Post();
}

void Tfzug::requeryDay()
{
    // Without the shown day's statement (its load failed before it was made) the day is loaded
    // anew: the dataset's own statement would show the rows of every day and group.
    if (!m_dayStatement) {
        LoadDay();
        return;
    }
    Query *t = Data->Tagesdaten;
    // Close and Open rerun the statement of the last load, with its day and group, whatever the
    // picker shows now.
    t->Close();
    t->Open();
}

void Tfzug::FormClose()
{
    // A row that cannot be posted keeps the window open, and with it the report item.
    PostPendingEdit();
    // Open previews of daily reports close together with the window.
    closeDailyReports();
    if (FMain)
        FMain->setDayReportEnabled(false);
}

// --- daily report ----------------------------------------------------------------------------

void Tfzug::PrintDailyReport(bool preview)
{
    // The report form is not a child of this window: closing the window while the preview is open
    // frees the window, never the report the preview shows.
    QPointer<Tfzug> self(this);
    // The form is owned here and freed by finish on both paths; m_reports only watches it, so
    // closeDailyReports can close it.
    auto form = std::make_unique<TBeTag>();
    m_reports.append(form.get());
    form->Bericht->setReportTitle(Format(QStringLiteral("Tagesbericht vom %s (%s)"),
                                         {setDatum->Text(), Control->tabBar()->tabText(Control->TabIndex())}));
    auto finish = [&] {
        form->Close();
        form.reset();
        if (self)
            self->m_reports.removeAll(nullptr);
    };
    try {
        // Passes !preview, so true asks for printing.
        common::PreviewOrPrint(form->Bericht, !preview);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void Tfzug::closeDailyReports()
{
    for (const QPointer<TBeTag> &form : std::as_const(m_reports)) {
        if (!form)
            continue;
        // Each preview window of the report is closed first and then the form; PrintDailyReport
        // frees it once its call returns.
        for (platform::report::QRPreview *preview : form->Bericht->QRPrinter()->previews())
            if (QWidget *window = preview->window())
                window->close();
        form->Close();
    }
}

void Tfzug::btberichtClick()
{
    // A click on the button itself prints without preview.
    PrintDailyReport(false);
}

void Tfzug::Vorschau1Click()
{
    PrintDailyReport(true);
}

void Tfzug::Ausdruck1Click()
{
    PrintDailyReport(false);
    // Releases the drop-down button after printing from its menu.
    btbericht->setDown(false);
}

// --- CSV export and mail ---------------------------------------------------------------------

QString Tfzug::ExportDayCsv()
{
    // Passes the current tab's caption as the group name.
    return exportDayCsv(Control->tabBar()->tabText(Control->TabIndex()));
}

QString Tfzug::exportDayCsv(const QString &group)
{
    const QString path = DayCsvPath(FMain ? FMain->ExportPath : QString(), group, setDatum->Text());
    // Writes the rows of Data->Tagesdaten as they are loaded now, in the Windows-1252 code page,
    // and returns the file's path.
    platform::sys::writeTextLinesCp1252(path, DayCsvLines(Data->Tagesdaten));
    return path;
}

void Tfzug::ExportierenClick()
{
    // The written file is handed to the shell to open.
    common::ShellOpen(ExportDayCsv());
}

void Tfzug::MailClick()
{
    auto dialog = std::make_unique<Tfexportauswahl>(this);
    if (dialog->ShowModal() != platform::ui::mrOk)
        return;
    platform::ui::MailMessage mail;
    mail.subject = platform::sys::IniFile(platform::sys::settingsFile())
                       .ReadString(QStringLiteral("Mail"), QStringLiteral("Betreff"), QString());
    // Everything that can refuse the mail is checked before any file is written.
    mail.to = MailRecipients(dialog->TabControl->TabIndex() == 0 ? FMain->EmpfaengerFile : FMain->Empfaenger2File);
    platform::ui::shellServices().checkMail();
    mail.body = MailBody(FMain->BodyFile);

    bool otherGroupLoaded = false;
    // One export per checked group, named by its list text; the dialog's GroupIds run parallel to
    // the list.
    for (int i = 0; i < dialog->box->count(); ++i) {
        if (!dialog->box->Checked(i))
            continue;
        const int id = dialog->GroupIds().at(i);
        const QString name = dialog->box->item(i)->text();
        // Posted before each reload, so no typed change is lost when the loaded day changes.
        PostPendingEdit();
        const int tab = m_groupIds.indexOf(id);
        if (tab >= 0) {
            // A group with a tab is shown in the window and loaded the normal way, so the window
            // ends on the last such group.
            Control->setTabIndex(tab);
            LoadDay();
            otherGroupLoaded = false;
        } else {
            // A group added after this window was made has no tab: its day is loaded by id.
            loadDay(id);
            otherGroupLoaded = true;
        }
        mail.attachments << exportDayCsv(name);
    }
    // When the last export loaded a group with no tab, the shown tab's day is loaded again so that
    // grid and tab agree.
    if (otherGroupLoaded)
        LoadDay();
    // Handed to the shell's mail service only after all files are written.
    platform::ui::shellServices().mail(mail);
}

// --- day start, day delete, special trains ---------------------------------------------------

void Tfzug::TagesbeginnClick()
{
    const QDate day = setDatum->Date();
    const QString check = QStringLiteral("select datum from tagesdaten where datum = ") + dayLiteral();
    const QString done = QStringLiteral("Tagesbeginn wurde schon durchgeführt!");
    // Any row with this date, in any group, means the day was started.
    if (Data->CountQuery1(check) > 0) {
        platform::ui::ShowMessage(done);
        return;
    }
    // The first two letters of this name select the weekday column: a name starting "Mo" gives
    // "where Mo=true".
    const QString dayName = platform::sys::longDayName(day.dayOfWeek());
    if (!platform::ui::Confirm(Format(QStringLiteral("Sollen Die Züge für %s, %s eingetragen werden?"),
                                       {dayName, platform::sys::DateToStr(day)})))
        return;

    // Checked again and written under the write lock, so that two copies cannot both start
    // the day and no row is left without its date.
    const bool started = writeIfStillAllowed(
        Data->Datenbank, [&] { return Data->CountQuery1(check) == 0; },
        [&] { insertDailyRows(Format(QStringLiteral("where %s=true"), {dayName.left(2)})); });
    // False when the recheck under the lock already found rows for the day.
    if (!started) {
        platform::ui::ShowMessage(done);
        return;
    }
    // The rows just written are read by rerunning the day's statement.
    requeryDay();
}

void Tfzug::tagloeschenClick()
{
    if (!platform::ui::Confirm(Format(QStringLiteral("Wollen Sie die Daten vom %s wirklich löschen"),
                                       {platform::sys::DateToStr(setDatum->Date())})))
        return;
    // Deletes the date's rows of every group, not just the shown tab's.
    Data->ExecQuery1({QStringLiteral("delete * from tagesdaten where datum=") + dayLiteral()});
    LoadDay();
}

void Tfzug::SonderzugClick()
{
    // The day is reloaded afterwards: a change typed into its rows is stored first.
    PostPendingEdit();
    auto dialog = std::make_unique<TFsonderzug>(this);
    if (dialog->ShowModal() == platform::ui::mrOk) {
        try {
            // Both values are converted before anything is written.
            const qint64 zug = platform::sys::StrToInt(dialog->edzug->Text());
            const QString zeitText = dialog->edzeit->ValueText();
            // A time left blank becomes midnight.
            const QTime zeit = zeitText.trimmed().isEmpty() ? QTime(0, 0) : platform::sys::StrToTime(zeitText);
            addSpecialTrain(zug, dialog->edTerminal->Text(), zeit);
        } catch (...) {
            // A failed conversion or write is shown here, and the day is reloaded all the same.
            platform::ui::showCurrentException();
        }
    }
    dialog.reset();
    // Reloaded after OK and after cancel.
    LoadDay();
}

void Tfzug::addSpecialTrain(qint64 zug, const QString &terminal, const QTime &zeit)
{
    // The master row, its daily row and the row's date go in together or not at all.
    inWriteTransaction(Data->Datenbank, [&] {
        int id = 0;
        try {
            Sonderzug1->Open();
            Sonderzug1->Append();
            Sonderzug1->FieldByName(QStringLiteral("Zug"))->SetAsFloat(double(zug));
            Sonderzug1->FieldByName(QStringLiteral("Terminal"))->SetAsString(terminal);
            Sonderzug1->FieldByName(QStringLiteral("Zeit"))->SetAsDateTime(platform::sys::timeOfDay(zeit));
            // The new train joins the group of the current tab, or 0 when none is chosen.
            Sonderzug1->FieldByName(QStringLiteral("Gruppe"))->SetAsInteger(GroupId());
            Sonderzug1->FieldByName(QStringLiteral("statistik"))->SetAsBoolean(true);
            Sonderzug1->Post();
            // The new row's automatic id, read after the post, picks it out for insertDailyRows.
            id = Sonderzug1->FieldByName(QStringLiteral("ID"))->AsInteger();
        } catch (...) {
            // Closed on failure too, before the error leaves the transaction.
            Sonderzug1->Close();
            throw;
        }
        Sonderzug1->Close();
        insertDailyRows(Format(QStringLiteral("where id=%d"), {QString::number(id)}));
    });
}

void Tfzug::insertDailyRows(const QString &condition)
{
    Query *q = Data->query1;
    q->Close();
    // Runs tagesstart.sql with the condition appended, then dates the new rows.
    q->SQL().LoadFromFile(common::SqlDir + QStringLiteral("tagesstart.sql"));
    q->SQL().Add(condition);
    q->ExecSQL();
    q->Close();
    q->SQL().Clear();
    // Every row with no date gets the picker's date, so this belongs in the same transaction as
    // the insert; a row left undated by any earlier run would be dated too.
    q->SQL().Add(Format(QStringLiteral("UPDATE Tagesdaten SET Tagesdaten.Datum = %s"), {dayLiteral()}));
    q->SQL().Add(QStringLiteral("WHERE Tagesdaten.Datum Is Null"));
    q->ExecSQL();
    q->Close();
}

} // namespace trassel

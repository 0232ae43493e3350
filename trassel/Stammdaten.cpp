/*
 * Builds and runs the master data window: three pages for groups, scheduled trains and the mail
 * texts, each bound to data module tables or to files. At creation the mail subject is read from
 * the settings file and the three text boxes from the files whose paths TFMain holds. ZugTab gets
 * an "Alle Züge" tab followed by one tab per group, whose ids go to m_groupIds. ApplyTrainFilter
 * turns the active-only box and the chosen tab into a filter on Data->st_terminal; it runs again
 * after each change of either and after a train is deactivated. Nothing on the mail page is stored
 * until one of its save buttons is clicked.
 */
#include "trassel/Stammdaten.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"

#include "platform/db/editing.h"
#include "platform/sys/formats.h"
#include "platform/sys/inifile.h"
#include "platform/sys/paths.h"
#include "platform/sys/textfile.h"
#include "platform/ui/kit.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace trassel {

using namespace platform::ui;
using platform::db::editing;

QPointer<TFStammdaten> FStammdaten;

namespace {

// Moving, insert and post/cancel buttons; both navigators of the window show this set.
const NavButtons EditNavButtons = MoveNavButtons | navButton(nbInsert) | PostCancelNavButtons;

// A memo's text from its file, when the file exists.
void loadMemo(Memo *memo, const QString &path)
{
    // An empty path or a missing file leaves the memo empty, as it was created.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        memo->setLines(platform::sys::readTextLines(path));
}

void saveMemo(const Memo *memo, const QString &path)
{
    // The memo's whole text goes to the file in UTF-8.
    platform::sys::saveTextFile(path, memo->Text(), platform::sys::TextEncoding::Utf8);
}

} // namespace

TFStammdaten::TFStammdaten(QWidget *parent) : platform::ui::Form(parent)
{
    named(this, "FStammdaten");
    buildForm();
    // FormCreate runs before the handlers below are connected, so its setting of ZugTab's index
    // does not call ZugTabChange; it applies the filter itself at its end.
    FormCreate();
    on(aktivezuege, &CheckBox::OnClick, this, &TFStammdaten::aktivezuegeClick);
    on(ZugTab, &TabControl::OnChange, this, &TFStammdaten::ZugTabChange);
    on(ToolButton1, &ToolButton::OnClick, this, &TFStammdaten::ToolButton1Click);
    on(ToolButton3, &ToolButton::OnClick, this, &TFStammdaten::ToolButton3Click);
    on(SpeedButton1, &ToolButton::OnClick, this, &TFStammdaten::SpeedButton1Click);
    on(SpeedButton2, &ToolButton::OnClick, this, &TFStammdaten::SpeedButton2Click);
    on(SpeedButton3, &ToolButton::OnClick, this, &TFStammdaten::SpeedButton3Click);
    on(SpeedButton4, &ToolButton::OnClick, this, &TFStammdaten::SpeedButton4Click);
}

TFStammdaten::~TFStammdaten() = default;

void TFStammdaten::buildForm()
{
    setCaption(QStringLiteral("Stammdaten"));
    resize(980, 560);
    PageControl = make<platform::ui::PageControl>(this, "PageControl");
    PageControl->addTab(buildGroups(), QStringLiteral("Gruppen"));
    PageControl->addTab(buildTrains(), QStringLiteral("Terminals"));
    PageControl->addTab(buildMail(), QStringLiteral("Email"));
    // Must follow buildTrains, which creates TabTerminal; the window opens on the train page.
    PageControl->setActivePage(TabTerminal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(PageControl);
}

QWidget *TFStammdaten::buildGroups()
{
    TabGruppen = named(new QWidget, "TabGruppen");
    DBNavigator1 = make<DBNavigator>(TabGruppen, "DBNavigator1");
    DBNavigator1->setVisibleButtons(EditNavButtons);
    // The group page edits through st_gruppen1, while FormCreate reads the tab captions from
    // st_gruppen.
    DBNavigator1->setDataSource(Data->st_gruppen1);
    DBGrid1 = make<DBGrid>(TabGruppen, "DBGrid1");
    DBGrid1->addColumn(QStringLiteral("Gruppe"), {}, 250);
    DBGrid1->columnsChanged();
    DBGrid1->setDataSource(Data->st_gruppen1);
    auto *layout = new QVBoxLayout(TabGruppen);
    layout->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    layout->addWidget(DBGrid1, 1);
    return TabGruppen;
}

QWidget *TFStammdaten::buildTrains()
{
    TabTerminal = named(new QWidget, "TabTerminal");

    GroupBox1 = make<QGroupBox>(TabTerminal, "GroupBox1", QStringLiteral("Tage"));
    auto *days = new QHBoxLayout(GroupBox1);
    DBText1 = make<platform::ui::DBText>(GroupBox1, "DBText1");
    DBText1->setDataField(QStringLiteral("Terminal"));
    DBText1->setDataSource(Data->st_terminal1);
    DBText1->setMinimumWidth(220);
    days->addWidget(DBText1);
    const char *dayNames[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const char *boxNames[] = {"DBCheckBox1", "DBCheckBox2", "DBCheckBox3", "DBCheckBox4",
                              "DBCheckBox5", "DBCheckBox6", "DBCheckBox7"};
    auto flag = [&](const char *name, const QString &caption, const QString &field) {
        auto *box = make<DBCheckBox>(GroupBox1, name, caption);
        box->setDataField(field);
        box->setDataSource(Data->st_terminal1);
        days->addWidget(box);
        return box;
    };
    // Each weekday box has its short name both as caption and as field name, e.g. "Mo" for the
    // Monday column.
    for (int i = 0; i < 7; ++i)
        DayBoxes.append(flag(boxNames[i], QLatin1String(dayNames[i]), QLatin1String(dayNames[i])));
    DBCheckBox8 = flag("DBCheckBox8", QStringLiteral("Statistik"), QStringLiteral("statistik"));
    DBCheckBox9 = flag("DBCheckBox9", QStringLiteral("Aktiv"), QStringLiteral("aktiv"));
    days->addStretch(1);

    ToolBar1 = make<ToolBar>(TabTerminal, "ToolBar1");
    ToolBar1->setShowCaptions(true);
    ToolButton1 = ToolBar1->addButton(QStringLiteral("ToolButton1"), QStringLiteral("Werktags"), {},
                                      style()->standardIcon(QStyle::SP_DialogApplyButton));
    ToolButton3 = ToolBar1->addButton(QStringLiteral("ToolButton3"), QStringLiteral("deaktivieren"), {},
                                      style()->standardIcon(QStyle::SP_DialogCancelButton));
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton2"));
    DBNavigator2 = make<DBNavigator>(ToolBar1, "DBNavigator2");
    DBNavigator2->setVisibleButtons(EditNavButtons);
    DBNavigator2->setDataSource(Data->st_terminal1);
    ToolBar1->addControl(DBNavigator2);
    aktivezuege = make<CheckBox>(ToolBar1, "aktivezuege", QStringLiteral("  nur aktive Züge"));
    aktivezuege->setCaptionLeft(true);
    // Starts checked, so the first filter shows active trains only.
    aktivezuege->setChecked(true);
    ToolBar1->addControl(aktivezuege);

    ZugTab = make<TabControl>(TabTerminal, "ZugTab");
    DBGrid2 = make<DBGrid>(ZugTab, "DBGrid2");
    struct GridColumn
    {
        const char *field;
        const char *title;
        int width;
    };
    const GridColumn columns[] = {
        {"Zug", "", 60},          {"Terminal", "", 190},    {"Zeit", "", 50},
        {"Mo", "", 30},           {"Di", "", 30},           {"Mi", "", 30},
        {"Do", "", 30},           {"Fr", "", 30},           {"Sa", "", 30},
        {"So", "", 30},           {"statistik", "Statistik", 55}, {"aktiv", "", 40},
        {"GruppenName", "Gruppenname", 100}, {"Gruppe", "", 50}, {"fahrplan_start", "START", 80},
        {"fahrplan_ende", "ENDE", 80},
    };
    for (const GridColumn &c : columns)
        DBGrid2->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    DBGrid2->columnsChanged();
    DBGrid2->setDataSource(Data->st_terminal1);
    ZugTab->setBodyWidget(DBGrid2);

    auto *layout = new QVBoxLayout(TabTerminal);
    layout->addWidget(GroupBox1);
    layout->addWidget(ToolBar1);
    layout->addWidget(ZugTab, 1);
    return TabTerminal;
}

QWidget *TFStammdaten::buildMail()
{
    TabEmail = named(new QWidget, "TabEmail");
    auto *layout = new QVBoxLayout(TabEmail);
    auto box = [&](const char *name, const QString &caption, QWidget *text, ToolButton *&save, const char *saveName) {
        auto *group = make<QGroupBox>(TabEmail, name, caption);
        text->setParent(group);
        save = make<ToolButton>(group, saveName);
        save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
        auto *row = new QHBoxLayout(group);
        row->addWidget(text, 1);
        row->addWidget(save, 0, Qt::AlignTop);
        // Only the multi-line memos get stretch 1 and share the page's spare height; the one-line
        // subject row keeps its height.
        layout->addWidget(group, qobject_cast<Memo *>(text) ? 1 : 0);
        return group;
    };
    editempfaenger = make<Memo>(TabEmail, "editempfaenger");
    GroupBox2 = box("GroupBox2", QStringLiteral("Empfänger-Liste 1"), editempfaenger, SpeedButton2, "SpeedButton2");
    editempfaenger2 = make<Memo>(TabEmail, "editempfaenger2");
    GroupBox3 = box("GroupBox3", QStringLiteral("Empfänger-Liste 2"), editempfaenger2, SpeedButton4, "SpeedButton4");
    editBetreff = make<Edit>(TabEmail, "editBetreff");
    GroupBox4 = box("GroupBox4", QStringLiteral("Betreff"), editBetreff, SpeedButton3, "SpeedButton3");
    editbody = make<Memo>(TabEmail, "editbody");
    GroupBox5 = box("GroupBox5", QStringLiteral("Inhalt der Email"), editbody, SpeedButton1, "SpeedButton1");
    Label1 = make<QLabel>(TabEmail, "Label1",
                          QStringLiteral("Änderungen müssen durch Klick auf das Diskettensymbol rechts gespeichert werden!"));
    Label1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    layout->addWidget(Label1);
    return TabEmail;
}

void TFStammdaten::FormCreate()
{
    const platform::sys::IniFile ini(platform::sys::settingsFile());
    editBetreff->setText(ini.ReadString(QStringLiteral("Mail"), QStringLiteral("Betreff"), QString()));
    // FMain has to exist here, because the three file paths are read from it.
    loadMemo(editempfaenger, FMain->EmpfaengerFile);
    loadMemo(editempfaenger2, FMain->Empfaenger2File);
    loadMemo(editbody, FMain->BodyFile);

    // One tab per group, in the order st_gruppen holds them, each knowing its group's id.
    m_groupIds.clear();
    // ZugTab is cleared first, so tabs and m_groupIds stay in step: tab 0 is "Alle Züge" and tab i
    // + 1 belongs to m_groupIds[i].
    ZugTab->clearTabs();
    ZugTab->addTab(QStringLiteral("Alle Züge"));
    platform::db::Table *groups = Data->st_gruppen;
    // The bound controls are held still while the cursor runs over the groups, and the cursor is
    // put back on the first group afterwards.
    groups->DisableControls();
    for (groups->First(); !groups->Eof(); groups->Next()) {
        m_groupIds.append(groups->FieldByName(QStringLiteral("id"))->AsInteger());
        ZugTab->addTab(groups->FieldByName(QStringLiteral("gruppe"))->AsString());
    }
    groups->First();
    groups->EnableControls();
    ZugTab->setTabIndex(0);

    // With the box checked and tab 0 chosen, the first filter is "aktiv".
    ApplyTrainFilter();
}

void TFStammdaten::ApplyTrainFilter()
{
    // Built as an optional "aktiv" plus " and gruppe = id", then trimmed and stripped of a leading
    // "and ". For group ids [5, 7] on tab 2, checked gives "aktiv and gruppe = 7"; unchecked gives
    // " and gruppe = 7", trimmed to "and gruppe = 7" and cut to "gruppe = 7".
    QString filter;
    if (aktivezuege->Checked())
        filter = QStringLiteral("aktiv");
    const int tab = ZugTab->TabIndex();
    // Tab 0 ("Alle Züge") and any index past the known groups add no group condition.
    if (tab > 0 && tab <= m_groupIds.size())
        filter += platform::sys::Format(QStringLiteral(" and gruppe = %d"), {QString::number(m_groupIds.at(tab - 1))});
    filter = filter.trimmed();
    if (filter.startsWith(QLatin1String("and")))
        filter.remove(0, 4);
    // On tab 0 with the box unchecked the filter is empty, while filtering stays switched on.
    Data->st_terminal->SetFilter(filter);
    Data->st_terminal->SetFiltered(true);
}

void TFStammdaten::aktivezuegeClick()
{
    ApplyTrainFilter();
}

void TFStammdaten::ZugTabChange()
{
    ApplyTrainFilter();
}

void TFStammdaten::ToolButton1Click()
{
    platform::db::Table *t = Data->st_terminal;
    // Acts on the current row of st_terminal: Mo to Fr are set, while Sa and So are left as they
    // are.
    t->Edit();
    for (const char *day : {"Mo", "Di", "Mi", "Do", "Fr"})
        t->FieldByName(QLatin1String(day))->SetAsBoolean(true);
    // The filter is not applied again, because the aktiv flag is not touched.
    t->Post();
}

void TFStammdaten::ToolButton3Click()
{
    platform::db::Table *t = Data->st_terminal;
    t->Edit();
    for (const char *day : {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So", "aktiv"})
        t->FieldByName(QLatin1String(day))->SetAsBoolean(false);
    t->Post();
    // Applied again so that, with "nur aktive Züge" checked, the deactivated train leaves the
    // list.
    ApplyTrainFilter();
}

void TFStammdaten::SpeedButton1Click()
{
    saveMemo(editbody, FMain->BodyFile);
}

void TFStammdaten::SpeedButton2Click()
{
    saveMemo(editempfaenger, FMain->EmpfaengerFile);
}

void TFStammdaten::SpeedButton3Click()
{
    platform::sys::IniFile ini(platform::sys::settingsFile());
    // Same section and key that FormCreate reads and that the timetable window's mail uses as its
    // subject.
    ini.WriteString(QStringLiteral("Mail"), QStringLiteral("Betreff"), editBetreff->Text());
}

void TFStammdaten::SpeedButton4Click()
{
    saveMemo(editempfaenger2, FMain->Empfaenger2File);
}

void TFStammdaten::FormClose()
{
    // A post that fails keeps the window open.
    if (editing(Data->st_terminal))
        Data->st_terminal->Post();
    // st_terminal is posted before st_gruppen; if its post throws, a pending group edit is not
    // posted either.
    if (editing(Data->st_gruppen))
        Data->st_gruppen->Post();
}

} // namespace trassel

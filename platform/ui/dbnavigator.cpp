/*
 * Builds the navigator's buttons from one table and keeps their enabled state in step with the
 * dataset. The Link passes every dataset notice (active, data, scroll, editing, record change) to
 * updateButtons(), which derives each button's state from the link and the dataset. A click goes
 * through BtnClick, which ignores disabled buttons, runs the dataset call in act() guarded, emits
 * OnClick only when that call ran through, and then refreshes the buttons. The infos table follows
 * the order of NavigateBtn, so one enum value indexes both infos and m_buttons.
 */
#include "dbnavigator.h"

#include "application.h"
#include "controls.h"

#include "platform/db/dataset.h"
#include "platform/ui/messages.h"

#include <QHBoxLayout>

namespace platform::ui {

// The question act() asks before nbDelete while ConfirmDelete is on.
QString navigatorQuestion()
{
    return QStringLiteral("Datensatz löschen?");
}

// Each notice only re-derives the button states; the owner pointer is borrowed, and the navigator
// deletes the link.
class DBNavigator::Link : public platform::db::DataLink
{
public:
    explicit Link(DBNavigator *owner) : m_owner(owner) {}

protected:
    void ActiveChanged() override { m_owner->updateButtons(); }
    void DataSetChanged() override { m_owner->updateButtons(); }
    void DataSetScrolled() override { m_owner->updateButtons(); }
    void EditingChanged() override { m_owner->updateButtons(); }
    void RecordChanged(platform::db::Field *) override { m_owner->updateButtons(); }

private:
    DBNavigator *m_owner;
};

namespace {
struct ButtonInfo
{
    const char *name;
    const char *glyph;
    const char *hint;
};
// Read by NavigateBtn value from nbFirst to nbRefresh, so the entries must stay in enum order with
// one entry per kind.
const ButtonInfo infos[] = {
    {"nbFirst", "|◀", "Erster Datensatz"},
    {"nbPrior", "◀", "Vorheriger Datensatz"},
    {"nbNext", "▶", "Nächster Datensatz"},
    {"nbLast", "▶|", "Letzter Datensatz"},
    {"nbInsert", "+", "Datensatz einfügen"},
    {"nbDelete", "−", "Datensatz löschen"},
    {"nbEdit", "▲", "Datensatz bearbeiten"},
    {"nbPost", "✓", "Datensatz speichern"},
    {"nbCancel", "✗", "Bearbeitung abbrechen"},
    {"nbRefresh", "↻", "Daten aktualisieren"},
};
} // namespace

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent), m_link(new Link(this))
{
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    for (int i = 0; i <= nbRefresh; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(infos[i].name));
        b->setText(QString::fromUtf8(infos[i].glyph));
        b->setToolTip(QString::fromUtf8(infos[i].hint));
        // Buttons take no focus, so a click leaves focus where it was; only Prior and Next repeat
        // while held down.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(i == nbPrior || i == nbNext);
        if (i == nbCancel)
            setDiscardsInput(b);
        // i is captured by value, so each button calls BtnClick with its own kind.
        connect(b, &QToolButton::clicked, this, [this, i] { BtnClick(NavigateBtn(i)); });
        box->addWidget(b);
        m_buttons[i] = b;
    }
    box->addStretch();
    // Sets the start state; without an active dataset every button is disabled.
    updateButtons();
}

DBNavigator::~DBNavigator()
{
    delete m_link;
}

platform::db::DataSource *DBNavigator::DataSource() const
{
    return m_link->GetDataSource();
}

void DBNavigator::setDataSource(platform::db::DataSource *source)
{
    m_link->SetDataSource(source);
    updateButtons();
}

void DBNavigator::setVisibleButtons(NavButtons buttons)
{
    m_visible = buttons;
    for (int i = 0; i <= nbRefresh; ++i)
        m_buttons[i]->setVisible(buttons & navButton(NavigateBtn(i)));
}

void DBNavigator::setFlat(bool on)
{
    m_flat = on;
    for (auto *b : m_buttons)
        b->setAutoRaise(on);
}

void DBNavigator::setShowHint(bool on)
{
    m_showHint = on;
    for (int i = 0; i <= nbRefresh; ++i)
        m_buttons[i]->setToolTip(on ? QString::fromUtf8(infos[i].hint) : QString());
}

void DBNavigator::updateButtons()
{
    platform::db::DataSet *ds = m_link->GetDataSet();
    // Every flag below requires active, which requires a dataset, so ds is only dereferenced when
    // non-null. Example: a modifiable dataset that is not empty, browsed with Bof set: First and
    // Prior are off; Next, Last, Insert, Delete, Edit and Refresh are on; Post and Cancel stay off
    // until editing.
    const bool active = m_link->Active() && ds;
    const bool editing = active && m_link->Editing();
    const bool canModify = active && ds->CanModify() && !m_link->ReadOnly();
    const bool upEnabled = active && !ds->Bof();
    const bool downEnabled = active && !ds->Eof();
    m_buttons[nbFirst]->setEnabled(upEnabled);
    m_buttons[nbPrior]->setEnabled(upEnabled);
    m_buttons[nbNext]->setEnabled(downEnabled);
    m_buttons[nbLast]->setEnabled(downEnabled);
    m_buttons[nbInsert]->setEnabled(canModify);
    m_buttons[nbDelete]->setEnabled(canModify && !ds->IsEmpty());
    m_buttons[nbEdit]->setEnabled(canModify && !editing);
    m_buttons[nbPost]->setEnabled(canModify && editing);
    m_buttons[nbCancel]->setEnabled(canModify && editing);
    m_buttons[nbRefresh]->setEnabled(active);
}

void DBNavigator::BtnClick(NavigateBtn b)
{
    // A disabled button does nothing here, also when BtnClick is called from code.
    if (!m_buttons[b]->isEnabled())
        return;
    // OnClick follows only when guarded reports that the action completed; the buttons are
    // refreshed in both cases.
    if (guarded([&] { act(b); }))
        guarded([&] { emit OnClick(b); });
    updateButtons();
}

void DBNavigator::act(NavigateBtn b)
{
    platform::db::DataSet *ds = m_link->GetDataSet();
    if (!ds)
        return;
    switch (b) {
    case nbFirst: ds->First(); break;
    case nbPrior: ds->Prior(); break;
    case nbNext: ds->Next(); break;
    case nbLast: ds->Last(); break;
    case nbInsert: ds->Insert(); break;
    case nbDelete:
        // Without ConfirmDelete the record is deleted at once. A No answer deletes nothing, yet
        // counts as a completed action, so OnClick is still emitted.
        if (!m_confirmDelete
            || platform::ui::MessageDlg(navigatorQuestion(), platform::ui::MsgIcon::Question,
                                         platform::ui::MsgButtons::YesNo)
                   == platform::ui::MsgResult::Yes)
            ds->Delete();
        break;
    case nbEdit: ds->Edit(); break;
    case nbPost: ds->Post(); break;
    case nbCancel: ds->Cancel(); break;
    case nbRefresh: ds->Refresh(); break;
    }
}

DBNavigator *makeFlatNavigator(QWidget *parent, const char *name, NavButtons buttons,
                               platform::db::DataSource *source)
{
    auto *navigator = new DBNavigator(parent);
    navigator->setObjectName(QLatin1String(name));
    navigator->setVisibleButtons(buttons);
    navigator->setFlat(true);
    navigator->setDataSource(source);
    return navigator;
}

} // namespace platform::ui

/*
 * A tool dialog with two pages over the repair window's parts data source: an input page of bound
 * edits and a grid overview of the same rows. Every control is bound once, when the dialog is
 * built, to whatever repair window exists at that moment. Closing by any route passes through
 * done, which posts an edited part and has the repair window recompute the invoice amount; Abbruch
 * also cancels the current edit. The third button copies the current part's name into a new row of
 * the category that comes next in the categories' Reihe order.
 */
#include "velmora/austausch.h"

#include "velmora/Fensterteile.h"
#include "velmora/Reparaturen1.h"

#include "platform/db/dataset.h"
#include "platform/db/editing.h"
#include "platform/sys/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"
#include "platform/ui/messages.h"
#include "platform/ui/tabs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

using namespace platform::db;
using platform::sys::Format;

// Null whenever no dialog exists; QPointer clears it when the dialog is destroyed.
QPointer<Tfaustausch> faustausch;

namespace {

// Null when no repair window is open. Controls are bound only once, in the constructor, so they
// keep whatever this returns at that moment.
DataSource *parts()
{
    return Freparatur ? Freparatur->Ersatzteil1 : nullptr;
}

} // namespace

Tfaustausch::Tfaustausch(QWidget *parent) : platform::ui::Dialog(parent)
{
    using namespace platform::ui;
    named(this, "faustausch");
    setWindowTitle(QStringLiteral("Einzelteile zur Rechnung"));
    setWindowFlag(Qt::Tool);

    PageControl1 = make<PageControl>(this, "PageControl1");
    PageControl1->setTabPosition(QTabWidget::South);
    PageControl1->addTab(createInputPage(), QStringLiteral("Eingabe"));
    PageControl1->addTab(createOverviewPage(), QStringLiteral("Übersicht"));
    // The input page is the one shown first.
    PageControl1->setActivePage(TabSheet1);

    Button1 = make<Button>(this, "Button1", QStringLiteral("OK"));
    // OK and Abbruch close through their modal results and so reach done. Weitere Kategorie has no
    // modal result, so clicking it leaves the dialog open.
    Button1->setModalResult(mrOk);
    Button2 = make<Button>(this, "Button2", QStringLiteral("Abbruch"));
    Button2->setModalResult(mrCancel);
    Button2->setCancel(true);
    Button3 = make<Button>(this, "Button3", QStringLiteral("&Weitere Kategorie"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addSpacing(12);
    buttons->addWidget(Button3);
    buttons->addStretch(1);

    auto *form = new QHBoxLayout(this);
    form->addWidget(PageControl1, 1);
    form->addLayout(buttons);
    resize(560, 340);

    on(Button2, &Button::OnClick, this, &Tfaustausch::Button2Click);
    on(Button3, &Button::OnClick, this, &Tfaustausch::Button3Click);
}

Tfaustausch::~Tfaustausch() = default;

QWidget *Tfaustausch::createInputPage()
{
    using namespace platform::ui;
    TabSheet1 = make<QWidget>(this, "TabSheet1");
    DBNavigator1 = makeNavigator(TabSheet1, "DBNavigator1", parts(), EditNavButtons);
    DBEdit1 = makeBound<DBEdit>(TabSheet1, "DBEdit1", parts(), QStringLiteral("Ersatzteil"));
    DBEdit2 = makeBound<DBEdit>(TabSheet1, "DBEdit2", parts(), QStringLiteral("Betriebsstunden"));
    DBEdit3 = makeBound<DBEdit>(TabSheet1, "DBEdit3", parts(), QStringLiteral("Betrag"));
    DBLookupComboBox1 =
        makeBound<DBLookupComboBox>(TabSheet1, "DBLookupComboBox1", parts(), QStringLiteral("Typname"));
    Label5 = make<QLabel>(TabSheet1, "Label5", QStringLiteral("Beschreibung"));
    DBMemo1 = makeBound<DBMemo>(TabSheet1, "DBMemo1", parts(), QStringLiteral("Notiz"));
    Label5->setBuddy(DBMemo1);

    auto *fields = new QGridLayout;
    const QList<QPair<QString, QWidget *>> rows{{QStringLiteral("Ersatzteil"), DBEdit1},
                                                {QStringLiteral("&Betriebsstunden"), DBEdit2},
                                                {QStringLiteral("Betrag"), DBEdit3},
                                                {QStringLiteral("Kategorie"), DBLookupComboBox1}};
    for (int i = 0; i < rows.size(); ++i) {
        // Label1 to Label4 follow the four rows, which leaves the name Label5 for the memo's
        // label.
        const QByteArray name = "Label" + QByteArray::number(i + 1);
        // Each caption is created for the widget in its row.
        fields->addWidget(caption(TabSheet1, name.constData(), rows[i].first, rows[i].second), i, 0);
        fields->addWidget(rows[i].second, i, 1);
    }
    auto *page = new QVBoxLayout(TabSheet1);
    page->addWidget(DBNavigator1, 0, Qt::AlignLeft);
    page->addLayout(fields);
    page->addWidget(Label5);
    page->addWidget(DBMemo1, 1);
    return TabSheet1;
}

QWidget *Tfaustausch::createOverviewPage()
{
    using namespace platform::ui;
    TabSheet2 = make<QWidget>(this, "TabSheet2");
    DBGrid1 = make<DBGrid>(TabSheet2, "DBGrid1");
    DBGrid1->setDataSource(parts());
    DBGrid1->addColumn(QStringLiteral("Ersatzteil"));
    DBGrid1->addColumn(QStringLiteral("Betriebsstunden"), QStringLiteral("h"));
    DBGrid1->addColumn(QStringLiteral("Betrag"));
    DBGrid1->addColumn(QStringLiteral("Typname"));
    // Called once, after all four columns have been added.
    DBGrid1->columnsChanged();
    auto *page = new QVBoxLayout(TabSheet2);
    page->addWidget(DBGrid1);
    return TabSheet2;
}

void Tfaustausch::done(int result)
{
    // guarded returns false when FormClose raises an error, and the base done is then skipped.
    if (!platform::ui::guarded([this] { FormClose(); }))
        return;
    platform::ui::Dialog::done(result);
}

void Tfaustausch::FormClose()
{
    if (!Freparatur)
        return;
    // Only a row that is being edited is posted. The amount is recomputed on every close, even
    // when there is nothing to post.
    if (editing(Freparatur->Ersatzteil))
        Freparatur->Ersatzteil->Post();
    Freparatur->BetragNeuBerechnen();
}

void Tfaustausch::Button2Click()
{
    // Drops the unposted changes of the current part.
    if (Freparatur)
        Freparatur->Ersatzteil->Cancel();
}

void Tfaustausch::Button3Click()
{
    if (!Freparatur)
        return;
    DataSet *part = Freparatur->Ersatzteil;
    DataSet *category = Freparatur->TKategorie;
    // Posted first so that the copy is made from the row as entered.
    if (editing(part))
        part->Post();
    const QString name = Freparatur->ErsatzteilErsatzteil->AsString();
    const int nr = Freparatur->ErsatzteilTyp->AsInteger();

    // Example: a part in category Nr 12, which has Reihe 3, is copied into the category with Reihe
    // 4. If no category has Reihe 4, next becomes -1 and nothing is inserted. If no category has
    // Nr 12, next stays 12 and the copy keeps the same category.
    int next = nr;
    category->SetFilter(Format(QStringLiteral("Nr=%d"), {QString::number(nr)}));
    // FindFirst makes the match the current row, so the TKategorie fields read below come from
    // that row.
    if (category->FindFirst()) {
        const int reihe = Freparatur->TKategorieReihe->AsInteger();
        category->SetFilter(Format(QStringLiteral("Reihe = %d"), {QString::number(reihe + 1)}));
        next = category->FindFirst() ? Freparatur->TKategorieNr->AsInteger() : -1;
    }
    if (next == -1) {
        platform::ui::MessageDlg(QStringLiteral("Es existiert keine weitere Kategorie."),
                                  platform::ui::MsgIcon::Information, platform::ui::MsgButtons::Ok);
        return;
    }
    // The new row is left unposted and is posted later like any other edit, by FormClose or by the
    // next click here.
    part->Insert();
    Freparatur->ErsatzteilTyp->SetAsInteger(next);
    Freparatur->ErsatzteilErsatzteil->SetAsString(name);
}

} // namespace velmora

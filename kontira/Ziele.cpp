/*
 * An MDI window that edits the places table. The tool bar holds a new-row button, a delete button
 * and a flat navigator with the post and cancel buttons; the grid lists each place's "Ort". New
 * appends a row to Data->Ziele and moves focus to the grid; delete asks first, naming the place;
 * closing the window posts a row that is still being typed. The grid and navigator both work on
 * Data->Ziele1.
 */
#include "kontira/Ziele.h"

#include "kontira/Daten.h"

#include "platform/db/editing.h"
#include "platform/ui/messages.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/kit.h"
#include "platform/ui/toolbar.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace kontira {

using namespace platform::db;
using namespace platform::ui;

QPointer<TFZiele> FZiele;

TFZiele::TFZiele(QWidget *parent) : Form(parent)
{
    named(this, "FZiele");
    setCaption(QStringLiteral("Orte bearbeiten"));
    // nullptr without the data module; the navigator and grid then get no source.
    DataSource *places = Data ? Data->Ziele1 : nullptr;
    resize(320, 400);

    ToolBar1 = make<ToolBar>(this, "ToolBar1");
    ToolBar1->setShowCaptions(false);
    ToolButton6 = ToolBar1->addButton(QStringLiteral("ToolButton6"), QString(), QStringLiteral("Neuer Datensatz"),
                                      style()->standardIcon(QStyle::SP_FileIcon));
    ToolButton8 = ToolBar1->addButton(QStringLiteral("ToolButton8"), QString(), QStringLiteral("Datensatz löschen"),
                                      style()->standardIcon(QStyle::SP_TrashIcon));
    ToolBar1->addSeparatorItem(QStringLiteral("ToolButton1"));
    DBNavigator1 = makeFlatNavigator(ToolBar1, "DBNavigator1", PostCancelNavButtons, places);
    ToolBar1->addControl(DBNavigator1);

    DBGrid1 = make<DBGrid>(this, "DBGrid1");
    DBGrid1->addColumn(QStringLiteral("Ort"), {}, 220);
    DBGrid1->columnsChanged();
    DBGrid1->setDataSource(places);

    // The grid keeps to the left edge.
    auto *body = new QHBoxLayout;
    body->addWidget(DBGrid1);
    body->addStretch(1);
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(2);
    form->addWidget(ToolBar1);
    form->addLayout(body, 1);
    DBGrid1->setMinimumWidth(280);

    on(ToolButton6, &ToolButton::OnClick, this, &TFZiele::ToolButton6Click);
    on(ToolButton8, &ToolButton::OnClick, this, &TFZiele::ToolButton8Click);
}

TFZiele::~TFZiele() = default;

void TFZiele::ToolButton6Click()
{
    Data->Ziele->Append();
    // Focus goes to the grid so typing goes straight into the new row.
    DBGrid1->setFocus();
}

void TFZiele::ToolButton8Click()
{
    Table *places = Data->Ziele;
    // The name is read before the question, so it names the row that is deleted, e.g. "Wollen Sie
    // den Ort Bremen wirklich löschen?".
    const QString place = places->FieldByName(QStringLiteral("Ort"))->AsString();
    if (MessageDlg(QStringLiteral("Wollen Sie den Ort %1 wirklich löschen?").arg(place), MsgIcon::Question,
                   MsgButtons::YesNo)
        == MsgResult::Yes)
        places->Delete();
}

void TFZiele::FormClose()
{
    // A place being typed is kept without a question.
    Table *places = Data ? Data->Ziele : nullptr;
    if (editing(places))
        places->Post();
}

} // namespace kontira

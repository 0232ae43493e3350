/*
 * A place chooser over the places data source: a read-only grid with one "Ort" column that always
 * selects whole rows. A cell click, a double click or a click on OK each copy the current row of
 * the places table Data->Ziele into OrtName and OrtId. A double click also ends the dialog with
 * mrOk, so the caller reads the row that was just double-clicked.
 */
#include "kontira/Ortwahl.h"

#include "kontira/Daten.h"

#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/kit.h"
#include "platform/ui/statusbar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace kontira {

using namespace platform::ui;

TFOrtwahl::TFOrtwahl(QWidget *owner) : Dialog(owner)
{
    named(this, "FOrtwahl");
    setWindowTitle(QStringLiteral("Ort auswählen"));
    setWindowFlag(Qt::Tool);

    Liste = make<DBGrid>(this, "Liste");
    Liste->addColumn(QStringLiteral("Ort"), {}, 220);
    Liste->setOptions(dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    Liste->setReadOnly(true);
    // Without the data module the grid has no source.
    Liste->setDataSource(Data ? Data->Ziele1 : nullptr);

    Button1 = makeOkButton(this, "Button1", QStringLiteral("OK"));
    Button2 = makeCancelButton(this, "Button2", QStringLiteral("Abbruch"));
    StatusBar1 = make<StatusBar>(this, "StatusBar1");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Liste, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    resize(280, 340);

    on(Liste, &DBGrid::OnCellClick, this, &TFOrtwahl::ListeClick);
    on(Liste, &DBGrid::OnDblClick, this, &TFOrtwahl::ListeDblClick);
    on(Button1, &Button::OnClick, this, &TFOrtwahl::Button1Click);
}

void TFOrtwahl::takeCurrent()
{
    // Without the data module OrtName and OrtId keep their earlier values, empty and 0 if nothing
    // was taken.
    if (!Data)
        return;
    // Trimmed, so "Hamburg   " is taken as "Hamburg".
    OrtName = Data->Ziele->FieldByName(QStringLiteral("Ort"))->AsString().trimmed();
    OrtId = Data->Ziele->FieldByName(QStringLiteral("id"))->AsInteger();
}

void TFOrtwahl::ListeClick()
{
    takeCurrent();
}

void TFOrtwahl::ListeDblClick()
{
    takeCurrent();
    // The place is taken before the dialog ends, so OrtName and OrtId are set when the caller sees
    // mrOk.
    setModalResult(mrOk);
}

void TFOrtwahl::Button1Click()
{
    takeCurrent();
}

} // namespace kontira

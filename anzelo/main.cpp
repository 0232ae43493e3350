/*
 * Builds the settings window, binds its controls to the data module's sources, and turns the
 * button clicks into posts, cancels and new numbered rows on the tables of Data. Controls get only
 * their field names in the constructor; LinkDataModule gives them their data sources, so it has to
 * run after the data module exists, as CreateForms does. Every click handler reaches the tables
 * through the global Data pointer, not through a member of the form. FreeForms destroys the module
 * before the window.
 */
#include "main.h"

#include "daten.h"

#include "platform/db/editing.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/kit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace anzelo {

using platform::db::editing;

QPointer<TForm1> Form1;

TForm1::TForm1(QWidget *parent) : platform::ui::Form(parent)
{
    using namespace platform::ui;
    named(this, "Form1");
    setCaption(QStringLiteral("Display-Einstellungen"));

    // Announcement across the top.
    GroupBox1 = make<QGroupBox>(this, "GroupBox1", QStringLiteral("Text"));
    Label1 = make<QLabel>(GroupBox1, "Label1", QStringLiteral("Ansage:"));
    DBEdit1 = make<DBEdit>(GroupBox1, "DBEdit1");
    // Only the field name is set here; the data source follows in LinkDataModule.
    DBEdit1->setDataField(QStringLiteral("Text"));
    Label2 = make<QLabel>(GroupBox1, "Label2", QStringLiteral("aktiv"));
    DBCheckBox1 = make<DBCheckBox>(GroupBox1, "DBCheckBox1");
    DBCheckBox1->setDataField(QStringLiteral("aktiv"));
    btsavetext = make<Button>(GroupBox1, "btsavetext", QStringLiteral("Speichern"));
    Label1->setBuddy(DBEdit1);
    Label2->setBuddy(DBCheckBox1);
    auto *textRow = new QHBoxLayout(GroupBox1);
    textRow->addWidget(Label1);
    // The edit gets stretch 1, so it alone widens with the window.
    textRow->addWidget(DBEdit1, 1);
    textRow->addSpacing(12);
    textRow->addWidget(Label2);
    textRow->addWidget(DBCheckBox1);
    textRow->addSpacing(12);
    textRow->addWidget(btsavetext);

    // Picture list at the left.
    GroupBox2 = make<QGroupBox>(this, "GroupBox2", QStringLiteral("Bilder"));
    DBGrid1 = make<DBGrid>(GroupBox2, "DBGrid1");
    DBGrid1->addColumn(QStringLiteral("Nr"), {}, 50);
    DBGrid1->addColumn(QStringLiteral("Datei"), {}, 260);
    DBGrid1->addColumn(QStringLiteral("Zeit"), {}, 60);
    DBGrid1->addColumn(QStringLiteral("Aktiv"), {}, 50);
    auto *gridBox = new QVBoxLayout(GroupBox2);
    gridBox->addWidget(DBGrid1);

    // The current picture to the right of the grid.
    auto *picture = new QWidget(this);
    Button3 = make<Button>(picture, "Button3", QStringLiteral("Neues Bild"));
    Label3 = make<QLabel>(picture, "Label3", QStringLiteral("Nr"));
    DBEdit2 = make<DBEdit>(picture, "DBEdit2");
    DBEdit2->setDataField(QStringLiteral("Nr"));
    Label4 = make<QLabel>(picture, "Label4", QStringLiteral("Bild"));
    DBEdit3 = make<DBEdit>(picture, "DBEdit3");
    DBEdit3->setDataField(QStringLiteral("Datei"));
    Label5 = make<QLabel>(picture, "Label5", QStringLiteral("Zeit"));
    DBEdit4 = make<DBEdit>(picture, "DBEdit4");
    DBEdit4->setDataField(QStringLiteral("Zeit"));
    Label6 = make<QLabel>(picture, "Label6", QStringLiteral("Aktiv"));
    DBCheckBox2 = make<DBCheckBox>(picture, "DBCheckBox2");
    DBCheckBox2->setDataField(QStringLiteral("Aktiv"));
    Button1 = make<Button>(picture, "Button1", QStringLiteral("Speichern"));
    Button2 = make<Button>(picture, "Button2", QStringLiteral("Abbruch"));
    setDiscardsInput(Button2);
    Label3->setBuddy(DBEdit2);
    Label4->setBuddy(DBEdit3);
    Label5->setBuddy(DBEdit4);
    Label6->setBuddy(DBCheckBox2);
    auto *fields = new QGridLayout(picture);
    fields->addWidget(Button3, 0, 0, 1, 2, Qt::AlignLeft);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(DBEdit2, 1, 1);
    fields->addWidget(Label4, 2, 0);
    fields->addWidget(DBEdit3, 2, 1);
    fields->addWidget(Label5, 3, 0);
    fields->addWidget(DBEdit4, 3, 1);
    fields->addWidget(Label6, 4, 0);
    fields->addWidget(DBCheckBox2, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    fields->addLayout(buttons, 5, 0, 1, 2);
    // Row 6 stays empty and takes all spare height, which keeps the fields at the top.
    fields->setRowStretch(6, 1);
    fields->setColumnMinimumWidth(1, 220);

    auto *lower = new QHBoxLayout;
    // The grid box takes the spare width; the picture panel keeps its own size.
    lower->addWidget(GroupBox2, 1);
    lower->addWidget(picture);
    auto *form = new QVBoxLayout(this);
    form->addWidget(GroupBox1);
    // The lower row takes the spare height, so the text box keeps its own height.
    form->addLayout(lower, 1);
    resize(820, 480);

    on(btsavetext, &Button::OnClick, this, &TForm1::btsavetextClick);
    on(Button1, &Button::OnClick, this, &TForm1::Button1Click);
    on(Button2, &Button::OnClick, this, &TForm1::Button2Click);
    on(Button3, &Button::OnClick, this, &TForm1::Button3Click);
}

TForm1::~TForm1() = default;

void TForm1::LinkDataModule(TData *data)
{
    // The announcement controls share text1 and all picture controls share image1, so the grid and
    // the single edits show the same current picture.
    DBEdit1->setDataSource(data->text1);
    DBCheckBox1->setDataSource(data->text1);
    DBGrid1->setDataSource(data->image1);
    DBEdit2->setDataSource(data->image1);
    DBEdit3->setDataSource(data->image1);
    DBEdit4->setDataSource(data->image1);
    DBCheckBox2->setDataSource(data->image1);
}

void TForm1::btsavetextClick()
{
    // Posts only when editing reports a change in progress; otherwise the click does nothing.
    if (editing(Data->Text))
        Data->Text->Post();
}

void TForm1::Button1Click()
{
    if (editing(Data->Image))
        Data->Image->Post();
}

void TForm1::Button2Click()
{
    // Cancel drops only the unsaved edits of the current row; a row that Button3Click has already
    // posted stays stored.
    if (editing(Data->Image))
        Data->Image->Cancel();
}

void TForm1::Button3Click()
{
    // A pending change (its Nr too) is stored first, so the highest number read is current.
    if (editing(Data->Image))
        Data->Image->CheckBrowseMode();

    // The scratch query is closed before its SQL is replaced; with the descending order its first
    // row holds the highest number, which FieldByName reads right after Open.
    Data->query->Close();
    Data->query->SQL().Clear();
    Data->query->SQL().Add(QStringLiteral("select nr from image order by nr desc"));
    Data->query->Open();
    // Empty table or only empty numbers: 0.
    const int highest = Data->query->FieldByName(QStringLiteral("nr"))->AsInteger();

    // The new row is posted at once with its number, for example 8 after a highest of 7, and Edit
    // then reopens it for Datei, Zeit and Aktiv, which Speichern or Abbruch finish.
    Data->Image->Append();
    Data->ImageNr->SetAsInteger(highest + 1);
    Data->Image->Post();
    Data->Image->Edit();
}

void CreateForms()
{
    // The window is created before the data module, whose constructor may show an error and leave
    // the tables closed; the binding is done either way.
    Form1 = new TForm1;
    Data = new TData;
    Form1->LinkDataModule(Data);
}

void FreeForms()
{
    // Data goes first, its destructor closing the tables; a QPointer is null once its object is
    // gone, and deleting null does nothing.
    delete Data.data();
    delete Form1.data();
}

} // namespace anzelo

// Data-aware edits, check box, combo boxes, lookup combo box, label and navigator over a real
// dataset; the database is checked afterwards.
#include "dbfixture.h"

#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/mdi.h"
#include "platform/ui/toolbar.h"

#include "platform/sys/errors.h"

#include "support/events.h"
#include "support/seams.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::dsBrowse;
using platform::db::dsEdit;
using platform::db::dsInsert;
using platform::ui::MsgResult;
using testsupport::messages;

namespace {

// A DbFixture whose add() puts widgets into the test form and binds data controls to the fixture's
// data source.
class DBControls : public uitest::DbFixture
{
protected:
    template<class W>
    W *add(W *w, const QString &field = {})
    {
        // The vertical layout is created on the first add. Passing the form as parent installs it
        // on the form.
        if (!m_form->layout())
            new QVBoxLayout(m_form.get());
        m_form->layout()->addWidget(w);
        // The check is at compile time, so widgets without a field binding, such as Button or
        // DBNavigator, compile without setDataSource.
        if constexpr (std::is_base_of_v<FieldBinding, W>) {
            w->setDataSource(m_source);
            w->setDataField(field);
        }
        return w;
    }
};

} // namespace

TEST_F(DBControls, EditShowsDisplayTextUntilFocusedThenEditText)
{
    auto *preis = add(new DBEdit, "Preis");
    auto *name = add(new DBEdit, "Fahrzeug");
    m_fahrzeug->Open();
    showForm();
    // Focusing name first leaves preis unfocused, so it shows the field's display text with
    // grouping and currency.
    name->setFocus();
    EXPECT_EQ(preis->Text(), "85.000,50 €");
    EXPECT_EQ(name->MaxLength(), 40) << "maximum length = field size";
    preis->setFocus();
    // Once focused, the edit shows the field's edit text, which differs from the display text.
    EXPECT_EQ(preis->Text(), m_fahrzeug->FieldByName("Preis")->Text());
    EXPECT_NE(preis->Text(), "85.000,50 €");
    name->setFocus();
    EXPECT_EQ(preis->Text(), "85.000,50 €");
    // Moving focus alone does not put the dataset into edit state.
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse) << "looking is not editing";
}

TEST_F(DBControls, FirstKeystrokeEditsAndPostWritesTheTypedText)
{
    auto *name = add(new DBEdit, "Fahrzeug");
    auto *other = add(new DBEdit, "Hersteller");
    m_fahrzeug->Open();
    showForm();
    name->setFocus();
    name->selectAll();
    // With all text selected, the 'x' replaces it. The first keystroke is what starts editing.
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_EQ(m_fahrzeug->State(), dsEdit) << "the first keystroke puts the dataset into edit";
    QTest::keyClicks(name, "-Ware");
    other->setFocus();
    // The text reaches the field when focus leaves. Post then writes only that column, so the
    // other field keeps its stored value.
    EXPECT_EQ(m_fahrzeug->FieldByName("Fahrzeug")->AsString(), "x-Ware") << "leaving hands the text in";
    m_fahrzeug->Post();
    EXPECT_EQ(scalar("select Fahrzeug from Fahrzeug where Id = 1"), "x-Ware");
    EXPECT_EQ(scalar("select Hersteller from Fahrzeug where Id = 1"), "MAN");
}

// Post also takes the text from the edit that still has focus, so no focus change is needed before
// posting.
TEST_F(DBControls, PostCollectsTheTextOfTheFocusedEdit)
{
    auto *name = add(new DBEdit, "Fahrzeug");
    m_fahrzeug->Open();
    showForm();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "Neu");
    m_fahrzeug->Post();
    EXPECT_EQ(scalar("select Fahrzeug from Fahrzeug where Id = 1"), "Neu");
}

// An invalid date fails when focus leaves. The text is kept, focus returns to the edit, and the
// record stays in edit state.
TEST_F(DBControls, TextTheFieldCannotTakeShowsTheErrorAndKeepsTheRecordInEdit)
{
    auto *datum = add(new DBEdit, "Kaufdatum");
    auto *name = add(new DBEdit, "Fahrzeug");
    m_fahrzeug->Open();
    showForm();
    datum->setFocus();
    datum->selectAll();
    QTest::keyClicks(datum, "32.13.2004");
    name->setFocus();
    ASSERT_EQ(messages().count(), 1);
    EXPECT_TRUE(messages().last().text.contains("32.13.2004"));
    // The wait gives the event loop a turn before hasFocus is checked.
    QTest::qWait(1);
    EXPECT_TRUE(datum->hasFocus()) << "the user stays on the edit";
    EXPECT_EQ(datum->Text(), "32.13.2004");
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);

    // Post reads the text again, fails the same way, and leaves the database row unchanged.
    EXPECT_THROW(m_fahrzeug->Post(), platform::sys::EConvertError) << "the post takes the text again";
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    EXPECT_EQ(scalar("select Kaufdatum from Fahrzeug where Id = 1"), "2004-03-15 00:00:00");

    // Escape gives the field's value back; the record can then be cancelled.
    QTest::keyClick(datum, Qt::Key_Escape);
    // Escape replaces the bad text with the field's value in edit format, after which Cancel
    // returns to browse.
    EXPECT_EQ(datum->Text(), "15.03.2004");
    m_fahrzeug->Cancel();
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
}

TEST_F(DBControls, MaskedTimeEditAndAnEmptyMaskClearsTheField)
{
    m_fahrzeug->Open();
    // The mask is set on the field before the DBEdit is bound to it, so the edit takes the field's
    // mask.
    m_fahrzeug->FieldByName("Abfahrt")->SetEditMask("!90:00;1;_");
    auto *zeit = add(new DBEdit, "Abfahrt");
    auto *name = add(new DBEdit, "Fahrzeug");
    showForm();
    zeit->setFocus();
    zeit->selectAll();
    // Backspace over the whole selection empties every mask position, so typing from position 0
    // starts from blanks.
    QTest::keyClick(zeit, Qt::Key_Backspace);
    zeit->setCursorPosition(0);
    QTest::keyClicks(zeit, "9:45");
    name->setFocus();
    m_fahrzeug->Post();
    // "9:45" right-aligns in the hour positions like the plain masked edit, and the stored
    // timestamp has time part 09:45.
    EXPECT_EQ(scalar("select Abfahrt from Fahrzeug where Id = 1"), "1899-12-30 09:45:00");

    zeit->setFocus();
    zeit->selectAll();
    // A fully cleared mask is empty, not partly filled, so leaving raises no message and Post
    // writes NULL.
    QTest::keyClick(zeit, Qt::Key_Delete);
    name->setFocus();
    EXPECT_EQ(messages().count(), 0);
    m_fahrzeug->Post();
    EXPECT_FALSE(scalar("select Abfahrt from Fahrzeug where Id = 1").isValid()) << "no time is NULL";
}

TEST_F(DBControls, MemoAndLabel)
{
    auto *memo = add(new DBMemo, "Beschreibung");
    auto *label = add(new DBText, "Preis");
    m_fahrzeug->Open();
    showForm();
    // The memo shows the field text, and the DBText label shows the display text, like an
    // unfocused DBEdit.
    EXPECT_EQ(memo->Text(), "Kipper");
    EXPECT_EQ(label->text(), "85.000,50 €");
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    // Typing into the memo starts editing, just as in a DBEdit.
    QTest::keyClicks(memo, " mit Kran");
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    m_fahrzeug->Post();
    EXPECT_EQ(scalar("select Beschreibung from Fahrzeug where Id = 1"), "Kipper mit Kran");
    // The next record shows empty text in both controls.
    m_fahrzeug->Next();
    EXPECT_EQ(memo->Text(), "");
    EXPECT_EQ(label->text(), "");
}

TEST_F(DBControls, CheckBoxShowsNullGreyAndWritesTheClickedState)
{
    // A null field shows as Grayed. Clicks alternate only between Checked and Unchecked unless
    // grey is allowed.
    auto *aktiv = add(new DBCheckBox("Aktiv"), "Aktiv");
    m_fahrzeug->Open();
    showForm();
    EXPECT_EQ(aktiv->State(), CheckState::Checked);
    m_fahrzeug->Last();
    EXPECT_EQ(aktiv->State(), CheckState::Grayed) << "a null flag shows grey";
    // Six pixels from the left and half the height, so the click lands on the box.
    const QPoint box(6, aktiv->height() / 2);
    QTest::mouseClick(aktiv, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    EXPECT_EQ(aktiv->State(), CheckState::Checked);
    QTest::mouseClick(aktiv, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(aktiv->State(), CheckState::Unchecked) << "no way back to grey";
    m_fahrzeug->Post();
    // The last unchecked state is written as 0.
    EXPECT_EQ(scalar("select Aktiv from Fahrzeug where Id = 3"), 0);

    // With grey allowed, a click from Unchecked goes to Grayed, and Grayed is written as NULL.
    aktiv->setAllowGrayed(true);
    QTest::mouseClick(aktiv, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(aktiv->State(), CheckState::Grayed);
    m_fahrzeug->Post();
    EXPECT_FALSE(scalar("select Aktiv from Fahrzeug where Id = 3").isValid());
}

TEST_F(DBControls, ComboBoxTakesFreeTextAndListItems)
{
    auto *herbox = add(new DBComboBox, "Hersteller");
    herbox->setItems({"Linde", "MAN", "Volvo"});
    auto *name = add(new DBEdit, "Fahrzeug");
    m_fahrzeug->Open();
    showForm();
    EXPECT_EQ(herbox->Text(), "MAN");
    herbox->setFocus();
    herbox->lineEdit()->selectAll();
    // This 39-character text is not in the list. The combo box takes it as free text, and the
    // field's size cuts it to 30 on posting.
    QTest::keyClicks(herbox, "Mercedes-Benz Nutzfahrzeuge Deutschland");
    name->setFocus();
    m_fahrzeug->Post();
    EXPECT_EQ(scalar("select Hersteller from Fahrzeug where Id = 1"), "Mercedes-Benz Nutzfahrzeuge De")
        << "cut to the field's 30 characters";

    m_fahrzeug->Next();
    herbox->setFocus();
    // Up selects an item from the list, and that item's text is what gets posted.
    QTest::keyClick(herbox, Qt::Key_Up);
    EXPECT_EQ(herbox->Text(), "MAN");
    m_fahrzeug->Post();
    EXPECT_EQ(scalar("select Hersteller from Fahrzeug where Id = 2"), "MAN");
}

// The lookup field maps Typ to a row of m_typen by Id and shows its Ftyp. The combo box lists all
// three rows of m_typen.
TEST_F(DBControls, LookupComboWritesTheKeyAndMovesItsList)
{
    m_typen->Open();
    m_fahrzeug->AddField("Id", platform::db::ftAutoInc);
    m_fahrzeug->AddField("Fahrzeug", platform::db::ftString, 40);
    m_fahrzeug->AddField("Typ", platform::db::ftInteger);
    // The arguments are: the new field's name, type and size; the key field in this dataset; the
    // list dataset; its key field; and its result field.
    m_fahrzeug->AddLookupField("typname", platform::db::ftString, 30, "Typ", m_typen, "Id", "Ftyp");
    auto *typ = add(new DBLookupComboBox, "typname");
    m_fahrzeug->Open();
    showForm();
    EXPECT_EQ(typ->count(), 3);
    EXPECT_EQ(typ->Text(), "LKW");
    m_fahrzeug->Next();
    EXPECT_EQ(typ->Text(), "Radlader");
    // RecNo is 1-based. Moving the main record does not move the list dataset.
    EXPECT_EQ(m_typen->RecNo(), 1) << "with a lookup field the list moves only when opened or picked";

    typ->showPopup();
    EXPECT_EQ(m_typen->RecNo(), 2) << "opening the list moves it to the shown row";
    typ->hidePopup();
    m_fahrzeug->Next();
    typ->showPopup();
    // This record's Typ holds no value, so opening the list goes to the first row.
    EXPECT_EQ(m_typen->RecNo(), 1) << "no value: the first row";
    // Model row 2 is the third entry. Return picks it, moves m_typen to RecNo 3 and puts the
    // record into edit, so Post writes key 3 into Typ.
    const QModelIndex stapler = typ->view()->model()->index(2, 0);
    typ->view()->setCurrentIndex(stapler);
    QTest::keyClick(typ->view(), Qt::Key_Return);
    EXPECT_EQ(typ->Text(), "Stapler");
    EXPECT_EQ(m_typen->RecNo(), 3) << "picking moves the list to the picked row";
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    m_fahrzeug->Post();
    EXPECT_EQ(scalar("select Typ from Fahrzeug where Id = 3"), 3);
}

TEST_F(DBControls, LookupComboOverAListSourceFollowsTheShownValue)
{
    m_typen->Open();
    auto *typ = add(new DBLookupComboBox, "Typ");
    // Without a lookup field, the combo box binds Typ directly and takes its list from a source, a
    // key field and a list field.
    typ->setListSource(m_typenSource);
    typ->setKeyField("Id");
    typ->setListField("Ftyp");
    m_fahrzeug->Open();
    showForm();
    EXPECT_EQ(typ->Text(), "LKW");
    m_fahrzeug->Next();
    EXPECT_EQ(typ->Text(), "Radlader");
    // Unlike the lookup-field case, the list dataset follows the shown value as soon as the record
    // changes.
    EXPECT_EQ(m_typen->RecNo(), 2);
    typ->setFocus();
    // Down steps to the next list entry, and its key, 3, is what Post writes into Typ.
    QTest::keyClick(typ, Qt::Key_Down);
    EXPECT_EQ(typ->Text(), "Stapler");
    m_fahrzeug->Post();
    EXPECT_EQ(scalar("select Typ from Fahrzeug where Id = 2"), 3);
}

TEST_F(DBControls, NavigatorDeleteAsksAndNoDeletesNothing)
{
    auto *nav = add(new DBNavigator);
    nav->setDataSource(m_source);
    m_fahrzeug->Open();
    showForm();
    m_fahrzeug->Next();

    // The prepared answer is returned for the prompt with this text. No leaves all three rows.
    messages().answer(MsgResult::No, "Datensatz löschen?");
    nav->BtnClick(nbDelete);
    EXPECT_EQ(scalar("select count(*) from Fahrzeug"), 3);
    // The prompt is a question with Yes and No buttons.
    EXPECT_EQ(messages().last().icon, platform::ui::MsgIcon::Question);
    EXPECT_EQ(messages().last().buttons, platform::ui::MsgButtons::YesNo);

    messages().answer(MsgResult::Yes, "Datensatz löschen?");
    // Yes deletes the current record, the second one, with Id 2.
    nav->BtnClick(nbDelete);
    EXPECT_EQ(scalar("select count(*) from Fahrzeug"), 2);
    EXPECT_FALSE(scalar("select Id from Fahrzeug where Id = 2").isValid());

    // With confirmation off, no prompt is shown and the delete runs straight away.
    nav->setConfirmDelete(false);
    nav->BtnClick(nbDelete);
    EXPECT_EQ(scalar("select count(*) from Fahrzeug"), 1);
}

TEST_F(DBControls, NavigatorButtonsFollowTheDataset)
{
    auto *nav = add(new DBNavigator);
    // Every button is visible except Refresh.
    nav->setVisibleButtons(AllNavButtons & ~navButton(nbRefresh));
    nav->setDataSource(m_source);
    auto *name = add(new DBEdit, "Fahrzeug");
    // While the dataset is closed, navigation buttons are disabled.
    EXPECT_FALSE(nav->button(nbFirst)->isEnabled()) << "closed dataset";
    m_fahrzeug->Open();
    showForm();
    EXPECT_FALSE(nav->button(nbRefresh)->isVisibleTo(m_form.get()));
    // At the first record Prior is disabled. In browse state Post is disabled.
    EXPECT_FALSE(nav->button(nbPrior)->isEnabled());
    EXPECT_TRUE(nav->button(nbNext)->isEnabled());
    EXPECT_FALSE(nav->button(nbPost)->isEnabled());

    QList<NavigateBtn> clicked;
    // OnClick reports which button was pressed, here only after a real mouse click.
    QObject::connect(nav, &DBNavigator::OnClick, [&](NavigateBtn b) { clicked << b; });
    QTest::mouseClick(nav->button(nbLast), Qt::LeftButton);
    EXPECT_EQ(clicked, QList<NavigateBtn>{nbLast});
    EXPECT_EQ(m_fahrzeug->RecNo(), 3);
    // At the last record Next is disabled.
    EXPECT_FALSE(nav->button(nbNext)->isEnabled());

    nav->BtnClick(nbInsert);
    EXPECT_EQ(m_fahrzeug->State(), dsInsert);
    // Insert state enables Post, and Post collects the text typed into the focused edit.
    EXPECT_TRUE(nav->button(nbPost)->isEnabled());
    name->setFocus();
    QTest::keyClicks(name, "HH-ZB 104");
    nav->BtnClick(nbPost);
    EXPECT_EQ(scalar("select count(*) from Fahrzeug where Fahrzeug = 'HH-ZB 104'"), 1);

    nav->BtnClick(nbEdit);
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    nav->BtnClick(nbCancel);
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
}

TEST_F(DBControls, NavigatorErrorIsShownAndTheNavigatorStaysUsable)
{
    auto *nav = add(new DBNavigator);
    nav->setDataSource(m_source);
    auto *name = add(new DBEdit, "Fahrzeug");
    // BeforePost throws, so every post in this test fails.
    m_fahrzeug->BeforePost = [](platform::db::DataSet &) {
        throw platform::sys::EDatabaseError("Sie müssen einen Kunden eintragen!");
    };
    m_fahrzeug->Open();
    showForm();
    name->setFocus();
    QTest::keyClicks(name, "x");
    nav->BtnClick(nbPost);
    // The navigator shows the error as a message instead of passing it on, and the record stays in
    // edit state.
    EXPECT_EQ(messages().texts(), QStringList{"Sie müssen einen Kunden eintragen!"});
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    // Cancel is still usable and returns the dataset to browse state.
    EXPECT_TRUE(nav->button(nbCancel)->isEnabled());
    nav->BtnClick(nbCancel);
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
}

TEST_F(DBControls, ClickThatWouldLeaveABadTextIsRefusedOnce)
{
    auto *stunden = add(new DBEdit, "Stunden");
    auto *speichern = add(new Button("Speichern"));
    int posts = 0;
    QObject::connect(speichern, &Button::OnClick, [&] {
        ++posts;
        m_fahrzeug->Post();
    });
    m_fahrzeug->Open();
    showForm();
    stunden->setFocus();
    stunden->selectAll();
    // "12a" cannot be converted for the integer field Stunden.
    QTest::keyClicks(stunden, "12a");
    // The click would take focus from the bad text, so it is refused: exactly one message, no
    // OnClick, focus stays.
    QTest::mouseClick(speichern, Qt::LeftButton);
    // The wait lets the event loop run any queued refocus before the checks.
    QTest::qWait(10);
    EXPECT_EQ(messages().count(), 1) << "one message";
    EXPECT_EQ(posts, 0) << "the click that would leave does not count";
    EXPECT_TRUE(stunden->hasFocus());
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);

    // The refused text comes back selected, so the user can retype it at once.
    EXPECT_EQ(stunden->selectedText(), "12a") << "the refused text is selected";
    QTest::keyClick(stunden, Qt::Key_End);
    // End then Backspace trims "12a" to "12". Tab hands it in, and the next click posts 12.
    QTest::keyClick(stunden, Qt::Key_Backspace);
    QTest::keyClick(stunden, Qt::Key_Tab);
    QTest::mouseClick(speichern, Qt::LeftButton);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(scalar("select Stunden from Fahrzeug where Id = 1"), 12);
}

TEST_F(DBControls, CalculatedAndLookupFieldsFollowTheirRecord)
{
    m_typen->Open();
    m_fahrzeug->AddField("Id", platform::db::ftAutoInc);
    m_fahrzeug->AddField("Typ", platform::db::ftInteger);
    m_fahrzeug->AddField("Stunden", platform::db::ftInteger);
    m_fahrzeug->AddLookupField("typname", platform::db::ftString, 30, "Typ", m_typen, "Id", "Ftyp");
    m_fahrzeug->AddCalcField("Tage", platform::db::ftInteger);
    // OnCalcFields runs for each record: Tage = Stunden / 24, rounded down by integer division.
    m_fahrzeug->OnCalcFields = [](platform::db::DataSet &ds) {
        ds.FieldByName("Tage")->SetAsInteger(ds.FieldByName("Stunden")->AsInteger() / 24);
    };
    auto *stunden = add(new DBEdit, "Stunden");
    auto *tage = add(new DBText, "Tage");
    auto *typname = add(new DBText, "typname");
    auto *typ = add(new DBEdit, "Typ");
    m_fahrzeug->Open();
    showForm();
    // The first record shows 50 days, so its Stunden lies between 1200 and 1223.
    EXPECT_EQ(tage->text(), "50");
    EXPECT_EQ(typname->text(), "LKW");
    stunden->setFocus();
    stunden->selectAll();
    QTest::keyClicks(stunden, "48");
    typ->setFocus();
    // After 48 is handed in, the calculated field is recomputed as 48 / 24 = 2 before any Post.
    EXPECT_EQ(tage->text(), "2");
    typ->selectAll();
    QTest::keyClicks(typ, "3");
    stunden->setFocus();
    // Typ 3 looks up the m_typen row with Id 3, and its Ftyp appears in the label.
    EXPECT_EQ(typname->text(), "Stapler");
}

TEST_F(DBControls, ControlsThatCannotChangeTheirFieldLeaveTheRecordAlone)
{
    // A read-only check box while the record is being edited elsewhere, and edits on a
    // read-only dataset: keys and clicks change nothing and ask nothing.
    auto *name = add(new DBEdit, "Fahrzeug");
    auto *aktiv = add(new DBCheckBox("Aktiv"), "Aktiv");
    auto *memo = add(new DBMemo, "Beschreibung");
    auto *herbox = add(new DBComboBox, "Hersteller");
    // The read-only check box ignores a click even while another control has the record in edit
    // state.
    aktiv->setReadOnly(true);
    m_fahrzeug->Open();
    showForm();
    const QPoint box(6, aktiv->height() / 2);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_X);
    ASSERT_EQ(m_fahrzeug->State(), dsEdit);
    QTest::mouseClick(aktiv, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(aktiv->State(), CheckState::Checked);
    m_fahrzeug->Post();
    // The post keeps the check box's original value, 1.
    EXPECT_EQ(scalar("select Aktiv from Fahrzeug where Id = 1"), 1);

    // With the dataset read-only, keys in the edit, memo and combo box and a click on the now
    // writable check box start no editing and show no message.
    m_fahrzeug->SetReadOnly(true);
    aktiv->setReadOnly(false);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Y);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Y);
    herbox->setFocus();
    QTest::keyClick(herbox, Qt::Key_Y);
    QTest::mouseClick(aktiv, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
    EXPECT_EQ(aktiv->State(), CheckState::Checked);
    EXPECT_EQ(messages().count(), 0) << messages().texts().join(" | ").toStdString();
}

TEST_F(DBControls, ACancelButtonTakesItsClickOverABadTextAndDropsIt)
{
    struct Case
    {
        const char *what;
        std::function<QWidget *(QWidget *form)> make;
    };
    // cancelling adds an OnClick handler that cancels the record, so these cases differ only in
    // how the button is marked.
    const auto cancelling = [this](Button *b) {
        QObject::connect(b, &Button::OnClick, [this] { m_fahrzeug->Cancel(); });
        return b;
    };
    const QList<Case> cases{
        {"cancel button", [&](QWidget *form) { return cancelling(makeCancelButton(form, "Abbrechen", "Abbrechen")); }},
        {"button closing with mrCancel",
            [&](QWidget *) {
                auto *b = new Button("Abbruch");
                b->setModalResult(mrCancel);
                return cancelling(b);
            }},
        {"button marked as discarding",
            [&](QWidget *) {
                auto *b = new Button("Abbruch");
                setDiscardsInput(b);
                return cancelling(b);
            }},
        {"navigator's cancel",
            [&](QWidget *) {
                // The navigator cancels through its own button, so it gets no extra handler.
                auto *navigator = makeFlatNavigator(nullptr, "DBNavigator1", AllNavButtons, m_source);
                return static_cast<QWidget *>(navigator);
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto *box = new QVBoxLayout(&window);
        auto *stunden = new DBEdit;
        stunden->setDataSource(m_source);
        stunden->setDataField("Stunden");
        box->addWidget(stunden);
        QWidget *control = c.make(&window);
        box->addWidget(control);
        // For the navigator the click goes to its Cancel button, for the other cases to the
        // control itself.
        auto *target
            = qobject_cast<DBNavigator *>(control) ? static_cast<DBNavigator *>(control)->button(nbCancel) : control;
        m_fahrzeug->Open();
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        stunden->setFocus();
        stunden->selectAll();
        // "12a" cannot be converted, so any control that takes the focus would be refused.
        QTest::keyClicks(stunden, "12a");
        QTest::mouseClick(target, Qt::LeftButton);
        QTest::qWait(10);
        // Each kind of cancel control gets its click through without the conversion message, and
        // the record returns to the stored 1200.
        EXPECT_EQ(messages().count(), 0) << messages().texts().join('\n').toStdString();
        EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
        EXPECT_EQ(stunden->Text(), "1200") << "the typed text is gone";
        EXPECT_EQ(scalar("select Stunden from Fahrzeug where Id = 1"), 1200);
        // Closing lets the next case's Open start on the same dataset.
        m_fahrzeug->Close();
    }
}

// The cancel button drops the typed text only when a full click lands on it.
TEST_F(DBControls, ACancelButtonDropsNothingWithoutItsClick)
{
    // A press on the cancel button released elsewhere, and Tab onto it: what was typed stays, and
    // "Speichern" stores it.
    struct Case
    {
        const char *what;
        std::function<QWidget *()> make;
        const char *field;
        const char *typed;
        QVariant stored;
        bool byTab;
    };
    const QList<Case> cases{
        {"edit, press released elsewhere", [] { return new DBEdit; }, "Stunden", "77", 77, false},
        {"edit, Tab", [] { return new DBEdit; }, "Stunden", "77", 77, true},
        {"memo, press released elsewhere", [] { return new DBMemo; }, "Beschreibung", "Kran", "Kran", false},
        {"combo box, press released elsewhere", [] { return new DBComboBox; }, "Hersteller", "Liebherr",
            "Liebherr", false},
        {"combo box, Tab", [] { return new DBComboBox; }, "Hersteller", "Liebherr", "Liebherr", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto *box = new QVBoxLayout(&window);
        QWidget *control = c.make();
        // Every control made here is a data control, so the cast to FieldBinding finds one.
        auto *binding = dynamic_cast<FieldBinding *>(control);
        binding->setDataSource(m_source);
        binding->setDataField(c.field);
        box->addWidget(control);
        auto *abbrechen = makeCancelButton(&window, "Abbrechen", "Abbrechen");
        int cancels = 0;
        QObject::connect(abbrechen, &Button::OnClick, [&] {
            ++cancels;
            m_fahrzeug->Cancel();
        });
        box->addWidget(abbrechen);
        auto *speichern = new Button("Speichern");
        QObject::connect(speichern, &Button::OnClick, [this] { m_fahrzeug->Post(); });
        box->addWidget(speichern);
        m_fahrzeug->Open();
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        control->setFocus();
        // Ctrl+A selects the current value, so the typed text replaces it.
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(control, c.typed);
        // Text() is read through the concrete class. Anything that is not a combo box or memo is
        // taken as a DBEdit.
        const auto text = [&] {
            if (auto *combo = qobject_cast<DBComboBox *>(control))
                return combo->Text();
            if (auto *memo = qobject_cast<DBMemo *>(control))
                return memo->Text();
            return static_cast<DBEdit *>(control)->Text();
        };
        ASSERT_EQ(text(), c.typed);
        if (c.byTab) {
            // Tab puts focus on the cancel button itself, but without a click nothing is
            // cancelled.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), abbrechen);
        } else {
            // The press starts on the cancel button but is released outside it, so no click
            // results.
            testsupport::pressAndReleaseElsewhere(abbrechen);
            EXPECT_EQ(QApplication::focusWidget(), control) << "the focus comes back";
        }
        EXPECT_EQ(cancels, 0);
        EXPECT_EQ(text(), c.typed);
        EXPECT_EQ(m_fahrzeug->State(), dsEdit);
        QTest::mouseClick(speichern, Qt::LeftButton);
        EXPECT_EQ(messages().count(), 0) << messages().texts().join('\n').toStdString();
        EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
        // The expected value is an int for Stunden and a string for the text fields.
        EXPECT_EQ(scalar(QStringLiteral("select %1 from Fahrzeug where Id = 1").arg(c.field)), c.stored);
        m_fahrzeug->Close();
    }
}

// In an MDI child, a tool button that takes no focus and the navigator's Cancel both work while an
// edit holds unconvertible text.
TEST_F(DBControls, AClickOnAButtonThatTakesNoFocusInAnMdiWindowKeepsTheEditAndItsText)
{
    MdiFrame frame;
    auto *inner = new QWidget;
    auto *box = new QVBoxLayout(inner);
    auto *datum = new DBEdit;
    datum->setDataSource(m_source);
    datum->setDataField("Kaufdatum");
    auto *kalender = new ToolButton;
    int clicks = 0;
    QObject::connect(kalender, &ToolButton::OnClick, [&] { ++clicks; });
    // Built without a parent, the navigator gets one when the layout adds it.
    auto *navigator = makeFlatNavigator(nullptr, "DBNavigator1", AllNavButtons, m_source);
    box->addWidget(datum);
    box->addWidget(kalender);
    box->addWidget(navigator);
    frame.resize(500, 400);
    frame.show();
    frame.addChild(inner);
    m_fahrzeug->Open();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    datum->setFocus();
    datum->selectAll();
    // A date that cannot be converted, which elsewhere would refuse any focus change.
    QTest::keyClicks(datum, "32.13.2004");

    // The calendar button beside the edit works; the edit keeps the focus all along, and its text.
    testsupport::FocusMoves moves;
    // FocusMoves records focus changes from its construction on, so only this click is observed,
    // and it moves focus nowhere.
    QTest::mouseClick(kalender, Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('\n').toStdString();
    EXPECT_EQ(moves.moves(), QStringList());
    EXPECT_EQ(QApplication::focusWidget(), datum);
    EXPECT_EQ(datum->Text(), "32.13.2004");
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);

    // So does the navigator's cancel, and the text goes.
    QTest::mouseClick(navigator->button(nbCancel), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('\n').toStdString();
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
    EXPECT_EQ(datum->Text(), "15.03.2004");
}

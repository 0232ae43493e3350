/*
 * Tests the repair window with its parts dialog, the category dialog, the parts list window, and
 * the windows opened on the demo data. Each test seeds invoices with invoice(), calls start(), and
 * opens a window. Modal handlers and message answers are registered before the click that shows
 * the dialog or box, and each handler acts on the dialog and returns its result. Every outcome is
 * checked on screen and in the database through count() and scalar().
 */
#include "records_fixture.h"

#include "velmora/Daten.h"
#include "velmora/Einzelteile.h"
#include "velmora/Fahrzeugwahl.h"
#include "velmora/Kategorien.h"
#include "velmora/Reparaturen1.h"
#include "velmora/Verbrauch1.h"
#include "velmora/austausch.h"
#include "velmora/main.h"

#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/tabs.h"
#include "support/layoutcheck.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

using namespace velmoratest;
using platform::ui::MsgButtons;
using platform::ui::MsgIcon;
using platform::ui::MsgResult;
using testsupport::messages;
using testsupport::modals;
using testsupport::ModalDouble;
using velmora::FMain;
using velmora::Freparatur;

namespace {

// An invoice of vehicle 1 with the given parts ("name:amount:category", the category may be empty).
QString invoice(int id, const QString &datum, const QStringList &parts, const QString &betrag = "999")
{
    // The id fills both Id and Rec-Nr, and Betrag defaults to 999 so tests can see it replaced.
    // For example, invoice(1, "2007-05-10", {"Filter:10:1"}) stores the invoice (1, 1, '2007-05-10
    // 00:00:00', 'Meyer', 'R-1', 999) and the part (1, 'Filter', 10, 1).
    QString sql = QStringLiteral("INSERT INTO Reparaturen (Id, Fid, Datum, Firma, \"Rec-Nr\", Betrag) VALUES "
                                 "(%1, 1, '%2 00:00:00', 'Meyer', 'R-%1', %3);")
                      .arg(id)
                      .arg(datum, betrag);
    for (const QString &part : parts) {
        const QStringList p = part.split(':');
        // Every part string needs three ':'-separated fields, because p[2] is read. "Schlauch:5:"
        // splits into three fields with an empty last one, which becomes a NULL category.
        sql += QStringLiteral("INSERT INTO Austausch (Rid, Ersatzteil, Betrag, Typ) VALUES (%1, '%2', %3, %4);")
                   .arg(id)
                   .arg(p[0], p[1], p[2].isEmpty() ? QStringLiteral("NULL") : p[2]);
    }
    return sql;
}

void openRepair()
{
    // Calls the menu handler directly instead of clicking the menu item.
    FMain->Reparaturen1Click();
    ASSERT_TRUE(Freparatur);
}

void gotoInvoice(int id)
{
    ASSERT_TRUE(Freparatur->Reparatur->Locate("Id", id));
}

double amount(const QVariant &v)
{
    // Goes through toString so that a numeric value and a numeric string both convert, e.g. "40"
    // gives 40.0.
    return v.toString().toDouble();
}

} // namespace

TEST_F(RecordsTest, InvoiceAmountIsTheSumOfItsPartsAndGrossFollowsTheInvoiceDate)
{
    // Both invoices have parts worth 10 + 30 = 40 and differ only in the year of their date.
    exec(invoice(1, "2007-05-10", {"Filter:10:1", "Kupplung:30:2"}) + invoice(2, "2006-05-10", {"Filter:10:1", "Kupplung:30:2"}));
    start();
    openRepair();
    // The window counts as maximised either on its own or through its MDI frame.
    EXPECT_TRUE(Freparatur->isMaximized() || Freparatur->mdiWindow()->isMaximized());
    EXPECT_EQ(Freparatur->Control->ActivePage(), Freparatur->TabSheet3);
    EXPECT_FALSE(Freparatur->Control->isTabVisible(Freparatur->TabSheet1));

    struct Case
    {
        int id;
        const char *brutto;
    };
    // 47,60 € is 40 × 1.19 and 46,40 € is 40 × 1.16. The two dates give different gross amounts
    // from the same net amount.
    for (const Case c : {Case{1, "47,60 €"}, Case{2, "46,40 €"}}) {
        SCOPED_TRACE(c.id);
        gotoInvoice(c.id);
        // The dialog opens on the double-click below and is closed with Button1. Afterwards the
        // stored 999 must read 40, so closing the dialog rewrote the amount.
        modals().expect(ModalDouble::press("Button1"), "faustausch");
        Freparatur->TabelleEinzelteileDblClick();
        EXPECT_DOUBLE_EQ(amount(scalar(QStringLiteral("SELECT Betrag FROM Reparaturen WHERE Id = %1").arg(c.id))), 40.0);
        EXPECT_EQ(Freparatur->ReparaturBetrag->DisplayText(), "40,00 €");
        EXPECT_EQ(Freparatur->DBText2->text(), c.brutto);
        EXPECT_EQ(Freparatur->TabelleEinzelteile->dataModel()->rowCount(), 2);
    }
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(RecordsTest, PartsDialogRecomputesTheAmountHoweverItCloses)
{
    struct Case
    {
        const char *how;
        std::function<int(QDialog *)> close;
        int parts;
        double betrag;
    };
    // OK and the close box keep the new 5 part, giving 3 parts and 10 + 30 + 5 = 45. Abbruch and
    // Esc drop it, giving 2 parts and 40.
    const QList<Case> cases{
        {"OK", ModalDouble::press("Button1"), 3, 45.0},
        {"close box", [](QDialog *d) { d->close(); return d->result(); }, 3, 45.0},
        {"Abbruch", ModalDouble::press("Button2"), 2, 40.0},
        {"Esc", [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); return d->result(); }, 2, 40.0},
    };
    // Each case gets its own invoice 10 + i, so one case's part cannot change another case's sum.
    for (int i = 0; i < cases.size(); ++i)
        exec(invoice(10 + i, "2007-05-10", {"Filter:10:1", "Kupplung:30:2"}));
    start();
    openRepair();
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.how);
        gotoInvoice(10 + i);
        modals().expect(
            [&](QDialog *d) {
                // A new part, typed but not posted.
                EXPECT_EQ(Freparatur->Ersatzteil->State(), platform::db::dsInsert);
                // The values are set on the part dataset directly while it is in insert state,
                // without going through the dialog's edits.
                Freparatur->ErsatzteilErsatzteil->SetAsString("Schraube");
                Freparatur->Ersatzteil->FieldByName("Betrag")->SetAsFloat(5);
                return c.close(d);
            },
            "faustausch");
        ASSERT_TRUE(testsupport::click(Freparatur, "SpeedButton2"));
        // After closing, the dialog's global pointer must be cleared.
        EXPECT_FALSE(velmora::faustausch);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Austausch WHERE Rid = %1").arg(10 + i)), c.parts);
        // The typed 999 is replaced by the sum of the stored parts.
        EXPECT_DOUBLE_EQ(amount(scalar(QStringLiteral("SELECT Betrag FROM Reparaturen WHERE Id = %1").arg(10 + i))),
                         c.betrag);
        // The amount write must leave the invoice dataset in browse state, not in edit.
        EXPECT_EQ(Freparatur->Reparatur->State(), platform::db::dsBrowse);
    }
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(RecordsTest, DeletingAPartRecomputesTheAmount)
{
    exec(invoice(1, "2007-05-10", {"Filter:10:1", "Kupplung:30:2"}) + invoice(2, "2007-05-11", {"Filter:10:1"})
         + invoice(3, "2007-05-12", {}));
    start();
    openRepair();

    // Answered No: nothing deleted, the typed amount still replaced.
    gotoInvoice(1);
    // The answer is registered before the click and is matched by "Ersatzteil" in the question's
    // text.
    messages().answer(MsgResult::No, "Ersatzteil");
    ASSERT_TRUE(testsupport::click(Freparatur, "SpeedButton3"));
    EXPECT_EQ(messages().last().text, "Wollen Sie dieses Ersatzteil wirklich löschen?");
    EXPECT_EQ(messages().last().icon, MsgIcon::Warning);
    EXPECT_EQ(messages().last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(count("SELECT count(*) FROM Austausch WHERE Rid = 1"), 2);
    // Answering No deletes nothing, yet 999 still becomes 40.
    EXPECT_DOUBLE_EQ(amount(scalar("SELECT Betrag FROM Reparaturen WHERE Id = 1")), 40.0);

    // The last part deleted: 0.
    gotoInvoice(2);
    messages().answer(MsgResult::Yes, "Ersatzteil");
    ASSERT_TRUE(testsupport::click(Freparatur, "SpeedButton3"));
    // Deleting the only part of invoice 2 leaves no parts, so the sum is 0.
    EXPECT_EQ(count("SELECT count(*) FROM Austausch WHERE Rid = 2"), 0);
    EXPECT_DOUBLE_EQ(amount(scalar("SELECT Betrag FROM Reparaturen WHERE Id = 2")), 0.0);

    // No part to delete: the dataset's message, the amount left as it was.
    gotoInvoice(3);
    // Cleared so that last() can only be a message from this click.
    messages().clear();
    messages().answer(MsgResult::Yes, "Ersatzteil");
    ASSERT_TRUE(testsupport::click(Freparatur, "SpeedButton3"));
    EXPECT_EQ(messages().last().text, "Operation bei leerer Datenmenge nicht ausführbar");
    // With no parts, the dataset refuses the delete and the amount stays at the seeded 999.
    EXPECT_DOUBLE_EQ(amount(scalar("SELECT Betrag FROM Reparaturen WHERE Id = 3")), 999.0);
}

TEST_F(RecordsTest, DeletingAnInvoiceDeletesItsPartsOrNothing)
{
    exec(invoice(1, "2007-05-10", {"Filter:10:1", "Kupplung:30:2"}) + invoice(2, "2007-05-11", {"Filter:10:1", "Bremse:7:3"})
         + "CREATE TRIGGER keep BEFORE DELETE ON Reparaturen WHEN old.Id = 2 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
    start();
    openRepair();

    gotoInvoice(1);
    messages().answer(MsgResult::Yes, "löschen");
    Freparatur->DBNavigator3->BtnClick(platform::ui::nbDelete);
    EXPECT_EQ(count("SELECT count(*) FROM Reparaturen WHERE Id = 1"), 0);
    // Deleting invoice 1 also removes its two parts, and one invoice is left in the dataset.
    EXPECT_EQ(count("SELECT count(*) FROM Austausch WHERE Rid = 1"), 0);
    EXPECT_EQ(Freparatur->Reparatur->RecordCount(), 1);

    // The invoice cannot go: its parts stay, in the database and on screen, and the error shows.
    gotoInvoice(2);
    messages().answer(MsgResult::Yes, "löschen");
    Freparatur->DBNavigator3->BtnClick(platform::ui::nbDelete);
    // The trigger's text must show up in the error message.
    EXPECT_TRUE(messages().last().text.contains("gesperrt")) << messages().last().text.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM Reparaturen WHERE Id = 2"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Austausch WHERE Rid = 2"), 2);
    // After the failed delete the dataset still stands on invoice 2 with both parts shown.
    EXPECT_EQ(Freparatur->Reparatur->FieldByName("Id")->AsInteger(), 2);
    EXPECT_EQ(Freparatur->Ersatzteil->RecordCount(), 2);
    // No transaction is left open, so the failed delete does not stay pending.
    EXPECT_FALSE(velmora::Data->Datenbank->InTransaction());
}

TEST_F(RecordsTest, WithoutAnInvoiceThePartButtonsAndVerschiebenDoNothing)
{
    exec(invoice(1, "2007-05-10", {"Filter:10:1"}));
    start();
    openRepair();
    // Vehicle 2 has no invoice, so the invoice dataset is empty.
    ASSERT_TRUE(Freparatur->Fahrzeug->Locate("Id", 2));
    ASSERT_TRUE(Freparatur->Reparatur->IsEmpty());
    for (const char *button : {"SpeedButton2", "SpeedButton3", "ToolButton1"})
        ASSERT_TRUE(testsupport::click(Freparatur, button));
    // The signal is emitted directly, since an empty grid has no cell to double-click.
    emit Freparatur->TabelleEinzelteile->OnDblClick();
    EXPECT_TRUE(Freparatur->Reparatur->IsEmpty());
    EXPECT_EQ(Freparatur->Reparatur->State(), platform::db::dsBrowse);
    EXPECT_EQ(count("SELECT count(*) FROM Reparaturen"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Austausch"), 1);
    EXPECT_EQ(messages().count(), 0);
    // None of the actions stored, asked or opened anything.
    EXPECT_TRUE(modals().shown().isEmpty());
}

TEST_F(RecordsTest, VerschiebenMovesTheInvoiceOnlyAfterAChoiceAndYes)
{
    exec(invoice(1, "2007-05-10", {"Filter:10:1"}));
    start();
    openRepair();

    // Builds a handler for the vehicle chooser. A nonzero vehicle is located in the chooser's list
    // and selected through its cell-click handler; 0 leaves the choice empty. Then the given
    // button is pressed.
    auto choose = [](int vehicle, const char *button) {
        return [vehicle, button](QDialog *d) {
            auto *chooser = qobject_cast<velmora::TFFahrzeugWahl *>(d);
            if (vehicle) {
                EXPECT_TRUE(chooser->QFahrzeug->Locate("id", vehicle));
                chooser->DBGrid1CellClick();
            }
            return ModalDouble::press(button)(d);
        };
    };
    struct Case
    {
        const char *what;
        int vehicle;
        const char *button;
        MsgResult answer; // Ok: no question expected
    };
    // Cancelling, OK without a choice, and answering No must all leave the invoice with vehicle 1.
    // Only the No case asks a question, matched by the name "Kran" of vehicle 2.
    for (const Case &c : {Case{"cancelled", 2, "BitBtn2", MsgResult::Ok}, Case{"no click", 0, "BitBtn1", MsgResult::Ok},
                          Case{"answered No", 2, "BitBtn1", MsgResult::No}}) {
        SCOPED_TRACE(c.what);
        messages().clear();
        modals().expect(choose(c.vehicle, c.button), "FFahrzeugWahl");
        if (c.answer != MsgResult::Ok)
            messages().answer(c.answer, "Kran");
        ASSERT_TRUE(testsupport::click(Freparatur, "ToolButton1"));
        EXPECT_EQ(messages().count(), c.answer == MsgResult::Ok ? 0 : 1);
        // The query returns Fid itself, so 1 here and 2 further down are vehicle ids.
        EXPECT_EQ(count("SELECT Fid FROM Reparaturen WHERE Id = 1"), 1);
        EXPECT_EQ(Freparatur->Reparatur->RecordCount(), 1);
    }

    messages().clear();
    modals().expect(choose(2, "BitBtn1"), "FFahrzeugWahl");
    messages().answer(MsgResult::Yes, "Kran");
    ASSERT_TRUE(testsupport::click(Freparatur, "ToolButton1"));
    // Answering Yes gives two messages: the question, then the notice that the invoice has moved.
    ASSERT_EQ(messages().count(), 2);
    EXPECT_EQ(messages().texts(),
              (QStringList{"Wollen Sie die Rechnung zum Fahrzeug \"Kran\" verschieben?",
                           "Diese Rechnung ist verschoben worden. Wählen Sie das Fahrzeug \"Kran\", um die Rechnung "
                           "weiter bearbeiten zu können."}));
    EXPECT_EQ(messages().messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages().messages()[1].icon, MsgIcon::Information);
    EXPECT_EQ(count("SELECT Fid FROM Reparaturen WHERE Id = 1"), 2);
    // The moved invoice disappears from vehicle 1's list and appears once vehicle 2 is selected.
    EXPECT_TRUE(Freparatur->Reparatur->IsEmpty());
    ASSERT_TRUE(Freparatur->Fahrzeug->Locate("Id", 2));
    EXPECT_EQ(Freparatur->Reparatur->RecordCount(), 1);
}

TEST_F(RecordsTest, ANewPartTakesTheCategoryOfTheFirstPlace)
{
    // The first round runs with a category in place 1 ('Motor'). The second shifts every Reihe up
    // by one so no category is in place 1, and the new part must then have an empty Typname and a
    // NULL Typ.
    for (const bool withFirst : {true, false}) {
        SCOPED_TRACE(withFirst);
        if (!withFirst)
            exec("UPDATE Tkategorie SET Reihe = Reihe + 1");
        // Each round starts from empty invoices and parts and adds invoice 1 without parts.
        exec("DELETE FROM Reparaturen; DELETE FROM Austausch;" + invoice(1, "2007-05-10", {}));
        start();
        openRepair();
        modals().expect(
            [&](QDialog *d) {
                EXPECT_EQ(Freparatur->Ersatzteil->FieldByName("Rid")->AsInteger(), 1);
                EXPECT_EQ(Freparatur->Ersatzteil->FieldByName("Typname")->AsString(), withFirst ? "Motor" : "");
                EXPECT_EQ(Freparatur->ErsatzteilTyp->IsNull(), !withFirst);
                // Button2 cancels, so no part is stored.
                return ModalDouble::press("Button2")(d);
            },
            "faustausch");
        ASSERT_TRUE(testsupport::click(Freparatur, "SpeedButton2"));
        EXPECT_EQ(count("SELECT count(*) FROM Austausch"), 0);
        // The forms are freed by hand so the next round can call start() again. m_started is reset
        // so TearDown does not free them a second time.
        velmora::FreeForms();
        m_started = false;
    }
}

TEST_F(RecordsTest, WeitereKategorieRepeatsThePartInTheNextPlace)
{
    // A second category in the second place, after Getriebe in the table.
    exec("INSERT INTO Tkategorie (Nr, Typname, Reihe) VALUES (4, 'Kupplung', 2);"
         + invoice(1, "2007-05-10", {"Filter:10:1"}) + invoice(2, "2007-05-11", {"Belag:20:3"})
         + invoice(3, "2007-05-12", {"Schlauch:5:"}));
    start();
    openRepair();
    struct Case
    {
        int invoice;
        QString message; // empty: a new part is inserted
        int typ;
    };
    // Invoice 1's Filter is in category 1 (Reihe 1), so its repeat goes to Getriebe, number 2.
    // Invoice 2's Belag is in Bremse, Reihe 3, and no place comes after 3, so the message shows
    // and nothing is inserted. Invoice 3's Schlauch has no category, and its repeat is expected
    // with Typ 0.
    for (const Case &c : {Case{1, {}, 2}, Case{2, "Es existiert keine weitere Kategorie.", 0}, Case{3, {}, 0}}) {
        SCOPED_TRACE(c.invoice);
        messages().clear();
        gotoInvoice(c.invoice);
        const QString name = Freparatur->ErsatzteilErsatzteil->AsString();
        modals().expect(
            [&](QDialog *d) {
                // Button3 repeats the current part in the next place; Button1 then closes the
                // dialog with OK, which posts a row still in insert state.
                EXPECT_TRUE(testsupport::click(d, "Button3"));
                if (c.message.isEmpty()) {
                    EXPECT_EQ(Freparatur->Ersatzteil->State(), platform::db::dsInsert);
                    EXPECT_EQ(Freparatur->ErsatzteilErsatzteil->AsString(), name);
                    EXPECT_EQ(Freparatur->ErsatzteilTyp->AsInteger(), c.typ);
                    EXPECT_EQ(messages().count(), 0);
                } else {
                    EXPECT_EQ(Freparatur->Ersatzteil->State(), platform::db::dsBrowse);
                    EXPECT_EQ(messages().last().text, c.message);
                    EXPECT_EQ(messages().last().icon, MsgIcon::Information);
                }
                return ModalDouble::press("Button1")(d);
            },
            "faustausch");
        Freparatur->TabelleEinzelteileDblClick();
        const QString rows = QStringLiteral("SELECT count(*) FROM Austausch WHERE Rid = %1").arg(c.invoice);
        // Two parts means the repeat was stored; one means only the seeded part remains.
        EXPECT_EQ(count(rows), c.message.isEmpty() ? 2 : 1);
        if (c.message.isEmpty())
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Austausch WHERE Rid = %1 AND Ersatzteil = '%2' "
                                           "AND Typ = %3")
                                .arg(c.invoice)
                                .arg(name)
                                .arg(c.typ)),
                      1);
    }
}

TEST_F(RecordsTest, CategoryDialogPostsOnClose)
{
    start();
    modals().expect(
        [](QDialog *d) {
            auto *dialog = qobject_cast<velmora::TFkategorie *>(d);
            EXPECT_EQ(dialog->Table1->RecordCount(), 3);
            // The new row is appended and filled but not posted; closing the dialog alone must
            // store it.
            dialog->Table1->Append();
            dialog->Table1->FieldByName("Typname")->SetAsString("Auspuff");
            dialog->Table1->FieldByName("Reihe")->SetAsInteger(4);
            d->close();
            return d->result();
        },
        "Fkategorie");
    ASSERT_TRUE(testsupport::click(FMain, "ErsatzteilKategorien1"));
    // The query requires Nr 4, the number that follows the three seeded categories.
    EXPECT_EQ(scalar("SELECT Reihe FROM Tkategorie WHERE Typname = 'Auspuff' AND Nr = 4").toInt(), 4);
}

TEST_F(RecordsTest, PartsWindowListsEveryPartByNameWithItsInvoice)
{
    exec(invoice(1, "2007-05-10", {"Zündkerze:10:1", "Filter:5:1", "Ölfilter:3:1"})
         + invoice(2, "2006-05-10", {"Bremse:7:3", "achse:1:2"})
         + "INSERT INTO Austausch (Rid, Ersatzteil) VALUES (99, 'Lose');");
    start();
    ASSERT_TRUE(testsupport::click(FMain, "Einzelteile1"));
    ASSERT_TRUE(velmora::Feinzelteile);
    QStringList rows;
    auto *parts = velmora::Feinzelteile->Austausch;
    for (parts->First(); !parts->Eof(); parts->Next())
        rows << parts->FieldByName("Ersatzteil")->AsString() + " "
                    + velmora::Feinzelteile->Reparaturen->FieldByName("Rec-Nr")->AsString();
    // The list is ordered by part name, with lowercase "achse" first and "Ölfilter" between "Lose"
    // and "Zündkerze", so the order is not plain byte order.
    EXPECT_EQ(rows, (QStringList{"achse R-2", "Bremse R-2", "Filter R-1", "Lose ", "Ölfilter R-1", "Zündkerze R-1"}));
    // The invoice grid shows only the invoice of the current part.
    EXPECT_EQ(velmora::Feinzelteile->DBGrid2->dataModel()->rowCount(), 1);

    // A second use leaves the window behind the one in front.
    ASSERT_TRUE(testsupport::click(FMain, "Verbrauch1"));
    ASSERT_TRUE(velmora::FVerbrauch);
    QWidget *front = FMain->ActiveMDIChild();
    EXPECT_EQ(front, velmora::FVerbrauch.data());
    QPointer<velmora::TFeinzelteile> before = velmora::Feinzelteile;
    ASSERT_TRUE(testsupport::click(FMain, "Einzelteile1"));
    // Choosing the menu item again reuses the same window without bringing it to the front; the
    // consumption window stays active and there are still two children.
    EXPECT_EQ(velmora::Feinzelteile, before);
    EXPECT_EQ(FMain->ActiveMDIChild(), front);
    EXPECT_EQ(FMain->MDIChildCount(), 2);
    EXPECT_EQ(messages().count(), 0);
}

TEST_F(RecordsTest, TheThreeWindowsOpenOnTheBuiltDemoData)
{
    openRecordWindowsOnTheDemoData();
    EXPECT_EQ(FMain->MDIChildCount(), 3);
    EXPECT_FALSE(velmora::FVerbrauch->Fahrzeug->IsEmpty());
    EXPECT_FALSE(velmora::FVerbrauch->vbox->Items().isEmpty());
    EXPECT_FALSE(Freparatur->Fahrzeug->IsEmpty());
    EXPECT_FALSE(velmora::Feinzelteile->Austausch->IsEmpty());
    EXPECT_EQ(messages().count(), 0) << messages().texts().join(u'\n').toStdString();
}

TEST_F(RecordsTest, DateAndAmountColumnsShowWholeValuesOnTheDemoData)
{
    openRecordWindowsOnTheDemoData();
    const QList<platform::ui::DBGrid *> grids = {
        velmora::FVerbrauch->DBGrid2, velmora::FVerbrauch->DBGrid3, velmora::FVerbrauch->DBGrid4,
        Freparatur->DBGrid2,          Freparatur->TabelleEinzelteile, velmora::Feinzelteile->DBGrid1,
        velmora::Feinzelteile->DBGrid2,
    };
    // Counting the date and amount columns ensures the loop actually found them, so the test
    // cannot pass by skipping every column.
    int dates = 0, amounts = 0;
    for (platform::ui::DBGrid *grid : grids) {
        ASSERT_TRUE(grid);
        const QFontMetrics metrics(grid->font());
        // The cell's text margins on both sides.
        const int margins = 4;
        for (int c = 0; c < grid->dataModel()->columnCount(); ++c) {
            const platform::db::Field *f = grid->dataModel()->field(c);
            if (!f)
                continue;
            SCOPED_TRACE((grid->objectName() + u' ' + f->FieldName()).toStdString());
            QString widest;
            // Date columns must fit "88.88.8888" and amount columns "8.888,88 €", plus the
            // margins.
            if (f->DataType() == platform::db::ftDate || f->DataType() == platform::db::ftDateTime) {
                widest = QStringLiteral("88.88.8888");
                ++dates;
            } else if (f->DataType() == platform::db::ftCurrency || f->Currency()) {
                widest = QStringLiteral("8.888,88 €");
                ++amounts;
            }
            if (!widest.isEmpty())
                EXPECT_GE(grid->columnWidth(c), metrics.horizontalAdvance(widest) + margins);
            // Columns whose set Width is negative must still be wide enough for their title.
            if (grid->dataModel()->column(c).Width < 0)
                EXPECT_GE(grid->columnWidth(c),
                          grid->horizontalHeader()->fontMetrics().horizontalAdvance(
                              grid->model()->headerData(c, Qt::Horizontal).toString()))
                    << "the title";
        }
    }
    EXPECT_GE(dates, 4);
    EXPECT_GE(amounts, 3);
    EXPECT_EQ(messages().count(), 0) << messages().texts().join(u'\n').toStdString();
}

TEST_F(RecordsTest, OnASmallScreenNoTextColumnPushesTheNextOutOfSight)
{
    openRecordWindowsOnTheDemoData();
    // Shows the main window framed on an 800×600 screen before the columns of every grid are
    // checked.
    platform::ui::showFramedOnScreen(FMain, QSize(800, 600));
    for (platform::ui::DBGrid *grid : FMain->findChildren<platform::ui::DBGrid *>())
        testsupport::expectColumnsLeaveRoom(grid);
    // The parts window in front: its invoice grid shows the short title beside the firm.
    platform::ui::DBGrid *invoice = velmora::Feinzelteile->DBGrid2;
    ASSERT_TRUE(invoice->isVisible());
    // The last column of the invoice grid must end inside the viewport, measured by its position
    // plus its header's size hint.
    const int last = invoice->dataModel()->columnCount() - 1;
    ASSERT_EQ(invoice->model()->headerData(last, Qt::Horizontal).toString(), "Kurztitel");
    EXPECT_LE(invoice->columnViewportPosition(last) + invoice->horizontalHeader()->sectionSizeHint(last),
        invoice->viewport()->width());
}

TEST_F(RecordsTest, WithoutTheDatabaseTheWindowsOpenWithTheError)
{
    // The database file is removed before start(), so every window opens without it.
    ASSERT_TRUE(QFile::remove(m_db));
    start();
    messages().clear();
    for (const char *item : {"Verbrauch1", "Reparaturen1", "Einzelteile1"})
        ASSERT_TRUE(testsupport::click(FMain, item));
    EXPECT_EQ(FMain->MDIChildCount(), 3);
    // Each window shows one error naming zeb.db, and opening them must not create the file again.
    EXPECT_EQ(messages().count(), 3);
    for (const QString &text : messages().texts())
        EXPECT_TRUE(text.contains("zeb.db")) << text.toStdString();
    EXPECT_FALSE(velmora::FVerbrauch->Button1->isEnabled());
    EXPECT_FALSE(QFile::exists(m_db));
}

TEST_F(RecordsTest, PartsDialogStaysOpenOnAnAmountThatDoesNotConvert)
{
    exec(invoice(1, "2007-05-10", {"Filter:10:1"}));
    start();
    openRepair();
    modals().expect(
        [](QDialog *d) {
            auto *dialog = qobject_cast<velmora::Tfaustausch *>(d);
            dialog->DBEdit1->setFocus();
            QTest::keyClicks(dialog->DBEdit1, "Schraube");
            // "abc" does not convert to a number, so OK must keep the dialog open in insert state
            // with the conversion message. Button2 then cancels.
            QTest::keyClicks(dialog->DBEdit3, "abc");
            EXPECT_TRUE(testsupport::click(d, "Button1"));
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(messages().texts(), QStringList{"'abc' ist kein gültiger Gleitkommawert"});
            EXPECT_EQ(Freparatur->Ersatzteil->State(), platform::db::dsInsert);
            EXPECT_TRUE(testsupport::click(d, "Button2"));
            EXPECT_FALSE(d->isVisible());
            return d->result();
        },
        "faustausch");
    ASSERT_TRUE(testsupport::click(Freparatur, "SpeedButton2"));
    EXPECT_EQ(count("SELECT count(*) FROM Austausch"), 1);
    // Only Filter is stored, and the amount is recomputed from 999 to its 10.
    EXPECT_DOUBLE_EQ(amount(scalar("SELECT Betrag FROM Reparaturen WHERE Id = 1")), 10.0);
}

// Every way out of a bad cell, with the real message box holding the activation while it is open.
TEST_F(RecordsTest, CategoryGridKeepsABadReiheInEditWithItsMessageAndSavesNothing)
{
    testsupport::RealMessageBoxes boxes;
    start();
    enum Leave { Tab, ShiftTab, Enter, Down, ClickOtherRow, NavigatorPost, CloseDialog };
    // For each way of leaving, the rejected value must raise one message, keep the dialog open in
    // insert state, and reopen the editor on the bad cell with "x". Typing 4 and closing must then
    // store the row.
    for (Leave leave : {Tab, ShiftTab, Enter, Down, ClickOtherRow, NavigatorPost, CloseDialog}) {
        SCOPED_TRACE(int(leave));
        messages().clear();
        modals().expect(
            [&](QDialog *d) {
                auto *dialog = qobject_cast<velmora::TFkategorie *>(d);
                auto *grid = dialog->DBGrid1;
                const auto shown
                    = [&](int row, int column) { return grid->model()->index(row, column).data().toString(); };
                const auto cell
                    = [&](int row, int column) { return grid->visualRect(grid->model()->index(row, column)).center(); };
                // Sends each character to whatever widget has focus at that moment, so the keys
                // follow the grid's editor; toLatin1 limits it to the ASCII text used here.
                const auto type = [](const QString &text) {
                    for (QChar c : text)
                        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                };
                QApplication::setActiveWindow(d);
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                grid->setFocus();
                // Selecting row 1 first makes the inserted row appear at index 1, between Motor
                // and Getriebe.
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(1, 0));
                QTest::mouseClick(dialog->DBNavigator1->button(platform::ui::nbInsert), Qt::LeftButton);
                // A short wait after "+" before keys are sent to the focus widget.
                QTest::qWait(10);
                type("Auspuff");
                // Tab moves from the name column to Reihe, where "x" is typed.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                type("x");
                switch (leave) {
                case Tab:
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    break;
                case ShiftTab:
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                    break;
                case Enter:
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    break;
                case Down:
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                    break;
                case ClickOtherRow:
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(3, 0));
                    break;
                case NavigatorPost:
                    QTest::mouseClick(dialog->DBNavigator1->button(platform::ui::nbPost), Qt::LeftButton);
                    break;
                case CloseDialog:
                    d->close();
                    break;
                }
                // Lets the message box and the reopened editor settle before the checks.
                QTest::qWait(100);
                EXPECT_EQ(messages().texts(), QStringList{"'x' ist kein gültiger Integerwert"});
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(dialog->Table1->State(), platform::db::dsInsert);
                // The current cell must still be Reihe in the new row.
                EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
                auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
                EXPECT_TRUE(editor && editor->text() == "x") << "the cell is open again with what was typed";
                EXPECT_TRUE(editor && grid->visualRect(grid->currentIndex()).contains(editor->geometry().center()))
                    << "in its own row";
                EXPECT_EQ((QStringList{shown(0, 0), shown(1, 0), shown(2, 0), shown(3, 0)}),
                    (QStringList{"Motor", "Auspuff", "Getriebe", "Bremse"}));
                // Nothing has reached the table while the bad value is held.
                EXPECT_EQ(scalar("SELECT count(*) FROM Tkategorie").toInt(), 3);

                // Put right, the row is stored with the close.
                if (editor)
                    editor->selectAll();
                type("4");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                d->close();
                return d->result();
            },
            "Fkategorie");
        ASSERT_TRUE(testsupport::click(FMain, "ErsatzteilKategorien1"));
        // coalesce prints '-' for a NULL Reihe, so a row stored without its number would show up
        // in the string.
        EXPECT_EQ(scalar("SELECT group_concat(Typname || ':' || coalesce(Reihe, '-')) FROM Tkategorie"),
            "Motor:1,Getriebe:2,Bremse:3,Auspuff:4");
        // Removes the stored row so the next way of leaving starts from the same three categories.
        exec("DELETE FROM Tkategorie WHERE Typname = 'Auspuff'");
    }
}

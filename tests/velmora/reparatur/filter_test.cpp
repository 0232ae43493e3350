// The repair report option dialogs and the month bounds.
#include "reparatur_fixture.h"

#include "velmora/FilterEteil.h"
#include "velmora/FilterREP.h"
#include "velmora/FilterREP2.h"
#include "velmora/Standard.h"
#include "velmora/main.h"

#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/updown.h"

using namespace velmoratest;
using testsupport::click;
using testsupport::messages;
using velmora::FFilterREP;
using velmora::FFilterREP2;
using velmora::MonatsDatum;
using velmora::TFFilterEteilkat;
using velmora::TFFilterREP;

// MonatsDatum gives the first day of the month when ende is false and the last day when it is
// true, as dd.mm.yyyy. February covers the leap rule: 1996, 2000 and 2008 have a 29th; 2007 and
// 2034 do not.
TEST(MonatsDatum, FirstAndLastDays)
{
    struct Case
    {
        int monat, jahr;
        bool ende;
        const char *text;
    } cases[] = {
        {2, 1996, true, "29.02.1996"}, {2, 2000, true, "29.02.2000"}, {2, 2007, true, "28.02.2007"},
        {2, 2008, true, "29.02.2008"}, {2, 2034, true, "28.02.2034"}, {4, 2035, true, "30.04.2035"},
        {12, 2006, true, "31.12.2006"}, {2, 2008, false, "01.02.2008"}, {11, 1990, false, "01.11.1990"},
    };
    // The month and year are streamed into the failure message, because several cases share one
    // expected text pattern.
    for (const Case &c : cases)
        EXPECT_EQ(MonatsDatum(c.monat, c.jahr, c.ende), c.text) << c.monat << "/" << c.jahr;
}

// After start(), with the clock on 15.06.2007, both repair dialogs open on "von bis" for the whole
// of 2007 with no month chosen and the preview as the target.
TEST_F(ReparaturTest, DialogsFirstShowing)
{
    start();
    // Both dialogs must exist before the loop below dereferences them.
    ASSERT_TRUE(FFilterREP && FFilterREP2);
    // Both dialogs are checked through their common base TFilterDialog, so the shared period,
    // year, month and target controls must start the same way in each.
    for (velmora::TFilterDialog *d : {static_cast<velmora::TFilterDialog *>(FFilterREP.data()),
                                      static_cast<velmora::TFilterDialog *>(FFilterREP2.data())}) {
        SCOPED_TRACE(d->objectName().toStdString());
        EXPECT_EQ(d->windowTitle(), "Bericht erstellen");
        EXPECT_TRUE(d->dbvb->Checked());
        EXPECT_EQ(d->von->Text(), "01.01.2007");
        EXPECT_EQ(d->bis->Text(), "31.12.2007");
        EXPECT_TRUE(d->von->isEnabled() && d->bis->isEnabled());
        EXPECT_EQ(d->jahr->Text(), "2007");
        // Here the year arrows are named "UpDown1"; the parts dialog's arrows are "jupdown" (see
        // below).
        EXPECT_EQ(d->yearArrows()->objectName(), "UpDown1");
        EXPECT_EQ(d->Monatsbox->Items().first(), "Januar");
        EXPECT_EQ(d->Monatsbox->Items().at(2), "März");
        // -1: no month is selected, although the list holds all twelve month names.
        EXPECT_EQ(d->Monatsbox->ItemIndex(), -1);
        EXPECT_EQ(d->Ziel->Items(), QStringList({"Vorschau", "Drucker"}));
        EXPECT_EQ(d->Ziel->ItemIndex(), 0);
        EXPECT_EQ(d->Button1->text(), "&OK");
        EXPECT_EQ(d->Button2->text(), "Abbruch");
        EXPECT_TRUE(d->StatusBar1);
    }
    // "alle Fahrzeuge" is the default, so the vehicle list stays disabled until "ein Fahrzeug" is
    // chosen.
    EXPECT_TRUE(FFilterREP->Falle->Checked());
    EXPECT_FALSE(FFilterREP->Fahrbox->isEnabled());
    // Every named vehicle, inactive ones too, in the table's order.
    EXPECT_EQ(FFilterREP->Fahrbox->Items(), QStringList({"Bagger", "Kran", "Alt", "Transporter", "Transporter", "O'Brien"}));
    // With every vehicle chosen there is no vehicle Id, and the label reads "(alle Fahrzeuge)".
    EXPECT_EQ(FFilterREP->FahrzeugText, "(alle Fahrzeuge)");
    EXPECT_TRUE(FFilterREP->FahrzeugAuswahlId.isEmpty());
    // The sums dialog starts on active vehicles instead.
    EXPECT_TRUE(FFilterREP2->faktiv->Checked());

    // The parts dialog is built directly, not by start(). It is created with FMain as its parent
    // and is destroyed at the end of the test.
    TFFilterEteilkat eteil(velmora::FMain);
    EXPECT_EQ(eteil.windowTitle(), "Bericht Ersatzteile erstellen");
    EXPECT_EQ(eteil.Titel->Text(), "Bericht über Ersatzteile nach Kategorien");
    // "alle Daten" is the default here: the pickers are disabled but still hold the dates of 2007,
    // and the year field is disabled too.
    EXPECT_TRUE(eteil.dball->Checked());
    EXPECT_FALSE(eteil.von->isEnabled());
    EXPECT_EQ(eteil.von->Text(), "01.01.2007");
    EXPECT_EQ(eteil.bis->Text(), "31.12.2007");
    EXPECT_FALSE(eteil.jahr->isEnabled());
    // The arrows stay enabled even under "alle Daten" (see PartsDialogYearArrows).
    EXPECT_TRUE(eteil.jupdown->isEnabled());
    EXPECT_EQ(eteil.jupdown->objectName(), "jupdown");
    // This dialog has neither a month list nor a status bar, so both pointers are null.
    EXPECT_FALSE(eteil.Monatsbox);
    EXPECT_FALSE(eteil.StatusBar1);
    EXPECT_TRUE(eteil.faktiv->Checked());
    // The same six named vehicles as in the repair dialog; the seventh row has a NULL name.
    EXPECT_EQ(eteil.Fahrbox->Items().size(), 6);
    EXPECT_EQ(messages().count(), 0);
}

// Year and month: a month takes the arrows' year, a typed year outside their range sets the
// pickers but not the arrows, a year after a month sets the whole year.
TEST_F(ReparaturTest, YearAndMonthSetThePeriod)
{
    start();
    TFFilterREP &d = *FFilterREP;
    // "alle Daten" is chosen first so the test can see a month choice switch back to "von bis" and
    // enable the pickers.
    click(d.dball);
    EXPECT_FALSE(d.von->isEnabled());

    // Index 1 is Februar. 2007 is not a leap year, so the period ends on 28.02.
    pick(d.Monatsbox, 1);
    EXPECT_TRUE(d.dbvb->Checked());
    EXPECT_TRUE(d.von->isEnabled());
    EXPECT_EQ(d.von->Text(), "01.02.2007");
    EXPECT_EQ(d.bis->Text(), "28.02.2007");

    // The arrow moves the year from 2007 to 2008 and resets the period to the whole year. The
    // month list keeps showing its old choice.
    d.UpDown1->Click(platform::ui::UDBtnType::btNext);
    EXPECT_EQ(d.jahr->Text(), "2008");
    EXPECT_EQ(d.von->Text(), "01.01.2008");
    EXPECT_EQ(d.bis->Text(), "31.12.2008");
    EXPECT_EQ(d.Monatsbox->Text(), "Februar"); // still shown
    // Choosing Februar again in 2008 ends the period on the 29th.
    pick(d.Monatsbox, 1);
    EXPECT_EQ(d.bis->Text(), "29.02.2008");

    // Typing 1985 sets the whole year 1985 in the pickers. Choosing April (index 3) afterwards
    // gives 01.04.2008 - 30.04.2008, because the month uses the arrows' year.
    d.jahr->setText("1985");
    EXPECT_EQ(d.von->Text(), "01.01.1985");
    EXPECT_EQ(d.bis->Text(), "31.12.1985");
    pick(d.Monatsbox, 3);
    EXPECT_EQ(d.von->Text(), "01.04.2008");
    EXPECT_EQ(d.bis->Text(), "30.04.2008");

    // Typed digit by digit: each text applies in turn.
    d.jahr->setText("2");
    // The intermediate texts "2", "20" and "200" are applied as typed. Only the final 2000 is
    // checked: whole year, then Februar with the 29th.
    d.jahr->setText("20");
    d.jahr->setText("200");
    d.jahr->setText("2000");
    EXPECT_EQ(d.bis->Text(), "31.12.2000");
    pick(d.Monatsbox, 1);
    EXPECT_EQ(d.bis->Text(), "29.02.2000");

    // A text that makes no date: the conversion message, the pickers keep their dates.
    for (const char *text : {"", "abc"}) {
        // Messages from earlier steps are cleared, so each text must raise exactly one message of
        // its own.
        messages().clear();
        d.jahr->setText(text);
        ASSERT_EQ(messages().count(), 1) << text;
        EXPECT_TRUE(messages().last().text.contains("kein gültiges Datum")) << messages().last().text.toStdString();
        // The pickers keep the February 2000 period set above.
        EXPECT_EQ(d.von->Text(), "01.02.2000");
        EXPECT_EQ(d.bis->Text(), "29.02.2000");
    }
    messages().clear();
}

TEST_F(ReparaturTest, VehicleChoiceResolvesTheChosenEntry)
{
    start();
    TFFilterREP &d = *FFilterREP;
    // "ein Fahrzeug" enables the list and takes its first entry: Bagger, Id 1.
    click(d.Fein);
    EXPECT_TRUE(d.Fahrbox->isEnabled());
    EXPECT_EQ(d.Fahrbox->ItemIndex(), 0);
    EXPECT_EQ(d.FahrzeugAuswahlId, "1");
    EXPECT_EQ(d.FahrzeugText, "Bagger");
    // Two vehicles of one name and a quote: each entry names its own vehicle.
    pick(d.Fahrbox, 4);
    // Index 4 is the second "Transporter" (Id 5). The Id comes from the entry's position, not from
    // its name, which index 3 (Id 4) confirms.
    EXPECT_EQ(d.FahrzeugAuswahlId, "5");
    EXPECT_EQ(d.FahrzeugText, "Transporter");
    pick(d.Fahrbox, 3);
    EXPECT_EQ(d.FahrzeugAuswahlId, "4");
    pick(d.Fahrbox, 5);
    EXPECT_EQ(d.FahrzeugAuswahlId, "6");
    // The label shows the name with its single quote as stored.
    EXPECT_EQ(d.FahrzeugText, "O'Brien");

    // Back to "alle Fahrzeuge": on OK the filter holds only the date part, without fid, and the
    // label is reset.
    click(d.Falle);
    EXPECT_FALSE(d.Fahrbox->isEnabled());
    click(d.Button1);
    EXPECT_EQ(d.ReparaturFilter, "Datum >= '01.01.2007' and Datum <= '31.12.2007'");
    EXPECT_EQ(d.FahrzeugText, "(alle Fahrzeuge)");
    // Choosing "ein Fahrzeug" again starts from the first vehicle.
    click(d.Fein);
    EXPECT_EQ(d.FahrzeugAuswahlId, "1");
}

TEST_F(ReparaturTest, OneVehicleCannotBeChosenWithoutVehicles)
{
    // The vehicles are deleted before start(), because the vehicle list is filled when the forms
    // are created.
    exec("DELETE FROM Fahrzeug");
    start();
    EXPECT_EQ(FFilterREP->Fahrbox->count(), 0);
    EXPECT_FALSE(FFilterREP->Fein->isEnabled());
    click(FFilterREP->Button1);
    // Even when OK is pressed, an empty list yields no vehicle condition.
    EXPECT_FALSE(FFilterREP->ReparaturFilter.contains("fid"));
}

// The cases run in order on the same dialog, and each one starts from the state the previous case
// left.
TEST_F(ReparaturTest, OkComposesFilterAndLabels)
{
    start();
    struct Case
    {
        const char *name;
        std::function<void()> set;
        const char *filter, *zeitraum, *fahrzeug;
    } rep[] = {
        {"all", [] { click(FFilterREP->dball); }, "", "(alle Daten)", "(alle Fahrzeuge)"},
        {"year", [] { FFilterREP->jahr->setText("2006"); },
         "Datum >= '01.01.2006' and Datum <= '31.12.2006'", "01.01.2006 - 31.12.2006", "(alle Fahrzeuge)"},
        {"vehicle and year",
         [] {
             click(FFilterREP->Fein);
             // Index 3 is the first "Transporter", Id 4. The fid condition comes before the date
             // range, and the year 2006 from the previous case is kept.
             pick(FFilterREP->Fahrbox, 3);
         },
         "fid = 4 and Datum >= '01.01.2006' and Datum <= '31.12.2006'", "01.01.2006 - 31.12.2006", "Transporter"},
        {"vehicle, all dates", [] { click(FFilterREP->dball); }, "fid = 4", "(alle Daten)", "Transporter"},
    };
    for (const Case &c : rep) {
        SCOPED_TRACE(c.name);
        c.set();
        click(FFilterREP->Button1);
        EXPECT_EQ(FFilterREP->ReparaturFilter, c.filter);
        EXPECT_EQ(FFilterREP->ZeitraumText, c.zeitraum);
        EXPECT_EQ(FFilterREP->FahrzeugText, c.fahrzeug);
    }

    // The sums dialog keeps its vehicle condition in FahrzeugFilter, apart from ReparaturFilter,
    // which holds only dates.
    struct Case2
    {
        const char *name;
        std::function<void()> set;
        const char *fahrzeugFilter, *filter, *zeitraum;
    } rep2[] = {
        {"first", [] {}, "aktiv", "Datum >= '01.01.2007' and Datum <= '31.12.2007'", "01.01.2007 - 31.12.2007"},
        {"all", [] { click(FFilterREP2->Falle); click(FFilterREP2->dball); }, "", "", "(alle Daten)"},
        {"month",
         [] {
             click(FFilterREP2->faktiv);
             // Index 11 is Dezember, in the arrows' year 2007: 01.12.2007 - 31.12.2007.
             pick(FFilterREP2->Monatsbox, 11);
         },
         "aktiv", "Datum >= '01.12.2007' and Datum <= '31.12.2007'", "01.12.2007 - 31.12.2007"},
    };
    for (const Case2 &c : rep2) {
        SCOPED_TRACE(c.name);
        c.set();
        click(FFilterREP2->Button1);
        EXPECT_EQ(FFilterREP2->FahrzeugFilter, c.fahrzeugFilter);
        EXPECT_EQ(FFilterREP2->ReparaturFilter, c.filter);
        EXPECT_EQ(FFilterREP2->ZeitraumText, c.zeitraum);
    }
}

// Cancel keeps the choices; the next use shows them with the title reset.
TEST_F(ReparaturTest, ChoicesKeptForTheNextUse)
{
    start();
    // ok is false, so "Abbruch" is pressed after fill, and no preview runs. The choices made are
    // O'Brien (index 5), Mai (index 4) and "Drucker".
    EXPECT_FALSE(report("BerichtReparaturen1", "FFilterREP",
                        [](QDialog *) {
                            EXPECT_EQ(FFilterREP->Titel->Text(), "Bericht über Reparaturen");
                            FFilterREP->Titel->setText("Meine Rechnungen");
                            click(FFilterREP->Fein);
                            pick(FFilterREP->Fahrbox, 5);
                            pick(FFilterREP->Monatsbox, 4);
                            FFilterREP->Ziel->setItemIndex(1);
                        },
                        false));
    // After "Abbruch" the dialog is hidden.
    EXPECT_FALSE(velmora::FFilterREP->isVisible());
    // A different menu item shows the same dialog. The title is back to its default, but the other
    // choices remain, and Mai in 2007 gives von = 01.05.2007.
    EXPECT_TRUE(report("ReparaturListe1", "FFilterREP", [](QDialog *) {
        EXPECT_EQ(FFilterREP->Titel->Text(), "Bericht über Reparaturen");
        EXPECT_TRUE(FFilterREP->Fein->Checked());
        EXPECT_EQ(FFilterREP->Fahrbox->Text(), "O'Brien");
        EXPECT_EQ(FFilterREP->FahrzeugAuswahlId, "6");
        EXPECT_EQ(FFilterREP->Monatsbox->Text(), "Mai");
        EXPECT_EQ(FFilterREP->von->Text(), "01.05.2007");
        EXPECT_EQ(FFilterREP->Ziel->ItemIndex(), 1);
        // The target is set back to preview so that report() can see a preview run and return
        // true.
        FFilterREP->Ziel->setItemIndex(0);
    }));
    // The sums dialog likewise.
    EXPECT_FALSE(report("BerichtReparaturSummen1", "FFilterREP2",
                        [](QDialog *) {
                            click(FFilterREP2->Falle);
                            click(FFilterREP2->dball);
                        },
                        false));
    EXPECT_TRUE(report("ReparaturSummen1", "FFilterREP2", [](QDialog *) {
        EXPECT_TRUE(FFilterREP2->Falle->Checked());
        EXPECT_TRUE(FFilterREP2->dball->Checked());
        // "alle Daten" disables the pickers but leaves their 2007 dates in place.
        EXPECT_EQ(FFilterREP2->von->Text(), "01.01.2007"); // the pickers keep their dates
    }));
    EXPECT_EQ(messages().count(), 0);
}

// The parts dialog: the arrows move the pickers under any period choice without changing it;
// "ein Jahr" enables the year field.
TEST_F(ReparaturTest, PartsDialogYearArrows)
{
    start();
    TFFilterEteilkat d(velmora::FMain);
    // Under "alle Daten", btPrev still moves the pickers from 2007 to 2006 and keeps the radio
    // choice.
    d.jupdown->Click(platform::ui::UDBtnType::btPrev);
    EXPECT_TRUE(d.dball->Checked());
    EXPECT_EQ(d.von->Text(), "01.01.2006");
    // "von bis" enables the pickers, but the year field stays disabled.
    click(d.dbvb);
    EXPECT_TRUE(d.von->isEnabled());
    EXPECT_FALSE(d.jahr->isEnabled());
    // A second btPrev gives 2005, and "von bis" stays chosen.
    d.jupdown->Click(platform::ui::UDBtnType::btPrev);
    EXPECT_TRUE(d.dbvb->Checked());
    EXPECT_EQ(d.bis->Text(), "31.12.2005");
    // "ein Jahr" enables the year field without disabling the pickers.
    click(d.dbjahr);
    EXPECT_TRUE(d.jahr->isEnabled());
    EXPECT_TRUE(d.von->isEnabled()); // unchanged
    EXPECT_EQ(d.von->Text(), "01.01.2005");
    // "alle Daten" disables both again.
    click(d.dball);
    EXPECT_FALSE(d.jahr->isEnabled());
    EXPECT_FALSE(d.von->isEnabled());
    click(d.Fein);
    EXPECT_TRUE(d.Fahrbox->isEnabled());
    // "ein Fahrzeug" shows the first vehicle of the list.
    EXPECT_EQ(d.Fahrbox->Text(), "Bagger");
    click(d.Falle);
    EXPECT_FALSE(d.Fahrbox->isEnabled());
}

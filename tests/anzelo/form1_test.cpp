// The Anzelo window offscreen against a fixture bilder.mdb: numbering of new pictures, saving and
// cancelling a picture row, the announcement text, posting on row change, discarding on close and
// the start without a database. The file is checked afterwards.
#include "anzelo_fixture.h"
#include "support/emptydb.h"
#include "support/events.h"

#include "platform/sys/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

using anzelo::Data;
using anzelo::Form1;
using platform::db::dsBrowse;
using platform::db::dsEdit;
using platform::db::dsInactive;
using platform::db::dsInsert;
using testsupport::messages;

namespace anzelotest {
namespace {

// Three pictures numbered 1 to 3, each with file, time and flag, and two announcement rows. The
// first announcement is inactive; it is the one the window shows at start.
const char *ThreePictures =
    "INSERT INTO Image (Nr, Datei, Zeit, Aktiv) VALUES (1, 'a.jpg', 10, 1), (2, 'b.jpg', 8, 0),"
    " (3, 'c.png', 12, 1);"
    "INSERT INTO Text (Text, aktiv) VALUES ('Ansage eins', 0), ('Ansage zwei', 1);";

TEST_F(AnzeloTest, WindowHasItsComponentsCaptionsAndBindings)
{
    makeDatabase(ThreePictures);
    start();
    EXPECT_EQ(Form1->windowTitle(), "Display-Einstellungen");
    EXPECT_EQ(Form1->objectName(), "Form1");

    // Each pair is an object name and the text the user sees. Group boxes give their title, labels
    // and buttons their text; any other kind of widget leaves the text empty, so its check fails.
    const QList<QPair<const char *, const char *>> captions = {
        {"GroupBox1", "Text"},     {"GroupBox2", "Bilder"},     {"Label1", "Ansage:"},
        {"Label2", "aktiv"},       {"Label3", "Nr"},            {"Label4", "Bild"},
        {"Label5", "Zeit"},        {"Label6", "Aktiv"},         {"btsavetext", "Speichern"},
        {"Button1", "Speichern"},  {"Button2", "Abbruch"},      {"Button3", "Neues Bild"},
    };
    for (const auto &[name, caption] : captions) {
        QWidget *w = Form1->findChild<QWidget *>(QLatin1String(name));
        ASSERT_TRUE(w) << name;
        QString text;
        if (auto *box = qobject_cast<QGroupBox *>(w))
            text = box->title();
        else if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        EXPECT_EQ(text, QString::fromUtf8(caption)) << name;
    }

    // Each control must be a FieldBinding. Announcement controls bind to text1 and picture
    // controls to image1, each with the field named here.
    const QList<std::tuple<const char *, platform::db::DataSource *, const char *>> bindings = {
        {"DBEdit1", Data->text1, "Text"},   {"DBCheckBox1", Data->text1, "aktiv"},
        {"DBEdit2", Data->image1, "Nr"},    {"DBEdit3", Data->image1, "Datei"},
        {"DBEdit4", Data->image1, "Zeit"},  {"DBCheckBox2", Data->image1, "Aktiv"},
    };
    for (const auto &[name, source, field] : bindings) {
        auto *control = dynamic_cast<platform::ui::FieldBinding *>(Form1->findChild<QWidget *>(QLatin1String(name)));
        ASSERT_TRUE(control) << name;
        EXPECT_EQ(control->DataSource(), source) << name;
        EXPECT_EQ(control->DataField(), QLatin1String(field)) << name;
    }

    platform::ui::DBGrid *grid = Form1->findChild<platform::ui::DBGrid *>("DBGrid1");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->DataSource(), Data->image1);
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // The grid shows four columns. The ID that Image holds first is not among them.
    EXPECT_EQ(titles, QStringList({"Nr", "Datei", "Zeit", "Aktiv"}));
    EXPECT_EQ(grid->model()->rowCount(), 3);

    for (const char *name : {"datenbank", "Image", "Text", "image1", "text1", "query", "ImageID", "ImageNr",
                             "ImageDatei", "ImageZeit", "ImageAktiv"})
        EXPECT_TRUE(Data->findChild<QObject *>(QLatin1String(name))) << name;
    // This is the same file dbPath names, so the fixture's file is the one the program opens.
    EXPECT_EQ(Data->datenbank->DatabaseName(), platform::sys::programFolder() + "bilder.mdb");
    EXPECT_EQ(Data->Image->FieldNames(), QStringList({"ID", "Nr", "Datei", "Zeit", "Aktiv"}));

    // The first picture and the first announcement row are shown; nothing is being edited.
    EXPECT_EQ(Form1->DBEdit1->Text(), "Ansage eins");
    // These maximum lengths of 200 and 50 characters are checked here along with the shown values.
    EXPECT_EQ(Form1->DBEdit1->MaxLength(), 200);
    EXPECT_FALSE(Form1->DBCheckBox1->isChecked());
    EXPECT_EQ(Form1->DBEdit2->Text(), "1");
    EXPECT_EQ(Form1->DBEdit3->Text(), "a.jpg");
    EXPECT_EQ(Form1->DBEdit3->MaxLength(), 50);
    EXPECT_EQ(Form1->DBEdit4->Text(), "10");
    EXPECT_TRUE(Form1->DBCheckBox2->isChecked());
    EXPECT_EQ(Data->Image->State(), dsBrowse);
    EXPECT_EQ(Data->Text->State(), dsBrowse);
    EXPECT_EQ(messages().count(), 0);
}

// --- "Neues Bild" numbering ---------------------------------------------------------------------

struct NumberingCase
{
    const char *label;
    // Each parenthesis becomes one row with only Nr set.
    const char *numbers; // VALUES list for Nr, empty for an empty table
    int expected;
};

class Numbering : public AnzeloTest, public ::testing::WithParamInterface<NumberingCase>
{
};

TEST_P(Numbering, NewPictureTakesTheHighestStoredNumberPlusOne)
{
    const NumberingCase &c = GetParam();
    // An empty list inserts nothing and leaves the Image table empty.
    makeDatabase(*c.numbers ? QStringLiteral("INSERT INTO Image (Nr) VALUES %1;").arg(QLatin1String(c.numbers))
                            : QString());
    // The count before start is also the zero-based grid row where the new picture must appear.
    const int before = scalar("select count(*) from Image").toInt();
    start();
    press("Button3");
    EXPECT_EQ(messages().count(), 0) << messages().texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select count(*) from Image").toInt(), before + 1);
    // Cases traced: "(null), (7), (null), (3)" has 7 as its highest number, so the new row gets 8,
    // and nulls are skipped. Only nulls, an empty table, or a single 0 all give 1. The new row's
    // Aktiv reads 0, not null.
    EXPECT_EQ(images().last(), QStringLiteral("%1|-|-|0").arg(c.expected))
        << "stored at once with its number and every other field empty";
    EXPECT_EQ(Data->Image->State(), dsEdit) << "the new row waits for its file, time and flag";
    EXPECT_EQ(Data->ImageNr->AsInteger(), c.expected);
    EXPECT_EQ(Form1->DBEdit2->Text(), QString::number(c.expected));
    EXPECT_EQ(Form1->DBGrid1->currentIndex().row(), before) << "the grid shows the new row";
}

// Each case is named by its label, so a failure shows which number list broke.
INSTANTIATE_TEST_SUITE_P(Anzelo, Numbering,
                         ::testing::Values(NumberingCase{"empty", "", 1},
                                           NumberingCase{"onlyNulls", "(null), (null)", 1},
                                           NumberingCase{"unsorted", "(4), (9), (2)", 10},
                                           NumberingCase{"nullsAmongNumbers", "(null), (7), (null), (3)", 8},
                                           NumberingCase{"zero", "(0)", 1}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(AnzeloTest, TwoClicksInARowNumberOnFromTheHighest)
{
    makeDatabase("INSERT INTO Image (Nr, Datei) VALUES (4, 'x.jpg'), (2, 'y.jpg');");
    start();
    press("Button3");
    press("Button3");
    EXPECT_EQ(messages().count(), 0) << messages().texts().join("\n").toStdString();
    // The first click finds 4 as the highest number and stores 5. The second click finds that
    // stored 5 and makes 6. Rows come back in ID order, not number order.
    EXPECT_EQ(images(), QStringList({"4|x.jpg|-|0", "2|y.jpg|-|0", "5|-|-|0", "6|-|-|0"}));
    EXPECT_EQ(Form1->DBEdit2->Text(), "6");
}

TEST_F(AnzeloTest, NewPictureStoresAPendingNumberFirstSoNoNumberIsUsedTwice)
{
    makeDatabase(ThreePictures);
    start();
    // Number 1 becomes 9 but is not yet saved. The click stores it first, so 9 is the highest and
    // the new row gets 10.
    type(Form1->DBEdit2, "9"); // first picture: 1 -> 9, not saved yet
    ASSERT_EQ(Data->Image->State(), dsEdit);
    press("Button3");
    EXPECT_EQ(messages().count(), 0) << messages().texts().join("\n").toStdString();
    EXPECT_EQ(images(), QStringList({"9|a.jpg|10|1", "2|b.jpg|8|0", "3|c.png|12|1", "10|-|-|0"}));
}

TEST_F(AnzeloTest, NewPictureAfterAnotherNewPictureLeftUntouched)
{
    makeDatabase(ThreePictures);
    start();
    press("Button3");
    // The second click first stores the renumbered 20, then numbers on to 21.
    type(Form1->DBEdit2, "20"); // the new row renumbered before saving
    press("Button3");
    EXPECT_EQ(images().mid(3), QStringList({"20|-|-|0", "21|-|-|0"}));
}

TEST_F(AnzeloTest, NewPictureAddsNothingWhileThePendingChangeCannotBeStored)
{
    makeDatabase(ThreePictures);
    start();
    // Zeit cannot take "zehn". Storing the pending change fails with one message naming the text,
    // and no row is added.
    type(Form1->DBEdit4, "zehn");
    press("Button3");
    ASSERT_EQ(messages().count(), 1);
    EXPECT_TRUE(messages().last().text.contains("zehn")) << messages().last().text.toStdString();
    EXPECT_EQ(Data->Image->State(), dsEdit) << "the user stays on the row to correct it";
    EXPECT_EQ(Data->Image->RecNo(), 1);
    EXPECT_EQ(images(), QStringList({"1|a.jpg|10|1", "2|b.jpg|8|0", "3|c.png|12|1"}));
}

// --- saving and cancelling a picture row ---------------------------------------------------------

TEST_F(AnzeloTest, SaveStoresTheNewPictureAndCancelKeepsOnlyTheNumberedRow)
{
    // No statements are run, so both tables start empty.
    makeDatabase();
    start();
    press("Button3");
    type(Form1->DBEdit3, "willkommen.jpg");
    type(Form1->DBEdit4, "12");
    // The click turns Aktiv from 0 to 1 before saving.
    Form1->DBCheckBox2->click();
    press("Button1");
    EXPECT_EQ(Data->Image->State(), dsBrowse);
    EXPECT_EQ(images(), QStringList({"1|willkommen.jpg|12|1"}));

    press("Button3");
    type(Form1->DBEdit3, "verworfen.png");
    type(Form1->DBEdit4, "5");
    // Abbruch drops only the file name and time typed after the second click. Row 2 stays in the
    // file because the click already stored it with its number.
    press("Button2");
    EXPECT_EQ(Data->Image->State(), dsBrowse);
    EXPECT_EQ(images(), QStringList({"1|willkommen.jpg|12|1", "2|-|-|0"}))
        << "only the changes after the click are discarded";
    EXPECT_EQ(Form1->DBEdit2->Text(), "2");
    EXPECT_EQ(Form1->DBEdit3->Text(), "");
    EXPECT_EQ(Form1->DBEdit4->Text(), "");
    EXPECT_EQ(messages().count(), 0) << messages().texts().join("\n").toStdString();
}

TEST_F(AnzeloTest, SaveAndCancelWithNothingPendingDoNothing)
{
    makeDatabase(ThreePictures);
    start();
    const QStringList before = images();
    press("Button1");
    press("Button2");
    press("btsavetext");
    // The row is put into edit with no field changed. Speichern then returns it to browse without
    // writing anything.
    Data->Image->Edit(); // in edit, but nothing changed
    press("Button1");
    EXPECT_EQ(Data->Image->State(), dsBrowse);
    EXPECT_EQ(images(), before);
    EXPECT_EQ(messages().count(), 0) << messages().texts().join("\n").toStdString();
}

TEST_F(AnzeloTest, CancelGivesBackTheStoredValuesOfAnExistingPicture)
{
    makeDatabase(ThreePictures);
    start();
    type(Form1->DBEdit3, "anders.jpg");
    // The click unchecks Aktiv; Abbruch gives back the stored checked state and the old file name.
    Form1->DBCheckBox2->click();
    press("Button2");
    EXPECT_EQ(Form1->DBEdit3->Text(), "a.jpg");
    EXPECT_TRUE(Form1->DBCheckBox2->isChecked());
    EXPECT_EQ(images().first(), "1|a.jpg|10|1");
}

TEST_F(AnzeloTest, AValueThePostRefusesIsShownAndTheRowStaysInEdit)
{
    makeDatabase(ThreePictures);
    start();
    // The refused post leaves the file at 10. After the value is corrected to 15, the same button
    // stores it.
    type(Form1->DBEdit4, "zehn");
    press("Button1");
    ASSERT_EQ(messages().count(), 1);
    EXPECT_TRUE(messages().last().text.contains("zehn")) << messages().last().text.toStdString();
    EXPECT_EQ(Data->Image->State(), dsEdit);
    EXPECT_EQ(images().first(), "1|a.jpg|10|1");

    type(Form1->DBEdit4, "15");
    press("Button1");
    EXPECT_EQ(Data->Image->State(), dsBrowse);
    EXPECT_EQ(images().first(), "1|a.jpg|15|1");
}

// --- the announcement -------------------------------------------------------------------------

TEST_F(AnzeloTest, AnnouncementTextAndFlagAreSavedToTheFirstRow)
{
    makeDatabase(ThreePictures);
    start();
    // Typing and clicking put Text into edit. btsavetext stores both values in the row with ID 1
    // only.
    type(Form1->DBEdit1, "Heute geschlossen");
    Form1->DBCheckBox1->click();
    EXPECT_EQ(Data->Text->State(), dsEdit);
    press("btsavetext");
    EXPECT_EQ(Data->Text->State(), dsBrowse);
    EXPECT_EQ(scalar("select Text from Text where ID = 1"), "Heute geschlossen");
    EXPECT_EQ(scalar("select aktiv from Text where ID = 1"), 1);
    // Text and flag of row 2 are joined in one query, which checks both stayed as inserted.
    EXPECT_EQ(scalar("select Text || aktiv from Text where ID = 2"), "Ansage zwei1") << "the second row untouched";
    EXPECT_EQ(images().first(), "1|a.jpg|10|1") << "the picture list is not touched";
}

TEST_F(AnzeloTest, AnnouncementOnAnEmptyTableIsStoredAsItsFirstRow)
{
    makeDatabase();
    start();
    EXPECT_EQ(Form1->DBEdit1->Text(), "");
    // With no row to edit, typing begins an insert. The stored row keeps aktiv 0 because its flag
    // was never clicked.
    type(Form1->DBEdit1, "Willkommen");
    EXPECT_EQ(Data->Text->State(), dsInsert) << "typing into the empty table starts a new row";
    press("btsavetext");
    EXPECT_EQ(messages().count(), 0) << messages().texts().join("\n").toStdString();
    EXPECT_EQ(scalar("select count(*) from Text"), 1);
    EXPECT_EQ(scalar("select Text || '/' || aktiv from Text"), "Willkommen/0");
    EXPECT_EQ(Data->Text->RecordCount(), 1);
    EXPECT_EQ(Form1->DBEdit1->Text(), "Willkommen");
}

// --- row change and close -------------------------------------------------------------------

TEST_F(AnzeloTest, MovingToAnotherRowStoresThePendingChange)
{
    makeDatabase(ThreePictures);
    start();
    type(Form1->DBEdit3, "neu.png");
    // Grid row 2 is the third row; RecNo counts from 1, hence 3. Leaving the first row stores its
    // pending file name with no button pressed.
    clickGridRow(2);
    EXPECT_EQ(messages().count(), 0) << messages().texts().join("\n").toStdString();
    EXPECT_EQ(Data->Image->State(), dsBrowse);
    EXPECT_EQ(Data->Image->RecNo(), 3);
    EXPECT_EQ(images(), QStringList({"1|neu.png|10|1", "2|b.jpg|8|0", "3|c.png|12|1"}));
    EXPECT_EQ(Form1->DBEdit3->Text(), "c.png") << "the edits follow the grid";
}

TEST_F(AnzeloTest, ClosingTheWindowDiscardsPendingChanges)
{
    makeDatabase(ThreePictures);
    start();
    press("Button3");
    type(Form1->DBEdit3, "nie.jpg");
    type(Form1->DBEdit1, "nie gespeichert");
    // The forms are freed by hand and m_started is cleared, so TearDown does not free them again.
    // Form1 and Data then read null.
    Form1->close();
    anzelo::FreeForms();
    m_started = false;
    EXPECT_FALSE(Form1);
    EXPECT_FALSE(Data);
    // Row 4 was written by the Neues Bild click with its other fields empty. The file name and
    // announcement typed afterwards are not stored.
    EXPECT_EQ(images(), QStringList({"1|a.jpg|10|1", "2|b.jpg|8|0", "3|c.png|12|1", "4|-|-|0"}))
        << "the numbered row was stored by the click; the file name typed after it is lost";
    EXPECT_EQ(scalar("select Text from Text where ID = 1"), "Ansage eins");
    EXPECT_EQ(messages().count(), 0) << messages().texts().join("\n").toStdString();
}

// --- no database ----------------------------------------------------------------------------

TEST_F(AnzeloTest, MissingDatabaseGivesOneErrorAnEmptyWindowAndErrorsForNewPictures)
{
    // makeDatabase is not called, so bilder.mdb does not exist when the forms start.
    start();
    ASSERT_EQ(messages().count(), 1) << "one error while the data module is created";
    EXPECT_TRUE(messages().last().text.contains(dbPath())) << messages().last().text.toStdString();
    EXPECT_TRUE(Form1->isVisible()) << "the window still opens";
    EXPECT_EQ(Data->Image->State(), dsInactive);
    EXPECT_EQ(Data->Text->State(), dsInactive);
    EXPECT_EQ(Form1->DBEdit1->Text(), "");
    EXPECT_EQ(Form1->DBEdit2->Text(), "");
    EXPECT_EQ(Form1->DBEdit3->Text(), "");
    EXPECT_EQ(Form1->DBGrid1->model()->rowCount(), 0);

    // With both tables inactive, typing changes nothing and the three buttons add no message; the
    // count stays at the start error.
    type(Form1->DBEdit3, "x.jpg");
    EXPECT_EQ(Form1->DBEdit3->Text(), "") << "no field to type into";
    press("Button1"); // nothing pending: nothing to save or cancel
    press("Button2");
    press("btsavetext");
    EXPECT_EQ(messages().count(), 1);

    // Each Neues Bild click adds one message, so two clicks bring the count to three. The file is
    // still not created.
    press("Button3");
    press("Button3");
    ASSERT_EQ(messages().count(), 3) << "every new picture fails with the engine's error";
    EXPECT_TRUE(messages().last().text.contains(dbPath())) << messages().last().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dbPath())) << "the program never creates the database";
}

TEST_F(AnzeloTest, ZeroByteDatabaseIsNoDatabaseAndStaysEmpty)
{
    // An existing but zero-byte file must give the "keine Datenbank" message naming the path.
    ASSERT_TRUE(testsupport::makeEmptyFile(dbPath()));
    start();
    ASSERT_EQ(messages().count(), 1) << messages().texts().join("\n").toStdString();
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("Die Datei %1 ist keine Datenbank").arg(dbPath())))
        << messages().last().text.toStdString();
    EXPECT_EQ(Data->Image->State(), dsInactive);
    press("Button3");
    EXPECT_EQ(testsupport::changedEmptyFile(dbPath()), QString());
}

} // namespace
} // namespace anzelotest

namespace anzelotest {

// A real mouse click on Abbruch drops the text Zeit cannot take, with no message, and the stored
// 10 shows again. qWait lets queued events run before the checks.
TEST_F(AnzeloTest, AbbruchClickedWithTheMouseDropsAValueTheFieldCannotTake)
{
    makeDatabase(ThreePictures);
    start();
    type(Form1->DBEdit4, "zehn");
    QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(messages().count(), 0) << messages().texts().join("\n").toStdString();
    EXPECT_EQ(Data->Image->State(), dsBrowse);
    EXPECT_EQ(Form1->DBEdit4->Text(), "10");
    EXPECT_EQ(images().first(), "1|a.jpg|10|1");

    // "Speichern" still refuses to leave the bad text behind.
    type(Form1->DBEdit4, "elf");
    // Speichern with "elf" is refused with one message and leaves the row in edit and the file
    // unchanged.
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(messages().count(), 1);
    EXPECT_EQ(Data->Image->State(), dsEdit);
    EXPECT_EQ(images().first(), "1|a.jpg|10|1");
}


TEST_F(AnzeloTest, AbbruchPressedAndReleasedElsewhereKeepsTheTypedText)
{
    makeDatabase(ThreePictures);
    start();
    type(Form1->DBEdit4, "15");
    // A press on Abbruch that is released elsewhere is no click. The focus returns to the edit,
    // and the typed 15 stays pending until Speichern stores it.
    testsupport::pressAndReleaseElsewhere(Form1->Button2);
    EXPECT_EQ(QApplication::focusWidget(), Form1->DBEdit4) << "the focus comes back";
    EXPECT_EQ(Form1->DBEdit4->Text(), "15");
    EXPECT_EQ(Data->Image->State(), dsEdit);

    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_EQ(messages().count(), 0) << messages().texts().join("\n").toStdString();
    EXPECT_EQ(images().first(), "1|a.jpg|15|1");
}

} // namespace anzelotest

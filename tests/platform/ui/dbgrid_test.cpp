// The data grid over a real dataset: columns, following and moving the current row, editing in
// place, posting on row change, cancel, insert, delete, bad input; the database checked after.
#include "dbfixture.h"

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/mdi.h"

#include "platform/sys/errors.h"

#include "support/events.h"
#include "support/seams.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::dsBrowse;
using platform::db::dsEdit;
using platform::db::dsInsert;
using platform::ui::MsgResult;
using testsupport::messages;

namespace {

// The form holds the grid above a second edit, elsewhere, which serves as a focus target outside
// the grid. SetUp only builds the widgets. Tests declare their columns and then call start, which
// binds the source, opens Fahrzeug and focuses the grid.
class Grid : public uitest::DbFixture
{
protected:
    DBGrid *grid = nullptr;
    Edit *elsewhere = nullptr;

    void SetUp() override
    {
        DbFixture::SetUp();
        auto *box = new QVBoxLayout(m_form.get());
        grid = new DBGrid;
        grid->setObjectName("DBGrid1");
        elsewhere = new Edit;
        box->addWidget(grid);
        box->addWidget(elsewhere);
    }
    void start()
    {
        grid->setDataSource(m_source);
        // The source is bound before Open, so the grid builds its model from an opened dataset
        // with the columns already declared.
        m_fahrzeug->Open();
        showForm();
        // Focus is set after showForm, so the grid is the focus widget that type and key send to.
        grid->setFocus();
    }
    // The vehicles with their type's name as a lookup column (column 1) over the types.
    void startWithLookupColumn()
    {
        // The types are opened before Fahrzeug, so the lookup has rows to resolve when the
        // vehicles load.
        m_typen->Open();
        m_fahrzeug->AddField("Id", platform::db::ftAutoInc);
        m_fahrzeug->AddField("Fahrzeug", platform::db::ftString, 40);
        m_fahrzeug->AddField("Typ", platform::db::ftInteger);
        // typname takes Fahrzeug.Typ, finds the matching Id in m_typen and shows that row's Ftyp.
        // For example, Typ 1 shows the first type's name.
        m_fahrzeug->AddLookupField("typname", platform::db::ftString, 30, "Typ", m_typen, "Id", "Ftyp");
        grid->addColumn("Fahrzeug");
        grid->addColumn("typname", "Typ");
        start();
    }
    QPoint cell(int row, int column) const
    {
        // This is the cell's centre in viewport coordinates, which is what click passes to
        // mouseClick on viewport().
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    void click(int row, int column)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell(row, column));
    }
    // Types into whatever has the focus (the grid, then its editor).
    void type(const QString &text)
    {
        // Each character goes to the widget that has the focus at that moment. The first key can
        // open an editor, and the rest then land in it. toLatin1 limits the text to Latin-1
        // characters.
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    }
    QString shown(int row, int column) const
    {
        return grid->model()->index(row, column).data().toString();
    }
    // This lets queued events, such as focus changes and reopened editors, run before the checks.
    void settle() { QTest::qWait(20); }
};

} // namespace

TEST_F(Grid, WithoutColumnsEveryVisibleFieldWithColumnsTheDeclaredOnes)
{
    start();
    // With no declared columns every field of Fahrzeug shows, giving ten columns. Id comes first,
    // so the name is in column 1.
    EXPECT_EQ(grid->model()->columnCount(), 10);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(shown(0, 1), "HH-ZB 101");

    grid->addColumn("Fahrzeug");
    grid->addColumn("Preis", "Preis / L", 90).ReadOnly = true;
    Column &hidden = grid->addColumn("Beschreibung");
    hidden.Visible = false;
    // columnsChanged rebuilds the model from the declared columns. The hidden column is left out,
    // so three declared columns give two shown.
    grid->columnsChanged();
    ASSERT_EQ(grid->model()->columnCount(), 2);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Fahrzeug");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Preis / L");
    EXPECT_EQ(grid->columnWidth(1), 90);
    // Preis uses its field's currency display: the stored 85000.5 shows with dot grouping, a
    // decimal comma and the euro sign.
    EXPECT_EQ(shown(0, 1), "85.000,50 €");
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);

    // Options as the class library has them.
    grid->setOptions(dgTitles | dgRowLines | dgColumnResize | dgRowSelect | dgConfirmDelete | dgCancelOnExit);
    // This option set hides the row header, selects whole rows and turns editing off. Column 0,
    // editable just before, is no longer editable.
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(Grid, ColumnColourAndFont)
{
    start();
    grid->addColumn("Fahrzeug");
    Column &preis = grid->addColumn("Preis");
    // Set after adding, on an open dataset, as a window's creation does.
    preis.Color = QColor(Qt::yellow);
    QFont bold = grid->font();
    bold.setBold(true);
    preis.Font = bold;
    preis.FontColor = QColor(Qt::red);
    auto cell = [&](int column, int role) { return grid->model()->index(1, column).data(role); };
    EXPECT_EQ(cell(1, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(cell(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(cell(1, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(cell(0, Qt::BackgroundRole).isValid()) << "other columns keep the grid's look";
    EXPECT_FALSE(cell(0, Qt::FontRole).isValid());

    // Painted so: the cell's pixels carry the colour.
    grid->resize(400, 200);
    const QImage image = grid->grab().toImage();
    // visualRect is in viewport coordinates. Translating by the viewport's position maps it into
    // the grab of the whole grid. Sampling two pixels in from the left edge keeps clear of the
    // text.
    const QRect rect = grid->visualRect(grid->model()->index(1, 1)).translated(grid->viewport()->pos());
    EXPECT_EQ(image.pixelColor(rect.left() + 2, rect.center().y()), QColor(Qt::yellow));
}

TEST_F(Grid, FollowsTheDatasetAndMovesIt)
{
    grid->addColumn("Fahrzeug");
    start();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    m_fahrzeug->Last();
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // The row header marks the current row with ►.
    EXPECT_EQ(grid->model()->headerData(2, Qt::Vertical).toString(), "►");
    click(1, 0);
    // RecNo counts from 1, so grid row 1 is record 2.
    EXPECT_EQ(m_fahrzeug->RecNo(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(m_fahrzeug->RecNo(), 1);

    int clicks = 0;
    // OnCellClick reports the model column, which is 0 here because Fahrzeug is the only column.
    QObject::connect(grid, &DBGrid::OnCellClick, [&](int column) {
        ++clicks;
        EXPECT_EQ(column, 0);
    });
    click(2, 0);
    EXPECT_EQ(clicks, 1);
    key(Qt::Key_Up);
    EXPECT_EQ(clicks, 1) << "moving with the keyboard is no cell click";
}

TEST_F(Grid, TypingEditsAndLeavingTheRowPostsIt)
{
    grid->addColumn("Fahrzeug");
    grid->addColumn("Stunden");
    start();
    click(0, 1);
    type("1500");
    EXPECT_EQ(m_fahrzeug->State(), dsEdit) << "the first keystroke edits";
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(), "I");
    // Return only closes the editor into the record buffer. The file keeps 1200 until the row is
    // left.
    key(Qt::Key_Return);
    EXPECT_EQ(scalar("select Stunden from Fahrzeug where Id = 1"), 1200) << "not posted yet";
    // Moving down to record 2 posts record 1 on the way. Only Stunden changes, and the name stays
    // as stored.
    key(Qt::Key_Down);
    settle();
    EXPECT_EQ(m_fahrzeug->RecNo(), 2);
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
    EXPECT_EQ(scalar("select Stunden from Fahrzeug where Id = 1"), 1500);
    EXPECT_EQ(scalar("select Fahrzeug from Fahrzeug where Id = 1"), "HH-ZB 101");
}

TEST_F(Grid, PostTakesTheTextOfAnOpenEditor)
{
    grid->addColumn("Fahrzeug");
    start();
    click(1, 0);
    type("LKW 7");
    // The editor is still open when Post is called directly, so Post itself must pick up its text.
    // Otherwise Id 2 would keep its old name.
    ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    m_fahrzeug->Post();
    settle();
    EXPECT_EQ(scalar("select Fahrzeug from Fahrzeug where Id = 2"), "LKW 7");
}

TEST_F(Grid, EscapeCancelsTheEdit)
{
    grid->addColumn("Fahrzeug");
    start();
    click(1, 0);
    type("Neu");
    key(Qt::Key_Return);
    EXPECT_EQ(shown(1, 0), "Neu");
    // After Return the value sits in the buffer and shows in the grid. With no editor open, this
    // Escape cancels the whole row edit and the stored name shows again.
    key(Qt::Key_Escape);
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
    EXPECT_EQ(shown(1, 0), "HH-ZB 102");
    // Leaving the row afterwards writes nothing.
    key(Qt::Key_Down);
    settle();
    EXPECT_EQ(scalar("select Fahrzeug from Fahrzeug where Id = 2"), "HH-ZB 102");
}

TEST_F(Grid, InsertKeyInsertsAndAnUntouchedNewRowIsDropped)
{
    grid->addColumn("Fahrzeug");
    start();
    click(1, 0);
    // Insert adds the new row at the current grid row 1 and pushes the others down. The header
    // shows * for the new row.
    key(Qt::Key_Insert);
    settle();
    EXPECT_EQ(m_fahrzeug->State(), dsInsert);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Vertical).toString(), "*");

    // Leaving the grid drops the untouched row (cancel on exit).
    elsewhere->setFocus();
    settle();
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
    EXPECT_EQ(grid->model()->rowCount(), 3);

    // So does leaving the row.
    grid->setFocus();
    key(Qt::Key_Insert);
    settle();
    key(Qt::Key_Down);
    settle();
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(scalar("select count(*) from Fahrzeug"), 3);

    // A filled new row is posted when the row is left; Down on the last row appends.
    m_fahrzeug->Last();
    key(Qt::Key_Down);
    settle();
    EXPECT_EQ(m_fahrzeug->State(), dsInsert);
    // The appended row gets index 3, after the three stored records.
    EXPECT_EQ(grid->currentIndex().row(), 3);
    type("HH-ZB 104");
    key(Qt::Key_Return);
    // Up leaves the filled new row, which posts it.
    key(Qt::Key_Up);
    settle();
    EXPECT_EQ(scalar("select count(*) from Fahrzeug where Fahrzeug = 'HH-ZB 104'"), 1);
}

TEST_F(Grid, CtrlDeleteAsksAndNoDeletesNothing)
{
    grid->addColumn("Fahrzeug");
    start();
    click(1, 0);
    // With No as the answer to the confirmation, nothing is deleted. With Yes, the current record,
    // Id 2, goes, and two rows are left in the grid and the file.
    messages().answer(MsgResult::No, "Datensatz löschen?");
    key(Qt::Key_Delete, Qt::ControlModifier);
    settle();
    EXPECT_EQ(scalar("select count(*) from Fahrzeug"), 3);
    messages().answer(MsgResult::Yes, "Datensatz löschen?");
    key(Qt::Key_Delete, Qt::ControlModifier);
    settle();
    EXPECT_EQ(scalar("select count(*) from Fahrzeug"), 2);
    EXPECT_FALSE(scalar("select Id from Fahrzeug where Id = 2").isValid());
    EXPECT_EQ(grid->model()->rowCount(), 2);

    // Without dgConfirmDelete no question is asked, and the now current record is removed at once,
    // leaving one.
    grid->setOptions(DefaultGridOptions & ~dgConfirmDelete);
    key(Qt::Key_Delete, Qt::ControlModifier);
    settle();
    EXPECT_EQ(scalar("select count(*) from Fahrzeug"), 1);
}

TEST_F(Grid, TextTheFieldCannotTakeKeepsTheRowInEdit)
{
    grid->addColumn("Fahrzeug");
    grid->addColumn("Kaufdatum");
    start();
    click(0, 1);
    // Kaufdatum cannot convert this text to a date.
    type("31.02.2005");
    key(Qt::Key_Return);
    settle();
    // Return reports the failure once, naming the text, and keeps the input instead of dropping
    // it.
    ASSERT_EQ(messages().count(), 1);
    EXPECT_TRUE(messages().last().text.contains("31.02.2005"));
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor) << "the editor is open again";
    EXPECT_EQ(editor->text(), "31.02.2005") << "with the text as typed";

    // Moving to another row is refused while the text stands.
    key(Qt::Key_Down);
    settle();
    EXPECT_EQ(m_fahrzeug->RecNo(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    // With the bad text pending, Post throws EConvertError rather than posting.
    EXPECT_THROW(m_fahrzeug->Post(), platform::sys::EConvertError);

    // Put right, it posts with the move.
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // Selecting all lets the typed date replace the bad text instead of being inserted into it.
    editor->selectAll();
    type("28.02.2005");
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    settle();
    EXPECT_EQ(m_fahrzeug->RecNo(), 2);
    // SQLite stores the date as text, so scalar returns a string.
    EXPECT_EQ(scalar("select Kaufdatum from Fahrzeug where Id = 1"), "2005-02-28 00:00:00");
}

TEST_F(Grid, ABadTextLeftForAnotherCellOfItsRowComesBackOnce)
{
    grid->addColumn("Fahrzeug");
    grid->addColumn("Kaufdatum");
    start();
    click(0, 1);
    type("xx");
    // The click to the other cell is refused, and the date cell reopens. The 7 is therefore typed
    // into the date editor after xx, not into Fahrzeug.
    click(0, 0);
    type("7");
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    settle();
    // The second wait lets a repeated message, if one were queued, show up in the count.
    settle();
    // The click, the Return and the Down are each refused once, which gives three messages.
    EXPECT_EQ(messages().count(), 3) << "each way out refused, once";
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor) << "the date cell is open again and keeps the focus";
    EXPECT_TRUE(editor->text().contains("7"));
}

// Every way out of a cell holding a text its field cannot take, with the real message box taking
// the activation while it is open: one message, the cell open again in its own row with the text.
TEST_F(Grid, ABadCellStaysOpenWithItsTextOnEveryWayOut)
{
    // With real boxes on screen, the grid also loses activation to each box while it is open.
    testsupport::RealMessageBoxes boxes;
    grid->addColumn("Fahrzeug");
    grid->addColumn("Kaufdatum");
    grid->addColumn("Stunden");
    start();
    enum Way { Tab, ShiftTab, Enter, Up, Down, OtherCellOfTheRow, OtherRow, OtherControl };
    for (Way way : {Tab, ShiftTab, Enter, Up, Down, OtherCellOfTheRow, OtherRow, OtherControl}) {
        // The trace shows the enum value, from 0 for Tab to 7 for OtherControl.
        SCOPED_TRACE(int(way));
        messages().clear();
        // Each round starts in record 2's date cell. The previous round's Escapes have returned
        // the dataset to browse.
        click(1, 1);
        type("xx");
        switch (way) {
        case Tab:
            key(Qt::Key_Tab);
            break;
        case ShiftTab:
            // Qt delivers Shift+Tab as Key_Backtab with Shift held.
            key(Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case Enter:
            key(Qt::Key_Return);
            break;
        case Up:
            key(Qt::Key_Up);
            break;
        case Down:
            key(Qt::Key_Down);
            break;
        case OtherCellOfTheRow:
            click(1, 2);
            break;
        case OtherRow:
            click(2, 0);
            break;
        case OtherControl:
            QTest::mouseClick(elsewhere, Qt::LeftButton);
            break;
        }
        // This is longer than settle, so the box and the editor's reopening have both run before
        // the checks.
        QTest::qWait(100);
        EXPECT_EQ(messages().count(), 1) << messages().texts().join('\n').toStdString();
        EXPECT_EQ(m_fahrzeug->State(), dsEdit);
        EXPECT_EQ(m_fahrzeug->RecNo(), 2);
        EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor && grid->isAncestorOf(editor)) << "the cell is open again";
        EXPECT_EQ(editor->text(), "xx");
        // The reopened editor must lie in the current row's rectangle, not in the row the move was
        // heading for.
        EXPECT_TRUE(grid->visualRect(grid->currentIndex()).contains(editor->geometry().center())) << "in its own row";
        // Row 3 is untouched, so no bad text leaked into the row a move aimed at.
        EXPECT_EQ(shown(2, 0), "HH-ZB 103");
        // The first Escape closes the editor, and the second cancels the row edit.
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
        settle();
        EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
    }
    // After all eight rounds, record 2's stored date is unchanged.
    EXPECT_EQ(scalar("select Kaufdatum from Fahrzeug where Id = 2"), "2005-07-01 00:00:00");
}

// A navigator in an MDI window. A click into the current cell opens its editor; "+" closes it, and
// the keyboard stays in the grid for the new row; the new row typed into is posted with its text,
// and the keyboard is in the grid again afterwards.
TEST_F(Grid, TheNavigatorsPostInAnMdiWindowStoresTheTextOfANewRow)
{
    MdiFrame frame;
    auto *panel = new QWidget;
    auto *box = new QVBoxLayout(panel);
    // The navigator works on the same m_source as the grid.
    auto *navigator = makeFlatNavigator(panel, "DBNavigator1", AllNavButtons, m_source);
    grid = new DBGrid;
    grid->addColumn("Fahrzeug");
    box->addWidget(navigator);
    box->addWidget(grid);
    grid->setDataSource(m_source);
    m_fahrzeug->Open();
    frame.resize(640, 480);
    frame.show();
    frame.addChild(panel);
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    click(0, 0);
    // The first click makes the cell current. The second click, on the now current cell, opens its
    // editor.
    click(0, 0);
    ASSERT_NE(QApplication::focusWidget(), grid) << "the cell is open";
    QTest::mouseClick(navigator->button(nbInsert), Qt::LeftButton);
    settle();
    ASSERT_EQ(m_fahrzeug->State(), dsInsert);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    type("HH-ZB 104");
    QTest::mouseClick(navigator->button(nbPost), Qt::LeftButton);
    settle();
    // A failed post would show up here as a message.
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('\n').toStdString();
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
    EXPECT_EQ(scalar("select count(*) from Fahrzeug where Fahrzeug = 'HH-ZB 104'"), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // The dataset is closed while the frame and the grid bound to m_source still exist.
    m_fahrzeug->Close();
}

// A menu entry that posts, chosen while a cell is open: the menu takes the keyboard for a moment,
// which is no leaving; the post takes the cell's text.
TEST_F(Grid, AMenuEntryThatPostsTakesTheTextOfTheOpenCell)
{
    QMainWindow window;
    auto *central = new QWidget;
    auto *box = new QVBoxLayout(central);
    grid = new DBGrid;
    grid->addColumn("Fahrzeug");
    box->addWidget(grid);
    window.setCentralWidget(central);
    QMenu *menu = window.menuBar()->addMenu("&Datei");
    QAction *save = menu->addAction("&Speichern");
    // Post runs from the action's triggered signal while the grid's editor may still hold the
    // typed text.
    QObject::connect(save, &QAction::triggered, [this] { guarded([this] { m_fahrzeug->Post(); }); });
    grid->setDataSource(m_source);
    m_fahrzeug->Open();
    window.resize(640, 480);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    click(1, 0);
    type("LKW 9");
    ASSERT_TRUE(grid->isAncestorOf(QApplication::focusWidget()));
    QTest::mouseClick(
        window.menuBar(), Qt::LeftButton, {}, window.menuBar()->actionGeometry(menu->menuAction()).center());
    // This waits for the popup, so the click on the entry reaches it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(save).center());
    settle();
    EXPECT_EQ(messages().count(), 0) << messages().texts().join('\n').toStdString();
    EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
    EXPECT_EQ(scalar("select Fahrzeug from Fahrzeug where Id = 2"), "LKW 9");
    m_fahrzeug->Close();
}

TEST_F(Grid, PostThatFailsKeepsTheUserOnTheRow)
{
    grid->addColumn("Fahrzeug");
    start();
    // BeforePost throws for an empty name. The error shows as a message, and the post does not
    // happen.
    m_fahrzeug->BeforePost = [](platform::db::DataSet &ds) {
        if (ds.FieldByName("Fahrzeug")->AsString().isEmpty())
            throw platform::sys::EDatabaseError("Bitte einen Namen eingeben");
    };
    // F2 opens the editor on the current cell, record 1's name.
    key(Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->clear();
    key(Qt::Key_Return);
    // Clicking row 3 tries to leave, which posts and fails. The grid stays on row 0 and record 1
    // stays in edit.
    click(2, 0);
    settle();
    EXPECT_EQ(messages().texts(), QStringList{"Bitte einen Namen eingeben"});
    EXPECT_EQ(m_fahrzeug->RecNo(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    // Return already closed the editor, so this Escape cancels the edit. The next click then moves
    // freely to record 3, and the name is untouched.
    key(Qt::Key_Escape);
    click(2, 0);
    settle();
    EXPECT_EQ(m_fahrzeug->RecNo(), 3);
    EXPECT_EQ(scalar("select Fahrzeug from Fahrzeug where Id = 1"), "HH-ZB 101");
}

TEST_F(Grid, BooleanCellsToggle)
{
    grid->addColumn("Fahrzeug");
    grid->addColumn("Aktiv");
    start();
    const QModelIndex first = grid->model()->index(0, 1);
    // Aktiv 1 shows as checked and record 3's NULL as partially checked. The cell shows a check
    // box with no text.
    EXPECT_EQ(first.data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(grid->model()->index(2, 1).data(Qt::CheckStateRole), Qt::PartiallyChecked);
    EXPECT_EQ(first.data().toString(), "");
    click(0, 1);
    // Space toggles the check, which puts the record into edit.
    key(Qt::Key_Space);
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
    EXPECT_EQ(first.data(Qt::CheckStateRole), Qt::Unchecked);
    key(Qt::Key_Down);
    settle();
    // The unchecked value is stored as integer 0 once the row is left.
    EXPECT_EQ(scalar("select Aktiv from Fahrzeug where Id = 1"), 0);
}

TEST_F(Grid, MaskedTimeEditorAndPickList)
{
    // The table is opened first, so the Abfahrt field object exists to take the mask.
    // columnsChanged then builds the two declared columns.
    m_fahrzeug->Open();
    m_fahrzeug->FieldByName("Abfahrt")->SetEditMask("!90:00:00;1;_");
    grid->addColumn("Abfahrt");
    grid->addColumn("Hersteller").PickList = {"Linde", "MAN", "Volvo"};
    grid->columnsChanged();
    start();
    click(1, 0);
    key(Qt::Key_F2);
    auto *time = qobject_cast<MaskEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(time);
    EXPECT_EQ(time->EditMaskText(), "!90:00:00;1;_");
    // Typing from position 0 fills the mask from its first character.
    time->setCursorPosition(0);
    type("9:05:00");
    // Tab moves to Hersteller, whose pick list makes its editor a ComboBox listing those three
    // names.
    key(Qt::Key_Tab);
    settle();
    auto *maker = qobject_cast<ComboBox *>(QApplication::focusWidget());
    ASSERT_TRUE(maker) << "the pick list column edits with a drop-down";
    EXPECT_EQ(maker->Items(), (QStringList{"Linde", "MAN", "Volvo"}));
    maker->setText("Linde");
    key(Qt::Key_Return);
    m_fahrzeug->Post();
    settle();
    // The time keeps the zero day as its date part.
    EXPECT_EQ(scalar("select Abfahrt from Fahrzeug where Id = 2"), "1899-12-30 09:05:00");
    EXPECT_EQ(scalar("select Hersteller from Fahrzeug where Id = 2"), "Linde");

    // A part-filled time is refused when the grid takes it.
    click(1, 0);
    key(Qt::Key_F2);
    time = qobject_cast<MaskEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(time);
    // In hh:mm:ss, position 6 is the first seconds digit. Deleting it leaves the mask unfilled, so
    // taking the text fails with the mask error, and the row stays in edit.
    time->setCursorPosition(6);
    key(Qt::Key_Delete);
    key(Qt::Key_Return);
    settle();
    EXPECT_EQ(messages().texts(), QStringList{maskErrorMessage()});
    EXPECT_EQ(m_fahrzeug->State(), dsEdit);
}

TEST_F(Grid, MaskedTimeOfADateTimeFieldTakesTypedSeconds)
{
    // The daily timetable's scheduled time: a date-time on the zero day, shown "hh:mm", edited
    // through "!90:00:00;1;_".
    m_fahrzeug->AddField("Id", platform::db::ftAutoInc);
    auto *soll = m_fahrzeug->AddField("Abfahrt", platform::db::ftDateTime);
    soll->SetDisplayFormat("hh:mm");
    soll->SetEditMask("!90:00:00;1;_");
    grid->addColumn("Abfahrt");
    start();
    // The display format drops the seconds, while the editor shows the mask's full hh:mm:ss.
    EXPECT_EQ(shown(0, 0), "05:20");
    key(Qt::Key_F2);
    auto *time = qobject_cast<MaskEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(time);
    EXPECT_EQ(time->text(), "05:20:00");
    // At position 6 the typed 30 overwrites the seconds 00, giving 05:20:30, which posts without a
    // message.
    time->setCursorPosition(6);
    type("30");
    key(Qt::Key_Return);
    m_fahrzeug->Post();
    settle();
    EXPECT_EQ(messages().count(), 0);
    EXPECT_EQ(scalar("select Abfahrt from Fahrzeug where Id = 1"), "1899-12-30 05:20:30");
}

TEST_F(Grid, LookupColumnPicksFromItsListAndWritesTheKey)
{
    startWithLookupColumn();
    EXPECT_EQ(shown(0, 1), "LKW");
    click(2, 1);
    key(Qt::Key_F2);
    auto *typ = qobject_cast<ComboBox *>(QApplication::focusWidget());
    ASSERT_TRUE(typ);
    // The list holds the three non-empty type names left by m_typen's filter.
    EXPECT_EQ(typ->Items(), (QStringList{"LKW", "Radlader", "Stapler"}));
    // DropDownList allows only listed names to be chosen.
    EXPECT_EQ(typ->Style(), ComboStyle::DropDownList);
    // Index 1 is the type with Id 2. The grid writes that key into record 3's Typ, which was NULL.
    typ->setItemIndex(1);
    key(Qt::Key_Return);
    EXPECT_EQ(shown(2, 1), "Radlader");
    // Up leaves the row, which posts it.
    key(Qt::Key_Up);
    settle();
    EXPECT_EQ(scalar("select Typ from Fahrzeug where Id = 3"), 2);
}

// A click on the current cell opens its editor once the double-click time is over, on a
// browsed row and on a new one, for a text and a lookup column; a read-only column or grid
// opens none.
TEST_F(Grid, AClickOnTheCurrentCellOpensItsEditor)
{
    // Each case sets the column's and the grid's read-only flags, makes a cell current, clicks it
    // again after the double-click time, and checks whether an editor opened.
    struct Case
    {
        const char *name;
        bool newRow;
        int column;
        bool readOnlyColumn;
        bool readOnlyGrid;
        bool opens;
    };
    const Case cases[] = {
        {"text cell", false, 0, false, false, true},
        {"lookup cell", false, 1, false, false, true},
        {"text cell of a new row", true, 0, false, false, true},
        {"lookup cell of a new row", true, 1, false, false, true},
        {"read-only column", false, 0, true, false, false},
        {"read-only grid", false, 1, false, true, false},
    };
    startWithLookupColumn();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Column 0 is Fahrzeug. Both flags are set anew each round, so a case's read-only state
        // does not carry over.
        grid->Columns()[0].ReadOnly = c.readOnlyColumn;
        grid->setReadOnly(c.readOnlyGrid);
        grid->setFocus();
        click(1, c.column);
        if (c.newRow) {
            key(Qt::Key_Insert);
            settle();
            ASSERT_EQ(m_fahrzeug->State(), dsInsert);
        }
        ASSERT_EQ(grid->currentIndex(), grid->model()->index(1, c.column));
        // Well past the double-click time of the click that made the cell current.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        click(1, c.column);
        // The wait ensures that an editor opened after the click is in place before the focus
        // check.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QWidget *editor = QApplication::focusWidget();
        // Only a child of the grid, other than the grid itself, counts as an open editor.
        const bool open = editor && editor != grid && grid->isAncestorOf(editor);
        EXPECT_EQ(open, c.opens);
        if (c.column == 1 && open)
            EXPECT_TRUE(qobject_cast<ComboBox *>(editor));
        // The first Escape closes the editor. The second, sent while not in browse, cancels the
        // edit or drops the new row.
        key(Qt::Key_Escape);
        if (m_fahrzeug->State() != dsBrowse)
            key(Qt::Key_Escape);
        settle();
        EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
    }
    // No case leaves a record behind: every new row was cancelled.
    EXPECT_EQ(scalar("select count(*) from Fahrzeug"), 3);
}

TEST_F(Grid, ClosedDatasetOrDisabledSourceShowsNoRows)
{
    grid->addColumn("Fahrzeug", "Name");
    start();
    m_fahrzeug->Close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "Name");
    m_fahrzeug->Open();
    EXPECT_EQ(grid->model()->rowCount(), 3);
    m_source->SetEnabled(false);
    // Disabling the source empties the grid even though the dataset stays open.
    EXPECT_EQ(grid->model()->rowCount(), 0);
    m_source->SetEnabled(true);
    EXPECT_EQ(grid->model()->rowCount(), 3);

    // While the controls are disabled the grid does not follow; enabling brings it along.
    m_fahrzeug->DisableControls();
    m_fahrzeug->Last();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    m_fahrzeug->EnableControls();
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_F(Grid, ColumnsOfAnotherTableThanTheUpdateTableCannotBeEdited)
{
    // A query with declared fields over a join writes back to Fahrzeug only: the type's name
    // comes from Typ and its cell takes no typing (as the daily timetable's train columns).
    auto *daily = new platform::db::Query(m_form.get());
    daily->SetDatabase(m_conn.get());
    daily->SQL().SetText("select Fahrzeug.Fahrzeug, Typ.Ftyp from Fahrzeug inner join Typ on Typ.Id = Fahrzeug.Typ "
                         "order by Fahrzeug.Id");
    daily->SetUpdateTable("Fahrzeug");
    daily->AddField("Fahrzeug", platform::db::ftString, 40);
    daily->AddField("Ftyp", platform::db::ftString, 30);
    m_source->SetDataSet(daily);
    grid->setDataSource(m_source);
    daily->Open();
    showForm();
    grid->setFocus();
    EXPECT_TRUE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    // Typing and F2 on the joined Ftyp cell neither start an edit nor show a message, and Typ
    // keeps its name.
    click(0, 1);
    type("Kran");
    key(Qt::Key_F2);
    settle();
    EXPECT_EQ(daily->State(), dsBrowse);
    EXPECT_EQ(messages().count(), 0);
    EXPECT_EQ(scalar("select Ftyp from Typ where Id = 1"), "LKW");

    // The Fahrzeug column of the same query edits as usual and posts to record 1 when the row is
    // left.
    click(0, 0);
    type("X");
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    settle();
    EXPECT_EQ(scalar("select Fahrzeug from Fahrzeug where Id = 1"), "X");
}

TEST_F(Grid, ACancelButtonTakesItsClickOverABadCellText)
{
    // A cancel button beside the grid, and a navigator's cancel in an MDI window.
    for (bool mdi : {false, true}) {
        SCOPED_TRACE(mdi ? "navigator in an MDI window" : "cancel button");
        MdiFrame frame;
        auto *panel = new QWidget;
        auto *box = new QVBoxLayout(panel);
        grid = new DBGrid;
        grid->addColumn("Fahrzeug");
        grid->addColumn("Kaufdatum");
        box->addWidget(grid);
        QWidget *cancel = nullptr;
        if (mdi) {
            // The navigator is created without a parent. addWidget reparents it to the panel.
            auto *navigator = makeFlatNavigator(nullptr, "DBNavigator1", AllNavButtons, m_source);
            box->addWidget(navigator);
            cancel = navigator->button(nbCancel);
            frame.resize(640, 480);
            frame.show();
            frame.addChild(panel);
        } else {
            auto *button = makeCancelButton(panel, "Abbrechen", "Abbrechen");
            QObject::connect(button, &Button::OnClick, [this] { m_fahrzeug->Cancel(); });
            box->addWidget(button);
            cancel = button;
        }
        // own deletes the panel at the end of the round, but only when it is a top-level window.
        // In the MDI case the panel is handed to the frame.
        std::unique_ptr<QWidget> own(mdi ? nullptr : panel);
        grid->setDataSource(m_source);
        m_fahrzeug->Open();
        QWidget *window = mdi ? static_cast<QWidget *>(&frame) : panel;
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        grid->setFocus();
        click(0, 1);
        type("xx");
        // The cancel click must win over the bad date. No conversion message appears, the row is
        // cancelled and the stored date shows again.
        QTest::mouseClick(cancel, Qt::LeftButton);
        settle();
        EXPECT_EQ(messages().count(), 0) << messages().texts().join('\n').toStdString();
        EXPECT_EQ(m_fahrzeug->State(), dsBrowse);
        EXPECT_EQ(shown(0, 1), "15.03.2004");
        EXPECT_EQ(scalar("select Kaufdatum from Fahrzeug where Id = 1"), "2004-03-15 00:00:00");
        // The dataset is closed before the next round builds a new grid on the same source.
        m_fahrzeug->Close();
    }
}

TEST_F(Grid, ACancelButtonPressReleasedElsewhereKeepsANewRowAndItsText)
{
    grid->addColumn("Fahrzeug");
    auto *abbrechen = makeCancelButton(m_form.get(), "Abbrechen", "Abbrechen");
    m_form->layout()->addWidget(abbrechen);
    int cancels = 0;
    QObject::connect(abbrechen, &Button::OnClick, [&] {
        ++cancels;
        m_fahrzeug->Cancel();
    });
    start();
    click(0, 0);
    key(Qt::Key_Insert);
    type("HH-ZB 104");
    QWidget *editor = QApplication::focusWidget();
    // The mouse is pressed on the button and released outside it, so no click happens. The focus
    // the press took goes back to the editor with its text.
    testsupport::pressAndReleaseElsewhere(abbrechen);
    settle();
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(m_fahrzeug->State(), dsInsert) << "the new row is not dropped";
    ASSERT_EQ(QApplication::focusWidget(), editor) << "the editor takes the focus back";
    EXPECT_EQ(static_cast<QLineEdit *>(editor)->text(), "HH-ZB 104");
    // Return puts the text into the buffer, and Post stores the new row.
    key(Qt::Key_Return);
    m_fahrzeug->Post();
    EXPECT_EQ(scalar("select count(*) from Fahrzeug where Fahrzeug = 'HH-ZB 104'"), 1);
}

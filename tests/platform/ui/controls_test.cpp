// Standard controls: key filter, masked edit, up-down and spin edit, tabs, status bar, buttons
// with modal results.
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dialog.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stringgrid.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/updown.h"

#include "platform/sys/errors.h"

#include "support/seams.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace platform::ui;
using testsupport::messages;

// The key handler receives each typed character by reference, and setting it to a null QChar drops
// that key. Traced: "4a7b11" keeps 4, 7, 1, 1 and gives "4711".
TEST(Edit, KeyFilterKeepsDigitsOnly)
{
    Edit e;
    e.setMaxLength(6);
    // The special train number: only 0 to 9 can be typed; Backspace is discarded too.
    e.setOnKeyPress([](QChar &key) {
        // The check compares UTF-16 code units, so every character outside '0'..'9' is blanked,
        // control characters included.
        if (key < u'0' || key > u'9')
            key = QChar();
    });
    QTest::keyClicks(&e, "4a7b11");
    EXPECT_EQ(e.Text(), "4711");
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.Text(), "4711");
    // MaxLength 6 still applies after filtering: "4711" has room for two more characters, so only
    // "23" of "2345" is kept.
    QTest::keyClicks(&e, "2345");
    EXPECT_EQ(e.Text(), "471123") << "at most 6 characters";
}

// The edit catches an exception thrown by the key handler. Its text goes to the recorded messages,
// and only the key being handled is lost, so "axb" ends as "ab" and typing goes on.
TEST(Edit, KeyFilterThatThrowsShowsTheErrorAndKeepsTheEdit)
{
    Edit e;
    e.setOnKeyPress([](QChar &key) {
        if (key == u'x')
            throw platform::sys::EConvertError("kaputt");
    });
    QTest::keyClicks(&e, "axb");
    EXPECT_EQ(e.Text(), "ab");
    // There is exactly one message because the handler throws for 'x' only.
    EXPECT_EQ(messages().texts(), QStringList{"kaputt"});
}

// Each case feeds a value through a mask and checks the four derived views of the result. It also
// checks the translation of two masks into Qt input-mask notation.
TEST(EditMask, ParsesTheClassLibraryNotation)
{
    // Fields: the mask, the raw value, the expected edit text (blank character shown), the text
    // (blanks as spaces, with literals kept or dropped by the mask's middle field), whether every
    // required position is filled, and whether none is.
    struct Case
    {
        const char *mask;
        const char *value;
        const char *editText;
        const char *text;
        bool complete;
        bool empty;
    };
    // Traced: "9:30" under "!90:00" right-aligns into the two hour positions and leaves the
    // optional first one blank, giving "_9:30". "12:5" fills one minute digit, so it is neither
    // complete nor empty. The ";0;" mask drops the colon from the text, giving "0745". ">"
    // upper-cases "ab" to "AB".
    const Case cases[] = {
        {"!90:00;1;_", "", "__:__", "  :  ", false, true},
        {"!90:00;1;_", "9:30", "_9:30", " 9:30", true, false},
        {"!90:00;1;_", "12:05", "12:05", "12:05", true, false},
        {"!90:00;1;_", "12:5", "12:_5", "12: 5", false, false},
        {"!90:00:00;1;_", "08:15:00", "08:15:00", "08:15:00", true, false},
        {"90:00;0;*", "07:45", "07:45", "0745", true, false},
        {">LL-000;1;_", "ab-123", "AB-123", "AB-123", true, false},
        {"00/00/0000;1;_", "24.12.2006", "24.12.2006", "24.12.2006", true, false},
    };
    for (const Case &c : cases) {
        // All cases run in one test, so the trace labels a failure with its mask and value.
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.value);
        EditMask m(c.mask);
        // textOf, isComplete and isEmpty all work on this edit text, not on the raw value.
        const QString edit = m.editTextFor(c.value);
        EXPECT_EQ(edit, c.editText);
        EXPECT_EQ(m.textOf(edit), c.text);
        EXPECT_EQ(m.isComplete(edit), c.complete);
        EXPECT_EQ(m.isEmpty(edit), c.empty);
    }
    // In the translation, the optional digit '9' becomes Qt's optional '0' and the required '0'
    // becomes Qt's required '9'. '!' is dropped, and the blank character follows the semicolon.
    EXPECT_EQ(EditMask("!90:00;1;_").qtInputMask(), "09:99;_");
    // 'L' (required letter) becomes Qt's 'A', and the upper-case '>' carries over unchanged.
    EXPECT_EQ(EditMask(">LL-000;1;_").qtInputMask(), ">AA-999;_");
}

namespace {
// A shown form with a masked time edit, a second edit to receive focus, and an OK button whose
// clicks are counted. Together they test whether focus may leave the masked edit.
struct MaskForm
{
    QWidget form;
    // form must stay declared first: members are initialised in declaration order, and these three
    // use &form as their parent.
    MaskEdit *time = new MaskEdit(&form);
    Edit *other = new Edit(&form);
    Button *ok = new Button("OK", &form);
    // Tests read this count to tell whether a click reached the button's handler or was refused.
    int okClicks = 0;
    MaskForm()
    {
        auto *box = new QVBoxLayout(&form);
        box->addWidget(time);
        box->addWidget(other);
        box->addWidget(ok);
        time->setEditMask("!90:00;1;_");
        // The lambda captures this, so it is valid only while the MaskForm lives. The form is
        // destroyed with it.
        QObject::connect(ok, &Button::OnClick, [this] { ++okClicks; });
        form.show();
        // The window is activated so that setFocus, Tab and hasFocus act on real keyboard focus.
        QApplication::setActiveWindow(&form);
        time->setFocus();
        // Typing starts at the first mask position, not wherever focus placed the cursor.
        time->setCursorPosition(0);
    }
};
} // namespace

TEST(MaskEdit, TypedHoursAreRightAlignedAtTheSeparator)
{
    MaskForm f;
    QTest::keyClicks(f.time, "9:30");
    EXPECT_EQ(f.time->EditText(), "_9:30");
    EXPECT_EQ(f.time->Text(), " 9:30");
    // The blank optional hour position does not count as partly filled, because every required
    // position holds a digit.
    EXPECT_FALSE(f.time->isPartlyFilled());
}

TEST(MaskEdit, RefusesToBeLeftPartFilled)
{
    MaskForm f;
    // "12:3" leaves one required minute position blank, which is the partly filled state.
    QTest::keyClicks(f.time, "12:3");
    ASSERT_TRUE(f.time->isPartlyFilled());

    QTest::keyClick(f.time, Qt::Key_Tab);
    EXPECT_TRUE(f.time->hasFocus()) << "Tab does not leave";
    ASSERT_EQ(messages().count(), 1);
    EXPECT_EQ(messages().last().text, maskErrorMessage());

    // The click would move focus to OK, so it is refused before OnClick runs and a second message
    // is recorded.
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(f.okClicks, 0) << "the click that would leave is refused";
    EXPECT_TRUE(f.time->hasFocus());
    EXPECT_EQ(messages().count(), 2);
    // ValidateEdit raises the same check that refuses focus changes, as an EConvertError.
    EXPECT_THROW(f.time->ValidateEdit(), platform::sys::EConvertError);

    // Completed, it may be left; Escape before that would have restored the text.
    QTest::keyClicks(f.time, "0");
    // After "0" the time reads "12:30" and is complete, so Tab leaves without adding a third
    // message.
    QTest::keyClick(f.time, Qt::Key_Tab);
    EXPECT_FALSE(f.time->hasFocus());
    EXPECT_EQ(f.time->Text(), "12:30");
    EXPECT_EQ(messages().count(), 2);
}

// A mask with no position filled is not partly filled, so Tab leaves silently, and the text shows
// the blanks as spaces.
TEST(MaskEdit, EmptyMayBeLeftAndEscapeRestores)
{
    MaskForm f;
    QTest::keyClick(f.time, Qt::Key_Tab);
    EXPECT_EQ(messages().count(), 0);
    EXPECT_EQ(f.time->Text(), "  :  ");

    // Tab moved focus away, so focus and cursor are set again before typing.
    f.time->setFocus();
    f.time->setCursorPosition(0);
    QTest::keyClicks(f.time, "1");
    // Escape brings back the empty text, so the edit is no longer partly filled and the OK click
    // gets through.
    QTest::keyClick(f.time, Qt::Key_Escape);
    EXPECT_EQ(f.time->Text(), "  :  ");
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(f.okClicks, 1);
    EXPECT_EQ(messages().count(), 0);
}

// The associated edit and the arrows each update the other, with 1990..2035 bounding the position.
TEST(UpDown, PositionFollowsTheEditWithinTheRangeOnly)
{
    Edit jahr;
    UpDown arrows;
    arrows.setRange(1990, 2035);
    arrows.setPosition(2006);
    // Setting the associate immediately writes the current position into the edit.
    arrows.setAssociate(&jahr);
    EXPECT_EQ(jahr.Text(), "2006");

    // Text typed into the edit is parsed back, and a number inside the range becomes the new
    // position.
    jahr.setText("2008");
    EXPECT_EQ(arrows.Position(), 2008);
    jahr.setText("1985");
    EXPECT_EQ(jahr.Text(), "1985") << "typed text stays as typed";
    EXPECT_EQ(arrows.Position(), 2008) << "out of range: the last position held";
    // Empty text, like out-of-range text, leaves the position at 2008.
    jahr.setText("");
    EXPECT_EQ(arrows.Position(), 2008);

    int clicks = 0;
    UDBtnType last = UDBtnType::btPrev;
    QObject::connect(&arrows, &UpDown::OnClick, [&](UDBtnType b) {
        ++clicks;
        last = b;
    });
    // Click(btNext) steps by one, from 2008 to 2009, writes the result into the edit and emits
    // OnClick with the button.
    arrows.Click(UDBtnType::btNext);
    EXPECT_EQ(jahr.Text(), "2009");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(last, UDBtnType::btNext);

    arrows.setPosition(2035);
    // At the maximum 2035 a further btNext leaves the value at 2035.
    arrows.Click(UDBtnType::btNext);
    EXPECT_EQ(jahr.Text(), "2035") << "no wrap-around";

    // The Up/Down keys in the edit are arrow clicks.
    QTest::keyClick(&jahr, Qt::Key_Down);
    EXPECT_EQ(jahr.Text(), "2034");
    EXPECT_EQ(last, UDBtnType::btPrev);
}

// With thousands grouping on, 2006 is written as "2.006" (a dot as group separator). "3.500" typed
// into the edit parses back to 3500, so the separator is accepted on input too.
TEST(UpDown, ThousandsSeparatorWhenAsked)
{
    Edit e;
    UpDown u;
    u.setRange(0, 5000);
    u.setThousands(true);
    u.setAssociate(&e);
    u.setPosition(2006);
    EXPECT_EQ(e.Text(), "2.006");
    e.setText("3.500");
    EXPECT_EQ(u.Position(), 3500);
}

TEST(SpinEdit, ValueAsTypedLimitedWhenLeaving)
{
    QWidget form;
    auto *zoom = new SpinEdit(&form);
    auto *other = new Edit(&form);
    auto *box = new QVBoxLayout(&form);
    box->addWidget(zoom);
    box->addWidget(other);
    // No minimum is set; the "abc" case below shows that it reads as 0.
    zoom->setMaxValue(300);
    zoom->setIncrement(5);
    zoom->setValue(100);
    int changes = 0;
    // The handler is connected after the initial setValue, so the setup does not count as a
    // change.
    QObject::connect(zoom, &SpinEdit::OnChange, [&] { ++changes; });
    form.show();
    QApplication::setActiveWindow(&form);

    // Setting the value the edit already shows changes no text, so OnChange does not fire.
    zoom->setValue(100);
    EXPECT_EQ(changes, 0) << "no change of text, no handler";
    // While the field has not been left, text above the maximum is taken as is: Value() returns
    // 400, not 300.
    zoom->setText("400");
    EXPECT_EQ(zoom->Value(), 400) << "typed text counts as typed";
    zoom->setText("abc");
    EXPECT_EQ(zoom->Value(), 0) << "not a number reads as the minimum";
    // 295 plus increment 5 reaches the maximum of 300. A second up-click would give 305, but it
    // stays at 300.
    zoom->setValue(295);
    // The up arrow is found by its object name "up", so the test depends on that name.
    QTest::mouseClick(zoom->findChild<QToolButton *>("up"), Qt::LeftButton);
    EXPECT_EQ(zoom->Text(), "300");
    QTest::mouseClick(zoom->findChild<QToolButton *>("up"), Qt::LeftButton);
    EXPECT_EQ(zoom->Text(), "300");

    // The edit itself takes focus here. Moving focus to the other edit then clamps 400 down to the
    // maximum 300.
    zoom->edit()->setFocus();
    zoom->setText("400");
    other->setFocus();
    EXPECT_EQ(zoom->Text(), "300") << "leaving the field limits the value";
}

// deleteTab(0) works while tabs remain. On an empty control it throws EListError, whose message
// names the index.
TEST(TabControl, DeletingAMissingTabRaisesTheTabError)
{
    TabControl tabs;
    tabs.setTabs({"a.log", "b.log"});
    tabs.deleteTab(0);
    EXPECT_EQ(tabs.Tabs(), QStringList{"b.log"});
    // This removes the last tab, so the next call finds no tab at index 0.
    tabs.deleteTab(0);
    try {
        tabs.deleteTab(0);
        FAIL() << "no error";
    } catch (const platform::sys::EListError &e) {
        EXPECT_EQ(e.message(), "Registerseite mit Index 0 konnte nicht gelöscht werden");
    }
}

// Tabs added while the control is hidden (a page not shown yet) still take their height once
// it shows, even when its layout was measured before.
TEST(TabControl, TabsAddedWhileHiddenShowAfterwards)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tabs = new TabControl;
    layout->addWidget(tabs);
    tabs->setBodyWidget(new QTableView);
    // The window is hidden and measured before any tab exists, so its layout holds a size hint
    // taken without a tab bar.
    window.hide();
    (void)window.sizeHint(); // measured while there is no tab
    tabs->addTab("Alle");
    tabs->setTabs({"Nord", "Süd"});
    window.resize(400, 300);
    window.show();
    // Events are processed so the pending layout and show run before the tab bar height is read.
    QApplication::processEvents();
    // More than 10 pixels means the tab bar received real height rather than the height measured
    // when empty.
    EXPECT_GT(tabs->tabBar()->height(), 10);
}

TEST(PageControl, HiddenTabKeepsItsPage)
{
    PageControl pages;
    auto *fahrzeug = new QWidget;
    auto *eingabe = new QWidget;
    pages.addTab(fahrzeug, "Fahrzeug");
    pages.addTab(eingabe, "Eingabe");
    // The page's tab is hidden and another page is activated. Showing the tab again must make the
    // same widget activatable.
    pages.setTabVisible(fahrzeug, false);
    pages.setActivePage(eingabe);
    EXPECT_FALSE(pages.isTabVisible(fahrzeug));
    pages.setTabVisible(fahrzeug, true);
    pages.setActivePage(fahrzeug);
    EXPECT_EQ(pages.ActivePage(), fahrzeug);
}

TEST(StatusBar, PanelsByIndex)
{
    StatusBar bar;
    // addPanel returns the new panel's index in order of adding: 0 first, then 1.
    EXPECT_EQ(bar.addPanel(125, "ZEB"), 0);
    EXPECT_EQ(bar.addPanel(50), 1);
    bar.setPanelText(1, "Aktualisiert: 14:05:09 Uhr");
    EXPECT_EQ(bar.panelText(0), "ZEB");
    EXPECT_EQ(bar.panelText(1), "Aktualisiert: 14:05:09 Uhr");
    EXPECT_EQ(bar.panelWidth(0), 125);
    // Only indices 0 and 1 exist, so index 2 raises EListError instead of being ignored.
    EXPECT_THROW(bar.setPanelText(2, "x"), platform::sys::EListError);
}

TEST(StatusBar, FixedPanelsShowTheirWholeText)
{
    StatusBar bar;
    // 40 pixels is narrower than this caption needs, yet panelWidth keeps reporting the width
    // given.
    bar.addPanel(40, "ZEB Containerdispo");
    bar.addPanel(50);
    bar.addPanel(30);
    bar.resize(600, 24);
    bar.show();
    QApplication::processEvents();
    // The whole text fits when the label's contents width is at least the font's horizontal
    // advance for its text.
    auto wholeText = [](QLabel *panel) {
        return panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(panel->text());
    };
    EXPECT_TRUE(wholeText(bar.panel(0)));
    EXPECT_EQ(bar.panelWidth(0), 40) << "the width given stays the panel's width";
    bar.setPanelText(1, "Gesamtverspätung: 1234 Minuten");
    QApplication::processEvents();
    EXPECT_TRUE(wholeText(bar.panel(1))) << "a text set later widens its panel";
    // A short text shrinks the panel back, but only down to the 50 pixels given, never below.
    bar.setPanelText(1, "x");
    QApplication::processEvents();
    EXPECT_EQ(bar.panel(1)->width(), 50) << "never narrower than given";
}

TEST(ToolBar, ButtonWidthIsTheLeastACaptionGets)
{
    ToolBar bar;
    bar.setShowCaptions(true);
    bar.setButtonWidth(85);
    // A standard style icon gives the buttons an icon without needing resource files.
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    ToolButton *shortOne = bar.addButton("TBCtr", "Ctr", {}, icon);
    ToolButton *longOne = bar.addButton("TBAbrechnung", "Abrechnungslauf", {}, icon);
    bar.resize(800, 40);
    bar.show();
    QApplication::processEvents();
    // The short caption gets the 85-pixel minimum, while the long one grows past 85 to at least
    // its size hint.
    EXPECT_EQ(shortOne->width(), 85);
    EXPECT_GE(longOne->width(), longOne->sizeHint().width()) << "the caption is not cut";
    EXPECT_GT(longOne->width(), 85);
}

TEST(ToolBar, DropDownButtonFaceRunsItsHandlerArrowHasTheMenu)
{
    ToolBar bar;
    bar.setShowCaptions(true);
    QMenu menu;
    menu.addAction("&Vorschau");
    int clicks = 0;
    // The first argument becomes the object name (found below by findChild), the menu is attached,
    // and the last argument becomes the hint.
    auto *b = bar.addDropdownButton("btbericht", "Bericht", &menu, "Tagesbericht ausdrucken");
    QObject::connect(b, &ToolButton::OnClick, [&] { ++clicks; });
    EXPECT_EQ(bar.findChild<ToolButton *>("btbericht"), b);
    // MenuButtonPopup splits the button: the face clicks and runs OnClick, and only the arrow
    // opens the menu.
    EXPECT_EQ(b->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(b->DropdownMenu(), &menu);
    EXPECT_EQ(b->Hint(), "Tagesbericht ausdrucken");
    // A programmatic Click() fires OnClick once and does not open the menu.
    b->Click();
    EXPECT_EQ(clicks, 1);
}

TEST(ToolBar, ControlsKeepTheirWidthOnAWideBar)
{
    ToolBar bar;
    auto *box = new ComboBox(&bar);
    box->setMinimumWidth(120);
    auto *panel = new QWidget(&bar);
    // The panel asks to expand, yet on a 1000-pixel bar it stays under 200, and the combo box
    // keeps its 120-pixel minimum.
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    panel->setMinimumWidth(80);
    bar.addControl(panel);
    bar.addControl(box);
    bar.resize(1000, 40);
    bar.show();
    QApplication::processEvents();
    EXPECT_LT(panel->width(), 200) << "the bar does not stretch its controls";
    EXPECT_GE(box->width(), 120);
}

// The button's modal result is applied only after OnClick returns, so a handler that resets it to
// mrNone keeps the dialog open.
TEST(Button, ModalResultAfterTheHandlerWhichMayKeepTheDialogOpen)
{
    Dialog d;
    auto *ok = new Button("OK", &d);
    ok->setModalResult(mrOk);
    bool keepOpen = true;
    int clicks = 0;
    QObject::connect(ok, &Button::OnClick, [&] {
        ++clicks;
        EXPECT_TRUE(d.isVisible()) << "the handler runs before the dialog closes";
        if (keepOpen)
            d.setModalResult(mrNone);
    });
    d.show();
    // First click: keepOpen resets the result to mrNone, so the dialog stays visible.
    ok->Click();
    EXPECT_TRUE(d.isVisible());
    keepOpen = false;
    // Second click: the handler leaves the result alone, so mrOk closes the dialog and becomes its
    // result.
    ok->Click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), mrOk);
    EXPECT_EQ(clicks, 2);
}

// When OnClick throws, its text is shown and the button's mrOk is not applied, so the dialog stays
// open.
TEST(Button, HandlerErrorShowsAndKeepsTheDialogOpen)
{
    Dialog d;
    auto *ok = new Button("OK", &d);
    ok->setModalResult(mrOk);
    QObject::connect(ok, &Button::OnClick, [] { throw platform::sys::EConvertError("'x' ist kein gültiges Datum"); });
    d.show();
    ok->Click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages().texts(), QStringList{"'x' ist kein gültiges Datum"});
}

TEST(Dialog, CloseBoxGivesCancelAndTheDialogSurvives)
{
    // A QPointer becomes null if the dialog is deleted. Flushing DeferredDelete events shows that
    // close() did not schedule a deletion.
    QPointer<Dialog> d = new Dialog;
    int closes = 0;
    QObject::connect(d, &Dialog::OnClose, [&] { ++closes; });
    d->show();
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(d);
    // Closing through the window counts as mrCancel and fires OnClose once.
    EXPECT_EQ(d->result(), mrCancel);
    EXPECT_EQ(closes, 1);
    // The dialog survived the close, so the test deletes it itself.
    delete d;
}

TEST(Dialog, ShowModalRunsThroughTheModalRunner)
{
    Dialog d;
    d.setObjectName("TKalenderform");
    auto *ok = new Button("&OK", &d);
    ok->setObjectName("BTOK");
    ok->setModalResult(mrOk);
    // The modal runner is told to press the button named "BTOK" on the dialog named
    // "TKalenderform". Both object names set above must match, and the button's mrOk becomes
    // ShowModal's return value.
    testsupport::modals().expect(testsupport::ModalDouble::press("BTOK"), "TKalenderform");
    EXPECT_EQ(d.ShowModal(), mrOk);
}

TEST(Dialog, OnShowRunsBeforeEveryShowingAndItsErrorShows)
{
    Dialog d;
    d.setObjectName("TRepdialog");
    auto *title = new Edit(&d);
    title->setObjectName("Titel");
    title->setText("Bericht: Fahrzeugverbrauch");
    int shows = 0;
    // OnShow overwrites the title on every showing and throws on the second.
    QObject::connect(&d, &Dialog::OnShow, [&] {
        ++shows;
        title->setText("Durchschnittsverbrauch");
        if (shows == 2)
            throw platform::sys::Exception("kaputt");
    });
    QString seen;
    // The expectation's callback reads the title at the moment the modal run begins and returns
    // mrOk as the dialog's result.
    testsupport::modals().expect([&](QDialog *) {
        seen = title->text();
        return int(mrOk);
    });
    EXPECT_EQ(d.ShowModal(), mrOk);
    EXPECT_EQ(seen, "Durchschnittsverbrauch") << "the handler ran before the user saw the dialog";
    // A plain show() fires OnShow too, which makes the second call, the one that throws.
    d.show();
    EXPECT_EQ(shows, 2);
    EXPECT_TRUE(d.isVisible()) << "an error in the handler shows and the dialog opens";
    EXPECT_EQ(messages().texts(), QStringList{"kaputt"});
}

TEST(DateTimePicker, ShortDateText)
{
    DateTimePicker p;
    p.setDate(QDate(2007, 3, 5));
    // Day and month are zero-padded to two digits, as the "dd.MM.yyyy" format gives.
    EXPECT_EQ(p.Text(), "05.03.2007");
    EXPECT_EQ(p.displayFormat(), "dd.MM.yyyy");
    EXPECT_TRUE(p.calendarPopup());
}

TEST(MonthCalendar, WeekNumbersAndDoubleClick)
{
    // Week numbers are on without being set.
    MonthCalendar cal;
    EXPECT_TRUE(cal.WeekNumbers());
    cal.setDate(QDate(2007, 5, 14));
    int dbl = 0;
    QObject::connect(&cal, &MonthCalendar::OnDblClick, [&] { ++dbl; });
    cal.show();
    // The double click is sent to the calendar's inner table view, found as its only QTableView
    // child.
    auto *view = cal.findChild<QTableView *>();
    ASSERT_TRUE(view);
    // The test clicks row 4, column 4 of the view's model. It then checks only that the month
    // stays 5.
    const QRect cell = view->visualRect(view->model()->index(4, 4));
    // A single click first, as in a real double click. Only the double click raises OnDblClick,
    // once.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(cal.Date().month(), 5);
}

// Cells takes column first, then row. Row 0 is the fixed header row.
TEST(StringGrid, CellsByColumnAndRowWithAFixedHeaderRow)
{
    StringGrid gitter;
    gitter.setColCount(5);
    // The header is written while only row 0 exists, then the grid grows to three rows.
    gitter.setRowCount(1);
    const QStringList header{"Datum", "Terminal", "Sollzeit", "Istzeit", "Verspätung"};
    for (int c = 0; c < header.size(); ++c)
        gitter.setCells(c, 0, header[c]);
    gitter.setRowCount(3);
    gitter.setCells(0, 1, "14.05.2007");
    gitter.setCells(4, 2, "12");
    // Column 7 is outside a 5-column grid. The write must not throw, and nothing is read back from
    // it.
    gitter.setCells(7, 1, "outside");
    EXPECT_EQ(gitter.Cells(1, 0), "Terminal");
    EXPECT_EQ(gitter.Cells(0, 1), "14.05.2007");
    EXPECT_EQ(gitter.Cells(4, 2), "12");
    EXPECT_EQ(gitter.Cells(1, 1), "");
    // item() takes row first, then column, the reverse of Cells, so item(0, 0) is a header cell
    // and item(1, 0) is a body cell.
    EXPECT_FALSE(gitter.item(0, 0)->flags() & Qt::ItemIsSelectable) << "the header row is fixed";
    EXPECT_TRUE(gitter.item(1, 0)->flags() & Qt::ItemIsSelectable);

    // Shrinking and growing again leaves the header and empties the rest.
    gitter.setRowCount(1);
    // Shrinking to the header row and growing again gives fresh empty body rows, while the header
    // text survives.
    gitter.setRowCount(2);
    EXPECT_EQ(gitter.Cells(0, 0), "Datum");
    EXPECT_EQ(gitter.Cells(0, 1), "");
}

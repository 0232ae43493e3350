// When handlers run, by kind of control: user action only for tabs, combo boxes, list boxes and
// date pickers; arrow clicks only for up-downs; also code changes for check boxes and radio
// buttons; every text change for edits.
#include "platform/ui/controls.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/dialog.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/tabs.h"
#include "platform/ui/updown.h"

#include "support/seams.h"

#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::ui;

namespace {

// One control of a kind, with its handler counted.
struct Probe
{
    // root owns every control put in through add, since a layout makes its widgets children of
    // root, so each control and its connections go away with the Probe at the end of each loop
    // pass.
    std::unique_ptr<QWidget> root{new QWidget};
    // The test sets fired back to zero before each phase, so counts from set-up, from showing and
    // from earlier phases are not mixed in.
    int fired = 0;
    // Every rule sets byCode and byUser; byCode changes the value only through the control's own
    // setters, never through input events.
    std::function<void()> byCode;
    std::function<void()> byUser;
    // A second kind of user input that must not run the handler (typing into an up-down's edit).
    std::function<void()> byOtherInput;

    // add stacks controls in the order they are added. It makes root's vertical layout on the
    // first call and reuses it after that, and it returns w so set-up code can go on using the
    // typed pointer.
    template<class W>
    W *add(W *w)
    {
        if (!root->layout())
            new QVBoxLayout(root.get());
        root->layout()->addWidget(w);
        return w;
    }
    // count is the one handler every rule connects, so fired counts runs of the signal under test
    // and nothing else.
    void count() { ++fired; }
};

// A row of the table: kind labels failures, firesOnCode says whether a change by code must run the
// handler, and setUp builds the control into the given Probe and fills its actions.
struct Rule
{
    const char *kind;
    bool firesOnCode;
    std::function<void(Probe &)> setUp;
};

// The point is in w's own coordinates; callers pass the centre of an item's rectangle so the hit
// lands inside the item at any size.
void clickAt(QWidget *w, QPoint p)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
}

// The table is a function-local static, built on the first call and shared after that. Its lambdas
// capture only the Probe passed to setUp, so one table serves every fresh Probe.
const std::vector<Rule> &rules()
{
    static const std::vector<Rule> table = {
        {"tab control", false, [](Probe &p) {
             auto *t = p.add(new TabControl);
             t->setTabs({"Gruppe 1", "Gruppe 2", "Gruppe 3"});
             // The handler keeps a reference to p; the tab control belongs to p.root, so the
             // connection cannot outlive p.
             QObject::connect(t, &TabControl::OnChange, [&p] { p.count(); });
             // byCode selects index 2 and byUser clicks index 1, so the user click is always a
             // real change of selection after the code change.
             p.byCode = [t] { t->setTabIndex(2); };
             p.byUser = [t] { clickAt(t->tabBar(), t->tabBar()->tabRect(1).center()); };
         }},
        {"page control", false, [](Probe &p) {
             auto *t = p.add(new PageControl);
             t->addTab(new QWidget, "Details");
             t->addTab(new QWidget, "Übersicht");
             t->addTab(new QWidget, "Fahrzeug");
             QObject::connect(t, &PageControl::OnChange, [&p] { p.count(); });
             p.byCode = [t] { t->setActivePageIndex(2); };
             p.byUser = [t] {
                 // The page control's tab bar is reached as a child QTabBar, and the click point
                 // comes from that bar's tab rectangle.
                 auto *bar = t->findChild<QTabBar *>();
                 clickAt(bar, bar->tabRect(1).center());
             };
         }},
        {"combo box, pick list", false, [](Probe &p) {
             auto *c = p.add(new ComboBox);
             // A pick-list combo: the Up key in byUser moves the selection instead of editing
             // text.
             c->setStyle(ComboStyle::DropDownList);
             c->setItems({"Ansicht", "Bearbeiten", "Drucken"});
             // Item 0 is chosen before the handler is connected, so it is not counted.
             c->setItemIndex(0);
             QObject::connect(c, &ComboBox::OnChange, [&p] { p.count(); });
             // Both the index setter and the text setter must stay silent. They leave the
             // selection at index 2 or 1, so the Up key in byUser always has an item above to move
             // to.
             p.byCode = [c] { c->setItemIndex(2); c->setText("Bearbeiten"); };
             p.byUser = [c] { QTest::keyClick(c, Qt::Key_Up); };
         }},
        {"combo box, free text", false, [](Probe &p) {
             auto *c = p.add(new ComboBox);
             // No style is set here; byUser depends on this combo having a line edit to type into.
             c->setItems({"MAN", "Volvo"});
             QObject::connect(c, &ComboBox::OnChange, [&p] { p.count(); });
             // Text that is not in the list, then a list index: neither may run the handler.
             p.byCode = [c] { c->setText("Scania"); c->setItemIndex(1); };
             p.byUser = [c] { QTest::keyClicks(c->lineEdit(), "x"); };
         }},
        {"list box", false, [](Probe &p) {
             auto *l = p.add(new ListBox);
             l->setItems({"Aktion", "Aufnahme", "Ctrtyp"});
             // For list boxes the counted signal is OnClick, not a change signal.
             QObject::connect(l, &ListBox::OnClick, [&p] { p.count(); });
             p.byCode = [l] { l->setItemIndex(2); };
             p.byUser = [l] {
                 // visualItemRect is in viewport coordinates, so the click goes to the viewport
                 // and not to the list box itself.
                 clickAt(l->viewport(), l->visualItemRect(l->item(1)).center());
             };
         }},
        {"check list box", false, [](Probe &p) {
             auto *l = p.add(new CheckListBox);
             l->setItems({"Nord", "Süd"});
             QObject::connect(l, &CheckListBox::OnClickCheck, [&p] { p.count(); });
             // Checking an item by code must not run OnClickCheck.
             p.byCode = [l] { l->setChecked(0, true); };
             p.byUser = [l] {
                 // Moving the current row is part of byUser, so it must not run OnClickCheck, or
                 // the count would be 2; only the Space key toggles row 1's check.
                 l->setCurrentRow(1);
                 QTest::keyClick(l, Qt::Key_Space);
             };
         }},
        {"date picker", false, [](Probe &p) {
             auto *d = p.add(new DateTimePicker);
             // The start date is set before the handler is connected. byCode then moves it to
             // another day, which must stay silent.
             d->setDate(QDate(2007, 5, 14));
             QObject::connect(d, &DateTimePicker::OnChange, [&p] { p.count(); });
             p.byCode = [d] { d->setDate(QDate(2007, 5, 20)); };
             p.byUser = [d] {
                 d->setFocus();
                 QTest::keyClick(d, Qt::Key_Up);
             };
         }},
        {"up-down", false, [](Probe &p) {
             auto *e = p.add(new Edit);
             auto *u = p.add(new UpDown);
             // Both the position 2004 set by byCode and the 2010 typed by byOtherInput lie inside
             // 2000 to 2015, so neither value is cut to the range.
             u->setRange(2000, 2015);
             u->setAssociate(e);
             QObject::connect(u, &UpDown::OnClick, [&p] { p.count(); });
             p.byCode = [u] { u->setPosition(2004); };
             // The up arrow is found among the up-down's tool buttons by its object name "up".
             p.byUser = [u] { QTest::mouseClick(u->findChild<QToolButton *>("up"), Qt::LeftButton); };
             // selectAll makes the typed digits replace the whole text. The value changes without
             // an arrow click, so the count must stay at 0.
             p.byOtherInput = [e] { e->selectAll(); QTest::keyClicks(e, "2010"); };
         }},
        {"check box", true, [](Probe &p) {
             // Check boxes count OnClick, yet a change by code must run it as well.
             auto *c = p.add(new CheckBox("nur aktive Züge"));
             QObject::connect(c, &CheckBox::OnClick, [&p] { p.count(); });
             p.byCode = [c] { c->setChecked(true); };
             p.byUser = [c] { QTest::mouseClick(c, Qt::LeftButton); };
         }},
        {"radio button", true, [](Probe &p) {
             auto *a = p.add(new RadioButton("alle Fahrzeuge"));
             auto *b = p.add(new RadioButton("ein Fahrzeug"));
             // a is checked before the handler is connected; the handler sits on b only.
             a->setChecked(true);
             QObject::connect(b, &RadioButton::OnClick, [&p] { p.count(); });
             // b is checked and then unchecked again by checking a, so the user click in byUser
             // still changes b.
             p.byCode = [a, b] { b->setChecked(true); a->setChecked(true); };
             p.byUser = [b] { QTest::mouseClick(b, Qt::LeftButton); };
         }},
        {"radio group", true, [](Probe &p) {
             auto *g = p.add(new RadioGroup("Berichttyp", {"Täglich", "Monatlich", "Durchschnitt"}));
             // Item 0 is chosen before the handler is connected, so byCode's index 2 is a change
             // that must be counted.
             g->setItemIndex(0);
             QObject::connect(g, &RadioGroup::OnClick, [&p] { p.count(); });
             p.byCode = [g] { g->setItemIndex(2); };
             // Clicks the button of item 1, which byCode did not select.
             p.byUser = [g] { QTest::mouseClick(g->Buttons(1), Qt::LeftButton); };
         }},
        {"edit", true, [](Probe &p) {
             auto *e = p.add(new Edit);
             QObject::connect(e, &Edit::OnChange, [&p] { p.count(); });
             // For an edit every text change counts, whether it comes from code or from typing.
             p.byCode = [e] { e->setText("1990"); };
             p.byUser = [e] { QTest::keyClicks(e, "5"); };
         }},
        {"masked edit", true, [](Probe &p) {
             auto *e = p.add(new MaskEdit);
             e->setEditMask("!90:00;1;_");
             // The handler is connected through Edit::OnChange, so MaskEdit is used here as an
             // Edit.
             QObject::connect(e, &Edit::OnChange, [&p] { p.count(); });
             p.byCode = [e] { e->setText("12:30"); };
             // The cursor goes to position 0 so the typed digit lands in the first place of the
             // mask and changes the text.
             p.byUser = [e] { e->setCursorPosition(0); QTest::keyClicks(e, "0"); };
         }},
        {"memo", true, [](Probe &p) {
             auto *m = p.add(new Memo);
             QObject::connect(m, &Memo::OnChange, [&p] { p.count(); });
             p.byCode = [m] { m->setText("a@zeb.de"); };
             p.byUser = [m] { QTest::keyClicks(m, "x"); };
         }},
    };
    return table;
}

} // namespace

// Each rule gets a fresh Probe, so no control or count carries over from one row to the next.
TEST(EventRules, HandlersRunByKindOfControl)
{
    for (const Rule &rule : rules()) {
        SCOPED_TRACE(rule.kind);
        Probe p;
        rule.setUp(p);
        p.root->show();
        // Mouse and key clicks need a shown widget; ASSERT ends the whole test if the window is
        // never exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.root.get()));
        // Set-up code and showing the window may already have run the handler; only what follows
        // is counted.
        p.fired = 0;

        p.byCode();
        // Controls that react to code need only fire at least once, because one byCode may make
        // several changes; the others must stay at exactly zero.
        if (rule.firesOnCode)
            EXPECT_GT(p.fired, 0) << "a change by code runs the handler";
        else
            EXPECT_EQ(p.fired, 0) << "a change by code stays silent";

        p.fired = 0;
        p.byUser();
        // One user action must run the handler exactly once, never twice.
        EXPECT_EQ(p.fired, 1) << "a user action runs the handler once";

        // Only the up-down rule sets byOtherInput.
        if (p.byOtherInput) {
            p.fired = 0;
            p.byOtherInput();
            EXPECT_EQ(p.fired, 0) << "typing is not an arrow click";
        }
    }
}

namespace {

// A dialog with an edit, a default button and a cancel button, counting their handlers.
struct DialogProbe
{
    // dialog is declared first because members are built in declaration order, and the
    // initialisers below need it as parent; the dialog then frees the edit and both buttons.
    Dialog dialog;
    Edit *edit = new Edit(&dialog);
    Button *ok = new Button("&OK", &dialog);
    Button *cancel = new Button("Abbruch", &dialog);
    int okClicks = 0;
    int cancelClicks = 0;
    int closes = 0;

    // withCancel only decides whether the second button is marked as the cancel button; the button
    // is added and connected either way.
    DialogProbe(bool withCancel = true)
    {
        auto *box = new QVBoxLayout(&dialog);
        box->addWidget(edit);
        box->addWidget(ok);
        box->addWidget(cancel);
        ok->setObjectName("Button1");
        cancel->setObjectName("Button2");
        ok->setModalResult(mrOk);
        // As default button, ok is clicked when Enter reaches the dialog from the edit.
        ok->setDefaultButton(true);
        cancel->setModalResult(mrCancel);
        // Escape clicks this button only when setCancel was given true; the last case covers
        // false.
        cancel->setCancel(withCancel);
        QObject::connect(ok, &Button::OnClick, [this] { ++okClicks; });
        QObject::connect(cancel, &Button::OnClick, [this] { ++cancelClicks; });
        QObject::connect(&dialog, &Dialog::OnClose, [this] { ++closes; });
        // The dialog is shown before setFocus, so the focus lands on the edit in a visible window
        // and key clicks go through it.
        dialog.show();
        edit->setFocus();
    }
};

} // namespace

TEST(EventRules, DialogKeys)
{
    // Expected counts after one key press; result is compared only when closes is not zero.
    struct Case
    {
        const char *name;
        Qt::Key key;
        bool withCancel;
        int okClicks, cancelClicks, closes, result;
    };
    const Case cases[] = {
        {"Enter clicks the default button", Qt::Key_Return, true, 1, 0, 1, mrOk},
        {"keypad Enter too", Qt::Key_Enter, true, 1, 0, 1, mrOk},
        {"Escape clicks the cancel button and runs its handler", Qt::Key_Escape, true, 0, 1, 1, mrCancel},
        {"Escape without a cancel button does nothing", Qt::Key_Escape, false, 0, 0, 0, mrNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so counts and visibility start fresh.
        DialogProbe p(c.withCancel);
        // The key goes to the edit, as a user would type it, not straight to the dialog.
        QTest::keyClick(p.edit, c.key);
        EXPECT_EQ(p.okClicks, c.okClicks);
        EXPECT_EQ(p.cancelClicks, c.cancelClicks);
        EXPECT_EQ(p.closes, c.closes);
        // The dialog must still be visible exactly when no close was counted.
        EXPECT_EQ(p.dialog.isVisible(), c.closes == 0);
        // When nothing closed, the dialog's result is not checked.
        if (c.closes) {
            EXPECT_EQ(p.dialog.result(), c.result);
        }
    }
}

// TPrevForm driven offscreen with each kind of preview settings the programs pass in.
#include "memorydataset.h"

#include "common/Report.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/report/report.h"
#include "platform/sys/errors.h"
#include "platform/sys/paths.h"
#include "platform/sys/registry.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/updown.h"
#include "support/seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace platform::report;
using common::PreviewSettings;
using common::TPrevForm;
using reporttest::MemoryDataSet;

namespace {

// The kinds of preview the programs ask for: the plain window; the printer list (remembered) with
// the print menu, an emptied zoom field meaning 100; a window that keeps its zoom of 100.
const PreviewSettings Plain{.initialZoom = 150, .fitWidthWhenComplete = true};
// This is the only kind with emptyZoomIs100, printerBox and printMenu, so the tests branch on
// these flags to know what this window offers.
const PreviewSettings PrinterList{.initialZoom = 150,
                                  .fitWidthWhenComplete = true,
                                  .emptyZoomIs100 = true,
                                  .printerBox = true,
                                  .printMenu = true};
// The zoom does not fit to the width after preparation, so it stays at 100 once the pages are
// ready.
const PreviewSettings Zoom100Kept{.initialZoom = 100, .fitWidthWhenComplete = false};

// Pairs each kind of settings with a name, which SCOPED_TRACE prints when a check fails.
struct Kind
{
    const char *name;
    PreviewSettings settings;
};
const Kind kinds[] = {{"plain", Plain}, {"printer list", PrinterList}, {"zoom 100 kept", Zoom100Kept}};

// A report of `rows` lines, about 50 to a page, and the seams the preview needs.
struct Fixture
{
    QTemporaryDir dir;
    // Print jobs go to a PDF in the temporary folder. The printer list has three names, so index 2
    // is "Gamma".
    PdfPrinterService printers{dir.filePath("out.pdf"), {"Alpha", "Beta", "Gamma"}};
    CallbackPreviewHost host;
    MemoryDataSet table{"Tabelle", {"Nr"}};
    // The report under test. Its preview goes through the seams that the constructor installs.
    Report bericht;

    // With about 50 rows to a page, the default 120 rows give three pages and 3 rows give one
    // page.
    explicit Fixture(const PreviewSettings &settings, int rows = 120)
    {
        // The settings and seams are global. The destructor resets them so the next test starts
        // from defaults.
        common::setPreviewSettings(settings);
        setPrinterService(&printers);
        setPreviewHost(&host);
        for (int i = 1; i <= rows; ++i)
            table.addRow({Value(i)});
        bericht.setDataSet(&table);
        bericht.setReportTitle("Tagesbericht vom 05.03.2007 (Nord)");
        // A detail band with one field, so each dataset row prints one line with its "Nr".
        auto *detail = new Band(&bericht, BandType::Detail, "DetailBand1", 5);
        new DBText(detail, "Nr", &table, "Nr");
        // Preview calls OnPreview to create the window. PreviewBinding is what sets
        // common::PrevForm.
        bericht.OnPreview = [this] { common::PreviewBinding(&bericht); };
    }
    ~Fixture()
    {
        setPrinterService(nullptr);
        setPreviewHost(nullptr);
        common::setPreviewSettings({});
    }

    // Runs the report's preview; check(form) runs while the window is open.
    void preview(const std::function<void(TPrevForm *)> &check)
    {
        // check runs synchronously inside Preview, so capturing it by reference is valid. The host
        // calls this while the window is open.
        host.onPreview = [&](ReportPrinter &) {
            ASSERT_TRUE(common::PrevForm);
            check(common::PrevForm);
        };
        bericht.Preview();
    }
};

// Selecting all first makes the typed text replace the field's contents, and an empty text clears
// it with Delete.
void type(platform::ui::SpinEdit *zoom, const QString &text)
{
    zoom->edit()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(zoom->edit(), Qt::Key_Delete);
    else
        QTest::keyClicks(zoom->edit(), text);
}

void leave(platform::ui::SpinEdit *zoom)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(zoom->edit(), &out);
}

void hover(QWidget *w)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &enter);
}

} // namespace

TEST(TPrevForm, OpensWithItsComponentsAndProgramSettings)
{
    struct Case
    {
        PreviewSettings settings;
        int zoom;
        bool printerBox;
    } cases[] = {{Plain, 150, false}, {PrinterList, 150, true}, {Zoom100Kept, 100, false}};
    // Each case builds a fresh form, because the settings are read when the form is created.
    for (const Case &c : cases) {
        // The printer-list form reads the stored printer and may report an error, which would
        // otherwise leak into later checks.
        testsupport::messages().clear();
        common::setPreviewSettings(c.settings);
        auto *form = new TPrevForm;
        EXPECT_EQ(common::PrevForm, form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(form->windowTitle(), "Bericht");
        EXPECT_EQ(form->Seite->text(), "Seite");
        EXPECT_EQ(form->Seite->toolTip(), "Seite / Gesamt");
        EXPECT_EQ(form->status->text(), "Status");
        EXPECT_TRUE(form->Progressbar->isVisible());
        EXPECT_EQ(form->zoom->Text(), "100");
        EXPECT_EQ(form->Preview->Zoom(), c.zoom);
        // The printer box and the print menu exist only with printerBox.
        EXPECT_EQ(form->findChild<QComboBox *>("PrinterBox") != nullptr, c.printerBox);
        EXPECT_EQ(form->findChild<QMenu *>("printmenu") != nullptr, c.printerBox);
        // Only with the print menu does the print button get a split drop-down.
        EXPECT_EQ(form->T8->popupMode() == QToolButton::MenuButtonPopup, c.printerBox);
        EXPECT_EQ(form->T6->menu(), form->Ansichtmenu); // any click on "Ansicht" opens the view menu
        EXPECT_EQ(form->T6->popupMode(), QToolButton::InstantPopup);
        const QStringList captions = {form->T1->text(), form->T2->text(), form->T3->text(), form->T4->text(),
                                      form->T7->text(), form->T5->text(), form->T6->text(), form->T8->text(),
                                      form->T11->text(), form->T10->text()};
        EXPECT_EQ(captions, (QStringList{"Anfang", "zurück", "weiter", "Ende", "Verkleinern", "Vergrößern",
                                         "Ansicht", "Druck", "Hilfe", "Schließen"}));
        struct Tip
        {
            QToolButton *button;
            const char *tip;
            const char *hover; // nullptr: none
        } tips[] = {
            {form->T1, "Erste Seite anzeigen", nullptr},
            {form->T2, "zurückblättern", "Vorherige Seite anzeigen."},
            {form->T3, "nächste Seite", "Nächste Seite anzeigen."},
            {form->T4, "Letzte Seite anzeigen", "Letzte Seite anzeigen."},
            {form->T7, "Ansicht verkleinern (- 10 %)", "Vergrößert den Bericht auf die Seitenbreite."},
            {form->T5, "Anzeige vergrößern (+ 10 %)", nullptr},
            {form->T6, "Ansicht ändern", "Verkleinert den Bericht, um die gesamte Seite zu zeigen."},
            {form->T8, "Bericht ausdrucken", "Druckt den Bericht aus."},
            {form->T11, "Hilfe aufrufen", nullptr},
            {form->T10, "Bericht Schließen", "Schließt den Bericht."},
        };
        for (const Tip &t : tips) {
            EXPECT_EQ(form->findChild<QToolButton *>(t.button->objectName()), t.button);
            EXPECT_EQ(t.button->toolTip(), QString::fromUtf8(t.tip));
            // The status is set before each hover, so a button without hover text leaves "vorher"
            // in place.
            form->ShowStatus("vorher");
            hover(t.button);
            EXPECT_EQ(form->status->text(), t.hover ? QString::fromUtf8(t.hover) : QStringLiteral("vorher"))
                << t.button->objectName().toStdString();
        }
        EXPECT_EQ(form->zoom->toolTip(), "Zoomfaktor einstellen");
        QStringList view;
        for (QAction *a : form->Ansichtmenu->actions())
            view << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(view, (QStringList{"&Gesamte Seite", "&Seitenbreite", "-", "Kein Zoom (100 %)"}));
        if (form->printmenu) {
            EXPECT_EQ(form->StandardDruck1->text(), "&Standard-Druck");
            EXPECT_EQ(form->AuswahlvorAusdruck1->text(), "Auswahl vor Ausdruck");
        }
        EXPECT_EQ(form->Symbolunterschriften1->text(), "Symbolunterschriften");
        EXPECT_EQ(form->Kontextmenu->objectName(), "Kontextmenu");
        auto *mainMenu = form->findChild<QMenuBar *>("MainMenu1");
        ASSERT_TRUE(mainMenu);
        EXPECT_FALSE(mainMenu->isVisible());
        EXPECT_EQ(mainMenu->actions(), QList<QAction *>{form->Schlieen1});
        EXPECT_EQ(form->Schlieen1->text(), "&Schließen");
        EXPECT_EQ(form->Schlieen1->shortcut(), QKeySequence(Qt::Key_Escape));
        form->close();
        // Closing only schedules deletion. Sending the deferred deletes frees the form and clears
        // the global pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(common::PrevForm.isNull());
    }
}

TEST(TPrevForm, FollowsPreparationAndZoomsToWidthWhenComplete)
{
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        Fixture f(kind.settings);
        // The printer-list form reads its stored printer index when created, and on the first run
        // that read reports an error.
        if (kind.settings.printerBox)
            testsupport::messages().clear(); // the first-read error, checked elsewhere
        f.preview([&](TPrevForm *form) {
            // 120 rows at about 50 to a page make three pages.
            EXPECT_EQ(form->Seite->text(), "1 / 3");
            EXPECT_FALSE(form->Progressbar->isVisible());
            // When preparation ends, the progress bar reaches 100 and is hidden.
            EXPECT_EQ(form->Progressbar->value(), 100);
            // The window takes the report's title once the pages are ready.
            EXPECT_EQ(form->windowTitle(), "Tagesbericht vom 05.03.2007 (Nord)");
            if (!kind.settings.fitWidthWhenComplete) {
                EXPECT_EQ(form->Preview->Zoom(), 100);
                EXPECT_EQ(form->zoom->Text(), "100");
                EXPECT_EQ(form->Preview->zoomState(), ZoomState::Normal);
            } else {
                EXPECT_EQ(form->Preview->zoomState(), ZoomState::ZoomToWidth);
                // Fitting to the width replaces the initial zoom of 150.
                EXPECT_NE(form->Preview->Zoom(), 150);
                // The field is bounded at 300, while the preview itself may zoom further.
                EXPECT_EQ(form->zoom->Value(), std::min(form->Preview->Zoom(), 300));
            }
        });
        EXPECT_EQ(f.host.runs, 1);
        testsupport::messages().clear();
    }
}

// A small paper whose page width needs more than the field's 300: the field shows 300; when it
// showed 300 already, the preview keeps the page width.
TEST(TPrevForm, PageWidthAboveTheFieldsBound)
{
    for (bool fieldAt300 : {false, true}) {
        SCOPED_TRACE(fieldAt300);
        Fixture f(Plain, 3);
        // Small paper with narrow margins, so fitting to the width needs more than 300 percent.
        f.bericht.Page().paper = QSizeF(40, 60);
        f.bericht.Page().leftMargin = f.bericht.Page().rightMargin = 2;
        f.bericht.OnPreview = [&] {
            common::PreviewBinding(&f.bericht);
            // The pages are ready when the window opens: fit the width again with the field at 300.
            if (fieldAt300) {
                // The pages already exist when the window opens, so the field is set to 300 before
                // the fit is triggered again.
                common::PrevForm->zoom->setValue(300);
                common::PrevForm->BreitederSeite1->trigger();
            }
        };
        f.preview([&](TPrevForm *form) {
            EXPECT_EQ(form->zoom->Text(), "300");
            if (fieldAt300)
                EXPECT_GT(form->Preview->Zoom(), 300);
            else
                EXPECT_EQ(form->Preview->Zoom(), 300);
        });
    }
}

TEST(TPrevForm, NavigatesWithinThePagesAvailable)
{
    Fixture f(Zoom100Kept);
    f.preview([](TPrevForm *form) {
        // Clicks one navigation button and returns the page label that results.
        auto step = [form](QToolButton *b) {
            testsupport::click(b);
            return form->Seite->text();
        };
        EXPECT_EQ(step(form->T2), "1 / 3"); // "zurück" on page 1 stays there
        EXPECT_EQ(step(form->T3), "2 / 3");
        EXPECT_EQ(step(form->T3), "3 / 3");
        EXPECT_EQ(step(form->T3), "3 / 3"); // "weiter" on the last page stays there
        EXPECT_EQ(step(form->T2), "2 / 3");
        EXPECT_EQ(step(form->T1), "1 / 3");
        EXPECT_EQ(step(form->T4), "3 / 3");
        EXPECT_EQ(form->Preview->PageNumber(), 3);
    });
}

TEST(TPrevForm, LastPageWhilePreparingIsTheLastReadySoFar)
{
    // A window on a printer object whose pages are being prepared again.
    Fixture f(Plain);
    // The form is bound without Preview, so no host runs. Preparing below then feeds the open
    // window page by page.
    common::PreviewBinding(&f.bericht);
    QPointer<TPrevForm> form = common::PrevForm;
    QString label;
    // PageAvailable reports how many pages are ready. Passing form as the context ties the
    // connection to the window's lifetime.
    QObject::connect(f.bericht.QRPrinter(), &ReportPrinter::PageAvailable, form, [&](int count) {
        if (count == 2) {
            // "Ende" while preparing jumps to the last page ready so far, and the label's total
            // counts only the pages ready so far.
            testsupport::click(form->T4);
            label = form->Seite->text();
        }
    });
    f.bericht.Prepare();
    EXPECT_EQ(label, "2 / 2");
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TPrevForm, PreviewLaysOutFirstAndOnAnErrorOpensNoWindow)
{
    Fixture f(PrinterList);
    auto *detail = f.bericht.band(BandType::Detail);
    // A field bound to a column the dataset lacks makes the layout fail.
    new DBText(detail, "Zug", &f.table, "Zugnummer");
    int bindings = 0;
    f.bericht.OnPreview = [&] {
        ++bindings;
        common::PreviewBinding(&f.bericht);
    };
    // Layout happens before OnPreview, so the error comes before any window or host run.
    EXPECT_THROW(f.bericht.Preview(), platform::sys::Exception);
    EXPECT_EQ(bindings, 0);
    EXPECT_EQ(f.host.runs, 0);
    EXPECT_TRUE(common::PrevForm.isNull());

    // The same through a menu item: the error shows and no window stays.
    testsupport::messages().clear();
    // guarded catches the exception and shows its message, as a menu handler does.
    platform::ui::guarded([&] { f.bericht.Preview(); });
    EXPECT_EQ(testsupport::messages().texts(), QStringList{"Feld 'Zugnummer' nicht gefunden"});
    EXPECT_EQ(bindings, 0);
    // No top-level window may stay visible after the failed preview.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

TEST(TPrevForm, OnePageReportShowsOneOfOne)
{
    // 3 rows fit on one page.
    Fixture f(Zoom100Kept, 3);
    f.preview([](TPrevForm *form) { EXPECT_EQ(form->Seite->text(), "1 / 1"); });
}

// Preparing no page (an empty dataset not printed, or the report's handler saying no) still
// ends the progress.
TEST(TPrevForm, EmptyReportEndsTheProgress)
{
    for (const bool vetoed : {false, true}) {
        SCOPED_TRACE(vetoed ? "handler says no" : "empty dataset");
        Fixture f(Plain, 0);
        // In the vetoed case the empty dataset would print, but BeforePrint refuses. Either way no
        // page is prepared.
        f.bericht.setPrintIfEmpty(vetoed);
        if (vetoed)
            f.bericht.BeforePrint = [](Report *, bool &print) { print = false; };
        f.preview([](TPrevForm *form) {
            EXPECT_EQ(form->Preview->QRPrinter()->PageCount(), 0);
            EXPECT_EQ(form->Progressbar->value(), 100);
            EXPECT_FALSE(form->Progressbar->isVisible());
            EXPECT_EQ(form->windowTitle(), "Tagesbericht vom 05.03.2007 (Nord)");
        });
        EXPECT_EQ(f.host.runs, 1);
    }
}

TEST(TPrevForm, ZoomFieldRules)
{
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        common::setPreviewSettings(kind.settings);
        // The form is built without a report. Messages are cleared after construction because the
        // printer-list kind reports its first registry read.
        auto *form = new TPrevForm;
        testsupport::messages().clear();
        platform::ui::SpinEdit *zoom = form->zoom;
        QRPreview *preview = form->Preview;

        // An emptied field means 100 with emptyZoomIs100. Otherwise it falls to 5, the lowest
        // value the field takes.
        type(zoom, "");
        if (kind.settings.emptyZoomIs100) {
            EXPECT_EQ(zoom->Text(), "100");
            EXPECT_EQ(preview->Zoom(), 100);
        } else {
            EXPECT_EQ(zoom->Text(), "5");
            EXPECT_EQ(preview->Zoom(), 5);
        }
        // 0 is raised to 5, and "abc" is not accepted, so the field keeps 5.
        type(zoom, "0");
        EXPECT_EQ(zoom->Text(), "5");
        EXPECT_EQ(preview->Zoom(), 5);
        type(zoom, "abc");
        EXPECT_EQ(zoom->Text(), "5");

        type(zoom, "400"); // used as typed until the field is left
        EXPECT_EQ(preview->Zoom(), 400);
        EXPECT_EQ(zoom->Text(), "400");
        // Leaving the field clamps the typed 400 to its bound of 300, and the preview follows.
        leave(zoom);
        EXPECT_EQ(zoom->Text(), "300");
        EXPECT_EQ(preview->Zoom(), 300);

        type(zoom, "120");
        type(zoom, "1"); // below what the preview takes: the field shows it, the zoom stays
        EXPECT_EQ(zoom->Text(), "1");
        EXPECT_EQ(preview->Zoom(), 120);

        type(zoom, "295");
        // "Vergrößern" adds 10: 295 would become 305, but both the field and the preview end at
        // 300.
        testsupport::click(form->T5);
        EXPECT_EQ(preview->Zoom(), 300);
        EXPECT_EQ(zoom->Text(), "300");
        testsupport::click(form->T5); // the field already shows 300: the page grows on
        testsupport::click(form->T5);
        // From 300 the two clicks give 310 and 320 in the preview, while the field stays at its
        // bound.
        EXPECT_EQ(preview->Zoom(), 320);
        EXPECT_EQ(zoom->Text(), "300");
        testsupport::click(form->T7);
        EXPECT_EQ(preview->Zoom(), 310);
        EXPECT_EQ(zoom->Text(), "300");

        preview->setZoom(1995);
        // The zoom is left unchanged at 1995 rather than clamped.
        testsupport::click(form->T5); // 2005 is beyond the preview's bound
        EXPECT_EQ(preview->Zoom(), 1995);

        // Clicks the "Kein Zoom (100 %)" action by its object name.
        testsupport::click(form, "Zoom100");
        EXPECT_EQ(preview->Zoom(), 100);
        EXPECT_EQ(zoom->Text(), "100");
        // The field's up arrow steps by 5, from 100 to 105, and the preview follows at once.
        testsupport::click(zoom->findChild<QToolButton *>("up"));
        EXPECT_EQ(zoom->Text(), "105");
        EXPECT_EQ(preview->Zoom(), 105);
        testsupport::click(form, "GesamteSeite1");
        EXPECT_EQ(preview->zoomState(), ZoomState::ZoomToFit);
        // Fitting the whole page sets the field to the preview's zoom, capped at 300.
        EXPECT_EQ(zoom->Value(), std::min(preview->Zoom(), 300));
        form->close();
    }
}

TEST(TPrevForm, PrinterListRemembersThePrinterAndPrintsWithoutDialog)
{
    testsupport::ProgramFolder folder("trassel");
    Fixture f(PrinterList, 3);
    // First preview: the value was never written; the read error shows, the list stays on its first entry.
    f.preview([](TPrevForm *form) {
        ASSERT_TRUE(form->PrinterBox);
        EXPECT_EQ(form->PrinterBox->count(), 3);
        EXPECT_EQ(form->PrinterBox->currentIndex(), 0);
        form->PrinterBox->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, so the user's pick is simulated by emitting it.
        // That is what stores the index.
        emit form->PrinterBox->activated(2); // the user picks "Gamma"
    });
    // The first read finds no stored value and reports it once.
    EXPECT_EQ(testsupport::messages().texts(), QStringList{"Fehler beim Holen der Daten für 'PrinterIndex'"});
    testsupport::messages().clear();

    f.preview([](TPrevForm *form) {
        EXPECT_EQ(form->PrinterBox->currentText(), "Gamma");
        // With a remembered printer, "Druck" prints at once without a dialog.
        testsupport::click(form->T8);
    });
    EXPECT_EQ(testsupport::messages().count(), 0);
    EXPECT_TRUE(testsupport::modals().shown().isEmpty());
    ASSERT_EQ(f.printers.jobs().size(), 1);
    EXPECT_EQ(f.printers.jobs()[0].printerName, "Gamma");
    EXPECT_EQ(f.printers.jobs()[0].title, "Tagesbericht vom 05.03.2007 (Nord)");

    // A stored position beyond the list: no selection, the default printer.
    {
        platform::sys::Registry reg;
        reg.OpenKey(common::PrinterKey, true);
        reg.WriteInteger("PrinterIndex", 7);
    }
    f.preview([](TPrevForm *form) {
        // An out-of-range index leaves no selection, and "Standard-Druck" then prints to the
        // default printer, which has an empty name.
        EXPECT_EQ(form->PrinterBox->currentIndex(), -1);
        testsupport::click(form, "StandardDruck1");
    });
    ASSERT_EQ(f.printers.jobs().size(), 2);
    EXPECT_EQ(f.printers.jobs()[1].printerName, "");
}

TEST(TPrevForm, PrintsOnlyAfterAConfirmedPrinterSetup)
{
    struct Case
    {
        PreviewSettings settings;
        const char *trigger;
    } cases[] = {{Plain, "T8"}, {Zoom100Kept, "T8"}, {PrinterList, "AuswahlvorAusdruck1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trigger);
        Fixture f(c.settings, 3);
        // Registers the answer for the next dialog named "PrintDialog".
        testsupport::modals().expect([](QDialog *) { return int(QDialog::Rejected); }, "PrintDialog");
        f.preview([&](TPrevForm *form) { testsupport::click(form, c.trigger); });
        EXPECT_TRUE(f.printers.jobs().isEmpty()); // cancelled: nothing printed
        // A cancelled setup leaves the report's Tag at 1. After a printed job it is 0.
        EXPECT_EQ(f.bericht.Tag(), 1);

        testsupport::modals().expect(
            [](QDialog *d) {
                auto *dialog = qobject_cast<QPrintDialog *>(d);
                // Three rows make one page, so the dialog offers pages up to 1.
                EXPECT_EQ(dialog->maxPage(), 1); // the pages shown
                dialog->printer()->setPrinterName("Beta");
                dialog->printer()->setCopyCount(2);
                return int(QDialog::Accepted);
            },
            "PrintDialog");
        f.preview([&](TPrevForm *form) { testsupport::click(form, c.trigger); });
        ASSERT_EQ(f.printers.jobs().size(), 1);
        // The copy count chosen in the dialog reaches the print job's settings.
        EXPECT_EQ(f.printers.jobs()[0].settings.Copies, 2);
        EXPECT_EQ(f.bericht.Tag(), 0);
        testsupport::messages().clear();
    }
}

TEST(TPrevForm, EscapeClosesAndThePreviewCallReturnsAfterwards)
{
    Fixture f(Plain, 3);
    platform::report::EventLoopPreviewHost loopHost;
    // This host runs a local event loop, so Preview blocks until the window closes.
    setPreviewHost(&loopHost); // the real local event loop
    // Should the window not close, fail instead of waiting for ever.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the preview did not close";
        if (common::PrevForm)
            common::PrevForm->close();
    });
    // The watchdog closes the window after ten seconds so the test fails instead of hanging.
    watchdog.start(10000);
    bool closedByTimer = false;
    // A zero-delay timer fires once the preview's local loop is running and the window exists.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(common::PrevForm);
        // The window must be active for the key to reach it. Escape is the shortcut of the hidden
        // menu's "&Schließen" item.
        QApplication::setActiveWindow(common::PrevForm);
        QTest::keyClick(common::PrevForm, Qt::Key_Escape);
        closedByTimer = true;
    });
    f.bericht.Preview(); // returns only once the window is gone
    EXPECT_TRUE(closedByTimer);
    EXPECT_TRUE(common::PrevForm.isNull());
    // After the window closes, the preview is detached from the report's printer.
    EXPECT_FALSE(f.bericht.QRPrinter()->previewAttached());

    // The second run closes through the "Schließen" button instead of the key.
    QTimer::singleShot(0, [] { testsupport::click(common::PrevForm, "T10"); });
    f.bericht.Preview();
    EXPECT_TRUE(common::PrevForm.isNull());
    setPreviewHost(nullptr);
}

TEST(TPrevForm, HelpHoverTextsAndCaptions)
{
    testsupport::ProgramFolder folder("velmora");
    common::setPreviewSettings(Plain);
    auto *form = new TPrevForm;
    testsupport::click(form->T11);
    ASSERT_EQ(testsupport::shell().helps.size(), 1);
    // Help opens the report help file under the program folder at topic 2000.
    EXPECT_EQ(testsupport::shell().helps[0].first, platform::sys::programFolder() + "hilfe/report.hlp");
    EXPECT_EQ(testsupport::shell().helps[0].second, 2000);

    hover(form->T2);
    EXPECT_EQ(form->status->text(), "Vorherige Seite anzeigen.");
    hover(form->T7);
    EXPECT_EQ(form->status->text(), "Vergrößert den Bericht auf die Seitenbreite.");
    hover(form->T1); // no hover text of its own
    EXPECT_EQ(form->status->text(), "Vergrößert den Bericht auf die Seitenbreite.");
    hover(form->zoom);
    EXPECT_EQ(form->status->text(), "Verändert den Vergrößerungsfaktor der Seitenanzeige.");
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Moving the mouse over the page area clears the status line.
    QApplication::sendEvent(form->Preview->viewport(), &move);
    EXPECT_EQ(form->status->text(), "");

    // Captions of the navigation bar: hidden at start although the item carries the mark.
    EXPECT_TRUE(form->Symbolunterschriften1->isChecked());
    // The caption item starts checked, but the buttons start without captions.
    EXPECT_EQ(form->T1->toolButtonStyle(), Qt::ToolButtonIconOnly);
    testsupport::click(form, "Symbolunterschriften1");
    EXPECT_FALSE(form->Symbolunterschriften1->isChecked());
    // The first click only removes the check mark. The captions appear on the second click.
    EXPECT_EQ(form->T1->toolButtonStyle(), Qt::ToolButtonIconOnly);
    testsupport::click(form, "Symbolunterschriften1");
    EXPECT_TRUE(form->Symbolunterschriften1->isChecked());
    EXPECT_EQ(form->T1->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // With captions beside the icons, the buttons are 20 pixels high.
    EXPECT_EQ(form->T1->height(), 20);
    form->close();
}

TEST(TPrevForm, ThePrintDialogSpeaksGerman)
{
    Fixture f(Plain, 3);
    QStringList texts;
    testsupport::modals().expect(
        [&](QDialog *d) {
            // Collects every button and label text of the dialog before rejecting it.
            for (auto *b : d->findChildren<QAbstractButton *>())
                texts << b->text();
            for (auto *l : d->findChildren<QLabel *>())
                texts << l->text();
            return int(QDialog::Rejected);
        },
        "PrintDialog");
    f.preview([&](TPrevForm *form) { testsupport::click(form, "T8"); });
    // Each German text must appear, and none of the English ones below may.
    for (const char *german : {"&Drucken", "Abbrechen", "&Eigenschaften", "Seiten von", "Anzahl Exemplare:"})
        EXPECT_TRUE(texts.contains(german)) << german << " in " << texts.join(" | ").toStdString();
    for (const char *english : {"&Print", "Cancel", "&Properties", "Pages from", "Copies:", "&Options >>"})
        EXPECT_FALSE(texts.contains(english)) << english;
}

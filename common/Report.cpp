/*
 * Builds the suite's print preview window around the report pack's preview control, and binds each
 * report's preview event to a new window. The global PreviewSettings is copied into each TPrevForm
 * at construction, so a later setPreviewSettings reaches only windows created afterwards. The
 * printer box and the print menu exist only when those settings ask for them; otherwise their
 * pointers stay null, and every user of them checks. The constructor builds the menus before the
 * toolbars that attach to them, and connects handlers last, once every widget exists. The
 * preview's page and progress signals drive the page label, the progress bar, the title and the
 * final fit to page width.
 */
#include "Report.h"

#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/report/report.h"
#include "platform/sys/paths.h"
#include "platform/sys/registry.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/shell.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/updown.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace common {

using namespace platform::ui::kit;
using platform::ui::ComboBox;
using platform::ui::SpinEdit;
using platform::ui::ToolBar;
using platform::ui::ToolButton;

QPointer<TPrevForm> PrevForm;

namespace {

// Read only by TPrevForm's constructor and previewSettings(); windows that are already open keep
// their own copy.
PreviewSettings g_settings;

// The context number passed to the help service together with the help file.
constexpr int HelpContext = 2000;

QString helpFile()
{
    return platform::sys::programFolder() + QStringLiteral("hilfe/report.hlp");
}

} // namespace

void setPreviewSettings(const PreviewSettings &settings)
{
    g_settings = settings;
}

const PreviewSettings &previewSettings()
{
    return g_settings;
}

// ---- TPrevForm -----------------------------------------------------------------------------

TPrevForm::TPrevForm(QWidget *parent) : QMainWindow(parent), m_settings(g_settings)
{
    named(this, "PrevForm");
    setWindowTitle(QStringLiteral("Bericht"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    createMenus();
    createToolBars(column);
    createPages(column);
    createPanel(column);
    createHiddenMenu();
    // The preview starts at the program's initial zoom; the handlers are connected only
    // afterwards.
    Preview->setZoom(m_settings.initialZoom);
    connectHandlers();

    // PrevForm is set before FormShow and show() run, so it points at this window from the start;
    // the QPointer clears itself when the window is deleted on close.
    PrevForm = this;
    platform::ui::guarded([this] { FormShow(); });
    // Take the screen's size at once, so that fitting the page width is right before the window
    // system has answered the maximising.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // Maximising comes after the geometry has been set to the screen's available area.
    setWindowState(Qt::WindowMaximized);
    show();
}

void TPrevForm::createMenus()
{
    Kontextmenu = make<QMenu>(this, "Kontextmenu");
    Symbolunterschriften1 = addItem(Kontextmenu, "Symbolunterschriften1", QStringLiteral("Symbolunterschriften"));
    Symbolunterschriften1->setCheckable(true);
    Symbolunterschriften1->setChecked(true);

    Ansichtmenu = make<QMenu>(this, "Ansichtmenu");
    GesamteSeite1 = addItem(Ansichtmenu, "GesamteSeite1", QStringLiteral("&Gesamte Seite"));
    BreitederSeite1 = addItem(Ansichtmenu, "BreitederSeite1", QStringLiteral("&Seitenbreite"));
    addSeparator(Ansichtmenu);
    Zoom100 = addItem(Ansichtmenu, "Zoom100", QStringLiteral("Kein Zoom (100 %)"));

    // Without this setting printmenu stays null, and createToolBars and connectHandlers both test
    // it.
    if (m_settings.printMenu) {
        printmenu = make<QMenu>(this, "printmenu");
        StandardDruck1 = addItem(printmenu, "StandardDruck1", QStringLiteral("&Standard-Druck"));
        AuswahlvorAusdruck1 = addItem(printmenu, "AuswahlvorAusdruck1", QStringLiteral("Auswahl vor Ausdruck"));
    }
}

// The cool bar: the navigation bar (pictures only until captions are switched on) and the bar
// of zoom, printing, help and closing (captions beside the pictures).
void TPrevForm::createToolBars(QVBoxLayout *column)
{
    // Parented to the central widget, so setCentralWidget must already have run in the
    // constructor.
    CoolBar1 = make<QWidget>(centralWidget(), "CoolBar1");
    auto *bars = new QHBoxLayout(CoolBar1);
    bars->setContentsMargins(2, 2, 2, 2);
    Toolbar = make<ToolBar>(CoolBar1, "Toolbar");
    ToolBar1 = make<ToolBar>(CoolBar1, "ToolBar1");
    ToolBar1->setShowCaptions(true);
    bars->addWidget(Toolbar);
    bars->addWidget(ToolBar1);
    bars->addStretch(1);
    column->addWidget(CoolBar1);

    // Standard icons are taken from the window's current style.
    auto icon = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    T1 = Toolbar->addButton("T1", "Anfang", "Erste Seite anzeigen", icon(QStyle::SP_MediaSkipBackward));
    T2 = Toolbar->addButton("T2", "zurück", "zurückblättern", icon(QStyle::SP_ArrowLeft));
    setHoverText(T2, QStringLiteral("Vorherige Seite anzeigen."));
    T3 = Toolbar->addButton("T3", "weiter", "nächste Seite", icon(QStyle::SP_ArrowRight));
    setHoverText(T3, QStringLiteral("Nächste Seite anzeigen."));
    T4 = Toolbar->addButton("T4", "Ende", "Letzte Seite anzeigen", icon(QStyle::SP_MediaSkipForward));
    setHoverText(T4, QStringLiteral("Letzte Seite anzeigen."));

    T7 = ToolBar1->addButton("T7", "Verkleinern", "Ansicht verkleinern (- 10 %)", icon(QStyle::SP_ArrowDown));
    setHoverText(T7, QStringLiteral("Vergrößert den Bericht auf die Seitenbreite."));
    T5 = ToolBar1->addButton("T5", "Vergrößern", "Anzeige vergrößern (+ 10 %)", icon(QStyle::SP_ArrowUp));
    // T6 opens Ansichtmenu, which createMenus has already built.
    T6 = ToolBar1->addMenuButton("T6", "Ansicht", Ansichtmenu, "Ansicht ändern",
                                 icon(QStyle::SP_FileDialogDetailedView));
    setHoverText(T6, QStringLiteral("Verkleinert den Bericht, um die gesamte Seite zu zeigen."));
    ToolBar1->addSeparatorItem();

    // PrinterBox is created only here; FormShow, PrinterBoxChange and DruckenClick all check it
    // for null.
    if (m_settings.printerBox) {
        PrinterBox = make<ComboBox>(ToolBar1, "PrinterBox");
        PrinterBox->setStyle(platform::ui::ComboStyle::DropDownList);
        PrinterBox->setMinimumContentsLength(24);
        ToolBar1->addControl(PrinterBox);
    }
    // With the print menu, T8 becomes a dropdown button; its click goes to DruckenClick in both
    // cases.
    if (printmenu)
        T8 = ToolBar1->addDropdownButton("T8", "Druck", printmenu, "Bericht ausdrucken", icon(QStyle::SP_FileIcon));
    else
        T8 = ToolBar1->addButton("T8", "Druck", "Bericht ausdrucken", icon(QStyle::SP_FileIcon));
    setHoverText(T8, QStringLiteral("Druckt den Bericht aus."));
    T11 = ToolBar1->addButton("T11", "Hilfe", "Hilfe aufrufen", icon(QStyle::SP_DialogHelpButton));
    T10 = ToolBar1->addButton("T10", "Schließen", "Bericht Schließen", icon(QStyle::SP_DialogCloseButton));
    setHoverText(T10, QStringLiteral("Schließt den Bericht."));

    // Both bars carry the context menu.
    for (ToolBar *bar : {Toolbar, ToolBar1}) {
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        // The bar is captured by value, and the popup appears at the click position mapped to
        // global coordinates.
        on(bar, &QWidget::customContextMenuRequested, this,
           [this, bar](const QPoint &pos) { Kontextmenu->popup(bar->mapToGlobal(pos)); });
    }
}

// The report pack's preview control; moving the mouse over the pages clears the status label.
void TPrevForm::createPages(QVBoxLayout *column)
{
    Preview = make<platform::report::QRPreview>(centralWidget(), "Preview");
    column->addWidget(Preview, 1);
    // Mouse tracking makes MouseMove events arrive without a pressed button; eventFilter uses them
    // to clear the status label.
    Preview->viewport()->setMouseTracking(true);
    Preview->viewport()->installEventFilter(this);
    // The page widget may be null, in which case only the viewport is watched.
    if (QWidget *page = Preview->widget()) {
        page->setMouseTracking(true);
        page->installEventFilter(this);
    }
}

// The bottom panel: page label, zoom field, status label and progress bar.
void TPrevForm::createPanel(QVBoxLayout *column)
{
    Panel1 = make<QWidget>(centralWidget(), "Panel1");
    Seite = make<QLabel>(Panel1, "Seite", QStringLiteral("Seite"));
    Seite->setToolTip(QStringLiteral("Seite / Gesamt"));
    Seite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Seite->setMinimumWidth(80);
    zoom = make<SpinEdit>(Panel1, "zoom");
    zoom->setToolTip(QStringLiteral("Zoomfaktor einstellen"));
    // The range is 0 to 300 in steps of 5; ZoomChange raises a value of 0 to 5.
    zoom->setMinValue(0);
    zoom->setMaxValue(300);
    zoom->setIncrement(5);
    zoom->setText(QStringLiteral("100"));
    zoom->edit()->setFixedWidth(48);
    zoom->edit()->setAlignment(Qt::AlignRight);
    setHoverText(zoom, QStringLiteral("Verändert den Vergrößerungsfaktor der Seitenanzeige."));
    // Created without make(), so the label carries no object name.
    zoomLabel = new QLabel(QStringLiteral("% "), Panel1);
    status = make<QLabel>(Panel1, "status", QStringLiteral("Status"));
    Progressbar = make<QProgressBar>(Panel1, "Progressbar");
    Progressbar->setRange(0, 100);
    Progressbar->setValue(0);

    auto *panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(4, 2, 4, 2);
    panel->addWidget(Seite);
    panel->addWidget(zoom);
    panel->addWidget(zoomLabel);
    // A stretch factor of 1 gives the status label all spare width in the panel.
    panel->addWidget(status, 1);
    panel->addWidget(Progressbar);
    column->addWidget(Panel1);
}

// The invisible main menu with its one item, Esc; F1 opens the help.
void TPrevForm::createHiddenMenu()
{
    MainMenu1 = make<QMenuBar>(this, "MainMenu1");
    setMenuBar(MainMenu1);
    MainMenu1->hide();
    Schlieen1 = make<QAction>(this, "Schlieen1", QStringLiteral("&Schließen"));
    Schlieen1->setShortcut(QKeySequence(Qt::Key_Escape));
    MainMenu1->addAction(Schlieen1);
    // Added to the window as well, so that Esc works while the menu bar is hidden.
    addAction(Schlieen1); // the shortcut works with the menu bar hidden
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    on(help, &QShortcut::activated, this, &TPrevForm::T11Click);
}

void TPrevForm::connectHandlers()
{
    // Every widget exists by now; the optional print menu and printer box are connected only when
    // they were created.
    on(T1, &ToolButton::OnClick, this, &TPrevForm::firstClick);
    on(T2, &ToolButton::OnClick, this, &TPrevForm::prevClick);
    on(T3, &ToolButton::OnClick, this, &TPrevForm::nextClick);
    on(T4, &ToolButton::OnClick, this, &TPrevForm::lastClick);
    on(T5, &ToolButton::OnClick, this, &TPrevForm::T5Click);
    on(T7, &ToolButton::OnClick, this, &TPrevForm::T7Click);
    on(GesamteSeite1, &QAction::triggered, this, &TPrevForm::GesamteSeite1Click);
    on(BreitederSeite1, &QAction::triggered, this, &TPrevForm::BreitederSeite1Click);
    on(Zoom100, &QAction::triggered, this, &TPrevForm::Zoom100Click);
    on(zoom, &SpinEdit::OnChange, this, &TPrevForm::ZoomChange);
    on(T8, &ToolButton::OnClick, this, &TPrevForm::DruckenClick);
    if (printmenu) {
        on(StandardDruck1, &QAction::triggered, this, &TPrevForm::DruckenClick);
        on(AuswahlvorAusdruck1, &QAction::triggered, this, &TPrevForm::AuswahlvorAusdruck1Click);
    }
    if (PrinterBox)
        on(PrinterBox, &ComboBox::OnChange, this, &TPrevForm::PrinterBoxChange);
    on(Symbolunterschriften1, &QAction::triggered, this, &TPrevForm::Symbolunterschriften1Click);
    on(T11, &ToolButton::OnClick, this, &TPrevForm::T11Click);
    on(T10, &ToolButton::OnClick, this, &TPrevForm::SchliessenClick);
    on(Schlieen1, &QAction::triggered, this, &TPrevForm::Schlieen1Click);
    on(Preview, &platform::report::QRPreview::PageAvailable, this, &TPrevForm::PreviewPageAvailable);
    on(Preview, &platform::report::QRPreview::ProgressUpdate, this, &TPrevForm::PreviewProgressUpdate);
}

void TPrevForm::setHoverText(QWidget *widget, const QString &text)
{
    // The text is stored as a dynamic property on the widget, and eventFilter reads it back on
    // Enter.
    widget->setProperty("hoverText", text);
    widget->installEventFilter(this);
}

TPrevForm::~TPrevForm() = default;

// Each event is passed on to the base class after this check, so neither branch stops it here.
bool TPrevForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        // Widgets without a hover text, such as the preview's viewport, have no valid property, so
        // entering them leaves the status label unchanged.
        const QVariant hover = watched->property("hoverText");
        if (hover.isValid())
            ShowStatus(hover.toString());
    } else if (event->type() == QEvent::MouseMove
               && (watched == Preview->viewport() || watched == Preview->widget())) {
        ShowStatus(QString());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TPrevForm::ShowStatus(const QString &text)
{
    status->setText(text);
}

void TPrevForm::UpdatePageLabel()
{
    const platform::report::ReportPrinter *printer = Preview->QRPrinter();
    // Without a printer the total shows 0; page 3 of 12 reads "3 / 12".
    Seite->setText(QStringLiteral("%1 / %2").arg(Preview->PageNumber()).arg(printer ? printer->PageCount() : 0));
}

// ---- navigation ----------------------------------------------------------------------------

void TPrevForm::firstClick()
{
    Preview->setPageNumber(1);
    UpdatePageLabel();
}

void TPrevForm::prevClick()
{
    if (Preview->PageNumber() > 0)
        Preview->setPageNumber(Preview->PageNumber() - 1);
    UpdatePageLabel();
}

void TPrevForm::nextClick()
{
    const platform::report::ReportPrinter *printer = Preview->QRPrinter();
    // Stops at the last page and does nothing until the preview has a printer.
    if (printer && Preview->PageNumber() < printer->PageCount())
        Preview->setPageNumber(Preview->PageNumber() + 1);
    UpdatePageLabel();
}

void TPrevForm::lastClick()
{
    // Jumps to the page count, which is the last page because numbering starts at 1, as firstClick
    // shows.
    if (const platform::report::ReportPrinter *printer = Preview->QRPrinter())
        Preview->setPageNumber(printer->PageCount());
    UpdatePageLabel();
}

void TPrevForm::PreviewPageAvailable(int)
{
    UpdatePageLabel();
}

void TPrevForm::PreviewProgressUpdate(int progress)
{
    // Values below 100 only move the bar; 100 marks the report complete.
    Progressbar->setValue(progress);
    if (progress != 100)
        return;
    Progressbar->hide();
    if (const platform::report::ReportPrinter *printer = Preview->QRPrinter())
        setWindowTitle(printer->Title());
    if (m_settings.fitWidthWhenComplete)
        BreitederSeite1Click();
}

// ---- zoom ----------------------------------------------------------------------------------

void TPrevForm::T5Click()
{
    // Reading Preview->Zoom() back, instead of using the sum, keeps the field at whatever zoom the
    // preview actually took.
    Preview->setZoom(Preview->Zoom() + 10);
    zoom->setValue(Preview->Zoom());
}

void TPrevForm::T7Click()
{
    Preview->setZoom(Preview->Zoom() - 10);
    zoom->setValue(Preview->Zoom());
}

void TPrevForm::GesamteSeite1Click()
{
    // Fits the whole page, then copies the zoom the preview chose into the field.
    Preview->ZoomToFit();
    zoom->setValue(Preview->Zoom());
}

void TPrevForm::BreitederSeite1Click()
{
    Preview->ZoomToWidth();
    zoom->setValue(Preview->Zoom());
}

void TPrevForm::Zoom100Click()
{
    Preview->setZoom(100);
    zoom->setValue(Preview->Zoom());
}

void TPrevForm::ZoomChange()
{
    // With emptyZoomIs100, a cleared field becomes "100"; otherwise a cleared field yields 0,
    // which the next step raises to 5.
    if (m_settings.emptyZoomIs100 && zoom->Text().isEmpty())
        zoom->setText(QStringLiteral("100"));
    if (zoom->Value() == 0)
        zoom->setValue(5);
    // The preview takes the field's value after both corrections, for example 5 for a cleared
    // field.
    Preview->setZoom(zoom->Value());
}

// ---- printing ------------------------------------------------------------------------------

void TPrevForm::printAfterSetup()
{
    platform::report::ReportPrinter *printer = Preview->QRPrinter();
    if (!printer)
        return;
    // A cancelled set-up prints nothing.
    if (!printer->PrintSetup())
        return;
    // After a confirmed setup, the report's own printer settings are copied into the printer's
    // settings before printing.
    if (platform::report::Report *report = printer->report())
        printer->Settings() = report->PrinterSettings();
    printer->Print();
}

void TPrevForm::DruckenClick()
{
    platform::report::ReportPrinter *printer = Preview->QRPrinter();
    if (!printer)
        return;
    // Without the printer box, "Druck" goes through the setup dialog; with it, the report prints
    // at once on the printer chosen in the box.
    if (!m_settings.printerBox) {
        printAfterSetup();
        return;
    }
    // -1 is passed only when the box is missing, which cannot happen while printerBox is set,
    // because the constructor then creates the box.
    printer->setPrinterIndex(PrinterBox ? PrinterBox->ItemIndex() : -1);
    printer->Print();
}

void TPrevForm::AuswahlvorAusdruck1Click()
{
    printAfterSetup();
}

// ---- printer list --------------------------------------------------------------------------

void TPrevForm::FormShow()
{
    if (!PrinterBox)
        return;
    // The box is filled from the printer service and set to the first entry before the stored
    // index is applied.
    PrinterBox->setItems(platform::report::printerService().printers());
    PrinterBox->setItemIndex(0);
    platform::sys::Registry reg;
    reg.OpenKey(QString::fromLatin1(PrinterKey), false);
    const int index = reg.ReadInteger(QString::fromLatin1(PrinterValue));
    // A position beyond the list leaves it without a selection.
    if (PrinterBox->count() > 0)
        PrinterBox->setItemIndex(index);
}

// Each change stores the box's current index under PrinterKey, where FormShow reads it back for
// the next window.
void TPrevForm::PrinterBoxChange()
{
    if (!PrinterBox)
        return;
    platform::sys::Registry reg;
    reg.OpenKey(QString::fromLatin1(PrinterKey), true);
    reg.WriteInteger(QString::fromLatin1(PrinterValue), PrinterBox->ItemIndex());
}

// ---- other handlers ------------------------------------------------------------------------

void TPrevForm::Symbolunterschriften1Click()
{
    // The action toggles its own check mark when triggered.
    Toolbar->setShowCaptions(Symbolunterschriften1->isChecked());
    // Each button on the navigation bar is set to a fixed height of 20 after the captions are
    // toggled.
    for (ToolButton *b : Toolbar->buttons())
        b->setFixedHeight(20);
}

void TPrevForm::T11Click()
{
    // Opens report.hlp from the program folder's "hilfe" folder at this window's context number.
    platform::ui::shellServices().help(helpFile(), HelpContext);
}

void TPrevForm::SchliessenClick()
{
    // Closing deletes the window, because WA_DeleteOnClose is set, and that clears PrevForm.
    close();
}

void TPrevForm::Schlieen1Click()
{
    close();
}

// ---- the preview binding -------------------------------------------------------------------

void PreviewBinding(platform::report::Report *report)
{
    // Each call makes a new window and leaves earlier ones open; PrevForm then refers to the
    // newest.
    PrevForm = new TPrevForm();
    // The printer is attached after construction, so FormShow and the first page label ran without
    // it; later PageAvailable signals refresh the label.
    PrevForm->Preview->setQRPrinter(report->QRPrinter());
    PrevForm->show();
    PrevForm->raise();
    // The constructor has already shown the window; raising and activating it brings it in front
    // of the report form.
    PrevForm->activateWindow();
}

} // namespace common

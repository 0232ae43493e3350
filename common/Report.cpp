#include "Report.h"

#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/report/report.h"
#include "platform/sys/paths.h"
#include "platform/sys/registry.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/shell.h"
#include "platform/ui/updown.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace common {

QPointer<TPrevForm> PrevForm;

namespace {

ReportProgram g_program = ReportProgram::Velmora;

constexpr int HelpContext = 2000;

QString helpFile()
{
    return platform::sys::programFolder() + QStringLiteral("hilfe/report.hlp");
}

} // namespace

void setReportProgram(ReportProgram program)
{
    g_program = program;
}

ReportProgram reportProgram()
{
    return g_program;
}

PreviewSettings previewSettings(ReportProgram program)
{
    switch (program) {
    case ReportProgram::Velmora:
        return {150, true, false, false, false};
    case ReportProgram::Trassel:
        return {150, true, true, true, true};
    case ReportProgram::Kontira:
        return {100, false, false, false, false};
    }
    return {150, true, false, false, false};
}

// ---- TPrevForm -----------------------------------------------------------------------------

QToolButton *TPrevForm::toolButton(QToolBar *bar, const QString &name, const QString &caption,
                                   const QString &tip, int icon, const QString &hover)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(tip);
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    b->setToolButtonStyle(bar->toolButtonStyle());
    bar->addWidget(b);
    if (!hover.isNull()) {
        b->setProperty("hoverText", hover);
        b->installEventFilter(this);
    }
    return b;
}

TPrevForm::TPrevForm(QWidget *parent) : QMainWindow(parent), m_settings(previewSettings(g_program))
{
    setObjectName(QStringLiteral("PrevForm"));
    setWindowTitle(QStringLiteral("Bericht"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    // Tool bars
    CoolBar1 = new QWidget(central);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    auto *bars = new QHBoxLayout(CoolBar1);
    bars->setContentsMargins(2, 2, 2, 2);
    Toolbar = new QToolBar(CoolBar1);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1 = new QToolBar(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bars->addWidget(Toolbar);
    bars->addWidget(ToolBar1);
    bars->addStretch(1);
    column->addWidget(CoolBar1);

    Kontextmenu = new QMenu(this);
    Kontextmenu->setObjectName(QStringLiteral("Kontextmenu"));
    Symbolunterschriften1 = Kontextmenu->addAction(QStringLiteral("Symbolunterschriften"));
    Symbolunterschriften1->setObjectName(QStringLiteral("Symbolunterschriften1"));
    Symbolunterschriften1->setCheckable(true);
    Symbolunterschriften1->setChecked(true);
    for (QToolBar *bar : {Toolbar, ToolBar1}) {
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, this,
                [this, bar](const QPoint &pos) { Kontextmenu->popup(bar->mapToGlobal(pos)); });
    }

    T1 = toolButton(Toolbar, "T1", "Anfang", "Erste Seite anzeigen", QStyle::SP_MediaSkipBackward, {});
    T2 = toolButton(Toolbar, "T2", "zurück", "zurückblättern", QStyle::SP_ArrowLeft,
                    QStringLiteral("Vorherige Seite anzeigen."));
    T3 = toolButton(Toolbar, "T3", "weiter", "nächste Seite", QStyle::SP_ArrowRight,
                    QStringLiteral("Nächste Seite anzeigen."));
    T4 = toolButton(Toolbar, "T4", "Ende", "Letzte Seite anzeigen", QStyle::SP_MediaSkipForward,
                    QStringLiteral("Letzte Seite anzeigen."));

    T7 = toolButton(ToolBar1, "T7", "Verkleinern", "Ansicht verkleinern (- 10 %)", QStyle::SP_ArrowDown,
                    QStringLiteral("Vergrößert den Bericht auf die Seitenbreite."));
    T5 = toolButton(ToolBar1, "T5", "Vergrößern", "Anzeige vergrößern (+ 10 %)", QStyle::SP_ArrowUp, {});
    T6 = toolButton(ToolBar1, "T6", "Ansicht", "Ansicht ändern", QStyle::SP_FileDialogDetailedView,
                    QStringLiteral("Verkleinert den Bericht, um die gesamte Seite zu zeigen."));
    Ansichtmenu = new QMenu(this);
    Ansichtmenu->setObjectName(QStringLiteral("Ansichtmenu"));
    GesamteSeite1 = Ansichtmenu->addAction(QStringLiteral("&Gesamte Seite"));
    GesamteSeite1->setObjectName(QStringLiteral("GesamteSeite1"));
    BreitederSeite1 = Ansichtmenu->addAction(QStringLiteral("&Seitenbreite"));
    BreitederSeite1->setObjectName(QStringLiteral("BreitederSeite1"));
    Ansichtmenu->addSeparator();
    Zoom100 = Ansichtmenu->addAction(QStringLiteral("Kein Zoom (100 %)"));
    Zoom100->setObjectName(QStringLiteral("Zoom100"));
    T6->setMenu(Ansichtmenu);
    T6->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addSeparator();

    if (m_settings.printerBox) {
        PrinterBox = new QComboBox(ToolBar1);
        PrinterBox->setObjectName(QStringLiteral("PrinterBox"));
        PrinterBox->setMinimumContentsLength(24);
        ToolBar1->addWidget(PrinterBox);
    }
    T8 = toolButton(ToolBar1, "T8", "Druck", "Bericht ausdrucken", QStyle::SP_FileIcon,
                    QStringLiteral("Druckt den Bericht aus."));
    if (m_settings.printMenu) {
        printmenu = new QMenu(this);
        printmenu->setObjectName(QStringLiteral("printmenu"));
        StandardDruck1 = printmenu->addAction(QStringLiteral("&Standard-Druck"));
        StandardDruck1->setObjectName(QStringLiteral("StandardDruck1"));
        AuswahlvorAusdruck1 = printmenu->addAction(QStringLiteral("Auswahl vor Ausdruck"));
        AuswahlvorAusdruck1->setObjectName(QStringLiteral("AuswahlvorAusdruck1"));
        T8->setMenu(printmenu);
        T8->setPopupMode(QToolButton::MenuButtonPopup);
    }
    T11 = toolButton(ToolBar1, "T11", "Hilfe", "Hilfe aufrufen", QStyle::SP_DialogHelpButton, {});
    T10 = toolButton(ToolBar1, "T10", "Schließen", "Bericht Schließen", QStyle::SP_DialogCloseButton,
                     QStringLiteral("Schließt den Bericht."));

    // The pages
    Preview = new platform::report::QRPreview(central);
    column->addWidget(Preview, 1);
    Preview->viewport()->setMouseTracking(true);
    Preview->viewport()->installEventFilter(this);
    if (QWidget *page = Preview->widget()) {
        page->setMouseTracking(true);
        page->installEventFilter(this);
    }

    // Bottom panel
    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(4, 2, 4, 2);
    Seite = new QLabel(QStringLiteral("Seite"), Panel1);
    Seite->setObjectName(QStringLiteral("Seite"));
    Seite->setToolTip(QStringLiteral("Seite / Gesamt"));
    Seite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Seite->setMinimumWidth(80);
    zoom = new platform::ui::SpinEdit(Panel1);
    zoom->setObjectName(QStringLiteral("zoom"));
    zoom->setToolTip(QStringLiteral("Zoomfaktor einstellen"));
    zoom->setMinValue(0);
    zoom->setMaxValue(300);
    zoom->setIncrement(5);
    zoom->setText(QStringLiteral("100"));
    zoom->edit()->setFixedWidth(48);
    zoom->edit()->setAlignment(Qt::AlignRight);
    zoom->setProperty("hoverText", QStringLiteral("Verändert den Vergrößerungsfaktor der Seitenanzeige."));
    zoom->installEventFilter(this);
    zoomLabel = new QLabel(QStringLiteral("% "), Panel1);
    status = new QLabel(QStringLiteral("Status"), Panel1);
    status->setObjectName(QStringLiteral("status"));
    Progressbar = new QProgressBar(Panel1);
    Progressbar->setObjectName(QStringLiteral("Progressbar"));
    Progressbar->setRange(0, 100);
    Progressbar->setValue(0);
    panel->addWidget(Seite);
    panel->addWidget(zoom);
    panel->addWidget(zoomLabel);
    panel->addWidget(status, 1);
    panel->addWidget(Progressbar);
    column->addWidget(Panel1);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);
    MainMenu1->hide();
    Schlieen1 = new QAction(QStringLiteral("&Schließen"), this);
    Schlieen1->setObjectName(QStringLiteral("Schlieen1"));
    Schlieen1->setShortcut(QKeySequence(Qt::Key_Escape));
    MainMenu1->addAction(Schlieen1);
    addAction(Schlieen1); // the shortcut works with the menu bar hidden
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &TPrevForm::T11Click);

    Preview->setZoom(m_settings.initialZoom);

    connect(T1, &QToolButton::clicked, this, &TPrevForm::firstClick);
    connect(T2, &QToolButton::clicked, this, &TPrevForm::prevClick);
    connect(T3, &QToolButton::clicked, this, &TPrevForm::nextClick);
    connect(T4, &QToolButton::clicked, this, &TPrevForm::lastClick);
    connect(T5, &QToolButton::clicked, this, &TPrevForm::T5Click);
    connect(T7, &QToolButton::clicked, this, &TPrevForm::T7Click);
    connect(GesamteSeite1, &QAction::triggered, this, &TPrevForm::GesamteSeite1Click);
    connect(BreitederSeite1, &QAction::triggered, this, &TPrevForm::BreitederSeite1Click);
    connect(Zoom100, &QAction::triggered, this, &TPrevForm::Zoom100Click);
    connect(zoom, &platform::ui::SpinEdit::OnChange, this, &TPrevForm::ZoomChange);
    if (m_settings.printMenu) {
        connect(T8, &QToolButton::clicked, this, &TPrevForm::DruckenClick);
        connect(StandardDruck1, &QAction::triggered, this, &TPrevForm::DruckenClick);
        connect(AuswahlvorAusdruck1, &QAction::triggered, this, &TPrevForm::AuswahlvorAusdruck1Click);
    } else {
        connect(T8, &QToolButton::clicked, this, &TPrevForm::DruckenClick);
    }
    if (PrinterBox)
        connect(PrinterBox, &QComboBox::activated, this, &TPrevForm::PrinterBoxChange);
    connect(Symbolunterschriften1, &QAction::triggered, this, &TPrevForm::Symbolunterschriften1Click);
    connect(T11, &QToolButton::clicked, this, &TPrevForm::T11Click);
    connect(T10, &QToolButton::clicked, this, &TPrevForm::SchliessenClick);
    connect(Schlieen1, &QAction::triggered, this, &TPrevForm::Schlieen1Click);
    connect(Preview, &platform::report::QRPreview::PageAvailable, this, &TPrevForm::PreviewPageAvailable);
    connect(Preview, &platform::report::QRPreview::ProgressUpdate, this, &TPrevForm::PreviewProgressUpdate);

    PrevForm = this;
    platform::ui::guarded([this] { FormShow(); });
    // Take the screen's size at once, so that fitting the page width is right before the window
    // system has answered the maximising.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    show();
}

TPrevForm::~TPrevForm() = default;

bool TPrevForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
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
    if (printer && Preview->PageNumber() < printer->PageCount())
        Preview->setPageNumber(Preview->PageNumber() + 1);
    UpdatePageLabel();
}

void TPrevForm::lastClick()
{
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
    if (m_settings.emptyZoomIs100 && zoom->Text().isEmpty())
        zoom->setText(QStringLiteral("100"));
    if (zoom->Value() == 0)
        zoom->setValue(5);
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
    if (platform::report::Report *report = printer->report())
        printer->Settings() = report->PrinterSettings();
    printer->Print();
}

void TPrevForm::DruckenClick()
{
    platform::report::ReportPrinter *printer = Preview->QRPrinter();
    if (!printer)
        return;
    if (!m_settings.printerBox) {
        printAfterSetup();
        return;
    }
    printer->setPrinterIndex(PrinterBox ? PrinterBox->currentIndex() : -1);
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
    PrinterBox->clear();
    PrinterBox->addItems(platform::report::printerService().printers());
    if (PrinterBox->count() > 0)
        PrinterBox->setCurrentIndex(0);
    platform::sys::Registry reg;
    reg.OpenKey(QString::fromLatin1(PrinterKey), false);
    const int index = reg.ReadInteger(QString::fromLatin1(PrinterValue));
    if (PrinterBox->count() > 0)
        PrinterBox->setCurrentIndex(index >= 0 && index < PrinterBox->count() ? index : -1);
}

void TPrevForm::PrinterBoxChange()
{
    if (!PrinterBox)
        return;
    platform::sys::Registry reg;
    reg.OpenKey(QString::fromLatin1(PrinterKey), true);
    reg.WriteInteger(QString::fromLatin1(PrinterValue), PrinterBox->currentIndex());
}

// ---- other handlers ------------------------------------------------------------------------

void TPrevForm::Symbolunterschriften1Click()
{
    // The action toggles its own check mark when triggered.
    Toolbar->setToolButtonStyle(Symbolunterschriften1->isChecked() ? Qt::ToolButtonTextBesideIcon
                                                                   : Qt::ToolButtonIconOnly);
    for (QToolButton *b : {T1, T2, T3, T4}) {
        b->setToolButtonStyle(Toolbar->toolButtonStyle());
        b->setFixedHeight(20);
    }
}

void TPrevForm::T11Click()
{
    platform::ui::shellServices().help(helpFile(), HelpContext);
}

void TPrevForm::SchliessenClick()
{
    close();
}

void TPrevForm::Schlieen1Click()
{
    close();
}

// ---- the preview binding -------------------------------------------------------------------

void PreviewBinding(platform::report::Report *report)
{
    PrevForm = new TPrevForm();
    PrevForm->Preview->setQRPrinter(report->QRPrinter());
    PrevForm->show();
    PrevForm->raise();
    PrevForm->activateWindow();
}

} // namespace common

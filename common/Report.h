#pragma once
// Unit Report: TPrevForm, the print preview window of the suite, and the preview binding that
// every report form's preview event uses. A few settings differ by program; each program passes
// its own once at start-up with setPreviewSettings().

#include "platform/ui/controls.h"
#include "platform/ui/toolbar.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QVBoxLayout;

namespace platform::ui {
class SpinEdit;
}

namespace platform::report {
class QRPreview;
class Report;
class ReportPrinter;
} // namespace platform::report

namespace common {

// The preview's settings that differ by program; the defaults are the plain window.
struct PreviewSettings
{
    int initialZoom = 150;            // zoom of the preview when the window opens
    bool fitWidthWhenComplete = true; // zoom to page width when the report is complete
    bool emptyZoomIs100 = false;      // an emptied zoom field becomes "100" (else the zoom becomes 5)
    bool printerBox = false;          // printer list remembered in the registry, "Druck" prints at once
    bool printMenu = false;           // "&Standard-Druck" / "Auswahl vor Ausdruck"

    bool operator==(const PreviewSettings &) const = default;
};

// The settings of every preview window created from now on.
void setPreviewSettings(const PreviewSettings &settings);
const PreviewSettings &previewSettings();

// Registry key and value of the printer chosen in the preview.
inline constexpr const char *PrinterKey = "\\software\\quessel\\report";
inline constexpr const char *PrinterValue = "PrinterIndex";

class TPrevForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TPrevForm(QWidget *parent = nullptr);
    ~TPrevForm() override;

    platform::report::QRPreview *Preview;
    QWidget *CoolBar1;
    platform::ui::ToolBar *Toolbar;
    platform::ui::ToolBar *ToolBar1;
    platform::ui::ToolButton *T1;
    platform::ui::ToolButton *T2;
    platform::ui::ToolButton *T3;
    platform::ui::ToolButton *T4;
    platform::ui::ToolButton *T7;
    platform::ui::ToolButton *T5;
    platform::ui::ToolButton *T6;
    platform::ui::ComboBox *PrinterBox = nullptr; // with the printer list only
    platform::ui::ToolButton *T8;
    platform::ui::ToolButton *T11;
    platform::ui::ToolButton *T10;
    QWidget *Panel1;
    QLabel *Seite;
    platform::ui::SpinEdit *zoom;
    QLabel *zoomLabel;
    QLabel *status;
    QProgressBar *Progressbar;
    QMenu *Kontextmenu;
    QAction *Symbolunterschriften1;
    QMenu *Ansichtmenu;
    QAction *GesamteSeite1;
    QAction *BreitederSeite1;
    QAction *Zoom100;
    QMenu *printmenu = nullptr; // with the print menu only
    QAction *StandardDruck1 = nullptr;
    QAction *AuswahlvorAusdruck1 = nullptr;
    QMenuBar *MainMenu1; // hidden; carries the Esc item
    QAction *Schlieen1;

    const PreviewSettings &settings() const { return m_settings; }

    void ShowStatus(const QString &text);
    void UpdatePageLabel();

    void firstClick();
    void prevClick();
    void nextClick();
    void lastClick();
    void PreviewPageAvailable(int pageNum);
    void PreviewProgressUpdate(int progress);
    void T5Click();
    void T7Click();
    void GesamteSeite1Click();
    void BreitederSeite1Click();
    void Zoom100Click();
    void ZoomChange();
    void DruckenClick();
    void AuswahlvorAusdruck1Click();
    void FormShow();
    void PrinterBoxChange();
    void Symbolunterschriften1Click();
    void T11Click();
    void SchliessenClick();
    void Schlieen1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolBars(QVBoxLayout *column);
    void createPages(QVBoxLayout *column);
    void createPanel(QVBoxLayout *column);
    void createHiddenMenu();
    void connectHandlers();
    // A text the status label shows while the mouse is over the widget.
    void setHoverText(QWidget *widget, const QString &text);
    // Print setup through the report's dialog, then print only when it was confirmed.
    void printAfterSetup();
    PreviewSettings m_settings;
};

// The most recently created preview window.
extern QPointer<TPrevForm> PrevForm;

// The preview binding of every report form's preview event: a new TPrevForm shows the report's
// printer object.
void PreviewBinding(platform::report::Report *report);

} // namespace common

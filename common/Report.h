#pragma once
// Unit Report: TPrevForm, the print preview window of the suite, and the preview binding that
// every report form's preview event uses. A few settings differ by program; the program's main
// chooses them once with setReportProgram().

#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QToolBar;
class QToolButton;

namespace platform::ui {
class SpinEdit;
}

namespace platform::report {
class QRPreview;
class Report;
class ReportPrinter;
} // namespace platform::report

namespace common {

enum class ReportProgram { Velmora, Trassel, Kontira };

struct PreviewSettings
{
    int initialZoom;          // zoom of the preview when the window opens
    bool fitWidthWhenComplete; // zoom to page width when the report is complete
    bool emptyZoomIs100;       // an emptied zoom field becomes "100" (else the zoom becomes 5)
    bool printerBox;           // printer list remembered in the registry, "Druck" prints at once
    bool printMenu;            // "&Standard-Druck" / "Auswahl vor Ausdruck"
};

void setReportProgram(ReportProgram program);
ReportProgram reportProgram();
PreviewSettings previewSettings(ReportProgram program);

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
    QToolBar *Toolbar;
    QToolBar *ToolBar1;
    QToolButton *T1;
    QToolButton *T2;
    QToolButton *T3;
    QToolButton *T4;
    QToolButton *T7;
    QToolButton *T5;
    QToolButton *T6;
    QComboBox *PrinterBox = nullptr; // Trassel only
    QToolButton *T8;
    QToolButton *T11;
    QToolButton *T10;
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
    QMenu *printmenu = nullptr; // Trassel only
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
    QToolButton *toolButton(QToolBar *bar, const QString &name, const QString &caption,
                            const QString &tip, int icon, const QString &hover);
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

#pragma once
// The one window of Protokan: folder list, file list, file tabs and the text search.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;

namespace platform::ui {
class Button;
class CheckBox;
class ComboBox;
class Edit;
class LineView;
class ListBox;
class StatusBar;
class TabControl;
class ToolButton;
class UpDown;
} // namespace platform::ui

namespace protokan {

class SearchRun;

class Tfmain : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfmain(QWidget *parent = nullptr);
    ~Tfmain() override;

    // The registry key of the search options.
    static const QString RegistryKey;

    // Components
    QWidget *Panel1 = nullptr;
    platform::ui::ComboBox *dirlist = nullptr;
    platform::ui::ToolButton *SpeedButton1 = nullptr;
    platform::ui::Edit *Suchtext = nullptr;
    platform::ui::Button *suchen = nullptr;
    platform::ui::CheckBox *zeilevorher = nullptr;
    platform::ui::CheckBox *searchdir = nullptr;
    platform::ui::Edit *Zeilen = nullptr;
    platform::ui::UpDown *zeilenanzahl = nullptr;
    QLabel *Label1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    platform::ui::ListBox *FileList = nullptr;
    platform::ui::TabControl *Memocontrol = nullptr; // the tabs over Memo1
    QMenu *PopupMenu1 = nullptr;
    QAction *Dateischliessen1 = nullptr;
    platform::ui::LineView *Memo1 = nullptr; // read-only view of the shown file or result
    platform::ui::StatusBar *StatusBar1 = nullptr; // panels 0..3

    // Full path of the file of each tab, parallel to the tabs; empty for a search result.
    QStringList TabFiles;

    // The folder the file list shows, and the full path of one of its files.
    QString fileListDirectory() const { return m_fileDir; }
    QString fileListPath(int row) const;

    // Handlers
    void FormCreate();
    void dirlistChange();
    void FileListClick();
    void MemocontrolChange();
    void Dateischliessen1Click();
    void SpeedButton1Click();
    void SuchtextKeyPress(QChar &key);
    void suchenClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createSearchPanel();
    void createFileList();
    void createFileTabs();
    void createStatusBar();
    void layOut();
    void centre();
    void connectHandlers();
    void loadFolders();
    void readSettings();
    void showFolder(const QString &folder);
    int addTab(const QString &caption, const QString &path);
    // "%d Zeilen" for the file shown, once its lines are all counted.
    void showLineCount();
    // Ends the running search, if any, and waits for it (its result leaves the view).
    void stopSearch();
    void searchFinished();

    QString m_fileDir;
    SearchRun *m_search = nullptr; // the search running, if any
};

extern QPointer<Tfmain> fmain;

} // namespace protokan

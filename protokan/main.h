#pragma once
// The one window of Protokan: folder list, file list, file tabs and the text search.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabBar;
class QToolButton;

namespace protokan {

// Up-down arrows bound to an edit: the position is the edit's number, kept within its range;
// an arrow click steps it and writes it back to the edit.
class TUpDown : public QWidget
{
    Q_OBJECT
public:
    TUpDown(QLineEdit *associate, int min, int max, QWidget *parent = nullptr);

    int Position() const;
    void setPosition(int value);
    int Min() const { return m_min; }
    int Max() const { return m_max; }

    // The arrow buttons (for tests).
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void Click();

private:
    void step(int delta);

    QLineEdit *m_edit;
    int m_min;
    int m_max;
    mutable int m_pos;
    QToolButton *m_up;
    QToolButton *m_down;
};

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
    QComboBox *dirlist = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLineEdit *Suchtext = nullptr;
    QPushButton *suchen = nullptr;
    QCheckBox *zeilevorher = nullptr;
    QCheckBox *searchdir = nullptr;
    QLineEdit *Zeilen = nullptr;
    TUpDown *zeilenanzahl = nullptr;
    QLabel *Label1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QListWidget *FileList = nullptr;
    QTabBar *Memocontrol = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Dateischliessen1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // Full path of the file of each tab, parallel to the tabs; empty for a search result.
    QStringList TabFiles;

    // Status bar panels 0..3.
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);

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
    void SuchtextKeyPress(QChar key);
    void suchenClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void wire();
    void loadFolders();
    void readSettings();
    void showFolder(const QString &folder);
    int addTab(const QString &caption, const QString &path);

    QString m_fileDir;
    QList<QLabel *> m_panels;
};

extern QPointer<Tfmain> fmain;

} // namespace protokan

#include "main.h"

#include "LogSearch.h"

#include "common/Qtools.h"
#include "platform/sys/errors.h"
#include "platform/sys/paths.h"
#include "platform/sys/registry.h"
#include "platform/sys/textfile.h"
#include "platform/ui/application.h"
#include "platform/ui/lineview.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/updown.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>

namespace protokan {

using platform::ui::guarded;

QPointer<Tfmain> fmain;

const QString Tfmain::RegistryKey = QStringLiteral("\\Software\\Quessel\\protokan");

namespace {

// Shows a search's result lines as they are found: the view and the status bar repaint now and
// then while a file is read, and each searched path shows in the status bar at once.
class MemoSink : public SearchSink
{
public:
    explicit MemoSink(Tfmain &form) : m_form(form) { m_clock.start(); }
    ~MemoSink() override { m_form.Memo1->sourceGrew(); }
    MemoSink(const MemoSink &) = delete;
    MemoSink &operator=(const MemoSink &) = delete;

    void searching(const QString &path) override
    {
        m_form.StatusBar1->setPanelText(3, path);
        m_form.StatusBar1->repaint();
    }
    void progress() override
    {
        if (m_clock.elapsed() < 100)
            return;
        m_clock.restart();
        m_form.Memo1->sourceGrew();
        m_form.StatusBar1->repaint();
    }

private:
    Tfmain &m_form;
    QElapsedTimer m_clock;
};

} // namespace

Tfmain::Tfmain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmain"));
    fmain = this;
    buildForm();
    wire();
    // The file list starts on the working folder, as a file list box does.
    guarded([this] { showFolder(QDir::currentPath()); });
    FormCreate();
}

Tfmain::~Tfmain() = default;

void Tfmain::buildForm()
{
    setWindowTitle(QStringLiteral("Protokoll-Dateien ansehen..."));
    resize(1000, 650);

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    dirlist = new QComboBox(Panel1);
    dirlist->setObjectName(QStringLiteral("dirlist"));
    dirlist->setEditable(false);
    dirlist->setMinimumWidth(160);
    dirlist->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Suchtext = new QLineEdit(Panel1);
    Suchtext->setObjectName(QStringLiteral("Suchtext"));
    Suchtext->setMinimumWidth(160);
    suchen = new QPushButton(QStringLiteral("Suchen"), Panel1);
    suchen->setObjectName(QStringLiteral("suchen"));
    zeilevorher = new QCheckBox(QStringLiteral("Zeile vorher anzeigen"), Panel1);
    zeilevorher->setObjectName(QStringLiteral("zeilevorher"));
    zeilevorher->setChecked(true);
    searchdir = new QCheckBox(QStringLiteral("Verzeichnis durchsuchen"), Panel1);
    searchdir->setObjectName(QStringLiteral("searchdir"));
    searchdir->setChecked(true);
    Zeilen = new QLineEdit(QStringLiteral("1"), Panel1);
    Zeilen->setObjectName(QStringLiteral("Zeilen"));
    Zeilen->setMaximumWidth(40);
    zeilenanzahl = new platform::ui::UpDown(Panel1);
    zeilenanzahl->setObjectName(QStringLiteral("zeilenanzahl"));
    zeilenanzahl->setRange(0, 100);
    zeilenanzahl->setPosition(1);
    zeilenanzahl->setAssociate(Zeilen);
    Label1 = new QLabel(QStringLiteral("Zeilen danach anzeigen"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(dirlist, 2);
    top->addWidget(SpeedButton1);
    top->addSpacing(8);
    top->addWidget(Suchtext, 1);
    top->addWidget(suchen);
    auto *checks = new QVBoxLayout;
    checks->addWidget(zeilevorher);
    checks->addWidget(searchdir);
    top->addLayout(checks);
    top->addWidget(Zeilen);
    top->addWidget(zeilenanzahl);
    top->addWidget(Label1);
    outer->addWidget(Panel1);

    auto *body = new QHBoxLayout;
    GroupBox1 = new QGroupBox(QStringLiteral("Dateien"), central);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *groupLayout = new QVBoxLayout(GroupBox1);
    FileList = new QListWidget(GroupBox1);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setSelectionMode(QAbstractItemView::SingleSelection);
    groupLayout->addWidget(FileList);
    GroupBox1->setFixedWidth(220);
    body->addWidget(GroupBox1);

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    Memocontrol = new QTabBar(central);
    Memocontrol->setObjectName(QStringLiteral("Memocontrol"));
    Memocontrol->setExpanding(false);
    Memocontrol->setDocumentMode(true);
    Memocontrol->setContextMenuPolicy(Qt::CustomContextMenu);
    Memocontrol->setAttribute(Qt::WA_Hover);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Dateischliessen1 = PopupMenu1->addAction(QStringLiteral("Datei &schliessen"));
    Dateischliessen1->setObjectName(QStringLiteral("Dateischliessen1"));
    Memo1 = new platform::ui::LineView(central);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(courier);
    right->addWidget(Memocontrol);
    right->addWidget(Memo1, 1);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    StatusBar1 = new platform::ui::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->addPanel(120, QStringLiteral("Protokoll-Dateien"));
    StatusBar1->addPanel(100);
    StatusBar1->addPanel(60);
    StatusBar1->addPanel(0);
    setStatusBar(StatusBar1);

    if (const QScreen *screen = this->screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Tfmain::wire()
{
    connect(Memo1, &platform::ui::LineView::completed, this, &Tfmain::showLineCount);
    connect(dirlist, &QComboBox::activated, this, [this] { guarded([this] { dirlistChange(); }); });
    connect(FileList, &QListWidget::itemSelectionChanged, this,
            [this] { guarded([this] { FileListClick(); }); });
    connect(Memocontrol, &QTabBar::currentChanged, this,
            [this] { guarded([this] { MemocontrolChange(); }); });
    connect(Memocontrol, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(Memocontrol->mapToGlobal(pos)); });
    connect(Dateischliessen1, &QAction::triggered, this,
            [this] { guarded([this] { Dateischliessen1Click(); }); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });
    connect(Suchtext, &QLineEdit::returnPressed, this,
            [this] { guarded([this] { SuchtextKeyPress(QChar(13)); }); });
    connect(suchen, &QPushButton::clicked, this, [this] { guarded([this] { suchenClick(); }); });
}

QString Tfmain::fileListPath(int row) const
{
    const QListWidgetItem *item = FileList->item(row);
    if (!item)
        return QString();
    return m_fileDir.endsWith(u'/') ? m_fileDir + item->text() : m_fileDir + u'/' + item->text();
}

// Fills the file list with the plain visible files of a folder; a missing folder is an
// input/output error and leaves the list as it was.
void Tfmain::showFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        throw platform::sys::EInOutError(platform::sys::inOutErrorText(ENOTDIR));
    if (!info.isReadable() || !info.isExecutable())
        throw platform::sys::EInOutError(platform::sys::inOutErrorText(EACCES));
    const QDir dir(info.absoluteFilePath());
    const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    m_fileDir = dir.absolutePath();
    const QSignalBlocker block(FileList);
    FileList->clear();
    FileList->addItems(names);
}

void Tfmain::FormCreate()
{
    // A missing or broken folder list is shown; the saved options are read all the same, so
    // that closing the window does not overwrite them with the designed values.
    guarded([this] { loadFolders(); });
    guarded([this] { readSettings(); });
}

void Tfmain::loadFolders()
{
    const QStringList entries = platform::sys::readTextLines(
        platform::sys::programFolder() + QStringLiteral("verzeichnis.txt"));
    {
        const QSignalBlocker block(dirlist);
        dirlist->clear();
        dirlist->addItems(entries);
        if (!entries.isEmpty())
            dirlist->setCurrentIndex(0);
    }
    dirlistChange();
}

void Tfmain::readSettings()
{
    platform::sys::Registry reg;
    if (!reg.OpenKey(RegistryKey, true))
        return;
    zeilevorher->setChecked(reg.ReadBool(QStringLiteral("zeilevorher")));
    zeilenanzahl->setPosition(reg.ReadInteger(QStringLiteral("zeilenanzahl")));
    searchdir->setChecked(reg.ReadBool(QStringLiteral("Verzeichnis")));
    reg.CloseKey();
}

void Tfmain::dirlistChange()
{
    if (dirlist->currentIndex() < 0)
        return;
    const QString folder = dirlist->currentText();
    if (folder.isEmpty())
        return;
    showFolder(folder);
}

int Tfmain::addTab(const QString &caption, const QString &path)
{
    const QSignalBlocker block(Memocontrol);
    const int index = Memocontrol->addTab(caption);
    TabFiles.append(path);
    Memocontrol->setCurrentIndex(index);
    return index;
}

void Tfmain::FileListClick()
{
    const QList<QListWidgetItem *> selected = FileList->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = FileList->row(selected.first());
    addTab(selected.first()->text(), fileListPath(row));
    MemocontrolChange();
}

void Tfmain::MemocontrolChange()
{
    const int t = Memocontrol->currentIndex();
    if (t < 0 || t >= TabFiles.size())
        return;
    const QString path = TabFiles.at(t);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // The view shows the first lines at once; the line count follows when the whole file is indexed.
    Memo1->setFollowEnd(false);
    Memo1->setSource(std::make_shared<platform::sys::FileLines>(path));
    StatusBar1->setPanelText(3, path);
}

void Tfmain::showLineCount()
{
    if (dynamic_cast<const platform::sys::FileLines *>(Memo1->source()))
        StatusBar1->setPanelText(1, QStringLiteral("%1 Zeilen").arg(Memo1->lineCount()));
}

void Tfmain::Dateischliessen1Click()
{
    const int n = Memocontrol->count();
    const int t = Memocontrol->currentIndex();
    if (n == 0 || t < 0)
        throw platform::sys::EListError(
            QStringLiteral("Registerseite mit Index %1 konnte nicht gelöscht werden").arg(0));
    {
        const QSignalBlocker block(Memocontrol);
        TabFiles.removeAt(t);
        if (t > 0) {
            Memocontrol->setCurrentIndex(t - 1);
        } else if (n > 1) {
            Memocontrol->setCurrentIndex(1);
        }
        Memocontrol->removeTab(t);
    }
    if (Memocontrol->count() > 0)
        MemocontrolChange();
    else
        Memo1->clear();
}

void Tfmain::SpeedButton1Click()
{
    common::ShellOpen(platform::sys::programFolder() + QStringLiteral("verzeichnis.txt"));
}

void Tfmain::SuchtextKeyPress(QChar key)
{
    if (key == QChar(13))
        suchenClick();
}

void Tfmain::suchenClick()
{
    const int t = Memocontrol->currentIndex();
    const QString current = (t >= 0 && t < TabFiles.size()) ? TabFiles.at(t) : QString();
    addTab(QStringLiteral("Suchergebnis"), QString());
    MemoSink sink(*this);
    Memo1->setFollowEnd(true);
    Memo1->setSource(sink.store());

    SearchOptions options;
    options.text = Suchtext->text();
    options.previousLine = zeilevorher->isChecked();
    options.followingLines = zeilenanzahl->Position();
    const LogSearch search(options);
    search.Run(searchdir->isChecked(), dirlist->currentText(), current, sink);
}

void Tfmain::FormClose()
{
    platform::sys::Registry reg;
    if (!reg.OpenKey(RegistryKey, true))
        return;
    reg.WriteBool(QStringLiteral("zeilevorher"), zeilevorher->isChecked());
    reg.WriteBool(QStringLiteral("Verzeichnis"), searchdir->isChecked());
    reg.WriteInteger(QStringLiteral("zeilenanzahl"), zeilenanzahl->Position());
    reg.CloseKey();
}

void Tfmain::closeEvent(QCloseEvent *event)
{
    guarded([this] { FormClose(); });
    event->accept();
}

} // namespace protokan

#include "main.h"

#include "LogSearch.h"
#include "SearchRun.h"

#include "common/Qtools.h"
#include "platform/sys/errors.h"
#include "platform/sys/paths.h"
#include "platform/sys/registry.h"
#include "platform/sys/textfile.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/lineview.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/updown.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <cerrno>
#include <utility>

namespace protokan {

using namespace platform::ui;

QPointer<Tfmain> fmain;

const QString Tfmain::RegistryKey = QStringLiteral("\\Software\\Quessel\\protokan");

Tfmain::Tfmain(QWidget *parent) : QMainWindow(parent)
{
    named(this, "fmain");
    fmain = this;
    setWindowTitle(QStringLiteral("Protokoll-Dateien ansehen..."));
    resize(1000, 650);
    setCentralWidget(new QWidget(this));
    createSearchPanel();
    createFileList();
    createFileTabs();
    createStatusBar();
    layOut();
    centre();
    connectHandlers();
    // The file list starts on the working folder, as a file list box does.
    guarded([this] { showFolder(QDir::currentPath()); });
    FormCreate();
}

Tfmain::~Tfmain()
{
    stopSearch();
}

// The row across the top: folder list, search text and the search options.
void Tfmain::createSearchPanel()
{
    Panel1 = make<QWidget>(centralWidget(), "Panel1");
    dirlist = make<ComboBox>(Panel1, "dirlist");
    dirlist->setStyle(ComboStyle::DropDownList);
    dirlist->setMinimumWidth(160);
    dirlist->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SpeedButton1 = make<ToolButton>(Panel1, "SpeedButton1");
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Suchtext = make<Edit>(Panel1, "Suchtext");
    Suchtext->setMinimumWidth(160);
    suchen = make<Button>(Panel1, "suchen", QStringLiteral("Suchen"));
    zeilevorher = make<CheckBox>(Panel1, "zeilevorher", QStringLiteral("Zeile vorher anzeigen"));
    zeilevorher->setChecked(true);
    searchdir = make<CheckBox>(Panel1, "searchdir", QStringLiteral("Verzeichnis durchsuchen"));
    searchdir->setChecked(true);
    Zeilen = make<Edit>(Panel1, "Zeilen");
    Zeilen->setText(QStringLiteral("1"));
    Zeilen->setMaximumWidth(40);
    zeilenanzahl = make<UpDown>(Panel1, "zeilenanzahl");
    zeilenanzahl->setRange(0, 100);
    zeilenanzahl->setPosition(1);
    zeilenanzahl->setAssociate(Zeilen);
    Label1 = make<QLabel>(Panel1, "Label1", QStringLiteral("Zeilen danach anzeigen"));

    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(dirlist, 2);
    row->addWidget(SpeedButton1);
    row->addSpacing(8);
    row->addWidget(Suchtext, 1);
    row->addWidget(suchen);
    auto *checks = new QVBoxLayout;
    checks->addWidget(zeilevorher);
    checks->addWidget(searchdir);
    row->addLayout(checks);
    row->addWidget(Zeilen);
    row->addWidget(zeilenanzahl);
    row->addWidget(Label1);
}

// The files of the chosen folder, at the left.
void Tfmain::createFileList()
{
    GroupBox1 = make<QGroupBox>(centralWidget(), "GroupBox1", QStringLiteral("Dateien"));
    GroupBox1->setFixedWidth(220);
    FileList = make<ListBox>(GroupBox1, "FileList");
    auto *box = new QVBoxLayout(GroupBox1);
    box->addWidget(FileList);
}

// One tab per opened file or search result over the view of its lines; the tabs' menu closes one.
void Tfmain::createFileTabs()
{
    Memocontrol = make<TabControl>(centralWidget(), "Memocontrol");
    QTabBar *bar = Memocontrol->tabBar();
    bar->setDocumentMode(true);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    bar->setAttribute(Qt::WA_Hover);
    PopupMenu1 = make<QMenu>(this, "PopupMenu1");
    Dateischliessen1 = addItem(PopupMenu1, "Dateischliessen1", QStringLiteral("Datei &schliessen"));
    Memo1 = make<LineView>(Memocontrol->body(), "Memo1");
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(courier);
    Memocontrol->setBodyWidget(Memo1);
}

void Tfmain::createStatusBar()
{
    StatusBar1 = make<StatusBar>(this, "StatusBar1");
    StatusBar1->addPanel(120, QStringLiteral("Protokoll-Dateien"));
    StatusBar1->addPanel(100);
    StatusBar1->addPanel(60);
    StatusBar1->addPanel(0);
    setStatusBar(StatusBar1);
}

// The search row on top, the file list beside the tabs below it.
void Tfmain::layOut()
{
    auto *outer = new QVBoxLayout(centralWidget());
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(Panel1);
    auto *body = new QHBoxLayout;
    body->addWidget(GroupBox1);
    body->addWidget(Memocontrol, 1);
    outer->addLayout(body, 1);
}

void Tfmain::centre()
{
    if (const QScreen *screen = this->screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Tfmain::connectHandlers()
{
    on(dirlist, &ComboBox::OnChange, this, &Tfmain::dirlistChange);
    on(SpeedButton1, &ToolButton::OnClick, this, &Tfmain::SpeedButton1Click);
    Suchtext->setOnKeyPress([this](QChar &key) { SuchtextKeyPress(key); });
    on(suchen, &Button::OnClick, this, &Tfmain::suchenClick);
    on(FileList, &ListBox::OnClick, this, &Tfmain::FileListClick);
    on(Memocontrol, &TabControl::OnChange, this, &Tfmain::MemocontrolChange);
    on(Memocontrol->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu1->popup(Memocontrol->tabBar()->mapToGlobal(pos));
    });
    on(Dateischliessen1, &QAction::triggered, this, &Tfmain::Dateischliessen1Click);
    on(Memo1, &LineView::completed, this, &Tfmain::showLineCount);
}

QString Tfmain::fileListPath(int row) const
{
    if (row < 0 || row >= FileList->count())
        return QString();
    const QString name = FileList->item(row)->text();
    return m_fileDir.endsWith(u'/') ? m_fileDir + name : m_fileDir + u'/' + name;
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
    FileList->setItems(names);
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
    dirlist->setItems(entries);
    dirlist->setItemIndex(0);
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
    if (dirlist->ItemIndex() < 0)
        return;
    const QString folder = dirlist->Text();
    if (folder.isEmpty())
        return;
    showFolder(folder);
}

int Tfmain::addTab(const QString &caption, const QString &path)
{
    const int index = Memocontrol->addTab(caption);
    TabFiles.append(path);
    Memocontrol->setTabIndex(index);
    return index;
}

void Tfmain::FileListClick()
{
    const int row = FileList->ItemIndex();
    if (row < 0)
        return;
    addTab(FileList->item(row)->text(), fileListPath(row));
    MemocontrolChange();
}

void Tfmain::MemocontrolChange()
{
    const int t = Memocontrol->TabIndex();
    if (t < 0 || t >= TabFiles.size())
        return;
    const QString path = TabFiles.at(t);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // The view shows the first lines at once; the line count follows when the whole file is indexed.
    stopSearch();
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
    // The tab before becomes current, or the next one when the first closes; with no tab at
    // all, deleting the first one raises the tab control's error.
    const int n = Memocontrol->count();
    const int t = qMax(Memocontrol->TabIndex(), 0);
    if (t > 0)
        Memocontrol->setTabIndex(t - 1);
    else if (n > 1)
        Memocontrol->setTabIndex(1);
    Memocontrol->deleteTab(t);
    TabFiles.removeAt(t);
    if (Memocontrol->count() > 0) {
        MemocontrolChange();
    } else {
        stopSearch();
        Memo1->clear();
    }
}

void Tfmain::SpeedButton1Click()
{
    common::ShellOpen(platform::sys::programFolder() + QStringLiteral("verzeichnis.txt"));
}

void Tfmain::SuchtextKeyPress(QChar &key)
{
    if (key == QChar(13))
        suchenClick();
}

void Tfmain::suchenClick()
{
    // While a search runs, the button cancels it.
    if (m_search) {
        m_search->cancel();
        return;
    }
    const int t = Memocontrol->TabIndex();
    const QString current = (t >= 0 && t < TabFiles.size()) ? TabFiles.at(t) : QString();
    addTab(QStringLiteral("Suchergebnis"), QString());

    SearchRequest request;
    request.options.text = Suchtext->text();
    request.options.previousLine = zeilevorher->isChecked();
    request.options.followingLines = zeilenanzahl->Position();
    request.folderMode = searchdir->isChecked();
    request.folder = dirlist->Text();
    request.file = current;
    // The search runs on a thread of its own; the view shows its lines as they come.
    auto store = std::make_shared<platform::sys::LineStore>();
    m_search = new SearchRun(store, this);
    on(m_search, &SearchRun::searching, m_search, [this](const QString &path) {
        StatusBar1->setPanelText(3, path);
    });
    on(m_search, &SearchRun::finished, m_search, [this] { searchFinished(); });
    Memo1->setFollowEnd(true);
    Memo1->setSource(store);
    suchen->setText(QStringLiteral("Abbrechen"));
    m_search->start(request);
}

// A file that could not be read ends the search with its error; the lines so far stay.
void Tfmain::searchFinished()
{
    SearchRun *run = std::exchange(m_search, nullptr);
    run->wait();
    run->deleteLater();
    suchen->setText(QStringLiteral("Suchen"));
    if (run->error())
        std::rethrow_exception(run->error());
}

void Tfmain::stopSearch()
{
    if (!m_search)
        return;
    delete std::exchange(m_search, nullptr); // cancels and waits; its pending signals go with it
    suchen->setText(QStringLiteral("Suchen"));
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
    stopSearch();
    guarded([this] { FormClose(); });
    event->accept();
}

} // namespace protokan

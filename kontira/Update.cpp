/*
 * Walks the user through a manual update in three numbered steps, each a bold heading over a
 * button: open the update URL from the settings file, open the program folder, end the program.
 * The second button offers the third step after opening the folder. Ending does not quit here: it
 * sets a flag and closes the dialog with mrCancel, and the caller reads EndProgram. FormCreate
 * runs at the end of construction and loads the URL and the folder.
 */
#include "kontira/Update.h"

#include "common/Qtools.h"
#include "platform/sys/inifile.h"
#include "platform/ui/messages.h"
#include "platform/sys/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/statusbar.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace kontira {

using namespace platform::ui;

namespace {

QLabel *stepLabel(QWidget *parent, const char *name, const QString &text)
{
    // A bold copy of the label's own font, so the step headings stand out from the buttons.
    auto *label = make<QLabel>(parent, name, text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

TFupdate::TFupdate(QWidget *owner) : Dialog(owner)
{
    named(this, "Fupdate");
    setWindowTitle(QStringLiteral("Aktualisierung der Software"));

    Label1 = stepLabel(this, "Label1", QStringLiteral("1. Support-Seite öffnen, Download starten"));
    b1 = make<Button>(this, "b1", QStringLiteral("Download"));
    b1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    Label2 = stepLabel(this, "Label2", QStringLiteral("2. Programmverzeichnis öffnen"));
    b2 = make<Button>(this, "b2", QStringLiteral("Explorer"));
    b2->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Label3 = stepLabel(this, "Label3", QStringLiteral("3. Programm beenden"));
    b3 = make<Button>(this, "b3", QStringLiteral("Beenden"));
    b3->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    StatusBar1 = make<StatusBar>(this, "StatusBar1");

    auto *layout = new QVBoxLayout(this);
    // Each step is its heading, then its button on the left, then an 8-pixel gap; the status bar
    // comes last.
    for (auto [label, button] : {std::pair<QLabel *, Button *>{Label1, b1}, {Label2, b2}, {Label3, b3}}) {
        layout->addWidget(label);
        layout->addWidget(button, 0, Qt::AlignLeft);
        layout->addSpacing(8);
    }
    layout->addWidget(StatusBar1);
    setMinimumWidth(320);

    on(b1, &Button::OnClick, this, &TFupdate::b1Click);
    on(b2, &Button::OnClick, this, &TFupdate::b2Click);
    on(b3, &Button::OnClick, this, &TFupdate::b3Click);

    FormCreate();
}

void TFupdate::FormCreate()
{
    const platform::sys::IniFile ini(platform::sys::settingsFile());
    // A missing section or key leaves UpdateUrl empty.
    UpdateUrl = ini.ReadString(QStringLiteral("Update"), QStringLiteral("URL"), QString());
    ProgrammPfad = platform::sys::programFolder();
}

void TFupdate::b1Click()
{
    common::ShellOpen(UpdateUrl);
}

void TFupdate::b2Click()
{
    common::ShellOpen(ProgrammPfad);
    // The folder is opened before the question; OK ends as the third button does, Cancel leaves
    // the dialog open.
    if (platform::ui::MessageDlg(QStringLiteral("Das Programm muß jetzt beendet werden, um das Update einzuspielen."),
                                  platform::ui::MsgIcon::Information, platform::ui::MsgButtons::OkCancel)
        == platform::ui::MsgResult::Ok)
        b3Click();
}

void TFupdate::b3Click()
{
    m_endProgram = true;
    // The result is mrCancel even when ending, so the caller must check EndProgram, not the modal
    // result.
    setModalResult(mrCancel);
}

} // namespace kontira

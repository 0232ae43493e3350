/*
 * Builds the about box: a raised panel holds an icon beside the product name, version and maker
 * line, with the release stamp between two rules, and a centred OK button below closes the dialog
 * with an OK result. The constructor creates and lays out every control first and then runs
 * FormCreate, which fills the Datum label from the program file's modification time.
 */
#include "velmora/Info.h"

#include "platform/sys/formats.h"
#include "platform/sys/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/toolbar.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

using namespace platform::ui;

TfInfobox::TfInfobox(QWidget *owner) : Dialog(owner)
{
    named(this, "fInfobox");
    setWindowTitle(QStringLiteral("Info"));

    Panel1 = make<QFrame>(this, "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ProductName = make<QLabel>(Panel1, "ProductName", QStringLiteral("ZEB Velmora"));
    // 20-point bold Times New Roman; the last argument makes it italic.
    QFont product(QStringLiteral("Times New Roman"), 20, QFont::Bold, true);
    ProductName->setFont(product);
    ProductName->setStyleSheet(QStringLiteral("color: navy"));
    Version = make<QLabel>(Panel1, "Version", QStringLiteral("Version 2.3"));
    Version->setFont(QFont(QStringLiteral("Times New Roman"), 10, QFont::Bold));
    Label1 = make<QLabel>(Panel1, "Label1", QStringLiteral("Fuhrparkverwaltung der ZEB"));
    SpeedButton1 = make<ToolButton>(Panel1, "SpeedButton1");
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    SpeedButton1->setIconSize(QSize(32, 32));
    Bevel1 = make<QFrame>(Panel1, "Bevel1");
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel2 = make<QFrame>(Panel1, "Bevel2");
    Bevel2->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Label2 = make<QLabel>(Panel1, "Label2", QStringLiteral("Release-Stand"));
    Datum = make<QLabel>(Panel1, "Datum");

    auto *grid = new QGridLayout(Panel1);
    // The icon spans rows 0 to 2 of column 0, so the three text lines stand beside it in columns 1
    // and 2.
    grid->addWidget(SpeedButton1, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(ProductName, 0, 1, 1, 2);
    grid->addWidget(Version, 1, 1, 1, 2);
    grid->addWidget(Label1, 2, 1, 1, 2);
    // The rules span all three columns and frame the release stamp row between them.
    grid->addWidget(Bevel1, 3, 0, 1, 3);
    grid->addWidget(Label2, 4, 1);
    grid->addWidget(Datum, 4, 2);
    grid->addWidget(Bevel2, 5, 0, 1, 3);

    OKButton = make<Button>(this, "OKButton", QStringLiteral("OK"));
    OKButton->setDefaultButton(true);
    // Clicking OK ends the modal dialog with mrOk.
    OKButton->setModalResult(mrOk);

    auto *box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(OKButton, 0, Qt::AlignHCenter);

    // FormCreate writes into Datum, so it can only run once every control above exists.
    platform::ui::guarded([this] { FormCreate(); });
}

// The stamp is the program file's last-modified time, so it changes whenever that file is
// replaced.
void TfInfobox::FormCreate()
{
    // The default date-and-time text leaves out a time of exactly midnight.
    Datum->setText(platform::sys::DateTimeToStr(QFileInfo(platform::sys::programFile()).lastModified()));
}

} // namespace velmora

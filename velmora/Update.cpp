/*
 * Dialog that shows the text of update.txt from the program folder. On the button it runs that
 * file as one statement on the ZEB database and then ends the program. FormCreate fills the memo
 * when the dialog is built. Button1Click reconnects the shared database first, then loads and
 * executes the file.
 */
#include "velmora/Update.h"

#include "velmora/Daten.h"

#include "platform/sys/paths.h"
#include "platform/sys/textfile.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "platform/ui/messages.h"

#include <QCoreApplication>
#include <QHBoxLayout>

namespace velmora {

using namespace platform::ui;

QPointer<TFupdate> Fupdate;

TFupdate::TFupdate(QWidget *owner) : Dialog(owner)
{
    named(this, "Fupdate");
    setWindowTitle(QStringLiteral("Update der Datenbank"));
    Updatetext = make<Memo>(this, "Updatetext");
    Button1 = make<Button>(this, "Button1", QStringLiteral("Update"));
    Query = make<platform::db::Query>(this, "Query");
    Query->SetDatabaseName(QStringLiteral("ZEB"));

    auto *row = new QHBoxLayout(this);
    row->addWidget(Updatetext, 1);
    row->addWidget(Button1, 0, Qt::AlignTop);
    resize(520, 300);

    on(Button1, &Button::OnClick, this, &TFupdate::Button1Click);
    platform::ui::guarded([this] { FormCreate(); });
}

QString TFupdate::UpdateFile()
{
    return platform::sys::programFolder() + QStringLiteral("update.txt");
}

void TFupdate::FormCreate()
{
    Updatetext->setLines(platform::sys::readTextLines(UpdateFile()));
}

void TFupdate::Button1Click()
{
    // Disconnecting closes every table and query of the program on the database.
    Data->Datenbank->Close();
    // The statement below then runs on the reopened connection.
    Data->Datenbank->Open();
    // The file is read again: the text shown is only a display.
    Query->SQL().LoadFromFile(UpdateFile());
    Query->ExecSQL();
    platform::ui::ShowMessage(QStringLiteral("Update ist durchgeführt. Bitte Programm neu starten."));
    setModalResult(mrOk);
    // The program quits because the reconnect closed every open dataset; the message asks the user
    // to restart.
    QCoreApplication::quit();
}

} // namespace velmora

/*
 * Offers a dialog that lists the groups in a check list under two recipient tabs. Free functions
 * build a day's CSV lines and file path, and read the mail recipients and body. Creating the
 * dialog reads the groups through Data's query1 and keeps their ids in m_groupIds in list order.
 * It then checks the groups of the first tab, and every tab change checks them again. DayCsvLines
 * walks a dataset from its first row with controls disabled, and leaves it on its first row with
 * controls enabled on both the normal and the throwing path.
 */
#include "trassel/exportauswahl.h"

#include "trassel/Daten.h"
#include "trassel/Main.h"
#include "trassel/Stammdaten.h"

#include "platform/db/dataset.h"
#include "platform/sys/errors.h"
#include "platform/sys/formats.h"
#include "platform/sys/textfile.h"
#include "platform/ui/dialogparts.h"
#include "platform/ui/kit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace trassel {

using namespace platform::ui;

Tfexportauswahl::Tfexportauswahl(QWidget *owner) : platform::ui::Dialog(owner)
{
    named(this, "fexportauswahl");
    setWindowTitle(QStringLiteral("Gruppen-Auswahl"));
    TabControl = make<platform::ui::TabControl>(this, "TabControl");
    TabControl->setTabs({QStringLiteral("Empfänger 1"), QStringLiteral("Empfänger 2")});
    box = make<CheckListBox>(TabControl, "box");
    box->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TabControl->setBodyWidget(box);
    Button1 = makeOkButton(this, "Button1", QStringLiteral("OK"));
    Button2 = makeCancelButton(this, "Button2", QStringLiteral("Abbruch"));
    btempfaenger = make<Button>(this, "btempfaenger", QStringLiteral("Empfänger"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btempfaenger);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabControl, 1);
    layout->addLayout(buttons);
    resize(320, 300);

    on(TabControl, &platform::ui::TabControl::OnChange, this, &Tfexportauswahl::TabControlChange);
    on(btempfaenger, &Button::OnClick, this, &Tfexportauswahl::btempfaengerClick);
    // Runs last because it needs box and TabControl to exist.
    FormCreate();
}

Tfexportauswahl::~Tfexportauswahl() = default;

void Tfexportauswahl::FormCreate()
{
    // The statement of query1 is replaced and the query closed again after reading, so whatever
    // query1 held before is gone.
    platform::db::Query *q = Data->query1;
    q->Close();
    q->SQL().Clear();
    q->SQL().Add(QStringLiteral("select * from stamm_gruppen"));
    q->Open();
    QStringList names;
    // Entry i of m_groupIds belongs to row i of box.
    m_groupIds.clear();
    for (q->First(); !q->Eof(); q->Next()) {
        m_groupIds.append(q->FieldByName(QStringLiteral("id"))->AsInteger());
        names.append(q->FieldByName(QStringLiteral("Gruppe"))->AsString());
    }
    q->Close();
    box->setItems(names);
    // Calls the handler itself, so the first tab's checks are set when the dialog opens.
    TabControl->setTabIndex(0);
    TabControlChange();
}

void Tfexportauswahl::TabControlChange()
{
    // Made for four groups: the first tab sends groups 1 and 2, the second groups 3 and 4.
    const bool first = TabControl->TabIndex() == 0;
    // Only the first four rows are touched. On the first tab rows 0 and 1 are checked and rows 2
    // and 3 cleared; a fifth row keeps its state.
    for (int i = 0; i < 4 && i < box->count(); ++i)
        box->setChecked(i, first == (i < 2));
}

void Tfexportauswahl::btempfaengerClick()
{
    // Opens the master-data window through the main window and shows its mail page, where the
    // recipients are kept.
    TFStammdaten *form = FMain->ShowChild(FStammdaten, [] { return new TFStammdaten; });
    form->PageControl->setActivePage(form->TabEmail);
}

// ---- CSV export and mail texts ------------------------------------------------------------

QString DayCsvPath(const QString &folder, const QString &group, const QString &dateText)
{
    // Slashes become underscores so that a group name cannot point into a subfolder.
    QString name = group;
    name.replace(u'/', u'_').replace(u'\\', u'_');
    // Reads the text as dd.mm.yyyy and turns it into yyyymmdd; group "A/B" gives
    // "A_B-yyyymmdd.csv" in the folder.
    const QString stamp = dateText.mid(6, 4) + dateText.mid(3, 2) + dateText.mid(0, 2);
    return folder + u'/' + name + u'-' + stamp + QStringLiteral(".csv");
}

namespace {

// A value holding the separator or a line break goes in double quotes, inner quotes doubled.
QString csvValue(const QString &text)
{
    // Values without a separator or line break pass unchanged, even when they hold quotes.
    if (!text.contains(u';') && !text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString timeText(const platform::db::Field *field)
{
    // An empty time is written as 00:00:00, not left blank.
    if (field->IsNull())
        return QStringLiteral("00:00:00");
    return platform::sys::TimeToStr(field->AsDateTime().time());
}

} // namespace

QStringList DayCsvLines(platform::db::DataSet *day)
{
    QStringList lines{QStringLiteral("Datum;Zug;Terminal;Sollzeit;Istzeit;Verspätung;Bemerkung;")};
    day->First();
    // Controls are disabled so that bound controls do not follow every row step.
    day->DisableControls();
    try {
        for (; !day->Eof(); day->Next()) {
            const platform::db::Field *lateness = day->FieldByName(QStringLiteral("Verspaetung"));
            lines << QStringList{
                csvValue(day->FieldByName(QStringLiteral("Datum"))->AsString()),
                platform::sys::FloatToStr(day->FieldByName(QStringLiteral("Zug"))->AsFloat()),
                csvValue(day->FieldByName(QStringLiteral("Terminal"))->AsString()),
                timeText(day->FieldByName(QStringLiteral("Sollzeit"))),
                timeText(day->FieldByName(QStringLiteral("Istzeit"))),
                QString::number(lateness->IsNull() ? 0 : qint64(lateness->AsFloat())),
                csvValue(day->FieldByName(QStringLiteral("Bemerkung"))->AsString()),
            }.join(u';');
        }
    } catch (...) {
        // On failure the dataset is put back in the same state before the exception goes on.
        day->First();
        day->EnableControls();
        throw;
    }
    day->First();
    day->EnableControls();
    return lines;
}

QStringList MailRecipients(const QString &listFile)
{
    QStringList recipients;
    // A missing list file yields no recipients rather than an error.
    if (listFile.isEmpty() || !QFileInfo(listFile).isFile())
        return recipients;
    for (const QString &line : platform::sys::readTextLines(listFile)) {
        // Lines are trimmed first, so lines of spaces only are skipped as well.
        const QString address = line.trimmed();
        if (address.isEmpty())
            continue;
        // The mail program would refuse the whole mail after the program let go of it.
        if (address.startsWith(u'-') || !address.contains(u'@'))
            throw platform::sys::Exception(QStringLiteral("Ungültige Empfängeradresse: ") + line);
        recipients << address;
    }
    return recipients;
}

QString MailBody(const QString &bodyFile)
{
    // A missing body file gives an empty body.
    if (bodyFile.isEmpty() || !QFileInfo(bodyFile).isFile())
        return QString();
    QString text = platform::sys::readTextFile(bodyFile);
    // Line ends are first reduced to LF so that the next step does not double them: "a\r\nb"
    // becomes "a\nb", then "a\r\nb" again.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

} // namespace trassel

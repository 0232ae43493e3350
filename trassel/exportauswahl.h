#pragma once
// Tfexportauswahl: the group selection of the mail ("Gruppen-Auswahl"): a recipient list per tab
// and the groups whose day goes along as CSV files. Also the CSV export of a day and the reading
// of the mail's recipient list and body.

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tabs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class DataSet;
}

namespace trassel {

class Tfexportauswahl : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit Tfexportauswahl(QWidget *owner = nullptr);
    ~Tfexportauswahl() override;

    platform::ui::TabControl *TabControl;
    platform::ui::CheckListBox *box;
    platform::ui::Button *Button1;
    platform::ui::Button *Button2;
    platform::ui::Button *btempfaenger;

    void FormCreate();
    void TabControlChange();
    void btempfaengerClick();

    // The id of each item's group, read with its name.
    const QList<int> &GroupIds() const { return m_groupIds; }

private:
    QList<int> m_groupIds;
};

// The export file of a group's day: the folder as stored, the group name ("/" and "\" become "_")
// and the date stamp yyyymmdd taken from the date text dd.mm.yyyy.
QString DayCsvPath(const QString &folder, const QString &group, const QString &dateText);
// The CSV lines of the day's rows as the dataset holds them, the header first; the bound
// controls do not follow the walk, and the dataset ends on its first row.
QStringList DayCsvLines(platform::db::DataSet *day);
// The recipients of a list file (none when it does not exist); blank lines are skipped. A line
// that cannot be an address raises "Ungültige Empfängeradresse: <line>".
QStringList MailRecipients(const QString &listFile);
// The body file's text with CR LF line breaks; empty when it does not exist.
QString MailBody(const QString &bodyFile);

} // namespace trassel

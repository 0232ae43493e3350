#pragma once
// TFFahrzeugWahl: the modal vehicle chooser. A click on a row chooses that vehicle; the caller
// reads FahrzeugAuswahlId and FahrzeugName after an OK result.

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/dialog.h"

#include <QString>

namespace platform::ui {
class Button;
class CheckBox;
class DBGrid;
}

namespace velmora {

class TFFahrzeugWahl : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit TFFahrzeugWahl(QWidget *owner = nullptr);

    // The chosen vehicle: 0 and empty until a row has been clicked.
    int FahrzeugAuswahlId = 0;
    QString FahrzeugName;

    platform::db::Query *QFahrzeug;
    platform::db::DataSource *DataSource1;
    platform::ui::DBGrid *DBGrid1;
    platform::ui::Button *BitBtn1;  // "OK"
    platform::ui::Button *BitBtn2;  // "Abbruch"
    platform::ui::CheckBox *aktivbox;

    void FormCreate();
    void DBGrid1CellClick();
    void aktivboxClick();
};

} // namespace velmora

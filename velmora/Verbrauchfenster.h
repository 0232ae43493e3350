#pragma once
// TVerbrauchFenster: what the consumption window and the consumption chart share: the vehicles,
// the consumption records of the selected vehicle with their consumable's name and litres per
// hour, the consumables, and the vehicle list with its "aktive Fahrzeuge" filter.

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/ui/mdi.h"

#include <QList>
#include <QStringList>

class QGroupBox;

namespace platform::ui {
class CheckBox;
class DBGrid;
} // namespace platform::ui

namespace velmora {

class TVerbrauchFenster : public platform::ui::Form
{
    Q_OBJECT
public:
    // Datasets
    platform::db::Table *Fahrzeug = nullptr;
    platform::db::DataSource *Fahrzeug1 = nullptr;
    platform::db::Table *Verbrauch = nullptr;
    platform::db::DataSource *Verbrauch1 = nullptr;
    platform::db::Query *TypSQL = nullptr;
    platform::db::Field *VerbrauchId = nullptr;
    platform::db::Field *VerbrauchFid = nullptr;
    platform::db::Field *VerbrauchDatum = nullptr;
    platform::db::Field *VerbrauchVtyp = nullptr;
    platform::db::Field *VerbrauchMenge = nullptr;
    platform::db::Field *VerbrauchVtypname = nullptr;
    platform::db::Field *Verbrauchverbrauchstd = nullptr;
    platform::db::Field *VerbrauchStd = nullptr;

    // Vehicles
    QGroupBox *GroupBox1 = nullptr; // "Fahrzeug"
    platform::ui::CheckBox *aktivbox = nullptr;
    platform::ui::DBGrid *DBGrid1 = nullptr;

    void aktivboxClick();

protected:
    // Makes the datasets; fields a window declares after these come after Std.
    explicit TVerbrauchFenster(QWidget *parent);

    // The group "Fahrzeug": the check box over the list of vehicle names.
    QWidget *createVehicleList();
    // Appends each consumable's name and id as the open TypSQL lists them.
    void Betriebsstoffe(QStringList &names, QList<int> &ids);
};

} // namespace velmora

#pragma once
// TFeinzelteile: every part of every invoice by name, each with the invoice it belongs to.

#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "platform/ui/mdi.h"

#include <QPointer>

namespace platform::ui {
class DBGrid;
class DBNavigator;
} // namespace platform::ui

namespace velmora {

class TFeinzelteile : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFeinzelteile(QWidget *parent = nullptr);
    ~TFeinzelteile() override;

    platform::db::Table *Austausch = nullptr;
    platform::db::DataSource *DataSource1 = nullptr;
    platform::db::Table *Reparaturen = nullptr;
    platform::db::DataSource *DataSource2 = nullptr;
    QWidget *Panel1 = nullptr;
    platform::ui::DBNavigator *DBNavigator1 = nullptr;
    platform::ui::DBGrid *DBGrid1 = nullptr; // the parts
    platform::ui::DBGrid *DBGrid2 = nullptr; // the current part's invoice

    void FormCreate();
};

// The parts window while it exists.
extern QPointer<TFeinzelteile> Feinzelteile;

} // namespace velmora

#pragma once
// TFTypen: edits the three pick lists kept in the table Typ (consumables, makers, vehicle types),
// one tab each; a new entry fills only the column of its list.

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/mdi.h"

#include <QPointer>

namespace platform::ui {
class DBGrid;
class DBNavigator;
class TabControl;
}

namespace velmora {

class TFTypen : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFTypen(QWidget *parent = nullptr);
    ~TFTypen() override;

    platform::db::Query *SQL;
    platform::db::DataSource *Quelle;
    QWidget *Panel1;
    platform::ui::DBNavigator *DBNavigator1;
    platform::ui::TabControl *Control;
    platform::ui::DBGrid *DBGrid1;

    void FormCreate();
    void ControlChange();

protected:
    void FormClose() override;
};

extern QPointer<TFTypen> FTypen;

} // namespace velmora

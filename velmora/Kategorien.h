#pragma once
// TFkategorie: the part categories with their place in the sequence of categories.

#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "platform/ui/dialog.h"

namespace platform::ui {
class DBGrid;
class DBNavigator;
} // namespace platform::ui

namespace velmora {

class TFkategorie : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit TFkategorie(QWidget *parent = nullptr);
    ~TFkategorie() override;

    platform::db::Table *Table1 = nullptr;
    platform::db::DataSource *DataSource1 = nullptr;
    QWidget *Panel1 = nullptr;
    platform::ui::DBNavigator *DBNavigator1 = nullptr;
    platform::ui::DBGrid *DBGrid1 = nullptr;

    void FormCreate();
    void FormClose();

    // A close whose closing steps fail keeps the dialog open with the message.
    void done(int result) override;
};

} // namespace velmora

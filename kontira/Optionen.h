#pragma once
// TFOptionen: the five option lists behind the job window's drop-downs, one list at a time through
// a table of the window's own.

#include "platform/ui/mdi.h"

#include <QPointer>

class QGroupBox;

namespace platform::db {
class DataSource;
class Table;
} // namespace platform::db

namespace platform::ui {
class DBGrid;
class DBNavigator;
class ListBox;
class PageControl;
} // namespace platform::ui

namespace kontira {

class TFOptionen : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFOptionen(QWidget *parent = nullptr);
    ~TFOptionen() override;

    platform::db::Table *tabelle;
    platform::db::DataSource *tabelle1;

    platform::ui::PageControl *PageControl1;
    QWidget *TabSheet1; // "DropDown-Listen"
    QWidget *TabSheet2; // "Einstellungen"
    QGroupBox *GroupBox1; // "Liste auswählen"
    platform::ui::ListBox *Liste;
    QGroupBox *box2;
    platform::ui::DBNavigator *DBNavigator1;
    platform::ui::DBGrid *DBGrid1;

    void FormCreate();
    void ListeClick();

protected:
    void FormClose() override;

private:
    // Saves a row being edited in the open list.
    void postPending();
    // The item of the list that is open (-1: none).
    int m_open = -1;
};

// The option list window while it exists.
extern QPointer<TFOptionen> FOptionen;

} // namespace kontira

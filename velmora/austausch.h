#pragma once
// Tfaustausch: edits the parts of the repair window's current invoice, and repeats a part in
// the next category. However it closes, a pending part is posted and the invoice's amount
// is worked out anew.

#include "platform/ui/dialog.h"

#include <QPointer>

class QLabel;

namespace platform::ui {
class Button;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class DBNavigator;
class PageControl;
} // namespace platform::ui

namespace velmora {

class Tfaustausch : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit Tfaustausch(QWidget *parent = nullptr);
    ~Tfaustausch() override;

    platform::ui::PageControl *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // "Eingabe"
    platform::ui::DBNavigator *DBNavigator1 = nullptr;
    platform::ui::DBEdit *DBEdit1 = nullptr; // Ersatzteil
    platform::ui::DBEdit *DBEdit2 = nullptr; // Betriebsstunden
    platform::ui::DBEdit *DBEdit3 = nullptr; // Betrag
    platform::ui::DBLookupComboBox *DBLookupComboBox1 = nullptr; // Kategorie
    QLabel *Label5 = nullptr;                // "Beschreibung"
    platform::ui::DBMemo *DBMemo1 = nullptr; // Notiz
    QWidget *TabSheet2 = nullptr;            // "Übersicht"
    platform::ui::DBGrid *DBGrid1 = nullptr;
    platform::ui::Button *Button1 = nullptr; // "OK"
    platform::ui::Button *Button2 = nullptr; // "Abbruch"
    platform::ui::Button *Button3 = nullptr; // "&Weitere Kategorie"

    void FormClose();
    void Button2Click();
    void Button3Click();

    // A close whose closing steps fail keeps the dialog open with the message.
    void done(int result) override;

private:
    QWidget *createInputPage();
    QWidget *createOverviewPage();
};

// The parts dialog while it is shown.
extern QPointer<Tfaustausch> faustausch;

} // namespace velmora

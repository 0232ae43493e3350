#pragma once
// The one window of Anzelo: the announcement text with its active flag, and the numbered picture
// list in a grid with single edits for the current picture.

#include "platform/ui/mdi.h"

#include <QPointer>

class QGroupBox;
class QLabel;

namespace platform::ui {
class Button;
class DBCheckBox;
class DBEdit;
class DBGrid;
} // namespace platform::ui

namespace anzelo {

class TData;

class TForm1 : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Binds the controls to the data module's data sources (done once the module exists).
    void LinkDataModule(TData *data);

    // Components
    QGroupBox *GroupBox1 = nullptr;            // "Text"
    QLabel *Label1 = nullptr;                  // "Ansage:"
    platform::ui::DBEdit *DBEdit1 = nullptr;   // Text.Text
    QLabel *Label2 = nullptr;                  // "aktiv"
    platform::ui::DBCheckBox *DBCheckBox1 = nullptr; // Text.aktiv
    platform::ui::Button *btsavetext = nullptr;
    QGroupBox *GroupBox2 = nullptr;            // "Bilder"
    platform::ui::DBGrid *DBGrid1 = nullptr;   // Image: Nr, Datei, Zeit, Aktiv
    platform::ui::Button *Button3 = nullptr;   // "Neues Bild"
    QLabel *Label3 = nullptr;                  // "Nr"
    platform::ui::DBEdit *DBEdit2 = nullptr;   // Image.Nr
    QLabel *Label4 = nullptr;                  // "Bild"
    platform::ui::DBEdit *DBEdit3 = nullptr;   // Image.Datei
    QLabel *Label5 = nullptr;                  // "Zeit"
    platform::ui::DBEdit *DBEdit4 = nullptr;   // Image.Zeit
    QLabel *Label6 = nullptr;                  // "Aktiv"
    platform::ui::DBCheckBox *DBCheckBox2 = nullptr; // Image.Aktiv
    platform::ui::Button *Button1 = nullptr;   // "Speichern"
    platform::ui::Button *Button2 = nullptr;   // "Abbruch"

    void btsavetextClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
};

// The main window of the run (cleared when it is destroyed).
extern QPointer<TForm1> Form1;

// The program block: creates the main window, then the data module, and binds the window to it.
void CreateForms();
// Frees the data module (a change still pending is discarded), then the main window.
void FreeForms();

} // namespace anzelo

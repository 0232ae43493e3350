#pragma once
// TfInfobox: Velmora's about box with product name, version and the program file's date as
// release stamp.

#include "platform/ui/dialog.h"

class QFrame;
class QLabel;
class QToolButton;

namespace platform::ui {
class Button;
}

namespace velmora {

class TfInfobox : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit TfInfobox(QWidget *owner = nullptr);

    QFrame *Panel1;
    QLabel *ProductName;
    QLabel *Version;
    QLabel *Label1;      // the maker
    QToolButton *SpeedButton1;
    QFrame *Bevel1;
    QFrame *Bevel2;
    QLabel *Label2;      // "Release-Stand"
    QLabel *Datum;
    platform::ui::Button *OKButton;

    void FormCreate();
};

} // namespace velmora

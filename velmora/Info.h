#pragma once
// TfInfobox: Velmora's about box with product name, version and the program file's date as
// release stamp.

#include "platform/ui/dialog.h"

class QFrame;
class QLabel;

namespace platform::ui {
class Button;
class ToolButton;
} // namespace platform::ui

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
    platform::ui::ToolButton *SpeedButton1;
    QFrame *Bevel1;
    QFrame *Bevel2;
    QLabel *Label2;      // "Release-Stand"
    QLabel *Datum;
    platform::ui::Button *OKButton;

    void FormCreate();
};

} // namespace velmora

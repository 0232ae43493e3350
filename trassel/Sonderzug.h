#pragma once
// TFsonderzug: the small dialog for a special train's number, terminal and time of day.

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/maskedit.h"

class QLabel;

namespace trassel {

class TFsonderzug : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit TFsonderzug(QWidget *owner = nullptr);

    QLabel *Label1;
    platform::ui::Edit *edzug;
    QLabel *Label2;
    platform::ui::Edit *edTerminal;
    QLabel *Label3;
    platform::ui::MaskEdit *edzeit;
    platform::ui::Button *OK;
    platform::ui::Button *Abbrechen;

    // Only the digits 0 to 9 can be typed; every other key with a character is discarded.
    void edzugKeyPress(QChar &key);
};

} // namespace trassel

#pragma once
// TFOrtwahl: the place chooser. Lists the places; OK takes the current one into OrtName and OrtId.

#include "platform/ui/dialog.h"

#include <QString>

namespace platform::ui {
class Button;
class DBGrid;
class StatusBar;
} // namespace platform::ui

namespace kontira {

class TFOrtwahl : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit TFOrtwahl(QWidget *owner = nullptr);

    // The chosen place (trimmed) and its id; empty and 0 until one is taken.
    QString OrtName;
    int OrtId = 0;

    platform::ui::DBGrid *Liste;
    platform::ui::Button *Button1;
    platform::ui::Button *Button2;
    platform::ui::StatusBar *StatusBar1;

    void ListeClick();
    void ListeDblClick();
    void Button1Click();

private:
    // Takes the current place of the places table.
    void takeCurrent();
};

} // namespace kontira

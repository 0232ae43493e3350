#pragma once
// TFZiele: the places that price rows name and the place chooser offers.

#include "platform/ui/mdi.h"

#include <QPointer>

namespace platform::ui {
class DBGrid;
class DBNavigator;
class ToolBar;
class ToolButton;
} // namespace platform::ui

namespace kontira {

class TFZiele : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit TFZiele(QWidget *parent = nullptr);
    ~TFZiele() override;

    platform::ui::ToolBar *ToolBar1;
    platform::ui::ToolButton *ToolButton6;
    platform::ui::ToolButton *ToolButton8;
    platform::ui::DBNavigator *DBNavigator1;
    platform::ui::DBGrid *DBGrid1;

    void ToolButton6Click();
    void ToolButton8Click();

protected:
    void FormClose() override;
};

// The places window while it exists.
extern QPointer<TFZiele> FZiele;

} // namespace kontira

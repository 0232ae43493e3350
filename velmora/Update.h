#pragma once
// TFupdate: runs the statement of update.txt beside the program on the database.

#include "platform/db/query.h"
#include "platform/ui/dialog.h"

#include <QPointer>

namespace platform::ui {
class Button;
class Memo;
}

namespace velmora {

class TFupdate : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit TFupdate(QWidget *owner = nullptr);

    // The statement file beside the program.
    static QString UpdateFile();

    platform::ui::Memo *Updatetext;
    platform::ui::Button *Button1;
    platform::db::Query *Query;

    void FormCreate();
    void Button1Click();
};

extern QPointer<TFupdate> Fupdate;

} // namespace velmora

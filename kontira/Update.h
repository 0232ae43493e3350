#pragma once
// TFupdate: the update dialog. Opens the support page and the program folder for a new version
// fetched by hand, and ends the program so that the files can be replaced.

#include "platform/ui/dialog.h"

#include <QString>

class QLabel;

namespace platform::ui {
class Button;
class StatusBar;
} // namespace platform::ui

namespace kontira {

class TFupdate : public platform::ui::Dialog
{
    Q_OBJECT
public:
    explicit TFupdate(QWidget *owner = nullptr);

    // [Update] URL of the settings file (empty when missing).
    QString UpdateUrl;
    // The program folder with its trailing "/".
    QString ProgrammPfad;

    QLabel *Label1;
    platform::ui::Button *b1;
    QLabel *Label2;
    platform::ui::Button *b2;
    QLabel *Label3;
    platform::ui::Button *b3;
    platform::ui::StatusBar *StatusBar1;

    void FormCreate();
    void b1Click();
    void b2Click();
    void b3Click();

    // The user chose to end the program; the caller closes the main window after the dialog.
    bool EndProgram() const { return m_endProgram; }

private:
    bool m_endProgram = false;
};

} // namespace kontira

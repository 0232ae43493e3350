#pragma once
// TFinfo: the borderless splash and about window with the program title, the program file's date
// as release stamp, the program icon, a start label and a progress bar.

#include "platform/ui/controls.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QWindow;

namespace common {

class TFinfo : public QWidget
{
    Q_OBJECT
public:
    // owner: nullptr for the splash (the application), the main window for the about box.
    // title: the program title shown twice, also the window caption.
    explicit TFinfo(const QString &title, QWidget *owner = nullptr);

    QWidget *Shape1;
    QLabel *Label3; // black shadow, under Label1
    QLabel *Label1;
    QFrame *Bevel1;
    QLabel *lStart;
    QLabel *revision;
    QFrame *Panel1;
    QLabel *Image1;
    QProgressBar *Progress;
    platform::ui::Button *closebt;

    void FormCreate();
    void FormClick();
    void FormDeactivate();
    void closebtClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void focusWindowChanged(QWindow *window);
    void showEvent(QShowEvent *event) override;
    bool isFreeSurface(const QPoint &pos) const;
    bool m_pressedFree = false;
    bool m_wasActive = false;
};

// The splash window a program block creates; cleared when the window is freed.
extern QPointer<TFinfo> Finfo;

} // namespace common

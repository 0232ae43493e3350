#pragma once
// A control that tells the user's changes from those code makes: while it handles a mouse press or
// release, a key or the wheel, a change it signals is the user's.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace platform::ui {

template <typename Control>
class UserInput : public Control
{
public:
    using Control::Control;
    bool inUserAction() const { return m_userAction > 0; }

protected:
    void mousePressEvent(QMouseEvent *event) override { counted([&] { Control::mousePressEvent(event); }); }
    void mouseReleaseEvent(QMouseEvent *event) override { counted([&] { Control::mouseReleaseEvent(event); }); }
    void keyPressEvent(QKeyEvent *event) override { counted([&] { Control::keyPressEvent(event); }); }
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent *event) override { counted([&] { Control::wheelEvent(event); }); }
#endif

private:
    template <typename Handle>
    void counted(Handle handle)
    {
        ++m_userAction;
        handle();
        --m_userAction;
    }

    int m_userAction = 0;
};

} // namespace platform::ui

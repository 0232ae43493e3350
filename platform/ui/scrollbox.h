#pragma once
// Scroll box: a frame that scrolls the one widget it holds, as large as the box allows.

#include <QScrollArea>

namespace platform::ui {

// Takes no focus: a click on it, or on a button inside that takes none, leaves the focus where it
// is (Qt would give it to the nearest parent that takes a click). Tab into its widget still
// scrolls the control reached into view.
class ScrollBox : public QScrollArea
{
public:
    explicit ScrollBox(QWidget *parent = nullptr);
};

} // namespace platform::ui

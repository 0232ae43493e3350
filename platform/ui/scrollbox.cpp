/*
 * Sets up a scroll area with no frame and no focus that resizes its held widget.
 */
#include "platform/ui/scrollbox.h"

namespace platform::ui {

ScrollBox::ScrollBox(QWidget *parent) : QScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
}

} // namespace platform::ui

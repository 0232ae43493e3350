#pragma once
// Cancel buttons and the input they throw away.
//
// A click on a cancel button (`Abbruch`, `Abbrechen`, a navigator's cancel) drops what is being
// typed, unchecked: an edit or grid cell left for it by a mouse press is neither checked nor
// handed in. Only a completed click drops it: a press released elsewhere, or the focus arriving
// by Tab, throws nothing away.

#include <functional>

class QFocusEvent;
class QWidget;

namespace platform::ui {

// Marks a control whose click throws away what is being typed. Buttons with Cancel or the modal
// result mrCancel count without being marked.
void setDiscardsInput(QWidget *control, bool on = true);
bool discardsInput(const QWidget *control);

// Whether `control` lost the focus (event) to a mouse press on a cancel button. Then nothing it
// holds is checked, handed in or dropped now: the completed click runs `drop` before the button's
// own handler, and a press released elsewhere gives the focus back to `control`, its text intact.
bool leftForCancelPress(QWidget *control, const QFocusEvent *event, std::function<void()> drop);

} // namespace platform::ui

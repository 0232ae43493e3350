#pragma once
// Checks on the MDI children of a program's main window.

#include "platform/ui/mdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

// The form's MDI window is shown maximised over the whole client area.
inline ::testing::AssertionResult maximisedChild(platform::ui::MdiFrame *frame, QWidget *form)
{
    QMdiSubWindow *w = platform::ui::mdiWindowOf(form);
    if (!w)
        return ::testing::AssertionFailure() << "not an MDI child";
    const QString name = form->objectName();
    if (!w->isVisible() || !w->isMaximized())
        return ::testing::AssertionFailure() << name.toStdString() << " not shown maximised";
    if (w->geometry() != frame->mdiArea()->viewport()->rect())
        return ::testing::AssertionFailure() << name.toStdString() << " does not fill the client area";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport

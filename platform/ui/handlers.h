#pragma once
// Runs an event handler so that no exception leaves it: errors go to the central error display
// and the control stays usable.

#include "platform/ui/application.h"

#include <utility>

namespace platform::ui {

template<class F>
bool runHandler(F &&f)
{
    return platform::ui::guarded(std::forward<F>(f));
}

} // namespace platform::ui

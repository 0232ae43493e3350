#include "support/events.h"

#include <QCoreApplication>
#include <QEvent>

namespace testsupport {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport

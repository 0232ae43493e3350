#pragma once

namespace testsupport {

// Deletes now the objects that deleteLater() queued.
void flushDeletes();

} // namespace testsupport

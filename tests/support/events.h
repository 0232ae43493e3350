#pragma once

#include <QString>

namespace testsupport {

// Deletes now the objects that deleteLater() queued.
void flushDeletes();
// Types text key by key into whatever has the keyboard focus when each key comes, as a user's
// keyboard does (any characters, umlauts included); fails the test when nothing has the focus.
void typeText(const QString &text);

} // namespace testsupport

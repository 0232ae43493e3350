#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The whole file, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString &path);

// The bytes this process's read calls have returned so far (rchar); -1 where the system does
// not count them.
qint64 bytesReadSoFar();

} // namespace testsupport

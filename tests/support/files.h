#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The whole file, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString &path);

} // namespace testsupport

#include "errors.h"

#include <QCoreApplication>

namespace platform::sys {

Exception::Exception(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toStdString())
{
}

EAbort::EAbort() : Exception(QStringLiteral("Operation abgebrochen")) {}

void Abort()
{
    throw EAbort();
}

EFOpenError fileOpenError(const QString &path)
{
    return EFOpenError(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(path));
}

} // namespace platform::sys

/*
 * Looks up an environment variable by exact name first. Failing that, it returns the first name
 * that matches without regard to case, in the order keys() lists them.
 */
#include "environment.h"

#include <QProcessEnvironment>

namespace platform::sys {

QString environmentValue(const QString &name)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.contains(name))
        return env.value(name);
    for (const QString &key : env.keys())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return env.value(key);
    return QString();
}

} // namespace platform::sys

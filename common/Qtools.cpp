/*
 * Holds the suite's shared helpers: command-line switch tests, opening a target through the shell
 * service, rewriting dates for query literals, the user name, and the folder paths. InitQtools
 * must fill the folder paths before any code reads those globals.
 */
#include "Qtools.h"

#include "platform/sys/arguments.h"
#include "platform/sys/paths.h"
#include "platform/ui/shell.h"

namespace common {

QString SqlDir;
QString TxtDir;
QString WordDir;
QString DatenDir;

bool HasSwitch(const QString &switchText)
{
    if (switchText.isEmpty())
        return false;
    const QStringList args = platform::sys::arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        if (args[i].contains(switchText, Qt::CaseSensitive))
            return true;
    return false;
}

void ShellOpen(const QString &target)
{
    if (target.isEmpty())
        return;
    platform::ui::shellServices().open(target);
}

QString DateToSqlLiteral(const QString &date)
{
    // For example, "24.12.2006" gives "#12/24/2006#".
    return u'#' + date.mid(3, 2) + u'/' + date.mid(0, 2) + u'/' + date.mid(6, 4) + u'#';
}

QString CurrentUserName()
{
    return platform::sys::userName();
}

void InitQtools(bool withDatenDir)
{
    const QString folder = platform::sys::programFolder();
    SqlDir = folder + QStringLiteral("sql/");
    TxtDir = folder + QStringLiteral("txt/");
    WordDir = folder + QStringLiteral("word/");
    // Each path keeps its trailing slash, so callers can append file names directly.
    DatenDir = withDatenDir ? folder + QStringLiteral("daten/") : QString();
}

} // namespace common

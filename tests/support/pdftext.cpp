/*
 * Runs pdftotext with -layout, writing to standard output ("-"), and decodes that output as UTF-8.
 */
#include "pdftext.h"

#include <QProcess>
#include <QStringList>

namespace testsupport {

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A run over 30 seconds, a failure to start, or a nonzero exit code returns the marker string.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testsupport

/*
 * Proposes the file that printing into a file should write to, and remembers the folder chosen for
 * it. lastFolder reads the folder last stored under a fixed registry key and value;
 * printFileProposal joins that folder with the title turned into a file name plus ".pdf";
 * rememberPrintFolder writes a printed file's folder back under the same key, so the next proposal
 * starts there.
 */
#include "printfile.h"

#include "platform/sys/registry.h"

#include <QDir>
#include <QFileInfo>

namespace platform::report {

namespace {

const QString FolderKey = QStringLiteral("\\Software\\Quessel\\Druckdatei");
const QString FolderValue = QStringLiteral("Ordner");

QString lastFolder()
{
    platform::sys::Registry reg;
    if (reg.OpenKey(FolderKey, false) && reg.ValueExists(FolderValue)) {
        const QString folder = reg.ReadString(FolderValue);
        // An empty stored value, or a folder that no longer exists, falls back to the home folder.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

} // namespace

QString fileNameOfTitle(const QString &title)
{
    QString name;
    for (const QChar c : title) {
        if (c == u'/' || c == u'\\')
            name += u'-';
        else if (c.isSpace())
            name += u' ';
        else if (c.category() != QChar::Other_Control && !QStringLiteral(":*?\"<>|").contains(c))
            name += c;
    }
    // simplified() runs spaces together and trims them; the loops below then strip spaces and
    // dots, which a dot can hide: ". a" first loses the dot, then the space. "a/b: c." gives "a-b
    // c.", then "a-b c".
    name = name.simplified();
    const auto trimmed = [](QChar c) { return c == u' ' || c == u'.'; };
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && trimmed(name[first]))
        ++first;
    while (last > first && trimmed(name[last - 1]))
        --last;
    name = name.mid(first, last - first);
    return name.isEmpty() ? QStringLiteral("Bericht") : name;
}

QString printFileProposal(const QString &title)
{
    return QDir(lastFolder()).filePath(fileNameOfTitle(title) + QStringLiteral(".pdf"));
}

void rememberPrintFolder(const QString &file)
{
    platform::sys::Registry reg;
    reg.OpenKey(FolderKey, true);
    reg.WriteString(FolderValue, QFileInfo(file).absolutePath());
}

} // namespace platform::report

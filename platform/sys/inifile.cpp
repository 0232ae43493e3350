/*
 * Reads and writes profile-format settings files through one process-wide cache of parsed texts,
 * keyed by absolute path and guarded by a single mutex. IniFile::text uses a cached entry only
 * while the file's stamp still equals the stamp recorded for it. Otherwise IniText::read parses
 * the file again, indexing by line number the first section of each case-folded name and the first
 * key of each name inside each section. Readers find a line through these indexes and split it
 * again to get its value. Writers copy the current lines, change the copy, save it in the file's
 * encoding and line ends, then drop the cache entry.
 */
#include "inifile.h"

#include "errors.h"
#include "filestamp.h"
#include "textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <limits>
#include <memory>
#include <optional>

namespace platform::sys {

namespace {

// A header needs only a leading '[' after trimming; without ']' the name runs to the line's end,
// so "[Main" gives "Main".
bool isSectionLine(QStringView line, QString *name = nullptr)
{
    const QStringView t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    if (name) {
        qsizetype close = t.indexOf(u']');
        if (close < 0)
            close = t.size();
        *name = t.mid(1, close - 1).trimmed().toString();
    }
    return true;
}

// "key=value" outside comments; gives the key and the value, both trimmed.
bool splitKeyLine(QStringView line, QString *key, QString *value)
{
    const QStringView t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return false;
    const qsizetype eq = t.indexOf(u'=');
    // A result of zero or less rejects lines without '=' and lines that start with it, such as
    // "=x".
    if (eq <= 0)
        return false;
    if (key)
        *key = t.left(eq).trimmed().toString();
    if (value)
        *value = t.mid(eq + 1).trimmed().toString();
    return key == nullptr || !key->isEmpty();
}

// Accepts one sign and then a '$' or "0x" hex prefix, so "-$1F" gives -31.
bool parseInteger(const QString &text, int *out)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    // Rejects an empty number and a second sign: "--5" leaves "-5", whose '-' fails this test.
    if (t.isEmpty() || !t[0].isLetterOrNumber())
        return false;
    bool ok = false;
    qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    if (negative)
        v = -v;
    // An out-of-range value fails without touching *out, so callers keep their default.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    *out = int(v);
    return true;
}

// A file read once for every object on it, kept while its stamp shows no change.
struct CachedText
{
    // The file's stamp when it was parsed; the entry is used only while the current stamp equals
    // it.
    FileStamp stamp;
    std::shared_ptr<const IniText> text;
};

QMutex &cacheMutex()
{
    // Created on first use; every access to cache() is made while this mutex is held.
    static QMutex mutex;
    return mutex;
}

QHash<QString, CachedText> &cache()
{
    static QHash<QString, CachedText> files;
    return files;
}

} // namespace

// The file's lines, and the line of the first section of each name and of the first key of each
// name in it (names case-folded).
struct IniText
{
    QStringList lines;
    // Set when any "\r\n" occurs, so save then ends every line with CRLF.
    bool crlf = false;
    // Set when the bytes are not valid UTF-8; save encodes back to Windows-1252.
    bool cp1252 = false;
    QHash<QString, int> sections;
    // Reads go through findSection, which gives the first header of a name, so keys under a later
    // header with the same name are not found.
    QHash<int, QHash<QString, int>> keys; // by the section's line

    static std::shared_ptr<const IniText> read(const QString &path);
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;
    void save(const QString &path) const;
};

std::shared_ptr<const IniText> IniText::read(const QString &path)
{
    auto text = std::make_shared<IniText>();
    const std::optional<QByteArray> read = readRegularFile(path);
    if (!read)
        return text; // a missing or unreadable file, or one that is no regular file, reads as empty
    const QByteArray &bytes = *read;
    text->cp1252 = !isValidUtf8(bytes.constData(), bytes.size());
    text->crlf = bytes.contains("\r\n");
    QStringList &lines = text->lines;
    lines = decodeText(bytes).split(u'\n');
    // "a\n" splits into ["a", ""]; dropping the empty part keeps save from adding a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    // Key lines before the first header belong to no section and are not indexed.
    int section = -1;
    QString name;
    for (int i = 0; i < lines.size(); ++i) {
        QString &line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (isSectionLine(line, &name)) {
            section = i;
            const QString folded = name.toCaseFolded();
            if (!text->sections.contains(folded))
                text->sections.insert(folded, i);
        } else if (section >= 0 && splitKeyLine(line, &name, nullptr)) {
            QHash<QString, int> &keys = text->keys[section];
            const QString folded = name.toCaseFolded();
            if (!keys.contains(folded))
                keys.insert(folded, i);
        }
    }
    return text;
}

int IniText::findSection(const QString &section) const
{
    // Trimmed and case-folded as at indexing, so " main " finds [Main].
    return sections.value(section.trimmed().toCaseFolded(), -1);
}

int IniText::findKey(int sectionLine, const QString &key) const
{
    const auto it = keys.constFind(sectionLine);
    return it == keys.constEnd() ? -1 : it->value(key.trimmed().toCaseFolded(), -1);
}

void IniText::save(const QString &path) const
{
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    // Every line, the last included, gets a line end, so a file without a final one gains it.
    for (const QString &line : lines)
        text += line + eol;
    const QByteArray bytes = cp1252 ? toCp1252(text) : text.toUtf8();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw EInOutError(QStringLiteral("Fehler beim Schreiben von %1").arg(path));
}

IniFile::IniFile(const QString &path) : m_path(path)
{
}

std::shared_ptr<const IniText> IniFile::text() const
{
    // Keyed by absolute path, so different spellings of one path share an entry.
    const QString key = QFileInfo(m_path).absoluteFilePath();
    const FileStamp before = FileStamp::of(m_path);
    {
        const QMutexLocker lock(&cacheMutex());
        const auto it = cache().constFind(key);
        if (it != cache().constEnd() && it->stamp == before)
            return it->text;
    }
    const std::int64_t readAt = FileStamp::now();
    std::shared_ptr<const IniText> text = IniText::read(m_path);
    const FileStamp after = FileStamp::of(m_path);
    const QMutexLocker lock(&cacheMutex());
    // The text is cached only if the stamp did not change during the read and passes the settledAt
    // check against the read time; otherwise any old entry is dropped and this parse serves this
    // call only.
    if (after == before && after.settledAt(readAt))
        cache().insert(key, {after, text});
    else
        cache().remove(key);
    return text;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const std::shared_ptr<const IniText> t = text();
    const int s = t->findSection(section);
    const int k = s < 0 ? -1 : t->findKey(s, key);
    if (k < 0)
        return def;
    QString value;
    // The value comes from splitting the stored line again, so it is trimmed; "key=" gives an
    // empty string, not def.
    splitKeyLine(t->lines[k], nullptr, &value);
    return value;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    int v = def;
    // An empty default makes a missing key fail to parse and so return def.
    if (!parseInteger(ReadString(section, key, QString()), &v))
        return def;
    return v;
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // Any non-zero integer reads as true; text such as "true" fails to parse and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const QString &section) const
{
    return text()->findSection(section) >= 0;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    const std::shared_ptr<const IniText> t = text();
    const int s = t->findSection(section);
    return s >= 0 && t->findKey(s, key) >= 0;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    QString clean = value;
    // CRLF is replaced first, so it becomes one blank, not two.
    clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
    clean.replace(u'\r', u' ');
    clean.replace(u'\n', u' ');

    const std::shared_ptr<const IniText> current = text();
    IniText changed;
    changed.crlf = current->crlf;
    changed.cp1252 = current->cp1252;
    QStringList &lines = changed.lines;
    lines = current->lines;
    const int s = current->findSection(section);
    if (s < 0) {
        // A blank line separates the new section unless the file is empty or already ends blank.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << u'[' + section.trimmed() + u']';
        lines << key.trimmed() + u'=' + clean;
    } else if (const int k = current->findKey(s, key); k >= 0) {
        QString name;
        splitKeyLine(lines[k], &name, nullptr);
        // The key keeps its spelling from the file; "Width = 5" becomes "Width=7".
        lines[k] = name + u'=' + clean;
    } else {
        // After the section's last non-blank line, so blank lines before the next section stay.
        int last = s;
        // The scan stops at the next header, so the key stays inside its section.
        for (int i = s + 1; i < lines.size() && !isSectionLine(lines[i]); ++i)
            if (!QStringView(lines[i]).trimmed().isEmpty())
                last = i;
        lines.insert(last + 1, key.trimmed() + u'=' + clean);
    }
    changed.save(m_path);
    // Read again at the next call: the file's stamp is too fresh to be trusted.
    const QMutexLocker lock(&cacheMutex());
    cache().remove(QFileInfo(m_path).absoluteFilePath());
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace platform::sys

#include "inifile.h"

#include "errors.h"
#include "textfile.h"

#include <QFile>

#include <limits>

namespace platform::sys {

namespace {

bool isSectionLine(const QString &line, QString *name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    if (name) {
        qsizetype close = t.indexOf(u']');
        if (close < 0)
            close = t.size();
        *name = t.mid(1, close - 1).trimmed();
    }
    return true;
}

// "key=value" outside comments; gives the key and the value, both trimmed.
bool splitKeyLine(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return false;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return false;
    if (key)
        *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return key == nullptr || !key->isEmpty();
}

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
    if (t.isEmpty() || !t[0].isLetterOrNumber())
        return false;
    bool ok = false;
    qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    *out = int(v);
    return true;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    load();
}

void IniFile::load() const
{
    m_lines.clear();
    const std::optional<QByteArray> read = readRegularFile(m_path);
    if (!read)
        return; // a missing or unreadable file, or one that is no regular file, reads as empty
    const QByteArray &bytes = *read;
    m_cp1252 = !isValidUtf8(bytes.constData(), bytes.size());
    m_crlf = bytes.contains("\r\n");
    const QString text = decodeText(bytes);
    m_lines = text.split(u'\n');
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast(); // the line end of the last line
    for (QString &line : m_lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
}

void IniFile::save() const
{
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString &line : m_lines)
        text += line + eol;
    const QByteArray bytes = m_cp1252 ? toCp1252(text) : text.toUtf8();
    QFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        throw EInOutError(QStringLiteral("Fehler beim Schreiben von %1").arg(m_path));
}

int IniFile::findSection(const QString &section) const
{
    const QString wanted = section.trimmed();
    QString name;
    for (int i = 0; i < m_lines.size(); ++i)
        if (isSectionLine(m_lines[i], &name) && name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    const QString wanted = key.trimmed();
    QString name;
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        if (isSectionLine(m_lines[i]))
            break;
        if (splitKeyLine(m_lines[i], &name, nullptr) && name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    load();
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return def;
    QString name, value;
    splitKeyLine(m_lines[k], &name, &value);
    return value;
}

int IniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    int v = def;
    if (!parseInteger(ReadString(section, key, QString()), &v))
        return def;
    return v;
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const QString &section) const
{
    load();
    return findSection(section) >= 0;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    load();
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    load();
    QString clean = value;
    clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
    clean.replace(u'\r', u' ');
    clean.replace(u'\n', u' ');

    const int s = findSection(section);
    if (s < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << u'[' + section.trimmed() + u']';
        m_lines << key.trimmed() + u'=' + clean;
    } else if (const int k = findKey(s, key); k >= 0) {
        QString name;
        splitKeyLine(m_lines[k], &name, nullptr);
        m_lines[k] = name + u'=' + clean;
    } else {
        // After the section's last non-blank line, so blank lines before the next section stay.
        int last = s;
        for (int i = s + 1; i < m_lines.size() && !isSectionLine(m_lines[i]); ++i)
            if (!m_lines[i].trimmed().isEmpty())
                last = i;
        m_lines.insert(last + 1, key.trimmed() + u'=' + clean);
    }
    save();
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

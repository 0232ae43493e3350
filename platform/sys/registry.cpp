/*
 * Emulates a case-insensitive registry on QSettings. Key segments and value names are lower-cased
 * and percent-encoded into slash-separated group paths. Values are stored as text tagged "i:" or
 * "s:" with their type. Every call opens a fresh QSettings, either on the native store or on a
 * file under the folder set by setRegistryFolder. A Registry keeps only its open key path, so
 * values resolve under the last key OpenKey opened, or at the top level when none is open.
 */
#include "registry.h"

#include "errors.h"

#include <QSettings>
#include <QUrl>

#include <memory>

namespace platform::sys {

namespace {

QString g_folder;

// Marks a key that exists without values; percent-encoded names never start with a bare '%'.
const QString KeyMarker = QStringLiteral("%key");

std::unique_ptr<QSettings> openSettings()
{
    if (g_folder.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Quessel"), QStringLiteral("registry"));
    return std::make_unique<QSettings>(g_folder + QStringLiteral("/Quessel/registry.conf"),
                                       QSettings::NativeFormat);
}

QString encodeName(const QString &name)
{
    // Lower-casing gives the case-insensitive match, and percent-encoding keeps a '/' inside a
    // name from splitting it into groups.
    return QString::fromLatin1(QUrl::toPercentEncoding(name.toLower()));
}

// "\Software\Quessel\protokan" -> "software/quessel/protokan"
QStringList foldedSegments(const QString &key)
{
    QStringList out;
    QString k = key;
    // Both separators are accepted, and empty segments from leading, doubled or trailing
    // separators are skipped, so "\a\\B\" gives "a/b".
    k.replace(u'/', u'\\');
    for (const QString &seg : k.split(u'\\', Qt::SkipEmptyParts))
        out << encodeName(seg);
    return out;
}

bool keyExists(QSettings &s, const QString &key)
{
    if (key.isEmpty())
        return true;
    s.beginGroup(key);
    // A group exists only while it holds a value or a subgroup, and the marker written by OpenKey
    // gives an empty key one.
    const bool exists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    s.endGroup();
    return exists;
}

[[noreturn]] void readError(const QString &name)
{
    throw ERegistryException(QStringLiteral("Fehler beim Holen der Daten für '%1'").arg(name));
}

[[noreturn]] void typeError(const QString &name)
{
    throw ERegistryException(QStringLiteral("Ungültiger Datentyp für '%1'").arg(name));
}

// Values are kept with their type: "i:<number>" for integers, "s:<text>" for texts.
QString readRaw(const QString &path, const QString &name)
{
    auto s = openSettings();
    const QVariant v = s->value(path);
    if (!v.isValid())
        readError(name);
    return v.toString();
}

void writeRaw(const QString &path, const QString &name, const QString &raw)
{
    auto s = openSettings();
    s->setValue(path, raw);
    s->sync();
    if (s->status() != QSettings::NoError)
        throw ERegistryException(QStringLiteral("Fehler beim Setzen der Daten für '%1'").arg(name));
}

} // namespace

Registry::~Registry()
{
    CloseKey();
}

bool Registry::OpenKey(const QString &key, bool canCreate)
{
    QStringList segments = foldedSegments(key);
    // A key without a leading separator is appended to the open key, e.g. "sub" under
    // "software/quessel" gives "software/quessel/sub".
    const bool relative = !key.startsWith(u'\\') && !key.startsWith(u'/');
    if (relative && !m_key.isEmpty())
        segments.prepend(m_key);
    const QString path = segments.join(u'/');

    auto s = openSettings();
    if (keyExists(*s, path)) {
        m_key = path;
        return true;
    }
    if (!canCreate)
        return false;
    s->setValue(path + u'/' + KeyMarker, true);
    s->sync();
    // When the write fails, m_key keeps the key that was open before.
    if (s->status() != QSettings::NoError)
        return false;
    m_key = path;
    return true;
}

void Registry::CloseKey()
{
    m_key.clear();
}

QString Registry::valuePath(const QString &name) const
{
    const QString encoded = encodeName(name);
    return m_key.isEmpty() ? encoded : m_key + u'/' + encoded;
}

bool Registry::ValueExists(const QString &name) const
{
    return openSettings()->contains(valuePath(name));
}

int Registry::ReadInteger(const QString &name) const
{
    const QString raw = readRaw(valuePath(name), name);
    bool ok = false;
    // A text tag, or a number that does not parse (such as "i:12x"), leaves ok false and raises
    // the type error.
    const int v = raw.startsWith(QLatin1String("i:")) ? raw.mid(2).toInt(&ok) : 0;
    if (!ok)
        typeError(name);
    return v;
}

bool Registry::ReadBool(const QString &name) const
{
    return ReadInteger(name) != 0;
}

QString Registry::ReadString(const QString &name) const
{
    const QString raw = readRaw(valuePath(name), name);
    if (!raw.startsWith(QLatin1String("s:")))
        typeError(name);
    return raw.mid(2);
}

void Registry::WriteInteger(const QString &name, int value)
{
    writeRaw(valuePath(name), name, QStringLiteral("i:") + QString::number(value));
}

void Registry::WriteBool(const QString &name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

void Registry::WriteString(const QString &name, const QString &value)
{
    writeRaw(valuePath(name), name, QStringLiteral("s:") + value);
}

void setRegistryFolder(const QString &folder)
{
    g_folder = folder;
}

} // namespace platform::sys

#pragma once
// Settings files in the Windows profile format: [section], key=value, names without regard to
// case, values raw. Lines the class does not understand are kept when the file is written.
// Like the profile API, every call works on the file as it is on disk at that moment, so two
// objects on the same file see each other's writes. A file is read once and kept for every object
// on it; it is read again only when its stamp shows a change (or while its last change is too
// fresh to tell). The file is read as UTF-8 or Windows-1252 and written back in the encoding and
// line ends it had (a new file: UTF-8, LF).

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::sys {

struct IniText;

class IniFile
{
public:
    // A missing file reads as empty.
    explicit IniFile(const QString &path);

    const QString &fileName() const { return m_path; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    // Writes go to the file at once (as the profile API does). A line break in a value is written
    // as a blank so that it cannot break the file apart. EInOutError when the file cannot be written.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

private:
    // The file as it is on disk now.
    std::shared_ptr<const IniText> text() const;

    QString m_path;
};

} // namespace platform::sys

#pragma once
// Settings files in the Windows profile format: [section], key=value, names without regard to
// case, values raw. Lines the class does not understand are kept when the file is written.
// Like the profile API, every call works on the file as it is on disk at that moment, so two
// objects on the same file see each other's writes. The file is read as UTF-8 or Windows-1252
// and written back in the encoding and line ends it had (a new file: UTF-8, LF).

#include <QString>
#include <QStringList>

namespace platform::sys {

class IniFile
{
public:
    // Reads the file when it exists; a missing file reads as empty.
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
    int findSection(const QString &section) const;
    int findKey(int sectionLine, const QString &key) const;
    void load() const;
    void save() const;

    QString m_path;
    mutable QStringList m_lines;
    mutable bool m_crlf = false;
    mutable bool m_cp1252 = false;
};

} // namespace platform::sys

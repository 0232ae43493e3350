#pragma once
// The current user's registry, kept in QSettings (organisation "Quessel"). Key paths such as
// "\Software\Quessel\protokan" are matched without regard to case. Reading a value that was never
// written raises ERegistryException "Fehler beim Holen der Daten für '%s'".

#include <QString>

namespace platform::sys {

class Registry
{
public:
    Registry() = default;
    ~Registry();

    // Opens a key; with canCreate false a key never written is not opened (returns false).
    bool OpenKey(const QString &key, bool canCreate);
    void CloseKey();
    bool ValueExists(const QString &name) const;

    int ReadInteger(const QString &name) const;
    bool ReadBool(const QString &name) const;
    QString ReadString(const QString &name) const;
    void WriteInteger(const QString &name, int value);
    void WriteBool(const QString &name, bool value);
    void WriteString(const QString &name, const QString &value);

private:
    QString valuePath(const QString &name) const;
    QString m_key; // folded key path, empty while no key is open
};

// Where the registry lives: tests point it at a temporary folder; an empty folder returns to the
// user's own.
void setRegistryFolder(const QString &folder);

} // namespace platform::sys

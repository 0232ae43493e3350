#pragma once
// A tmpfs mounted over a folder for the length of a test, so that the folder can be turned into a
// medium the program may only read. Mounting needs the right to mount; without it mounted() is
// false and the test skips.

#include <QDir>
#include <QString>

#include <cstdlib>

namespace testsupport {

class TmpfsMount
{
public:
    // Creates the folder and mounts an empty tmpfs over it.
    explicit TmpfsMount(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = run(QStringLiteral("mount -t tmpfs none '%1' 2>/dev/null"));
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            run(QStringLiteral("umount '%1' 2>/dev/null"));
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool mounted() const { return m_mounted; }
    // Mounts it again read-only; false when that fails.
    bool makeReadOnly() const { return run(QStringLiteral("mount -o remount,ro '%1'")); }

private:
    bool run(const QString &command) const { return ::system(qPrintable(command.arg(m_folder))) == 0; }

    QString m_folder;
    bool m_mounted = false;
};

// A folder seen a second time at another path, read-only (a bind mount): a copy of a program that
// opens the file there may only read it while another copy writes through the folder itself.
class ReadOnlyView
{
public:
    ReadOnlyView(const QString &folder, const QString &view) : m_view(view)
    {
        QDir().mkpath(view);
        m_mounted = run(QStringLiteral("mount --bind '%1' '%2' 2>/dev/null").arg(folder, view));
        if (m_mounted && !run(QStringLiteral("mount -o remount,bind,ro '%1' 2>/dev/null").arg(view))) {
            run(QStringLiteral("umount '%1' 2>/dev/null").arg(view));
            m_mounted = false;
        }
    }
    ~ReadOnlyView()
    {
        if (m_mounted)
            run(QStringLiteral("umount '%1' 2>/dev/null").arg(m_view));
    }
    ReadOnlyView(const ReadOnlyView &) = delete;
    ReadOnlyView &operator=(const ReadOnlyView &) = delete;

    bool mounted() const { return m_mounted; }

private:
    static bool run(const QString &command) { return ::system(qPrintable(command)) == 0; }

    QString m_view;
    bool m_mounted = false;
};

} // namespace testsupport

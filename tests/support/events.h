#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// Deletes now the objects that deleteLater() queued.
void flushDeletes();
// Types text key by key into whatever has the keyboard focus when each key comes, as a user's
// keyboard does (any characters, umlauts included); fails the test when nothing has the focus.
void typeText(const QString &text);

// Presses the left mouse button on a button and releases it outside, as a user who thinks better
// of a click does: no click.
void pressAndReleaseElsewhere(QWidget *button);

// Records every move of the keyboard focus while it lives, as "old -> new" by objectName (or
// class name), so a test sees a focus that went away and came back.
class FocusMoves
{
public:
    FocusMoves();
    ~FocusMoves();
    FocusMoves(const FocusMoves &) = delete;
    FocusMoves &operator=(const FocusMoves &) = delete;

    const QStringList &moves() const { return m_moves; }
    void clear() { m_moves.clear(); }

private:
    QStringList m_moves;
    QMetaObject::Connection m_connection;
};

} // namespace testsupport

/*
 * Helpers that drive the Qt application as a user would: running queued deletes, typing text key
 * by key, a press released outside its button, and recording focus changes through a connection
 * held for the recorder's lifetime.
 */
#include "support/events.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void typeText(const QString &text)
{
    for (const QChar c : text) {
        // The focus is looked up again for each character, so a key that moves the focus sends
        // later keys to the new control.
        QWidget *target = QApplication::focusWidget();
        if (!target) {
            ADD_FAILURE() << "no control has the keyboard focus to type \"" << text.toStdString() << "\" into";
            return;
        }
        // Only ASCII letters and digits get their own upper-case key code and space gets
        // Key_Space; everything else is Key_unknown, carrying the character as event text.
        const Qt::Key key = c.isLetterOrNumber() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode())
            : c == u' '                                               ? Qt::Key_Space
                                                                      : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
    }
}

void pressAndReleaseElsewhere(QWidget *button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(button->width() + 40, -40));
    QTest::qWait(10);
}

namespace {

QString nameOf(const QWidget *w)
{
    if (!w)
        return QStringLiteral("nothing");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

} // namespace

FocusMoves::FocusMoves()
{
    m_connection = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget *old, QWidget *now) {
        m_moves << nameOf(old) + QStringLiteral(" -> ") + nameOf(now);
    });
}

FocusMoves::~FocusMoves()
{
    QObject::disconnect(m_connection);
}

} // namespace testsupport

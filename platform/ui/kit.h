#pragma once
// The window kit: the one way a window creates its named components, its menus and tool buttons,
// and connects its handlers.
//
//   Button1 = make<Button>(this, "Button1", QStringLiteral("OK"));      // new Button("OK", this)
//   Datei1 = addMenu(menuBar(), "Datei1", QStringLiteral("&Datei"));
//   Beenden1 = addItem(Datei1, "Beenden1", QStringLiteral("&Beenden"), Qt::ALT | Qt::Key_F4);
//   on(Beenden1, &QAction::triggered, this, &TFMain::Beenden1Click);
//
// A component's name is its objectName, so tests and tools find it with findChild.
// A handler connected with on() runs guarded: an exception it raises goes to the central error
// display and the window stays usable. Signal arguments the handler does not take are dropped.

#include "platform/ui/application.h"

#include <QAction>
#include <QKeySequence>
#include <QLatin1String>
#include <QMenu>
#include <QMenuBar>
#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace platform::ui {

// Gives an existing object its component name.
template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Creates a component of type W with its parent and name; further arguments go to W's
// constructor before the parent: make<QLabel>(this, "Label1", text) is new QLabel(text, this).
template<class W, class Parent, class... Args>
W *make(Parent *parent, const char *name, Args &&...args)
{
    return named(new W(std::forward<Args>(args)..., parent), name);
}

// A menu of the menu bar, or a submenu; its menu action carries the same name.
QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption);
QMenu *addMenu(QMenu *menu, const char *name, const QString &caption);
// A menu item with its short cut (if it has one); a disabled item is passed enabled = false.
QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {});
// A named separator line.
QAction *addSeparator(QMenu *menu, const char *name = nullptr);
// A tool tip that also shows in the status bar (the class library's Hint).
void setHint(QWidget *widget, const QString &hint);

namespace detail {
template<class Receiver, class Handler, class... A>
void invokeHandler(Receiver *receiver, Handler &handler, A &&...args)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<Handler, Receiver *, A...>)
            std::invoke(handler, receiver, std::forward<A>(args)...);
        else
            std::invoke(handler, receiver);
    } else {
        (void)receiver;
        if constexpr (std::is_invocable_v<Handler, A...>)
            std::invoke(handler, std::forward<A>(args)...);
        else
            std::invoke(handler);
    }
}
} // namespace detail

// Connects a handler (a member function of receiver, or any callable) to a Qt signal; it runs
// guarded and only while receiver exists.
template<class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection on(Sender *sender, Signal signal, Receiver *receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto &&...args) mutable {
        platform::ui::guarded([&] { detail::invokeHandler(receiver, handler, args...); });
    });
}

} // namespace platform::ui

// The kit's names alone, for a form unit: using namespace platform::ui::kit;
namespace platform::ui::kit {
using platform::ui::addItem;
using platform::ui::addMenu;
using platform::ui::addSeparator;
using platform::ui::make;
using platform::ui::named;
using platform::ui::on;
using platform::ui::setHint;
} // namespace platform::ui::kit

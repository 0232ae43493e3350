/*
 * Builds the application object and the way errors reach the user. The constructor installs window
 * activation, the German locale and Qt's German translations. notify() wraps each event delivery,
 * so an exception escaping any handler is shown and the event loop goes on. showCurrentException
 * rethrows the exception in flight to sort it by type, and showException drops EAbort and asks
 * ShowEachErrorOnce before showing. ShowEachErrorOnce objects form a stack through g_showOnce, and
 * only the innermost one is consulted.
 */
#include "application.h"

#include "activation.h"
#include "germanlocale.h"
#include "messages.h"

#include "platform/sys/errors.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

namespace platform::ui {

using platform::sys::EAbort;
using platform::sys::Exception;

namespace {

// Qt's own texts (standard buttons, context menus, print and file dialogs) in German, whatever
// the machine's locale; without the translation files they stay English.
void loadGermanTranslations(QApplication &app)
{
    // The translator is parented to the application, so it is freed with it; when loading fails it
    // is deleted at once rather than installed empty.
    auto *qt = new QTranslator(&app);
    if (qt->load(germanLocale(), QStringLiteral("qt"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    else
        delete qt;
}

// The innermost living ShowEachErrorOnce, or null when none lives; each constructor pushes and
// each destructor pops.
ShowEachErrorOnce *g_showOnce = nullptr;

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    installWindowActivation(this);
    installGermanLocale(this);
    loadGermanTranslations(*this);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        // After the error is shown the event counts as not handled.
        return false;
    }
}

void showException(const std::exception &e)
{
    if (dynamic_cast<const EAbort *>(&e))
        return;
    QString text;
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        text = own->message();
    else
        text = QString::fromUtf8(e.what());
    // With no ShowEachErrorOnce alive, firstTime answers true every time, so each error is shown.
    if (!ShowEachErrorOnce::firstTime(text))
        return;
    messageService().show(text, MsgIcon::Error, MsgButtons::Ok, applicationTitle());
}

void showCurrentException()
{
    try {
        // Rethrows the exception being handled, so that the catch clauses below can tell its type.
        throw;
    } catch (const std::exception &e) {
        showException(e);
    } catch (...) {
        messageService().show(QStringLiteral("Unbekannter Fehler"), MsgIcon::Error, MsgButtons::Ok,
                              applicationTitle());
    }
}

// std::exchange keeps the previous innermost in m_outer and makes this one innermost; the
// destructor restores it, so lifetimes must nest. Texts noted by an outer one are not seen by an
// inner one.
ShowEachErrorOnce::ShowEachErrorOnce() : m_outer(std::exchange(g_showOnce, this))
{
}

ShowEachErrorOnce::~ShowEachErrorOnce()
{
    g_showOnce = m_outer;
}

bool ShowEachErrorOnce::firstTime(const QString &text)
{
    if (!g_showOnce)
        return true;
    // Texts are compared whole and exactly, by a linear search of the list.
    if (g_showOnce->m_shown.contains(text))
        return false;
    g_showOnce->m_shown.append(text);
    return true;
}

bool guarded(const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (...) {
        showCurrentException();
        return false;
    }
}

} // namespace platform::ui

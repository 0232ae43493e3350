#pragma once
// The application object: one QApplication whose notify() shows every escaping exception
// through the message service and leaves the window usable. The silent abort shows nothing.
// It loads Qt's German translations and makes Qt's own widgets format the German way, whatever
// the machine's locale (the programs' start-up and the test main both run it).

#include <QApplication>
#include <QStringList>

#include <exception>
#include <functional>

namespace platform::ui {

class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows an exception as the default error display does (nothing for EAbort).
void showException(const std::exception &e);
// Shows whatever exception is in flight (call inside a catch block).
void showCurrentException();

// Runs f and shows any exception it raises; returns false when one was raised.
// For code that must not let an exception cross a nested event loop or a Qt slot.
bool guarded(const std::function<void()> &f);

// While one lives (a program's start-up), an error already shown is not shown again: every
// dataset that the start opens on a database that could not be opened raises the same error.
class ShowEachErrorOnce
{
public:
    ShowEachErrorOnce();
    ~ShowEachErrorOnce();
    ShowEachErrorOnce(const ShowEachErrorOnce &) = delete;
    ShowEachErrorOnce &operator=(const ShowEachErrorOnce &) = delete;

    // False when the text was shown already while the innermost one lives; notes it.
    static bool firstTime(const QString &text);

private:
    QStringList m_shown;
    ShowEachErrorOnce *m_outer;
};

} // namespace platform::ui

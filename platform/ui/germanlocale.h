#pragma once
// Qt's own widgets and dialogs format the German way whatever the machine's locale: numbers,
// units, dates and file types (the default locale), and the sizes and dates of the file dialogs,
// which Qt takes from the system's locale. The programs' own texts have formatters of their own.

#include <QLocale>

class QObject;

namespace platform::ui {

QLocale germanLocale();

// Makes the German locale the default and installs the file dialogs' German details on the
// application object (done by Application).
void installGermanLocale(QObject *application);

} // namespace platform::ui

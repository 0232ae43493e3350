#pragma once
// Unit Standard: the first or last day of a month as short date text, and the output step that
// every report launcher ends with.

#include <QString>

namespace platform::report {
class Report;
}

namespace velmora {

// The first (ende false) or last (ende true) day of month 1..12 of a year as "dd.mm.yyyy".
// February has 29 days in every year divisible by 4.
QString MonatsDatum(int monat, int jahr, bool ende);

// The choice of the option dialogs' "Ziel": 0 previews (returns when the preview window is
// closed), 1 shows the printer set-up and prints once it is confirmed.
void BerichtAusgeben(platform::report::Report *bericht, int ziel);

// The display mask of amounts in the reports: "#,##0.00 " and the currency symbol.
QString BetragMaske();

} // namespace velmora

/*
 * Builds the first or last date of a month from a table of month lengths, and passes each report
 * to the shared step that previews it or prints it.
 */
#include "velmora/Standard.h"

#include "common/ReportForm.h"
#include "platform/sys/formats.h"

namespace velmora {

namespace {

// Days of January to December; February is set anew on every call.
int Monatstage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

QString MonatsDatum(int monat, int jahr, bool ende)
{
    Monatstage[1] = jahr % 4 == 0 ? 29 : 28;
    // Example: monat 2, jahr 2024, ende true gives tag 29 and the text "29.2.2024", which
    // StrToDate parses and DateToStr writes back as date text.
    const int tag = ende ? Monatstage[monat - 1] : 1;
    const QString text = platform::sys::Format(QStringLiteral("%d.%d.%d"),
                                               {QString::number(tag), QString::number(monat), QString::number(jahr)});
    return platform::sys::DateToStr(platform::sys::StrToDate(text));
}

QString BetragMaske()
{
    return QStringLiteral("#,##0.00 ") + platform::sys::CurrencySymbol;
}

void BerichtAusgeben(platform::report::Report *bericht, int ziel)
{
    common::PreviewOrPrint(bericht, ziel == 1);
}

} // namespace velmora

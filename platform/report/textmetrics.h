#pragma once
// Text measured in millimetres at printer resolution, independent of the screen; the word wrap
// that layout and rendering share.

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform::report {

// A font as the report items request it (Arial, Times New Roman, ...; fontconfig substitutes).
QFont reportFont(const QString &family, double pointSize, bool bold = false, bool italic = false,
                 bool underline = false);

double textWidthMm(const QFont &font, const QString &text);
// Pixels to the millimetre of the resolution texts are measured at; rendering lays text out there.
double textLayoutPixelsPerMm();
double lineHeightMm(const QFont &font);
// Breaks text into lines no wider than width: at blanks, inside a word only when the word alone
// is wider; line breaks in the text are kept.
QStringList wrapText(const QFont &font, const QString &text, double widthMm);

} // namespace platform::report

/*
 * Measures text in millimetres on a 1200 dpi off-screen image rather than on the screen, so a
 * given font and text give the same widths on every machine. metrics keeps one QFontMetricsF per
 * font key. textWidthMm and lineHeightMm scale its pixel results by MmPerPixel. wrapText builds
 * its lines from repeated textWidthMm calls.
 */
#include "textmetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <memory>

namespace platform::report {

namespace {

constexpr double MeasureDpi = 1200;
// 25.4 mm per inch over 1200 pixels per inch gives about 0.0212 mm per pixel.
constexpr double MmPerPixel = 25.4 / MeasureDpi;

const QImage &measureDevice()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // Qt takes resolution per metre: 1200 / 0.0254 is about 47244.09, and adding 0.5 before
        // truncating rounds it to 47244.
        const int dpm = int(MeasureDpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

const QFontMetricsF &metrics(const QFont &font)
{
    // The values are shared pointers, so the reference handed out stays valid when the hash grows.
    // Entries are never removed, so each reference lasts until the program ends.
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = font.key();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return **it;
    auto fm = std::make_shared<QFontMetricsF>(font, &measureDevice());
    cache.insert(key, fm);
    return *fm;
}

} // namespace

QFont reportFont(const QString &family, double pointSize, bool bold, bool italic, bool underline)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

double textWidthMm(const QFont &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text) * MmPerPixel;
}

double textLayoutPixelsPerMm()
{
    // About 47.24 pixels per millimetre, the inverse of the scale every measurement here uses.
    return 1 / MmPerPixel;
}

double lineHeightMm(const QFont &font)
{
    return metrics(font).height() * MmPerPixel;
}

QStringList wrapText(const QFont &font, const QString &text, double widthMm)
{
    QStringList out;
    // CRLF is folded first so that it counts as one break and not two; lone CRs follow.
    const QString normalized = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                   .replace(u'\r', u'\n');
    const QStringList paragraphs = normalized.split(u'\n');
    for (const QString &para : paragraphs) {
        // Empty parts are skipped, so runs of blanks collapse to one and an empty paragraph still
        // yields a single empty line.
        const QStringList words = para.split(u' ', Qt::SkipEmptyParts);
        QString line;
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (textWidthMm(font, candidate) <= widthMm) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) {
                out << line;
                line.clear();
            }
            // A word wider than the column is broken where it no longer fits.
            while (textWidthMm(font, word) > widthMm && word.size() > 1) {
                // n starts at 1, so each piece keeps at least one character even when that
                // character alone is wider than the column. With room for three characters,
                // "abcdefg" gives "abc" and "def", and "g" starts the next line.
                int n = 1;
                while (n < word.size() && textWidthMm(font, word.left(n + 1)) <= widthMm)
                    ++n;
                out << word.left(n);
                word = word.mid(n);
            }
            line = word;
        }
        out << line;
    }
    return out;
}

} // namespace platform::report

// The page check itself, on a small report laid out by the engine: it finds what it is meant to.
#include "pagecheck.h"

#include "platform/report/report.h"

#include <gtest/gtest.h>

using namespace platform::report;

TEST(PageCheck, FindsOverlapsCutsAndTextsPastTheMargin)
{
    Report r;
    r.Page().leftMargin = 20;
    auto *title = new Band(&r, BandType::Title, QStringLiteral("Titel"), 20);
    auto *a = new Label(title, QStringLiteral("A"), QStringLiteral("Gesamt Kunde"), QRectF(0, 0, 20, 5));
    a->setFixedLine(); // cut, but not into its neighbour
    new Label(title, QStringLiteral("B"), QStringLiteral("Gewinn"), QRectF(20.5, 0, 20, 5));
    new Label(title, QStringLiteral("C"), QStringLiteral("Unternehmer"), QRectF(60, 0, 5, 5)); // runs into D
    new Label(title, QStringLiteral("D"), QStringLiteral("x"), QRectF(70, 0, 5, 5));
    new Shape(title, QStringLiteral("E"), ShapeKind::HorzLine, QRectF(170, 10, 20, 2)); // past the margin
    r.Prepare();
    const PageList &pages = r.Pages();

    const QStringList faults = reportpages::layoutFaults(pages, 20, 200);
    ASSERT_EQ(faults.size(), 3) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults[0].contains("'Gesamt Kunde' (Titel/A) is cut")) << faults[0].toStdString();
    EXPECT_TRUE(faults[1].contains("Titel/E reaches from 190.0 to 210.0 mm")) << faults[1].toStdString();
    EXPECT_TRUE(faults[2].contains("'Unternehmer' (Titel/C) overlaps 'x' (Titel/D)")) << faults[2].toStdString();
    EXPECT_EQ(reportpages::layoutFaults(pages, 20, 200, {"A"}).size(), 2);
}

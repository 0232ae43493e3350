#include "velmora/BVerbrauchdurchschnitt.h"

#include "velmora/Daten.h"

#include "common/Report.h"
#include "platform/sys/formats.h"
#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::report;
using namespace platform::db;

QPointer<TBe_VerbrauchDS> Be_VerbrauchDS;

namespace {

QFont reportFont(const char *family, int points, bool bold = false)
{
    QFont f(QLatin1String(family), points);
    f.setBold(bold);
    return f;
}

} // namespace

TBe_VerbrauchDS::TBe_VerbrauchDS(QWidget *owner) : platform::ui::Form(owner)
{
    platform::ui::named(this, "Be_VerbrauchDS");
    setVisible(false);
    DetailTable = platform::ui::make<Table>(this, "DetailTable");
    DetailTable->SetDatabaseName(QStringLiteral("zeb"));
    DetailTable->SetTableName(QStringLiteral("Verbrauch.DB"));
    DetailTable->AddField(QStringLiteral("Id"), ftAutoInc);
    DetailTable->AddField(QStringLiteral("Fid"), ftInteger);
    DetailTable->AddField(QStringLiteral("Datum"), ftDate);
    DetailTable->AddField(QStringLiteral("Vtyp"), ftInteger);
    DetailTable->AddField(QStringLiteral("Std"), ftFloat);
    DetailTable->AddField(QStringLiteral("Menge"), ftFloat);
    DetailTable->AddField(QStringLiteral("Preis"), ftCurrency)->SetCurrency(true);
    AddGesamtpreisField(*DetailTable);
    DetailTable->OnCalcFields = [this](DataSet &d) { DetailTableCalcFields(d); };

    buildReport();
    // A table that cannot be opened stops the launch with its error.
    FormCreate();
}

TBe_VerbrauchDS::~TBe_VerbrauchDS() = default;

void TBe_VerbrauchDS::buildReport()
{
    Bericht = new Report(this, QStringLiteral("Bericht"));
    PageSetup &page = Bericht->Page();
    page.paper = QSizeF(210, 297);
    page.orientation = Orientation::Portrait;
    page.leftMargin = 10;
    page.rightMargin = 10;
    page.topMargin = 10;
    page.bottomMargin = 10;
    Bericht->setFont(reportFont("Times New Roman", 10));
    Bericht->setPrintIfEmpty(false);
    Bericht->setDataSet(DetailTable);

    auto *title = new Band(Bericht, BandType::Title, QStringLiteral("TitleBand1"), 26);
    auto *titleText = new SysData(title, QStringLiteral("QRSysData1"), SysDataKind::ReportTitle, QRectF(0, 1, 190, 9));
    titleText->setFont(reportFont("Times New Roman", 20, true));
    titleText->setAlignment(Qt::AlignHCenter);
    titleText->setAlignToBand(true);
    auto *date = new SysData(title, QStringLiteral("QRSysData2"), SysDataKind::Date, QRectF(150, 11, 40, 4));
    date->setFont(reportFont("Arial", 8));
    date->setAlignment(Qt::AlignRight);
    Zeitraum = new Label(title, QStringLiteral("Zeitraum"), QString(), QRectF(0, 17, 190, 6));
    Zeitraum->setFont(reportFont("Times New Roman", 12, true));
    Zeitraum->setAlignment(Qt::AlignHCenter);
    Zeitraum->setAlignToBand(true);
    kfz = new Label(title, QStringLiteral("kfz"), QString(), QRectF(0, 17, 60, 6));
    kfz->setFont(reportFont("Times New Roman", 12, true));
    kfz->setFixedLine();

    // Read for the sums only.
    auto *detail = new Band(Bericht, BandType::Detail, QStringLiteral("DetailBand1"), 5);
    detail->setEnabled(false);

    auto *summary = new Band(Bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 44);
    summary->setFont(reportFont("Times New Roman", 12));
    const struct { const char *label; const char *name; const char *expr; const char *mask; } sums[] = {
        {"Zeit gesamt:", "zeit", "sum(Std)", "#,### h"},
        {"Menge gesamt:", "menge", "sum(Menge)", "#,### L"},
        {"Preis gesamt:", "preis", "sum(Gesamtpreis)", ""},
    };
    double top = 2;
    for (const auto &s : sums) {
        new Label(summary, QLatin1String("l") + QLatin1String(s.name), QLatin1String(s.label), QRectF(0, top, 40, 6));
        auto *e = new Expr(summary, QLatin1String(s.name), QLatin1String(s.expr), QRectF(40, top, 45, 6));
        e->setAlignment(Qt::AlignRight);
        e->setMask(QLatin1String(s.mask));
        if (QByteArray(s.name) == "preis")
            preis = e;
        top += 7;
    }
    new Shape(summary, QStringLiteral("QRShape1"), ShapeKind::HorzLine, QRectF(0, top, 100, 1));
    top += 2;
    const QFont bold = reportFont("Times New Roman", 12, true);
    auto *avg = new Label(summary, QStringLiteral("lDurchschnitt"), QStringLiteral("Durchschnitt:"), QRectF(0, top, 40, 6));
    avg->setFont(bold);
    const struct { const char *name; const char *expr; } ratios[] = {
        {"proStunde", "sum(menge) / sum(std)"},
        {"proLiter", "sum(gesamtpreis) / sum(menge)"},
    };
    for (const auto &r : ratios) {
        auto *e = new Expr(summary, QLatin1String(r.name), QLatin1String(r.expr), QRectF(40, top, 45, 6));
        e->setMask(QStringLiteral("##0.00"));
        e->setFont(bold);
        e->setAlignment(Qt::AlignRight);
        if (QByteArray(r.name) == "proStunde") {
            auto *unit = new Label(summary, QStringLiteral("lLh"), QStringLiteral("L / h"), QRectF(87, top, 20, 6));
            unit->setFont(bold);
        } else {
            sumpreislabel = new Label(summary, QStringLiteral("sumpreislabel"), QString(), QRectF(87, top, 20, 6));
            sumpreislabel->setFont(bold);
        }
        top += 7;
    }

    Bericht->OnPreview = [this] { BerichtPreview(); };
}

void TBe_VerbrauchDS::FormCreate()
{
    DetailTable->Open();
    preis->setMask(QStringLiteral("#,##0.00 ") + platform::sys::CurrencySymbol);
    sumpreislabel->setCaption(platform::sys::CurrencySymbol);
}

void TBe_VerbrauchDS::DetailTableCalcFields(DataSet &dataSet)
{
    CalcGesamtpreis(dataSet);
}

void TBe_VerbrauchDS::BerichtPreview()
{
    common::PreviewBinding(Bericht);
}

} // namespace velmora

#include "velmora/BVerbrauch.h"

#include "velmora/Daten.h"

#include "common/Report.h"
#include "platform/sys/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::report;
using namespace platform::db;

QPointer<TBe_Verbrauch> Be_Verbrauch;

namespace {

QFont reportFont(const char *family, int points, bool bold = false)
{
    QFont f(QLatin1String(family), points);
    f.setBold(bold);
    return f;
}

} // namespace

TBe_Verbrauch::TBe_Verbrauch(QWidget *owner) : platform::ui::Form(owner)
{
    platform::ui::named(this, "Be_Verbrauch");
    setVisible(false);
    using platform::ui::make;
    MasterTable = make<Table>(this, "MasterTable");
    MasterTable->SetDatabaseName(QStringLiteral("zeb"));
    MasterTable->SetTableName(QStringLiteral("Fahrzeug.db"));
    MasterDS = make<DataSource>(this, "MasterDS");
    MasterDS->SetDataSet(MasterTable);

    Typ = make<Table>(this, "Typ");
    Typ->SetDatabaseName(QStringLiteral("zeb"));
    Typ->SetTableName(QStringLiteral("Typ.DB"));
    Typ->AddField(QStringLiteral("Id"), ftInteger);
    Typ->AddField(QStringLiteral("Verbrauch"), ftString, 50);
    Typ->AddField(QStringLiteral("Hersteller"), ftString, 50);
    Typ->AddField(QStringLiteral("FTyp"), ftString, 50);

    DetailTable = make<Table>(this, "DetailTable");
    DetailTable->SetDatabaseName(QStringLiteral("zeb"));
    DetailTable->SetTableName(QStringLiteral("Verbrauch.DB"));
    DetailTable->SetIndexName(QStringLiteral("FIDidx"));
    DetailTable->SetMasterSource(MasterDS);
    DetailTable->SetMasterFields(QStringLiteral("Id"));
    DetailTable->AddField(QStringLiteral("Id"), ftAutoInc);
    DetailTable->AddField(QStringLiteral("Fid"), ftInteger);
    DetailTable->AddField(QStringLiteral("Datum"), ftDate);
    DetailTable->AddField(QStringLiteral("Vtyp"), ftInteger);
    DetailTable->AddField(QStringLiteral("Menge"), ftFloat);
    DetailTable->AddLookupField(QStringLiteral("Verbrauch"), ftString, 30, QStringLiteral("Vtyp"), Typ,
                                QStringLiteral("Id"), QStringLiteral("Verbrauch"));
    AddVerbrauchstdField(*DetailTable);
    DetailTable->AddField(QStringLiteral("Std"), ftFloat);
    DetailTable->AddField(QStringLiteral("Preis"), ftCurrency)->SetCurrency(true);
    AddGesamtpreisField(*DetailTable);
    DetailTable->OnCalcFields = [this](DataSet &d) { DetailTableCalcFields(d); };

    buildReport();
    // A table that cannot be opened stops the launch with its error.
    FormCreate();
}

TBe_Verbrauch::~TBe_Verbrauch() = default;

void TBe_Verbrauch::buildReport()
{
    Bericht = new Report(this, QStringLiteral("Bericht"));
    PageSetup &page = Bericht->Page();
    page.paper = QSizeF(210, 297);
    page.orientation = Orientation::Portrait;
    page.leftMargin = 10;
    page.rightMargin = 10;
    page.topMargin = 10;
    page.bottomMargin = 10;
    page.columns = 2;
    page.columnSpace = 6;
    Bericht->setFont(reportFont("Times New Roman", 10));
    Bericht->setPrintIfEmpty(false);
    Bericht->setDataSet(MasterTable);
    const double width = (210 - 20 - 6) / 2.0;

    auto *title = new Band(Bericht, BandType::Title, QStringLiteral("TitleBand1"), 24);
    auto *titleText = new SysData(title, QStringLiteral("QRSysData1"), SysDataKind::ReportTitle, QRectF(0, 1, 190, 9));
    titleText->setFont(reportFont("Times New Roman", 20, true));
    titleText->setAlignment(Qt::AlignHCenter);
    titleText->setAlignToBand(true);
    auto *date = new SysData(title, QStringLiteral("QRSysData2"), SysDataKind::Date, QRectF(150, 11, 40, 4));
    date->setFont(reportFont("Arial", 8));
    date->setAlignment(Qt::AlignRight);
    Zeitraum = new Label(title, QStringLiteral("Zeitraum"), QString(), QRectF(0, 16, 190, 6));
    Zeitraum->setFont(reportFont("Times New Roman", 12, true));
    Zeitraum->setAlignment(Qt::AlignHCenter);
    Zeitraum->setAlignToBand(true);

    struct Col { const char *name; const char *caption; double left; double width; };
    const Col cols[] = {{"Datum", "Datum", 0, 18}, {"Std", "Std", 19, 12}, {"Menge", "Menge", 32, 14},
                        {"verbrauchstd", "Verbrauch / Std", 47, 22}, {"Gesamtpreis", "Preis", 70, width - 70}};
    auto *header = new Band(Bericht, BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 6);
    header->setFont(reportFont("Arial", 8));
    for (const Col &c : cols) {
        auto *l = new Label(header, QLatin1String("l") + QLatin1String(c.name), QString::fromUtf8(c.caption),
                            QRectF(c.left, 1, c.width, 4));
        if (QByteArray(c.name) != "Datum")
            l->setAlignment(Qt::AlignRight);
    }

    auto *detail = new Band(Bericht, BandType::Detail, QStringLiteral("DetailBand1"), 8);
    detail->setForceNewColumn(true);
    detail->frame().bottom = true;
    auto *name = new DBText(detail, QStringLiteral("Fahrzeug"), MasterTable, QStringLiteral("Fahrzeug"),
                            QRectF(0, 1, width, 6));
    name->setFont(reportFont("Arial", 14, true));
    name->setFixedLine();

    auto *sub = new Band(Bericht, BandType::SubDetail, QStringLiteral("QRSubDetail1"), 5);
    sub->setDataSet(DetailTable);
    sub->setMaster(detail);
    group = new Band(Bericht, BandType::GroupHeader, QStringLiteral("group"), 6);
    group->setMaster(sub);
    group->setExpression(QStringLiteral("DetailTable.Vtyp"));
    auto *typ = new Expr(group, QStringLiteral("Verbrauch"), QStringLiteral("DetailTable.Verbrauch"),
                         QRectF(0, 0.5, width, 5));
    typ->setFont(reportFont("Arial", 12, true));
    for (const Col &c : cols) {
        auto *t = new DBText(sub, QLatin1String(c.name), DetailTable, QLatin1String(c.name),
                             QRectF(c.left, 0.5, c.width, 4.5));
        t->setFixedLine();
        if (QByteArray(c.name) != "Datum")
            t->setAlignment(Qt::AlignRight);
        if (QByteArray(c.name) == "Std")
            t->setMask(QStringLiteral("## h"));
        else if (QByteArray(c.name) == "Menge")
            t->setMask(QStringLiteral("## L"));
        else if (QByteArray(c.name) == "Gesamtpreis")
            Preis = t;
    }

    auto *summary = new Band(Bericht, BandType::Summary, QStringLiteral("SummaryBand1"), 18);
    new Shape(summary, QStringLiteral("QRShape1"), ShapeKind::HorzLine, QRectF(0, 0.5, 190, 1));
    const struct { const char *label; const char *name; const char *expr; const char *mask; } sums[] = {
        {"Gesamt-Std", "SumStd", "sum(DetailTable.Std)", "#.00 h"},
        {"Gesamtmenge", "SumMenge", "sum(DetailTable.Menge)", "## L"},
        {"Gesamtpreis", "SumPreis", "sum(DetailTable.Gesamtpreis)", ""},
    };
    double top = 2;
    for (const auto &s : sums) {
        new Label(summary, QLatin1String("l") + QLatin1String(s.name), QLatin1String(s.label), QRectF(0, top, 30, 4.5));
        auto *e = new Expr(summary, QLatin1String(s.name), QLatin1String(s.expr), QRectF(30, top, 40, 4.5));
        e->setAlignment(Qt::AlignRight);
        e->setMask(QLatin1String(s.mask));
        if (QByteArray(s.name) == "SumPreis")
            SumPreis = e;
        top += 5;
    }

    auto *footer = new Band(Bericht, BandType::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    auto *pageNo = new SysData(footer, QStringLiteral("QRSysData3"), SysDataKind::PageNumber, QRectF(150, 1, 40, 4));
    pageNo->setText(QStringLiteral("Seite "));
    pageNo->setFont(reportFont("Arial", 8));
    pageNo->setAlignment(Qt::AlignRight);
    pageNo->setAlignToBand(true);
    footer->setPrintOnLastPage(true);

    Bericht->OnPreview = [this] { BerichtPreview(); };
}

void TBe_Verbrauch::FormCreate()
{
    MasterTable->Open();
    // The lookup source first, so the first records read already find their consumable.
    Typ->Open();
    DetailTable->Open();
    const QString mask = QStringLiteral("#,##0.00 ") + platform::sys::CurrencySymbol;
    Preis->setMask(mask);
    SumPreis->setMask(mask);
}

void TBe_Verbrauch::DetailTableCalcFields(DataSet &dataSet)
{
    CalcVerbrauchstd(dataSet);
    CalcGesamtpreis(dataSet);
}

void TBe_Verbrauch::BerichtPreview()
{
    common::PreviewBinding(Bericht);
}

} // namespace velmora

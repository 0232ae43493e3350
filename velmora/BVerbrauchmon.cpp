#include "velmora/BVerbrauchmon.h"

#include "velmora/Daten.h"

#include "common/Report.h"
#include "platform/sys/formats.h"
#include "platform/ui/kit.h"

namespace velmora {

using namespace platform::report;
using namespace platform::db;

QPointer<TBe_Verbrauchmon> Be_Verbrauchmon;

namespace {

QFont reportFont(const char *family, int points, bool bold = false)
{
    QFont f(QLatin1String(family), points);
    f.setBold(bold);
    return f;
}

const char *const Monate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                              "August", "September", "Oktober", "November", "Dezember"};
const char *const Zeilen[] = {"Stunden", "Menge", "Verbrauch", "Preis"};

} // namespace

QStringList MonatsZellen(const MonatsWerte &werte)
{
    const QString units[] = {QStringLiteral(" h"), QStringLiteral(" L"), QStringLiteral(" L / h"),
                             QStringLiteral(" ") + platform::sys::CurrencySymbol};
    const std::array<double, 12> *rows[] = {&werte.stunden, &werte.menge, &werte.verbrauch, &werte.preis};
    QStringList cells;
    for (int r = 0; r < 4; ++r)
        for (double v : *rows[r])
            cells << QString::number(v, 'f', 2) + units[r];
    return cells;
}

TBe_Verbrauchmon::TBe_Verbrauchmon(QWidget *owner) : platform::ui::Form(owner)
{
    platform::ui::named(this, "Be_Verbrauchmon");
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
    DetailTable->AddField(QStringLiteral("Std"), ftFloat);
    DetailTable->AddField(QStringLiteral("Preis"), ftCurrency)->SetCurrency(true);
    AddGesamtpreisField(*DetailTable);
    DetailTable->OnCalcFields = [this](DataSet &d) { DetailTableCalcFields(d); };

    buildReport();
    // A table that cannot be opened stops the launch with its error.
    FormCreate();
}

TBe_Verbrauchmon::~TBe_Verbrauchmon() = default;

void TBe_Verbrauchmon::buildReport()
{
    Bericht = new Report(this, QStringLiteral("Bericht"));
    PageSetup &page = Bericht->Page();
    page.paper = QSizeF(210, 297);
    page.orientation = Orientation::Landscape;
    page.leftMargin = 10;
    page.rightMargin = 10;
    page.topMargin = 10;
    page.bottomMargin = 10;
    Bericht->setFont(reportFont("Times New Roman", 10));
    Bericht->setPrintIfEmpty(false);
    Bericht->setDataSet(MasterTable);
    const double width = 297 - 20;

    auto *title = new Band(Bericht, BandType::Title, QStringLiteral("TitleBand1"), 24);
    auto *titleText = new SysData(title, QStringLiteral("QRSysData1"), SysDataKind::ReportTitle, QRectF(0, 1, width, 9));
    titleText->setFont(reportFont("Times New Roman", 20, true));
    titleText->setAlignment(Qt::AlignHCenter);
    titleText->setAlignToBand(true);
    auto *date = new SysData(title, QStringLiteral("QRSysData2"), SysDataKind::Date, QRectF(width - 40, 11, 40, 4));
    date->setFont(reportFont("Arial", 8));
    date->setAlignment(Qt::AlignRight);
    Zeitraum = new Label(title, QStringLiteral("Zeitraum"), QString(), QRectF(0, 16, width, 6));
    Zeitraum->setFont(reportFont("Times New Roman", 12, true));
    Zeitraum->setAlignment(Qt::AlignHCenter);
    Zeitraum->setAlignToBand(true);

    DetailBand1 = new Band(Bericht, BandType::Detail, QStringLiteral("DetailBand1"), 42);
    auto *name = new DBText(DetailBand1, QStringLiteral("Fahrzeug"), MasterTable, QStringLiteral("Fahrzeug"),
                            QRectF(0, 1, 150, 6));
    name->setFont(reportFont("Arial", 14, true));
    name->setFixedLine();
    new Shape(DetailBand1, QStringLiteral("QRShape1"), ShapeKind::HorzLine, QRectF(0, 8, width, 1));
    const double first = 22, cell = (width - first) / 12.0;
    auto *monat = new Label(DetailBand1, QStringLiteral("lMonat"), QStringLiteral("Monat"), QRectF(0, 11, first, 5));
    monat->setFont(reportFont("Times New Roman", 10, true));
    monat->frame().bottom = true;
    for (int m = 0; m < 12; ++m) {
        auto *h = new Label(DetailBand1, QStringLiteral("lMonat%1").arg(m + 1), QString::fromUtf8(Monate[m]),
                            QRectF(first + m * cell, 11, cell, 5));
        h->setFont(reportFont("Times New Roman", 10, true));
        h->setAlignment(Qt::AlignRight);
        h->frame().bottom = true;
    }
    for (int r = 0; r < 4; ++r) {
        const double top = 17 + r * 6;
        new Label(DetailBand1, QStringLiteral("l") + QLatin1String(Zeilen[r]), QLatin1String(Zeilen[r]),
                  QRectF(0, top, first, 5));
        for (int m = 0; m < 12; ++m) {
            auto *c = new Label(DetailBand1, QLatin1String(Zeilen[r]) + QString::number(m + 1), QStringLiteral("Betrag"),
                                QRectF(first + m * cell, top, cell, 5));
            c->setAlignment(Qt::AlignRight);
            c->setFixedLine();
            Zellen << c;
        }
    }
    DetailBand1->BeforePrint = [this](Band *, bool &PrintBand) { DetailBand1BeforePrint(PrintBand); };

    auto *footer = new Band(Bericht, BandType::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    auto *pageNo = new SysData(footer, QStringLiteral("QRSysData3"), SysDataKind::PageNumber, QRectF(width - 40, 1, 40, 4));
    pageNo->setText(QStringLiteral("Seite "));
    pageNo->setFont(reportFont("Arial", 8));
    pageNo->setAlignment(Qt::AlignRight);
    pageNo->setAlignToBand(true);
    footer->setPrintOnLastPage(true);

    Bericht->OnPreview = [this] { BerichtPreview(); };
}

void TBe_Verbrauchmon::FormCreate()
{
    MasterTable->Open();
    Typ->Open();
    DetailTable->Open();
}

void TBe_Verbrauchmon::DetailTableCalcFields(DataSet &dataSet)
{
    CalcGesamtpreis(dataSet);
}

void TBe_Verbrauchmon::DetailBand1BeforePrint(bool &)
{
    MonatsWerte w;
    Field *datum = DetailTable->FieldByName(QStringLiteral("Datum"));
    Field *std = DetailTable->FieldByName(QStringLiteral("Std"));
    Field *menge = DetailTable->FieldByName(QStringLiteral("Menge"));
    Field *preis = DetailTable->FieldByName(QStringLiteral("Gesamtpreis"));
    for (DetailTable->First(); !DetailTable->Eof(); DetailTable->Next()) {
        // The record's month; a record without a date belongs to no month.
        if (datum->IsNull())
            continue;
        const int m = datum->AsDateTime().date().month() - 1;
        w.stunden[m] += std->AsFloat();
        w.menge[m] += menge->AsFloat();
        w.preis[m] += preis->IsNull() ? 0.0 : preis->AsCurrency().toDouble();
    }
    for (int m = 0; m < 12; ++m)
        if (w.stunden[m] != 0)
            w.verbrauch[m] = w.menge[m] / w.stunden[m];
    const QStringList cells = MonatsZellen(w);
    for (int i = 0; i < Zellen.size(); ++i)
        Zellen[i]->setCaption(cells[i]);
}

void TBe_Verbrauchmon::BerichtPreview()
{
    common::PreviewBinding(Bericht);
}

} // namespace velmora

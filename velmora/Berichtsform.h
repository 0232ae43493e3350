#pragma once
// What Velmora's report forms share: making a form with its tables open, the repair invoice
// forms' common part and the consumption reports' tables, title and page footer.

#include "common/ReportForm.h"
#include "platform/db/datasource.h"
#include "platform/db/table.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

namespace velmora {

// A new report form of type F, remembered as the newest, with its tables open (FormCreate); when
// they cannot be opened the error is raised and the form stays with its owner.
template<class F>
F *NeueBerichtsform(QObject *owner, QPointer<F> &neueste)
{
    auto *form = new F(owner);
    neueste = form;
    form->FormCreate();
    return form;
}

// --- repair invoices --------------------------------------------------------------------------

// Left edge and width (mm) of an invoice column.
struct Spaltenlage
{
    double left;
    double width;
};
// Where the invoice columns Datum, Rec-Nr, Firma, Kurztitel and Betrag stand.
using Rechnungsspalten = std::array<Spaltenlage, 5>;

// A column heading: bold, one line, underlined by a line.
platform::report::Label *Spaltenkopf(platform::report::Band *band, const QString &name, const QString &caption,
                                     const QRectF &bounds);

// The invoice report and the invoice list: the filtered invoices oldest first, a title band with
// the period and the vehicle filter, the invoice columns, the sum of the amounts, page numbers.
class TRechnungsBericht : public QObject
{
    Q_OBJECT
public:
    // The report lets go of its view of the tables before they go, details before their masters.
    ~TRechnungsBericht() override;

    platform::db::Table *Reparaturen;
    platform::report::Report *bericht;
    platform::report::Band *TitleBand1;
    platform::report::Label *Zeitraum;
    platform::report::Label *Fahrzeug;
    platform::report::Band *DetailBand1;
    platform::report::DBText *betrag;
    platform::report::Band *SummaryBand1;
    platform::report::Band *PageFooterBand1;

    // Opens the invoices; the amounts get the currency mask.
    virtual void FormCreate();

protected:
    // The table, the report on the page width given and its title band.
    TRechnungsBericht(QObject *owner, const char *name, double leftMargin, double width);
    // A heading label in headings and a one-line value in DetailBand1 (at valueTop) for each
    // invoice column; the amount ("betrag") is right-aligned.
    void addSpalten(platform::report::Band *headings, double valueTop, const Rechnungsspalten &lage);
    // The summary band with the sum of the amounts named name, then the page footer.
    platform::report::Expr *addSumme(const QString &name);

    const double m_width;

private:
    platform::report::Expr *m_summe = nullptr;
};

// The launchers of the main window: the repair report dialog, then a new form from create filled
// from its results, previewed or printed.
void RechnungsBerichtStarten(const std::function<TRechnungsBericht *()> &create);

// --- consumption ------------------------------------------------------------------------------

// The daily and monthly consumption reports: the vehicles, the consumables, and the records of
// each vehicle with their consumable's name and total price, and with the consumption per hour
// when asked. FormCreate opens them.
class TVerbrauchBericht : public common::ReportForm
{
    Q_OBJECT
public:
    platform::db::Table *MasterTable;
    platform::db::DataSource *MasterDS;
    platform::db::Table *DetailTable;
    platform::db::Table *Typ;

    virtual void FormCreate();
    virtual void DetailTableCalcFields(platform::db::DataSet &dataSet) = 0;

protected:
    // The report runs over the vehicles.
    TVerbrauchBericht(QWidget *owner, const char *name, const platform::report::PageSetup &page, bool verbrauchstd);
};

// Its title band, the page width given: the title, the date, and the period line at
// zeitraumTop, returned.
platform::report::Label *VerbrauchTitel(platform::report::Report *bericht, double height, double width,
                                        double zeitraumTop);
// Its page footer: "Seite " and the number at the right edge, also on the last page.
void VerbrauchSeitenfuss(platform::report::Report *bericht, double right);

// A line of label and right-aligned sum with its mask.
struct Summenzeile
{
    const char *label;
    const char *name;
    const char *expr;
    const char *mask;
};

// The lines one below the other from top, step apart; returns the sums and moves top below them.
QList<platform::report::Expr *> Summenzeilen(platform::report::Band *band, const QList<Summenzeile> &zeilen,
                                             double &top, double labelWidth, double sumWidth, double height,
                                             double step);

} // namespace velmora

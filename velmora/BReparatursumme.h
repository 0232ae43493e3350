#pragma once
// Tbereparatursumme: the repair sums. Per vehicle of the filtered vehicle table the net and the
// gross total of its invoices that pass the invoice filter (gross by the VAT factor of each
// invoice's date), worked out while the report runs; the grand totals at the end.

#include "platform/db/datasource.h"
#include "platform/db/table.h"
#include "platform/report/report.h"
#include "platform/sys/currency.h"

#include <QObject>
#include <QPointer>

namespace velmora {

class Tbereparatursumme : public QObject
{
    Q_OBJECT
public:
    explicit Tbereparatursumme(QObject *owner = nullptr);
    // A new form with its tables open (FormCreate); when they cannot be opened the error is
    // raised and the form stays with its owner.
    static Tbereparatursumme *Create(QObject *owner);
    ~Tbereparatursumme() override;

    platform::db::Table *Fahrzeug;
    platform::db::DataSource *DataSource1;
    platform::db::Table *Reparaturen;
    platform::report::Report *bericht;
    platform::report::Band *TitleBand1;
    platform::report::Label *Zeitraum;
    platform::report::Label *lfahrzeug;
    platform::report::Band *ColumnHeaderBand1;
    platform::report::Band *DetailBand1;
    platform::report::Label *lsumme;
    platform::report::Label *lbrutto;
    platform::report::Band *SummaryBand1;
    platform::report::Label *lnettoG;
    platform::report::Label *lbruttoG;

    void FormCreate();
    void berichtBeforePrint();
    void DetailBand1BeforePrint(bool &PrintBand);
    void SummaryBand1BeforePrint();

private:
    platform::sys::Currency m_nettoGesamt;
    platform::sys::Currency m_bruttoGesamt;
};

// The newest repair sums form (one is made at start-up).
extern QPointer<Tbereparatursumme> bereparatursumme;

// The launcher of the main window: FFilterREP2, then a new report form filled from its results,
// previewed or printed.
void BerichtReparaturSummen(QObject *owner);

} // namespace velmora

#pragma once
// TBeEteilkat: the parts by category. The parts of the repair invoices joined with their category,
// invoice and vehicle, grouped by category name, each part with its amount and invoice date, a
// sum per category. Made and freed for each run.

#include "platform/db/query.h"
#include "platform/report/report.h"

#include <QObject>

namespace velmora {

class TBeEteilkat : public QObject
{
    Q_OBJECT
public:
    explicit TBeEteilkat(QObject *owner = nullptr);
    ~TBeEteilkat() override;

    platform::db::Query *Query2;
    platform::report::Report *Bericht;
    platform::report::Band *TitleBand1;
    platform::report::Label *Zeitraum;
    platform::report::Band *ColumnHeaderBand1;
    platform::report::Band *QRGroup1;
    platform::report::Band *DetailBand1;
    platform::report::DBText *Betrag;
    platform::report::Band *Footer;
    platform::report::Expr *sumbetrag;
    platform::report::Band *PageFooterBand1;

    void FormCreate();
};

// The launcher of the main window: a new option dialog, then a report form for this run only.
void EinzelteileNachKategorien(QWidget *owner);

} // namespace velmora

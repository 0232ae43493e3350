#pragma once
// Tbanzahlzuege: the report of the monthly count of trains. For every pair of train number and
// terminal the number of its daily rows in the period; in the detail view also a heading and
// the dates.

#include "platform/db/query.h"
#include "platform/report/report.h"

#include <QObject>

namespace trassel {

class Tbanzahlzuege : public QObject
{
    Q_OBJECT
public:
    explicit Tbanzahlzuege(QObject *owner = nullptr);
    ~Tbanzahlzuege() override;

    static QString Caption() { return QStringLiteral("Anzahl - Züge"); }

    // The detail view was chosen.
    bool DetailView = false;
    // Daily rows counted in the current group.
    int EntryCount = 0;

    platform::db::Query *Tabelle;
    platform::report::Report *Bericht;
    platform::report::Band *TitleBand1;
    platform::report::SysData *QRSysData1;
    platform::report::Band *header;
    platform::report::Label *QRLabel1;
    platform::report::Label *QRLabel2;
    platform::report::Label *QRLabel3;
    platform::report::Band *QRGroup1;
    platform::report::Expr *QRExpr1;
    platform::report::Band *details;
    platform::report::DBText *QRDBText1;
    platform::report::Band *footer;
    platform::report::Label *anzlabel;
    platform::report::Expr *exp;

    void QRGroup1BeforePrint(platform::report::Band *sender, bool &PrintBand);
    void detailsBeforePrint(platform::report::Band *sender, bool &PrintBand);
    void footerBeforePrint(platform::report::Band *sender, bool &PrintBand);
};

} // namespace trassel

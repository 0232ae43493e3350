#pragma once
// TBeReparaturListe: the repair list. One line per invoice of the filtered table, oldest first,
// and the sum of the net amounts at the end.

#include "platform/db/table.h"
#include "platform/report/report.h"

#include <QObject>
#include <QPointer>

namespace velmora {

class TBeReparaturListe : public QObject
{
    Q_OBJECT
public:
    explicit TBeReparaturListe(QObject *owner = nullptr);
    // A new form with its table open (FormCreate); when it cannot be opened the error is raised
    // and the form stays with its owner.
    static TBeReparaturListe *Create(QObject *owner);
    ~TBeReparaturListe() override;

    platform::db::Table *Reparaturen;
    platform::report::Report *bericht;
    platform::report::Band *TitleBand1;
    platform::report::Label *Zeitraum;
    platform::report::Label *Fahrzeug;
    platform::report::Band *ColumnHeaderBand1;
    platform::report::Band *DetailBand1;
    platform::report::DBText *betrag;
    platform::report::Band *SummaryBand1;
    platform::report::Expr *SUMBETRAG;
    platform::report::Band *PageFooterBand1;

    void FormCreate();
    void berichtPreview();
};

// The newest repair list form.
extern QPointer<TBeReparaturListe> BeReparaturListe;

// The launcher of the main window: the repair report dialog, then a new list filled from its
// results, previewed or printed.
void BerichtReparaturListe(QObject *owner);

} // namespace velmora

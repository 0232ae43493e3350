#pragma once
// TBeReparatur: the repair invoice report. Every invoice of the filtered table, oldest first, with
// its description and the parts exchanged on it, and the sum of the net amounts at the end.

#include "velmora/Berichtsform.h"

namespace velmora {

class TBeReparatur;

// The newest repair invoice report form.
extern QPointer<TBeReparatur> BeReparatur;

class TBeReparatur : public TRechnungsBericht
{
    Q_OBJECT
public:
    explicit TBeReparatur(QObject *owner = nullptr);
    // A new form with its tables open (FormCreate); when they cannot be opened the error is raised
    // and the form stays with its owner.
    static TBeReparatur *Create(QObject *owner) { return NeueBerichtsform(owner, BeReparatur); }

    platform::db::DataSource *DataSource1;
    platform::db::Table *Austausch;
    platform::report::Band *ChildBand1;
    platform::report::Band *QRBand1; // parts heading
    platform::report::Band *QRSubDetail1;
    platform::report::Expr *sumbetrag;

    void FormCreate() override;
};

// The launcher of the main window: the repair report dialog, then a new report form filled from
// its results, previewed or printed.
void BerichtReparaturen(QObject *owner);

} // namespace velmora

#pragma once
// TBeReparaturListe: the repair list. One line per invoice of the filtered table, oldest first,
// and the sum of the net amounts at the end.

#include "velmora/Berichtsform.h"

namespace velmora {

class TBeReparaturListe;

// The newest repair list form.
extern QPointer<TBeReparaturListe> BeReparaturListe;

class TBeReparaturListe : public TRechnungsBericht
{
    Q_OBJECT
public:
    explicit TBeReparaturListe(QObject *owner = nullptr);
    // A new form with its table open (FormCreate); when it cannot be opened the error is raised
    // and the form stays with its owner.
    static TBeReparaturListe *Create(QObject *owner) { return NeueBerichtsform(owner, BeReparaturListe); }

    platform::report::Band *ColumnHeaderBand1;
    platform::report::Expr *SUMBETRAG;
};

// The launcher of the main window: the repair report dialog, then a new list filled from its
// results, previewed or printed.
void BerichtReparaturListe(QObject *owner);

} // namespace velmora

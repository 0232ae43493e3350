#pragma once
// A Kontira program folder for tests: the settings file and a haulage database built from the
// delivered schema with a few addresses, places, prices, option values and jobs.
//
// Addresses: 1 "Hansa Logistik" (customer, rate 45, surcharge 40), 2 "Becker Transporte"
// (contractor, rate 30, surcharge 20), 3 a customer whose name has 60 characters, 4 "Özdemir"
// (contractor, surcharge 15). Places 1 "Hamburg CTA", 2 "Kiel". Prices: customer 1 pays 250 at
// Hamburg, contractor 2 gets 180 at Kiel. Jobs: "10" (customer 1, contractor 2) and "9"
// (customer 3, contractor 4).

#include "support/events.h"
#include "support/seams.h"
#include "support/sqlfile.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace kontiratest {

class KontiraTest : public testsupport::ProgramDbTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the settings file (replaces it).
    void writeIni(const QString &text) const;
    // Sets the command line and runs the program block; asserts that it went on.
    void start(const QStringList &switches = {});
    // Frees what the program block made.
    void stop();
};

// The question before a changed record is saved.
inline const QString SaveQuestion = QStringLiteral("Wollen Sie den Datensatz jetzt speichern?");

// A file of the delivered program folder (schema, demo data).
QString sourceFile(const QString &relative);
// Lets windows closed with delete-on-close go.
using testsupport::flushDeletes;

} // namespace kontiratest

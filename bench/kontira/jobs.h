/*
 * Fills a scratch database made from the schema inside one transaction. Recursive common table
 * expressions generate the rows: first the addresses, then the option lists, then the given number
 * of jobs. Every job value is derived from its counter i alone, so the same count always gives the
 * same database. The job insert's text is built with the count filled in before it runs.
 */
#pragma once
// A haulage database for the benchmarks: 300 customers and 100 contractors, the option lists and
// the given number of jobs over 2004 to 2006 (a tenth without contractor, some naming an address
// of the wrong kind, some without overtime), position numbers of six digits, all different.

#include "bench/support/bench.h"

#include <QString>

namespace kontirabench {

// The kinds of job come from the counter: every 97th job names address 350 as customer, which is
// one of the contractors (i > 300). Every tenth job has a NULL contractor, every fifth a NULL
// overtime, and every fourth is billed.
inline void makeJobsDatabase(const QString &path, int jobs)
{
    sqlite3 *db = bench::openScratch(path, QStringLiteral(KONTIRA_SOURCE_DIR "/data/schema.sql"));
    bench::exec(db, "BEGIN");
    // Addresses 301 to 400 get Unternehmer true, the first 300 false. The rate is 30 + i % 20 +
    // 0.5, e.g. i = 7 gives 37.5. The name's first word cycles with i % 3.
    bench::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
             " INSERT INTO Adresse (Name, Strasse, PLZ, Ort, Matchcode, Stundensatz, Unternehmer, HCAufschlag)"
             " SELECT printf('%s %03d Spedition und Containerdienst GmbH & Co. KG', CASE i % 3 WHEN 0 THEN 'Über'"
             " WHEN 1 THEN 'Hansa' ELSE 'Nord' END, i), 'Am Kai 1', '20457', 'Hamburg', printf('M%03d', i),"
             " 30 + i % 20 + 0.5, i > 300, 25 FROM n");
    // The five option lists go in as one string of several statements.
    bench::exec(db, "INSERT INTO U_CtrTyp VALUES ('HC'), ('DV'), ('OT'), ('FR'), ('RF');"
             "INSERT INTO U_Fuss VALUES (20), (40), (45);"
             "INSERT INTO U_Aktion VALUES ('Zustellung'), ('Abholung'), ('Umfuhr');"
             "INSERT INTO U_Aufnahme VALUES ('Burchardkai'), ('Eurogate'), ('Altenwerder');"
             "INSERT INTO U_Ruecknahme VALUES ('CTA'), ('CTB'), ('Depot Waltershof');");
    // PosNr is (i * 7919) % 1000000 in six digits, e.g. i = 1 gives 007919 and i = 2 gives 015838.
    // Dates cycle over 1000 days from 2004-01-01. Overtime is (i % 8) * 0.25, from 0 to 1.75.
    // Billed jobs get AbrID 1 + i % 20.
    const QByteArray insert =
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            " INSERT INTO dispo (Datum, PosNr, Kunde, Unternehmer, Fuss, CtrTyp, CtrNr, Aufnahme, Aktion, Adresse,"
            " Rueckgabe, Gewicht, Produkt, Bestimmungsort, BesonderheitenKunde, BesonderheitenUN, Ueberzeit,"
            " NettoKunde, Rg, NettoUnternehmer, Abgerechnet, AbrID, ueberzeitUN)"
            " SELECT date('2004-01-01', (i % 1000) || ' days') || ' 00:00:00', printf('%06d', (i * 7919) % 1000000),"
            " CASE WHEN i % 97 = 0 THEN 350 ELSE 1 + i % 300 END, CASE WHEN i % 10 = 0 THEN NULL ELSE 301 + i % 100 END,"
            " CASE i % 3 WHEN 0 THEN 20 WHEN 1 THEN 40 ELSE 45 END, 'HC', printf('MSKU %07d', i), 'Burchardkai',"
            " 'Zustellung', 'Hamburg Containerterminal Altenwerder, Tor 3', 'CTA', 12.5 + i % 10, 'Kaffee',"
            " 'Lager Billbrook', CASE WHEN i % 7 = 0 THEN 'Anlieferung nur vormittags nach Anmeldung' END, NULL,"
            " CASE WHEN i % 5 = 0 THEN NULL ELSE (i % 8) * 0.25 END, 150 + i % 50 + 0.5, NULL, 110 + i % 40,"
            " i % 4 = 0, CASE WHEN i % 4 = 0 THEN 1 + i % 20 END, i % 3 FROM n")
            .arg(jobs)
            .toUtf8();
    bench::exec(db, insert.constData());
    bench::exec(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace kontirabench

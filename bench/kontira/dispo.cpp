// The jobs of the data module over 50,000 jobs and 400 addresses: opening Dispo with its customer
// and contractor lists and reading every field's display text (name lookups, hourly rates,
// totals) of every record, beside a bare QSqlQuery over the equivalent join formatting the same
// texts. Both sides hash their texts, so the output shows that they agree. Best of a few runs.
#include "bench/kontira/folder.h"
#include "bench/support/bench.h"
#include "kontira/Daten.h"

#include "platform/sys/datetime.h"
#include "platform/sys/formats.h"
#include "platform/sys/paths.h"
#include "platform/sys/textfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kontira;

namespace {

constexpr int Jobs = 50000;
constexpr int Runs = 5;

// 300 customers and 100 contractors; jobs over 2004 to 2006, a tenth without contractor, some
// naming an address of the wrong kind (no name shown), some without overtime.
void makeDatabase(const QString &path)
{
    sqlite3 *db = bench::openScratch(path, QStringLiteral(KONTIRA_SOURCE_DIR "/data/schema.sql"));
    bench::exec(db, "BEGIN");
    bench::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
             " INSERT INTO Adresse (Name, Strasse, PLZ, Ort, Matchcode, Stundensatz, Unternehmer, HCAufschlag)"
             " SELECT printf('%s %03d Spedition und Containerdienst GmbH & Co. KG', CASE i % 3 WHEN 0 THEN 'Über'"
             " WHEN 1 THEN 'Hansa' ELSE 'Nord' END, i), 'Am Kai 1', '20457', 'Hamburg', printf('M%03d', i),"
             " 30 + i % 20 + 0.5, i > 300, 25 FROM n");
    bench::exec(db, "INSERT INTO U_CtrTyp VALUES ('HC'), ('DV'), ('OT'), ('FR'), ('RF');"
             "INSERT INTO U_Fuss VALUES (20), (40), (45);"
             "INSERT INTO U_Aktion VALUES ('Zustellung'), ('Abholung'), ('Umfuhr');"
             "INSERT INTO U_Aufnahme VALUES ('Burchardkai'), ('Eurogate'), ('Altenwerder');"
             "INSERT INTO U_Ruecknahme VALUES ('CTA'), ('CTB'), ('Depot Waltershof');");
    const QByteArray jobs =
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
            .arg(Jobs)
            .toUtf8();
    bench::exec(db, jobs.constData());
    bench::exec(db, "COMMIT");
    sqlite3_close(db);
}

double seconds(const std::function<void()> &run)
{
    QElapsedTimer t;
    t.start();
    run();
    return t.nsecsElapsed() / 1e9;
}

void add(quint64 &hash, const QString &text)
{
    hash = hash * 1000003u + qHash(text);
}

// The bare side: the jobs with their customer's and contractor's name and rate, each text as the
// job fields show it.
const char *BareJoin =
    "SELECT d.ID, d.Datum, d.PosNr, d.Kunde, d.Unternehmer, d.Fuss, d.CtrTyp, d.CtrNr, d.Aufnahme, d.Aktion,"
    " d.Adresse, d.Rueckgabe, d.Gewicht, d.Produkt, d.Bestimmungsort, d.BesonderheitenKunde, d.BesonderheitenUN,"
    " d.Ueberzeit, d.NettoKunde, d.NettoUnternehmer, d.Abgerechnet, d.AbrID, d.ueberzeitUN,"
    " ku.Name, un.Name, ku.Stundensatz, un.Stundensatz"
    " FROM dispo d LEFT JOIN Adresse ku ON ku.id = d.Kunde AND ku.Unternehmer = 0"
    " LEFT JOIN Adresse un ON un.id = d.Unternehmer AND un.Unternehmer = 1"
    " ORDER BY d.PosNr COLLATE NOCASE";

quint64 bareTexts(QSqlDatabase &bare)
{
    using namespace platform::sys;
    const QString money = QStringLiteral("#,##0.00 €");
    quint64 hash = 0;
    QSqlQuery q(bare);
    q.setForwardOnly(true);
    q.exec(QString::fromLatin1(BareJoin));
    auto text = [&](int c) { return q.isNull(c) ? QString() : q.value(c).toString(); };
    auto number = [&](int c, int precision) {
        return q.isNull(c) ? QString() : FloatToStrPrec(q.value(c).toDouble(), precision);
    };
    auto currency = [&](int c) { return q.isNull(c) ? QString() : CurrToStr(q.value(c).toDouble()); };
    auto rate = [&](int c) { return q.isNull(c) ? QString() : FormatFloat(money, q.value(c).toDouble()); };
    while (q.next()) {
        add(hash, text(0));
        add(hash, q.isNull(1) ? QString() : DateTimeToStr(fromStorageText(q.value(1).toString()).value_or(QDateTime())));
        add(hash, text(2));
        add(hash, text(3));
        add(hash, text(4));
        add(hash, number(5, 7));
        for (int c = 6; c <= 11; ++c)
            add(hash, text(c));
        add(hash, number(12, 7));
        for (int c = 13; c <= 16; ++c)
            add(hash, text(c));
        add(hash, number(17, 7));
        add(hash, currency(18));
        add(hash, currency(19));
        add(hash, q.isNull(20) ? QString() : q.value(20).toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        add(hash, text(21));
        add(hash, number(22, 15));
        add(hash, text(23).left(40));
        add(hash, text(24).left(40));
        add(hash, rate(25));
        add(hash, rate(26));
        const double kunde = q.value(25).toDouble() * q.value(17).toDouble() + q.value(18).toDouble();
        const double un = q.value(26).toDouble() * q.value(22).toDouble() + q.value(19).toDouble();
        add(hash, FormatFloat(money, kunde));
        add(hash, FormatFloat(money, un));
    }
    return hash;
}

} // namespace

int main(int argc, char **argv)
{
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString db = kontirabench::programFolder(dir, makeDatabase);
    Data = new TData;

    // The job window's lists, then the jobs, each field's text of each record.
    quint64 layerHash = 0;
    int fields = 0;
    const auto layerRun = [&] {
        layerHash = 0;
        Data->Dispo->Close();
        Data->Q_Kunden->Close();
        Data->Q_Unternehmer->Close();
        Data->Q_Kunden->Open();
        Data->Q_Unternehmer->Open();
        Data->Dispo->Open();
        const QList<platform::db::Field *> list = Data->Dispo->Fields();
        fields = list.size();
        for (Data->Dispo->First(); !Data->Dispo->Eof(); Data->Dispo->Next())
            for (const platform::db::Field *f : list)
                add(layerHash, f->DisplayText());
    };
    QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    bare.setDatabaseName(db);
    bare.open();
    quint64 bareHash = 0;
    // Taken in turns, so that both sides see the same load.
    double layer = 1e9, plain = 1e9;
    for (int i = 0; i < Runs; ++i) {
        layer = std::min(layer, seconds(layerRun));
        plain = std::min(plain, seconds([&] { bareHash = bareTexts(bare); }));
    }
    const int records = Data->Dispo->RecordCount();

    std::printf("Dispo: %d jobs x %d fields, open and read every display text %.3f s; bare join %.3f s; ratio %.2f "
                "(target 2.0); texts %s\n",
                records, fields, layer, plain, layer / plain, layerHash == bareHash ? "the same" : "DIFFER");
    delete Data.data();
    return layerHash == bareHash ? 0 : 1;
}

// The jobs of the data module over 50,000 jobs and 400 addresses: opening Dispo with its customer
// and contractor lists and reading every field's display text (name lookups, hourly rates,
// totals) of every record, beside a bare QSqlQuery over the equivalent join formatting the same
// texts. Both sides hash their texts, so the output shows that they agree. Best of a few runs.
#include "bench/kontira/folder.h"
#include "bench/kontira/jobs.h"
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

void makeDatabase(const QString &path)
{
    kontirabench::makeJobsDatabase(path, Jobs);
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

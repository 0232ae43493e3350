/*
 * Turns an SQLite result code and the engine's English message into a German sentence for users,
 * after writing the raw code, message and statement or file to stderr. The Rules table is scanned
 * in order. A row applies when its code matches and, if it has a pattern, the pattern matches the
 * engine text; the captures then fill the sentence's placeholders. Rows for specific messages come
 * before each code's catch-all row, and the extended constraint codes come before plain
 * SQLITE_CONSTRAINT, so table order decides which sentence wins.
 */
#include "platform/db/engineerrors.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

#include <sqlite3.h>

namespace platform::db {

namespace {

enum class Match {
    Plain,      // the captures are used as they are
    ColumnList, // the one capture is "T.A, T.B": %1 becomes T, %2 "A, B"
    AsItStands, // the engine's text is the firm's own (a trigger's RAISE)
};

// One row of the table: the result code (an extended code when above 0xFF, else the primary
// one), the engine's text as a pattern (none: any text) and the German sentence. In the sentence
// %1.. are the pattern's captures and %f the file (" /path/zeb.db", empty without one).
struct Rule
{
    int code;
    const char *pattern;
    const char *german;
    Match match = Match::Plain;
};

// First match wins: the statement's errors by their text, then each code's sentence.
const Rule Rules[] = {
    // a statement the engine cannot prepare
    {SQLITE_ERROR, "^no such table: (.+)$", "Die Tabelle '%1' gibt es nicht"},
    {SQLITE_ERROR, "^no such column: (.+)$", "Die Spalte '%1' gibt es nicht"},
    {SQLITE_ERROR, "^table (.+) has no column named (.+)$", "Die Tabelle '%1' hat keine Spalte '%2'"},
    {SQLITE_ERROR, "^ambiguous column name: (.+)$",
     "Der Spaltenname '%1' ist mehrdeutig: mehrere Tabellen der Anweisung haben eine solche Spalte"},
    {SQLITE_ERROR, "^near \"(.*)\": syntax error$", "Syntaxfehler in der SQL-Anweisung bei '%1'"},
    {SQLITE_ERROR, "^unrecognized token: \"(.*)\"$", "Syntaxfehler in der SQL-Anweisung: unbekanntes Zeichen '%1'"},
    {SQLITE_ERROR, "^incomplete input$", "Die SQL-Anweisung ist unvollständig"},
    {SQLITE_ERROR, "^no such function: (.+)$", "Die Funktion '%1' gibt es nicht"},
    {SQLITE_ERROR, "^wrong number of arguments to function (.+)\\(\\)$",
     "Die Funktion '%1' ist mit einer falschen Zahl von Argumenten aufgerufen"},
    {SQLITE_ERROR, "^misuse of (?:aggregate|aggregate function|window function) (.+)\\(\\)$",
     "Die Funktion '%1' ist an dieser Stelle nicht erlaubt"},
    {SQLITE_ERROR, "^table (.+) has (\\d+) columns but (\\d+) values were supplied$",
     "Die Tabelle '%1' hat %2 Spalten, die Anweisung gibt aber %3 Werte an"},
    {SQLITE_ERROR, "^(\\d+) values for (\\d+) columns$", "Die Anweisung gibt %1 Werte für %2 Spalten an"},
    {SQLITE_ERROR, "^SELECTs to the left and right of (.+) do not have the same number of result columns$",
     "Die Abfragen vor und nach %1 liefern verschieden viele Spalten"},
    {SQLITE_ERROR, "^sub-select returns (\\d+) columns - expected 1$", "Die Unterabfrage liefert %1 Spalten statt einer"},
    {SQLITE_ERROR, "ORDER BY term out of range - should be between 1 and (\\d+)$",
     "Eine Spaltennummer in ORDER BY liegt nicht zwischen 1 und %1"},
    {SQLITE_ERROR, "GROUP BY term out of range - should be between 1 and (\\d+)$",
     "Eine Spaltennummer in GROUP BY liegt nicht zwischen 1 und %1"},
    {SQLITE_ERROR, "ORDER BY term does not match any column in the result set$",
     "Ein Ausdruck in ORDER BY gehört zu keiner Spalte des Ergebnisses"},
    {SQLITE_ERROR, "^aggregate functions are not allowed in the GROUP BY clause$",
     "In GROUP BY sind keine Summenfunktionen erlaubt"},
    {SQLITE_ERROR, "^a GROUP BY clause is required before HAVING$", "HAVING ist nur nach GROUP BY erlaubt"},
    {SQLITE_ERROR, "^no such collation sequence: (.+)$", "Die Sortierfolge '%1' gibt es nicht"},
    {SQLITE_ERROR, "^no such (?:index|view|trigger): (.+)$", "'%1' gibt es nicht in der Datenbank"},
    {SQLITE_ERROR, "^(?:table|view|index|trigger) (.+) already exists$", "'%1' gibt es schon in der Datenbank"},
    {SQLITE_ERROR, "^cannot start a transaction within a transaction$", "Es läuft schon eine Transaktion"},
    {SQLITE_ERROR, "^cannot (?:commit|rollback) - no transaction is active$", "Es läuft keine Transaktion"},
    {SQLITE_ERROR, "^too many SQL variables$", "Die SQL-Anweisung hat zu viele Parameter"},
    {SQLITE_ERROR, "^cannot modify (.+) because it is a view$", "'%1' ist eine Sicht und kann nicht geändert werden"},
    {SQLITE_ERROR, nullptr, "Die Datenbank kann die SQL-Anweisung nicht ausführen"},

    // a row the table's rules refuse
    {SQLITE_CONSTRAINT_TRIGGER, nullptr, "", Match::AsItStands},
    {SQLITE_CONSTRAINT_NOTNULL, "^NOT NULL constraint failed: (.+)$", "Das Feld '%2' der Tabelle '%1' muss einen Wert haben",
     Match::ColumnList},
    {SQLITE_CONSTRAINT_PRIMARYKEY, "^\\w+ constraint failed: (.+)$",
     "Schlüsselverletzung: die Tabelle '%1' hat schon einen Datensatz mit diesem Schlüssel (%2)", Match::ColumnList},
    {SQLITE_CONSTRAINT_ROWID, "^\\w+ constraint failed: (.+)$",
     "Schlüsselverletzung: die Tabelle '%1' hat schon einen Datensatz mit diesem Schlüssel (%2)", Match::ColumnList},
    {SQLITE_CONSTRAINT_UNIQUE, "^UNIQUE constraint failed: (.+)$",
     "Schlüsselverletzung: die Tabelle '%1' hat schon einen Datensatz mit diesem Wert in %2", Match::ColumnList},
    {SQLITE_CONSTRAINT_FOREIGNKEY, nullptr,
     "Der Datensatz verweist auf einen Datensatz, den es nicht gibt, oder ein anderer Datensatz verweist noch auf ihn"},
    {SQLITE_CONSTRAINT_CHECK, "^CHECK constraint failed: (.+)$", "Der Wert verletzt die Prüfbedingung '%1'"},
    {SQLITE_CONSTRAINT, nullptr, "Der Datensatz verletzt eine Regel der Datenbank"},
    {SQLITE_MISMATCH, nullptr, "Der Wert passt nicht zum Typ der Spalte"},
    {SQLITE_TOOBIG, nullptr, "Ein Wert ist zu groß für die Datenbank"},
    {SQLITE_RANGE, nullptr, "Die SQL-Anweisung hat keinen Parameter dieser Nummer"},

    // the file and the engine
    {SQLITE_BUSY, nullptr, "Die Datenbank%f ist von einem anderen Programm gesperrt"},
    {SQLITE_LOCKED, nullptr, "Die Datenbank%f ist von einem anderen Programm gesperrt"},
    {SQLITE_READONLY, nullptr, "Die Datenbank%f ist schreibgeschützt"},
    {SQLITE_FULL, nullptr, "Die Datenbank%f kann nicht geschrieben werden: der Datenträger ist voll"},
    {SQLITE_CANTOPEN, nullptr, "Die Datenbank%f kann nicht geöffnet werden"},
    {SQLITE_PERM, nullptr, "Die Datenbank%f kann nicht geöffnet werden"},
    {SQLITE_AUTH, nullptr, "Die Datenbank%f kann nicht geöffnet werden"},
    {SQLITE_NOTADB, nullptr, "Die Datei%f ist keine Datenbank"},
    {SQLITE_CORRUPT, nullptr, "Die Datenbank%f ist beschädigt"},
    {SQLITE_IOERR, nullptr, "Die Datenbank%f kann nicht gelesen oder geschrieben werden"},
    {SQLITE_NOLFS, nullptr, "Die Datenbank%f ist zu groß für dieses Dateisystem"},
    {SQLITE_PROTOCOL, nullptr, "Die Datenbank%f ist von einem anderen Programm gesperrt"},
    {SQLITE_NOMEM, nullptr, "Nicht genügend Arbeitsspeicher für die Datenbank"},
    {SQLITE_INTERRUPT, nullptr, "Die Datenbankabfrage wurde abgebrochen"},
    {SQLITE_ABORT, nullptr, "Die Datenbankaktion wurde abgebrochen"},
    {SQLITE_SCHEMA, nullptr, "Der Aufbau der Datenbank hat sich geändert; bitte noch einmal versuchen"},
};

bool codeMatches(int rule, int code)
{
    // An extended rule matches only its exact code. A primary rule matches any code whose low byte
    // equals it, so SQLITE_CONSTRAINT takes every constraint code not listed earlier and
    // SQLITE_IOERR takes every I/O subcode.
    return rule > 0xFF ? rule == code : rule == (code & 0xFF);
}

// The sentence with %1..%9 and %f filled in one pass (a value is never read as a placeholder).
QString fill(const char *sentence, const QStringList &args, const QString &path)
{
    // Decoded as UTF-8 because the sentences contain umlauts.
    const QString text = QString::fromUtf8(sentence);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A % at the very end, or before any other character, is copied as it stands.
        if (c == u'%' && i + 1 < text.size()) {
            const QChar n = text.at(i + 1);
            if (n == u'f') {
                // Without a path the blank is left out too, so the sentence reads "Die Datenbank
                // ist beschädigt".
                if (!path.isEmpty())
                    out += u' ' + path;
                ++i;
                continue;
            }
            if (n >= u'1' && n <= u'9') {
                // A placeholder without a matching capture, such as %3 with two captures, becomes
                // empty.
                out += args.value(n.digitValue() - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// "T.A, T.B" as {T, "A, B"}.
QStringList columnList(const QString &text)
{
    QString table;
    QStringList columns;
    for (const QString &item : text.split(QStringLiteral(", "))) {
        const qsizetype dot = item.indexOf(u'.');
        // The table comes from the first qualified item; an unqualified item is kept whole as a
        // column.
        if (table.isEmpty() && dot > 0)
            table = item.left(dot);
        columns.append(dot > 0 ? item.mid(dot + 1) : item);
    }
    // Always two entries, so %1 is the table and %2 the columns; for example "T.A, T.B" gives T
    // and "A, B".
    return {table, columns.join(QStringLiteral(", "))};
}

QString german(int code, const QString &engineText, const QString &path)
{
    for (const Rule &rule : Rules) {
        if (!codeMatches(rule.code, code))
            continue;
        // A trigger's RAISE message is returned unchanged, without placeholders.
        if (rule.match == Match::AsItStands)
            return engineText;
        QStringList args;
        if (rule.pattern) {
            // Compiled once per thread and kept, keyed by the pattern's address; string literals
            // live for the whole run, so the key never dangles.
            static thread_local QHash<const char *, QRegularExpression> compiled;
            auto it = compiled.find(rule.pattern);
            if (it == compiled.end())
                it = compiled.insert(rule.pattern, QRegularExpression(QString::fromUtf8(rule.pattern)));
            const QRegularExpressionMatch m = it->match(engineText);
            // A row whose pattern does not fit falls through to later rows, usually the same
            // code's catch-all without a pattern.
            if (!m.hasMatch())
                continue;
            // Drops capture 0, the whole match, so %1 is the first group.
            args = m.capturedTexts().mid(1);
            if (rule.match == Match::ColumnList)
                args = columnList(args.value(0));
        }
        return fill(rule.german, args, path);
    }
    // Only for a code that no row covers, with the number shown so it can be looked up.
    return QStringLiteral("Fehler der Datenbank (Code %1)").arg(code);
}

} // namespace

QString engineMessage(int code, const QString &engineText, const QString &path, const QString &statement)
{
    // A statement, when given, is more telling than the file; otherwise the file is logged.
    const QString where = statement.isEmpty() ? QStringLiteral("file: ") + path : QStringLiteral("statement: ") + statement;
    std::fprintf(stderr, "SQLite error %d: %s\n  %s\n", code, engineText.toLocal8Bit().constData(),
                 where.toLocal8Bit().constData());
    // Flushed at once so the line appears even if the program stops soon after.
    std::fflush(stderr);
    return german(code, engineText, path);
}

} // namespace platform::db

#pragma once
// The database component: one SQLite file, opened by path and never created.
//
// The engine's errors are raised in German (engineerrors.h), those about the file naming it.
// Open checks that the file exists (EDatabaseError naming the path otherwise) and is not empty
// (SQLite would take an empty file for a new database and write into it), and opens it read-write
// through QSQLITE with a URI, so SQLite cannot create it. While another copy holds the lock a
// statement retries about every millisecond up to the busy timeout, and a copy that has just
// written lets a waiting copy have the next turn, so that copies writing at the same time take
// turns. Every statement run through the layer passes ToSqlite first.
// A connection may be registered under a name ("ZEB"): datasets that name it find it without
// regard to case. Closing the connection closes every dataset on it.

#include "platform/db/dialect.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

namespace detail {
class BusyWait;
}

class DataSet;

class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    // The database file's path.
    void SetDatabaseName(const QString &path);
    const QString &DatabaseName() const { return m_path; }
    // The file actually opened (smart open may take the one in the program folder).
    const QString &OpenedPath() const { return m_openedPath; }

    // Registers the connection under a name for datasets that name it (case-insensitive);
    // an empty name removes the registration.
    void SetAlias(const QString &name);
    const QString &Alias() const { return m_alias; }
    static Connection *FindByAlias(const QString &name);

    // Smart open: when the file does not exist, the file of the same name in the program folder
    // is opened instead (the name after the last "/" or "\", so a Windows path works too); when
    // that is missing too, opening fails naming the configured path.
    void SetSmartOpen(bool on) { m_smartOpen = on; }
    bool SmartOpen() const { return m_smartOpen; }

    // Write-ahead log: readers never wait for a writer nor a writer for readers. Set when a
    // writable file opens; the mode stays with the file. Files on a local disk only.
    void SetWriteAheadLog(bool on) { m_wal = on; }
    bool WriteAheadLog() const { return m_wal; }
    // The file or its folder is not writable: the file was opened read-only. It still sees what
    // other copies commit; a file in log mode without a shared-memory file SQLite may use or make
    // beside it (a read-only folder while no writing copy runs) is refused in German, asking for
    // write access to the folder.
    bool ReadOnly() const { return m_readOnly; }

    // Empty text assigned to a text field is stored as NULL (the Paradox tables' rule).
    void SetEmptyStringsAsNull(bool on) { m_emptyAsNull = on; }
    bool EmptyStringsAsNull() const { return m_emptyAsNull; }

    // What double-quoted text means in the statements run here: a quoted name ("Rec-Nr", the
    // default) or a text, as the Access-derived programs write it (where Ort = "Name").
    void SetDoubleQuotes(DoubleQuotes quotes) { m_quotes = quotes; }
    DoubleQuotes GetDoubleQuotes() const { return m_quotes; }
    // A program's statement in SQLite's dialect under this connection's rules (ToSqlite).
    QString Translate(const QString &statement) const;

    // Milliseconds a statement waits for a lock held by another copy (default 5000).
    void SetBusyTimeout(int msecs);
    int BusyTimeout() const { return m_busyTimeout; }

    void Open();
    void Close();
    bool Connected() const { return m_handle != nullptr; }
    void SetConnected(bool on);

    // Runs one action statement (after ToSqlite) with :name parameters (names without colon);
    // returns the number of rows changed.
    int ExecSQL(const QString &sql, const QVariantMap &params = {});

    void StartTransaction();
    // BEGIN IMMEDIATE: takes the write lock at once (check-then-write steps).
    void StartTransactionImmediate();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    static QString SqliteVersion();
    // The engine's name and version as the open file's engine reports it ("SQLite 3.40.1");
    // opens the connection when it is not open yet.
    QString EngineVersion();

    // The datasets opened on this connection.
    QList<DataSet *> DataSets() const;

    // --- used by the datasets ---
    sqlite3 *Handle() const { return m_handle; }
    // Opens the connection when it is not open yet.
    void ensureOpen();
    // After each statement: a connection that waited for the lock no longer asks other copies for
    // a turn; one that has just ended a write transaction lets waiting copies have theirs.
    void statementDone();
    // A prepared statement kept for reuse (writes); reset before it is handed out.
    sqlite3_stmt *cachedStatement(const QString &sql);
    void attach(DataSet *dataSet);
    void detach(DataSet *dataSet);
    // Raises EDatabaseError with the engine's message in German (the statement goes with the
    // engine's own text to standard error).
    [[noreturn]] void raiseEngineError(const QString &context = QString(), const QString &statement = QString()) const;

private:
    // Opens the file with the URI mode given; the failure text, empty when it opened (the
    // engine's code in *code).
    QString openFile(const QString &absolute, const QString &path, const QString &mode, int *code);
    void execPlain(const char *sql);
    void finalizeCache();

    QString m_path;
    QString m_openedPath;
    QString m_alias;
    bool m_smartOpen = false;
    bool m_wal = false;
    bool m_readOnly = false;
    bool m_emptyAsNull = false;
    DoubleQuotes m_quotes = DoubleQuotes::Names;
    int m_busyTimeout = 5000;
    QString m_qtName;
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    QList<DataSet *> m_dataSets;
    struct Cache;
    std::unique_ptr<Cache> m_cache;
    std::unique_ptr<detail::BusyWait> m_busy;
};

} // namespace platform::db

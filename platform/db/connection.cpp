/*
 * Opens one SQLite file through Qt's SQLite driver, then works on the raw sqlite3 handle taken
 * from it. Statements are prepared and stepped directly, with a busy handler and commit/rollback
 * hooks that let writing copies take turns, and with retries for reads refused while the log's
 * shared memory is set up. Open() resolves the path, picks read-only or read-write mode from the
 * file system's permissions, and checks that the file really is a database before it counts as
 * open. Connections with an alias sit in a process-wide registry, and attached datasets are closed
 * with the connection.
 */
#include "platform/db/connection.h"

#include "platform/db/busywait_p.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/engine_p.h"
#include "platform/db/engineerrors.h"
#include "platform/db/order.h"
#include "platform/db/values_p.h"
#include "platform/sys/errors.h"
#include "platform/sys/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include <unistd.h>

#include <sqlite3.h>

using platform::sys::EDatabaseError;

namespace platform::db {

namespace {

QList<Connection *> &registry()
{
    // A function-local static, so the list exists before any connection registers. It holds only
    // connections with a non-empty alias, and each destructor removes its own.
    static QList<Connection *> list;
    return list;
}

// Only increases, so each open gets a Qt connection name no earlier open has used.
int g_nextConnection = 1;

// Only blanks, semicolons and comments may follow the statement.
bool onlyTrailer(const char *p)
{
    // A null tail counts as nothing following the statement. For example, "SELECT 1; -- x" passes,
    // while "SELECT 1; SELECT 2" fails at the second S.
    while (p && *p) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char *end = std::strstr(p + 2, "*/");
            // An unclosed block comment runs to the end of the text, so the rest counts as
            // trailer.
            if (!end)
                return true;
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// The file's header marks it for the write-ahead log (write and read version 2).
bool inLogMode(const QString &absolute)
{
    QFile f(absolute);
    // A file that cannot be opened, or holds fewer than 20 bytes, counts as not in log mode.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(20);
    return header.size() == 20 && (header.at(18) == 2 || header.at(19) == 2);
}

// A copy that may only read a file in log mode starts each read with the help of the marks the
// writing copies keep in the shared-memory file; while a writer starts the log afresh or rebuilds
// that file, SQLite refuses the read for a moment. run (a statement's first step, a prepare) is
// then tried again about every millisecond up to the busy timeout; other results pass at once.
template <typename Run>
int retryRefusedRead(sqlite3 *db, int timeout, Run run)
{
    // Only an error result whose extended code is one of the two read-only codes counts as
    // refused; OK, ROW and DONE never do.
    const auto refused = [db](int rc) {
        const int code = sqlite3_extended_errcode(db);
        return rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE
               && (code == SQLITE_READONLY_CANTINIT || code == SQLITE_READONLY_RECOVERY);
    };
    int rc = run();
    if (!refused(rc))
        return rc;
    // The deadline is counted from the first refusal; with a timeout of 5000 ms that allows up to
    // about 5000 further tries.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    while (refused(rc) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        rc = run();
    }
    return rc;
}

} // namespace

struct Connection::Cache
{
    // Prepared statements keyed by their SQL text. The connection owns them, and finalizeCache()
    // ends them.
    QHash<QString, sqlite3_stmt *> statements;
};

// The busy helper lives behind a unique_ptr, so the address handed to SQLite as the handler's
// context stays fixed.
Connection::Connection(QObject *parent)
    : QObject(parent)
    , m_cache(std::make_unique<Cache>())
    , m_busy(std::make_unique<detail::BusyWait>())
{
}

Connection::~Connection()
{
    // Close() runs first, so datasets are closed and cached statements finalized while the handle
    // still exists.
    Close();
    registry().removeAll(this);
}

void Connection::SetDatabaseName(const QString &path)
{
    m_path = path;
}

void Connection::SetAlias(const QString &name)
{
    m_alias = name;
    // Removing before appending keeps at most one entry per connection; an empty name only
    // unregisters.
    registry().removeAll(this);
    if (!name.isEmpty())
        registry().append(this);
}

Connection *Connection::FindByAlias(const QString &name)
{
    // Matches case-insensitively; among equal aliases, the one set longest ago wins.
    for (Connection *c : registry())
        if (c->m_alias.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void Connection::SetBusyTimeout(int msecs)
{
    // Applies at once to the busy handler, and through the driver option at the next open.
    m_busyTimeout = msecs;
    m_busy->setTimeout(msecs);
}

void Connection::SetConnected(bool on)
{
    if (on)
        Open();
    else
        Close();
}

void Connection::Open()
{
    // Opening an open connection does nothing.
    if (m_handle)
        return;
    if (m_path.isEmpty())
        throw EDatabaseError(QStringLiteral("Kein Datenbankname angegeben"));
    QString path = m_path;
    if (!QFileInfo(path).isFile()) {
        // The file name after the last "/" or "\": settings may hold Windows paths.
        const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
        const QString beside = platform::sys::programFolder() + path.mid(slash + 1);
        if (m_smartOpen && QFileInfo(beside).isFile())
            path = beside;
        else
            throw EDatabaseError(QStringLiteral("Datenbank nicht gefunden: %1").arg(m_path));
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // SQLite takes an empty file for a new database and writes its header into it.
    if (QFileInfo(absolute).size() == 0)
        throw EDatabaseError(engineMessage(SQLITE_NOTADB, QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)), path));

    // A file that cannot be written here (nor its folder, where SQLite keeps its journal) is
    // opened read-only, so that reading it raises no error.
    const auto writable = [](const QString &p) { return ::access(QFile::encodeName(p).constData(), W_OK) == 0; };
    // The file is read-only when either the file or its folder cannot be written.
    m_readOnly = !writable(absolute) || !writable(QFileInfo(absolute).absolutePath());
    // The busy helper locks the "-wal" file to say that this copy waits; only a copy that may
    // write does so.
    m_busy->prepare(m_busyTimeout, !m_readOnly, QFile::encodeName(absolute + QStringLiteral("-wal")));
    // A URI with mode=rw or ro: SQLite opens an existing file only, it never creates one.
    int code = SQLITE_OK;
    QString failure = openFile(absolute, path, m_readOnly ? QStringLiteral("ro") : QStringLiteral("rw"), &code);
    // A read-only file in log mode needs the log's shared-memory file, which SQLite can neither
    // make nor use here. Opened as unchanging instead it would show stale or half-written pages
    // while another copy writes, so it is refused.
    if (!failure.isEmpty() && m_readOnly && ((code & 0xFF) == SQLITE_CANTOPEN || (code & 0xFF) == SQLITE_READONLY)
        && inLogMode(absolute)) {
        const QFileInfo info(absolute);
        throw EDatabaseError(
            QStringLiteral("Die Datenbank %1 kann hier nur gelesen werden, wird aber mit Schreibprotokoll (WAL) "
                           "geführt: dazu muss das Programm im Ordner %2 die Dateien %3-wal und %3-shm anlegen "
                           "und beschreiben dürfen. Ohne sie sähe es nicht, was andere Programme speichern. "
                           "Bitte den Administrator, Schreibrecht für den Ordner %2 zu geben; die Datenbank "
                           "selbst darf schreibgeschützt bleiben.")
                .arg(path, QDir::toNativeSeparators(info.absolutePath()), info.fileName()));
    }
    if (!failure.isEmpty())
        throw EDatabaseError(failure.contains(path) ? failure : QStringLiteral("%1: %2").arg(failure, path));
    if (m_wal && !m_readOnly) {
        // Ignored when another copy holds the file (the mode is then set already or next time).
        sqlite3_exec(m_handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        m_busy->statementDone();
    }
    // Set only after a successful open; error messages name this path.
    m_openedPath = absolute;
}

QString Connection::openFile(const QString &absolute, const QString &path, const QString &mode, int *code)
{
    // A fresh name for each try, because a failed try removes its Qt connection again.
    m_qtName = QStringLiteral("platform_db_%1").arg(g_nextConnection++);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_qtName);
    // For example, "/data/Kunden 2.db" becomes "file:/data/Kunden%202.db?mode=rw"; the slashes
    // stay unencoded.
    m_db.setDatabaseName(QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/"))
                         + QStringLiteral("?mode=") + mode);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeout));
    QString failure;
    if (!m_db.open()) {
        bool numeric = false;
        // A native error code that is not a number is taken as CANTOPEN.
        const int native = m_db.lastError().nativeErrorCode().toInt(&numeric);
        *code = numeric ? native : SQLITE_CANTOPEN;
        failure = engineMessage(*code, m_db.lastError().driverText(), path);
    } else {
        const QVariant h = m_db.driver()->handle();
        // Only a handle of type "sqlite3*" is used; any other leaves m_handle null, and the open
        // fails.
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_handle = *static_cast<sqlite3 *const *>(h.constData());
        if (!m_handle)
            failure = QStringLiteral("Kein SQLite-Zugriff");
    }
    if (m_handle) {
        // Installing this handler replaces the driver's busy timeout. Both hooks get the same
        // helper, and the rollback hook returns nothing, so it is wrapped in a lambda.
        sqlite3_busy_handler(m_handle, &detail::BusyWait::retry, m_busy.get());
        sqlite3_commit_hook(m_handle, &detail::BusyWait::ending, m_busy.get());
        sqlite3_rollback_hook(m_handle, [](void *busy) { detail::BusyWait::ending(busy); }, m_busy.get());
        RegisterGermanOrder(m_handle);
        // A file that is no database fails here rather than at the first dataset.
        char *err = nullptr;
        // Each try frees the previous message, so only the last try's message remains.
        const auto check = [&] {
            sqlite3_free(err);
            err = nullptr;
            return sqlite3_exec(m_handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
        };
        if (retryRefusedRead(m_handle, m_busyTimeout, check) != SQLITE_OK) {
            *code = sqlite3_extended_errcode(m_handle);
            failure = engineMessage(*code, QString::fromUtf8(err ? err : sqlite3_errmsg(m_handle)), path,
                                    QStringLiteral("SELECT count(*) FROM sqlite_master"));
            sqlite3_free(err);
            m_handle = nullptr;
        }
    }
    // Runs for every failure, whether the driver refused the file or the check did.
    if (!failure.isEmpty()) {
        m_handle = nullptr;
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_qtName);
        // The check may have waited, and opened the log file to say so.
        m_busy->close();
    }
    return failure;
}

void Connection::Close()
{
    // Works on a copy of the list, since closing a dataset may call detach(). Datasets are closed
    // even when the handle is already gone.
    const QList<DataSet *> sets = m_dataSets;
    for (DataSet *ds : sets)
        ds->Close();
    m_dataSets.clear();
    if (!m_handle)
        return;
    // The cached statements belong to this handle, so they are finalized before Qt closes it.
    finalizeCache();
    m_handle = nullptr;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_qtName);
    m_busy->close();
    m_openedPath.clear();
}

void Connection::statementDone()
{
    m_busy->statementDone();
}

void Connection::ensureOpen()
{
    if (!m_handle)
        Open();
}

void Connection::finalizeCache()
{
    for (sqlite3_stmt *s : std::as_const(m_cache->statements))
        sqlite3_finalize(s);
    m_cache->statements.clear();
}

sqlite3_stmt *Connection::cachedStatement(const QString &sql)
{
    ensureOpen();
    // A hit is reset and cleared of its bindings, so the caller gets it as if newly prepared.
    auto it = m_cache->statements.constFind(sql);
    if (it != m_cache->statements.constEnd()) {
        sqlite3_reset(*it);
        sqlite3_clear_bindings(*it);
        return *it;
    }
    // At 64 statements the whole cache is finalized, including statements handed out earlier, so a
    // caller must not keep one across a later call.
    if (m_cache->statements.size() >= 64)
        finalizeCache();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // A statement that fails to prepare is finalized (null is allowed) and never cached; the call
    // then throws.
    if (sqlite3_prepare_v2(m_handle, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        raiseEngineError({}, sql);
    }
    m_cache->statements.insert(sql, stmt);
    return stmt;
}

void Connection::raiseEngineError(const QString &context, const QString &statement) const
{
    // Always throws; a closed connection gives a fixed message instead of SQLite's.
    QString msg = m_handle ? engineMessage(sqlite3_extended_errcode(m_handle), QString::fromUtf8(sqlite3_errmsg(m_handle)), m_openedPath, statement)
                           : QStringLiteral("Datenbank nicht geöffnet");
    if (!context.isEmpty())
        msg = context + QStringLiteral(": ") + msg;
    throw EDatabaseError(msg);
}

void Connection::execPlain(const char *sql)
{
    ensureOpen();
    char *err = nullptr;
    const int rc = sqlite3_exec(m_handle, sql, nullptr, nullptr, &err);
    // Called before the result is checked, so the busy helper does its work after a failed
    // statement too.
    statementDone();
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(sqlite3_extended_errcode(m_handle), QString::fromUtf8(err ? err : sqlite3_errmsg(m_handle)), m_openedPath,
                                          QString::fromUtf8(sql));
        sqlite3_free(err);
        throw EDatabaseError(msg);
    }
}

int Connection::ExecSQL(const QString &sql, const QVariantMap &params)
{
    ensureOpen();
    // The SQL is translated for SQLite first; the map's entries become named parameters.
    detail::Statement stmt(*this, Translate(sql));
    QList<QPair<QString, QVariant>> named;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        named.append({it.key(), it.value()});
    stmt.bind(named);
    while (stmt.step()) {
    }
    // sqlite3_changes keeps the count of the last write, so a reading statement returns 0. For
    // example, a SELECT run after an UPDATE of 3 rows returns 0, not 3.
    return sqlite3_stmt_readonly(stmt.get()) ? 0 : sqlite3_changes(m_handle);
}

void Connection::StartTransaction()
{
    execPlain("BEGIN");
}

void Connection::StartTransactionImmediate()
{
    // Takes the write lock at BEGIN, so any waiting happens here rather than at the first write.
    execPlain("BEGIN IMMEDIATE");
}

void Connection::Commit()
{
    execPlain("COMMIT");
}

void Connection::Rollback()
{
    execPlain("ROLLBACK");
}

bool Connection::InTransaction() const
{
    // Autocommit 0 means a transaction is open; a closed connection reports none.
    return m_handle && sqlite3_get_autocommit(m_handle) == 0;
}

QString Connection::SqliteVersion()
{
    return QString::fromLatin1(sqlite3_libversion());
}

QString Connection::EngineVersion()
{
    // Opens the connection when it is not open, and asks the engine in use rather than the linked
    // library.
    detail::Statement st(*this, QStringLiteral("SELECT sqlite_version()"));
    st.step();
    return QStringLiteral("SQLite ") + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
}

QString Connection::Translate(const QString &statement) const
{
    return ToSqlite(statement, m_quotes);
}

QList<DataSet *> Connection::DataSets() const
{
    return m_dataSets;
}

void Connection::attach(DataSet *dataSet)
{
    // Attaching twice keeps a single entry.
    if (!m_dataSets.contains(dataSet))
        m_dataSets.append(dataSet);
}

void Connection::detach(DataSet *dataSet)
{
    m_dataSets.removeAll(dataSet);
}

// --- statements ---------------------------------------------------------------------------------

namespace detail {

Statement::Statement(Connection &connection, const QString &sql)
    : m_connection(connection)
{
    // The prepare is tried again while a read is refused. The tail must hold only blanks,
    // semicolons or comments, so only one statement is ever run.
    connection.ensureOpen();
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const auto prepare = [&] {
        // Finalizes the previous try before preparing again.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return sqlite3_prepare_v2(connection.Handle(), utf8.constData(), int(utf8.size()), &m_stmt, &tail);
    };
    if (retryRefusedRead(connection.Handle(), connection.BusyTimeout(), prepare) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        connection.raiseEngineError({}, sql);
    }
    // SQL made only of blanks or comments prepares to no statement.
    if (!m_stmt)
        throw EDatabaseError(QStringLiteral("Leere SQL-Anweisung"));
    if (!onlyTrailer(tail)) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw EDatabaseError(QStringLiteral("Nach dem Ende der SQL-Anweisung folgen weitere Zeichen"));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bind(const QList<QPair<QString, QVariant>> &named, const QVariantList &positional)
{
    // Parameters count from 1. A bare "?" takes the positional value at its own index, "?N" takes
    // value N, and ":", "@" or "$" names match the named list case-insensitively. For example,
    // "?2" with positional values (a, b) binds b; a positional value that is absent leaves its
    // parameter unbound, while a missing name throws.
    const int count = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 1; i <= count; ++i) {
        const char *raw = sqlite3_bind_parameter_name(m_stmt, i);
        if (!raw) {
            if (i - 1 < positional.size())
                bindExternal(m_stmt, i, positional.at(i - 1));
            continue;
        }
        QString name = QString::fromUtf8(raw);
        if (name.startsWith(u'?')) {
            const int n = name.mid(1).toInt();
            if (n >= 1 && n <= positional.size())
                bindExternal(m_stmt, i, positional.at(n - 1));
            continue;
        }
        name = name.mid(1); // ":name", "@name", "$name"
        bool found = false;
        for (const auto &p : named) {
            if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                bindExternal(m_stmt, i, p.second);
                found = true;
                break;
            }
        }
        if (!found)
            throw EDatabaseError(QStringLiteral("Parameter '%1' nicht gefunden").arg(name));
    }
}

bool Statement::step()
{
    // A read is refused only as it starts, at the first step.
    bool again = false;
    // Each retry resets the statement first, so the read starts again from the beginning.
    const int rc = retryRefusedRead(m_connection.Handle(), m_connection.BusyTimeout(), [&] {
        if (again)
            sqlite3_reset(m_stmt);
        again = true;
        return sqlite3_step(m_stmt);
    });
    m_connection.statementDone();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_connection.raiseEngineError({}, QString::fromUtf8(sqlite3_sql(m_stmt)));
}

bool stepCached(Connection &connection, sqlite3_stmt *stmt)
{
    // Unlike Statement::step(), a refused read is not tried again here.
    const int rc = sqlite3_step(stmt);
    connection.statementDone();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The message belongs to the statement's failure; read it before the reset.
    const QString msg = engineMessage(sqlite3_extended_errcode(connection.Handle()),
                                      QString::fromUtf8(sqlite3_errmsg(connection.Handle())), connection.OpenedPath(),
                                      QString::fromUtf8(sqlite3_sql(stmt)));
    // The reset lets the cached statement be stepped again on its next use.
    sqlite3_reset(stmt);
    throw EDatabaseError(msg);
}

} // namespace detail

} // namespace platform::db

#pragma once
// Internal: prepared statements on a connection's SQLite handle.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace platform::db {
class Connection;
}

namespace platform::db::detail {

class Statement
{
public:
    // Prepares one statement (the text must already be in SQLite's dialect). Raises
    // EDatabaseError with the engine's message, or when more than one statement follows.
    Statement(Connection &connection, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    // Binds :name parameters (matched without regard to case; a missing one raises
    // EDatabaseError) and positional values ?1, ?2, ...
    void bind(const QList<QPair<QString, QVariant>> &named, const QVariantList &positional = {});
    // True while rows come; raises EDatabaseError on failure.
    bool step();

private:
    Connection &m_connection;
    sqlite3_stmt *m_stmt = nullptr;
};

// Steps a cached statement to its end; raises EDatabaseError on failure.
bool stepCached(Connection &connection, sqlite3_stmt *stmt);

} // namespace platform::db::detail

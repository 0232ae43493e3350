#pragma once
// Internal: writes a dataset's posted or deleted row back to its table, by rowid.

#include "platform/db/field.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace platform::db {
class Connection;
struct Record;
} // namespace platform::db

namespace platform::db::detail {

class RowWriter
{
public:
    // A column of the result: the table's column it reads, the type its values are held in, and
    // whether it belongs to the table written to.
    struct Column
    {
        QString name;
        FieldType type = ftUnknown;
        bool writable = false;
    };

    // A new result: the table written to (empty: none) and its columns. Forgets the statements
    // built for the previous one.
    void reset(const QString &table, std::vector<Column> columns);
    const QString &table() const { return m_table; }

    // Inserts the assigned writable columns; the rowid and the table's own values of the other
    // writable columns (key, defaults) come back into the record.
    void insert(Connection &connection, Record &record, const std::vector<bool> &assigned);
    // Updates the assigned writable columns whose value differs from the saved record (every
    // assigned one without it); writes nothing when none is left. Raises EDatabaseError when
    // the row is gone.
    void update(Connection &connection, const Record &record, const Record *saved,
                const std::vector<bool> &assigned);
    void remove(Connection &connection, const Record &record);

private:
    QString m_table;
    std::vector<Column> m_columns;
    QHash<QByteArray, QString> m_insertStatements; // by pattern of assigned columns
};

} // namespace platform::db::detail

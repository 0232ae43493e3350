#pragma once
// A table dataset: all rows of one table, in the order of a named index, of index field names or
// of the key, optionally as the detail of a master data source.

#include "platform/db/dataset.h"

#include <QSet>
#include <QStringList>

#include <optional>

#include <memory>

namespace platform::db {

class DataSource;

class Table : public DataSet
{
    Q_OBJECT
public:
    explicit Table(QObject *parent = nullptr);
    ~Table() override;

    // The table's name; a Paradox file name names the table without its extension
    // ("Fahrzeug.db" is the table Fahrzeug). Matched without regard to case.
    void SetTableName(const QString &name);
    const QString &TableName() const { return m_tableName; }

    // Order by a named index of the table: the SQLite index "<Table>_<IndexName>" or
    // "<IndexName>"; the key (rowid) is the final tie-break.
    void SetIndexName(const QString &name);
    const QString &IndexName() const { return m_indexName; }
    // Order by fields named in code ("Gruppe;Zeit"), the key as final tie-break.
    void SetIndexFieldNames(const QString &fields);
    const QString &IndexFieldNames() const { return m_indexFieldNames; }

    // Master/detail: the detail shows the rows whose DetailFields equal the MasterFields of the
    // master's current record and follows the master as it moves; a new detail row takes the
    // master's values. Without DetailFields the leading fields of the index serve, and without an
    // index the table's key.
    void SetMasterSource(DataSource *source);
    DataSource *MasterSource() const;
    void SetMasterFields(const QString &fields);
    const QString &MasterFields() const { return m_masterFields; }
    void SetDetailFields(const QString &fields);
    const QString &DetailFields() const { return m_detailFields; }

protected:
    SelectSpec selectSpec() override;
    void initNewRecord() override;
    void afterActiveChange() override;
    bool writable() const override { return true; }

private:
    class MasterLink;
    friend class MasterLink;
    QStringList orderColumns();
    QStringList detailFieldList();
    QVariantList masterValues() const;
    void masterChanged();
    // The index or index fields changed: the rows are read again in the new order.
    void orderChanged();

    QString m_tableName;
    QString m_indexName;
    QString m_indexFieldNames;
    QString m_masterFields;
    QString m_detailFields;
    std::unique_ptr<MasterLink> m_masterLink;
    QVariantList m_linkValues; // master values the rows were read with
    bool m_linked = false;
    // The order's columns and the table's text columns, read from the schema once while the table
    // is open (a detail re-reads its rows on every move of its master).
    std::optional<QStringList> m_orderColumns;
    std::optional<QSet<QString>> m_textColumns;
};

} // namespace platform::db

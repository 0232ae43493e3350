#pragma once
// Internal: what a dataset keeps so that lookup and calculated fields are not worked out anew on
// every read.
//   key index     per list of key fields, the first record of the view for each key; built on
//                 first use and again after the rows changed (the dataset's data version moved)
//   calc stamp    a record's calculated values hold while the stamp they were computed under is
//                 the dataset's; it follows the dataset's calculation generation and the data
//                 of every lookup source (a calculated value may use a lookup field)

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class DataSet;
class Field;
struct Record;
} // namespace platform::db

namespace platform::db::detail {

class FieldCache
{
public:
    // The first record of the dataset's view whose fields hold the key texts (keyText of each
    // value, in the order of the fields); nullptr when there is none.
    Record *find(const DataSet &dataSet, const QList<Field *> &fields, const QStringList &keyTexts);
    // Forgets the key indexes (the rows were read again or dropped).
    void clear() { m_indexes.clear(); }

    static quint64 calcStamp(const DataSet &dataSet);

private:
    struct Index
    {
        quint64 version = 0;
        QHash<QString, Record *> map;
    };
    QHash<QString, Index> m_indexes; // by key field names
};

} // namespace platform::db::detail

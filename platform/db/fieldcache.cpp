/*
 * Caches, for each list of key fields, a map from the joined key texts to the first matching
 * record, so that lookups need not scan the dataset each time. An index is rebuilt whenever the
 * dataset's data version differs from the version it was built at. calcStamp folds the calculation
 * generation and each lookup source's version and active state into one number.
 */
#include "platform/db/fieldcache_p.h"

#include "platform/db/dataset.h"
#include "platform/db/record_p.h"
#include "platform/db/values_p.h"

namespace platform::db::detail {

Record *FieldCache::find(const DataSet &dataSet, const QList<Field *> &fields, const QStringList &keyTexts)
{
    QStringList names;
    for (const Field *f : fields)
        names << f->FieldName();
    // Lowercased names joined by ';' key the index, so a different case shares an index but a
    // different order does not.
    auto &index = m_indexes[names.join(u';').toLower()];
    if (index.version != dataSet.m_dataVersion) {
        index.map.clear();
        index.version = dataSet.m_dataVersion;
        const DataSet::Scan scan(dataSet);
        for (int i = 0; i < dataSet.viewCount(); ++i) {
            Record *r = dataSet.viewAt(i);
            dataSet.ensureLoaded(r);
            // Records marked gone are skipped, and so is any record with a null key part, so a
            // null key never finds a row.
            if (r->gone)
                continue;
            QStringList texts;
            bool null = false;
            for (Field *f : fields) {
                const QVariant v = dataSet.valueIn(r, f);
                if (isNull(v)) {
                    null = true;
                    break;
                }
                texts << keyText(f->DataType(), v);
            }
            if (null)
                continue;
            const QString k = texts.join(QChar(0x1f));
            // When key texts repeat, the first record in view order keeps the entry.
            if (!index.map.contains(k))
                index.map.insert(k, r);
        }
    }
    // The caller's keyTexts must come from keyText in the same field order; nullptr means no row
    // matches.
    return index.map.value(keyTexts.join(QChar(0x1f)), nullptr);
}

quint64 FieldCache::calcStamp(const DataSet &dataSet)
{
    // The stamp changes when the calculation generation changes, or when any lookup source's data
    // version or open state changes.
    quint64 stamp = dataSet.m_calcGen * 1000003u;
    for (Field *f : dataSet.m_fields)
        if (f->Lookup() && f->LookupDataSet())
            stamp += f->LookupDataSet()->m_dataVersion * 7919u + (f->LookupDataSet()->Active() ? 1 : 0);
    return stamp;
}

} // namespace platform::db::detail

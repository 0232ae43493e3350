#pragma once
// Internal value handling of the database layer: how fields hold their values in a record and how
// they travel to and from SQLite.
//
// Inside a record a value is held by field type:
//   string, memo                 QString
//   integer, auto-increment      qlonglong
//   float, currency              double
//   Boolean                      bool
//   date, date-time, time        qlonglong: milliseconds since 30.12.1899 00:00 (the zero day)
//   null                         an invalid QVariant

#include "platform/db/field.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

struct sqlite3_stmt;

namespace platform::db::detail {

inline constexpr qint64 MSecsPerDay = 86400000;

// Milliseconds since the zero day <-> local date-time values.
qint64 msecsFromDateTime(const QDateTime &dt);
QDateTime dateTimeFromMsecs(qint64 msecs);
// "YYYY-MM-DD HH:MM:SS" (also the shorter and longer forms fromStorageText accepts).
std::optional<qint64> msecsFromStorageText(const QString &text);
std::optional<qint64> msecsFromStorageUtf8(const char *text, int len);
QString storageTextFromMsecs(qint64 msecs);

// Normalises a date value for its type: a date keeps its day, a time its time of day.
qint64 normaliseMsecs(FieldType type, qint64 msecs);

// Reads column col of the current row as the internal value of the given type.
QVariant readColumn(sqlite3_stmt *stmt, int col, FieldType type);
// Binds an internal value of the given type (text stays text).
void bindInternal(sqlite3_stmt *stmt, int index, FieldType type, const QVariant &value);
// Binds a value as handed in from outside (parameters): QString as text, numbers, bool as 0/1,
// QDate / QDateTime / QTime as storage text.
void bindExternal(sqlite3_stmt *stmt, int index, const QVariant &value);

// The type of a value handed in from outside: Boolean, integer, float, date (QDate), date-time
// (QDateTime), time (QTime), else string; and the value in that type's internal form.
FieldType externalType(const QVariant &value);
QVariant internalOfExternal(const QVariant &value);

// Field type from a declared column type (DATE, VARCHAR(30), ...); size gets the length.
FieldType typeFromDecl(const QString &decl, int *size);
// Field type from a value's storage class when nothing is declared.
FieldType typeFromStorageClass(int sqliteType);

bool isNumericType(FieldType t);
bool isDateType(FieldType t);
bool isTextType(FieldType t);

// A key text for comparing values of possibly different types (lookup and locate): numbers by
// value, text by text, dates by moment.
QString keyText(FieldType type, const QVariant &internal);
// The key text of a value handed in from outside.
QString keyTextExternal(const QVariant &external);

// Quotes an identifier for SQLite ("Rec-Nr" -> "\"Rec-Nr\"").
QString quoteIdent(const QString &name);

// The names of a field list such as "Nr; Datum", trimmed, empty ones left out.
QStringList splitNames(const QString &names);

// No value: an invalid or a null QVariant.
inline bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace platform::db::detail

namespace platform::db::detail {

// The value as callers see it (QDateTime for dates) and back. internalFromExternal is lenient:
// a value that does not fit gives an invalid QVariant and *ok false.
QVariant externalValue(FieldType type, const QVariant &internal);
QVariant internalFromExternal(FieldType type, const QVariant &external, bool *ok = nullptr);

} // namespace platform::db::detail

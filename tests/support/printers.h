/*
 * Gives PrintTo overloads that GoogleTest uses when printing Qt values in its failure messages, so
 * these show as text instead of raw bytes.
 */
#pragma once
// Readable gtest output for Qt values; included into every test source by the build.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    // Prints each item in quotes, separated by ", ": {"a", "b"}.
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}

// Prints the raw bytes followed by their hex separated by spaces, so bytes that do not print still
// show.
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << "QByteArray(\"" << b.toStdString() << "\" hex " << b.toHex(' ').toStdString() << ')';
}

// Invalid dates, times and date-times print a marker instead of an empty string.
inline void PrintTo(const QDate &d, std::ostream *os)
{
    *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("(invalid date)"));
}

inline void PrintTo(const QTime &t, std::ostream *os)
{
    *os << (t.isValid() ? t.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString() : std::string("(invalid time)"));
}

inline void PrintTo(const QDateTime &dt, std::ostream *os)
{
    *os << (dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString()
                         : std::string("(invalid date-time)"));
}

// A QVariant type with no string form prints empty quotes after its type name.
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << "QVariant(" << v.typeName() << ", \"" << v.toString().toStdString() << "\")";
}

#pragma once
// A query dataset: the rows of a SELECT given as lines of text, with :name parameters; ExecSQL
// runs action statements. With UpdateTable (or RequestLive on a one-table select) the rows can be
// edited: the layer adds that table's rowid as a hidden column, maps each result column to its
// origin column, and only columns of that table are writable.

#include "platform/db/dataset.h"
#include "platform/db/field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform::db {

// The statement's lines. Changing them closes the query.
class SqlStrings
{
public:
    void Clear();
    void Add(const QString &line);
    int Count() const { return m_lines.size(); }
    const QString &Strings(int index) const { return m_lines.at(index); }
    const QStringList &Lines() const { return m_lines; }
    // Lines joined by line feeds; SetText splits at line breaks.
    QString Text() const;
    void SetText(const QString &text);
    // Reads a text file (UTF-8, else Windows-1252); EFOpenError when it cannot be read.
    void LoadFromFile(const QString &path);

private:
    friend class Query;
    void changed();
    QStringList m_lines;
    std::function<void()> m_onChange;
};

// A parameter of a query (":name" in the text).
class Param
{
public:
    explicit Param(const QString &name) : m_name(name) {}
    const QString &Name() const { return m_name; }
    bool IsNull() const { return m_value.isNull(); }
    void Clear() { m_value = QVariant(); }
    // QString, integers, double, bool, QDate, QDateTime, QTime; null for an invalid QVariant.
    const QVariant &Value() const { return m_value; }
    void SetValue(const QVariant &value) { m_value = value; }
    QString AsString() const { return m_value.toString(); }
    void SetAsString(const QString &v) { m_value = v; }
    int AsInteger() const { return m_value.toInt(); }
    void SetAsInteger(int v) { m_value = v; }
    double AsFloat() const { return m_value.toDouble(); }
    void SetAsFloat(double v) { m_value = v; }
    void SetAsCurrency(platform::sys::Currency v) { m_value = v.toDouble(); }
    void SetAsDateTime(const QDateTime &v) { m_value = v; }
    void SetAsDate(const QDate &v) { m_value = v; }
    void SetAsBoolean(bool v) { m_value = v; }

private:
    QString m_name;
    QVariant m_value;
};

class Query : public DataSet
{
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    SqlStrings &SQL() { return m_sql; }
    const SqlStrings &SQL() const { return m_sql; }

    // Parameters found in the text, in order of appearance (names without regard to case).
    int ParamCount() const { return int(m_params.size()); }
    Param *Params(int index) const { return m_params.at(index).get(); }
    // Raises EDatabaseError "Parameter 'x' nicht gefunden".
    Param *ParamByName(const QString &name) const;
    Param *FindParam(const QString &name) const;

    // Runs the text as one action statement.
    void ExecSQL();
    int RowsAffected() const { return m_rowsAffected; }

    void SetUpdateTable(const QString &table);
    const QString &UpdateTable() const { return m_updateTable; }
    // A live query writes back to the one table its columns come from.
    void SetRequestLive(bool on);
    bool RequestLive() const { return m_requestLive; }

protected:
    SelectSpec selectSpec() override;
    bool writable() const override;

private:
    void sqlChanged();
    QList<QPair<QString, QVariant>> paramValues() const;

    SqlStrings m_sql;
    std::vector<std::unique_ptr<Param>> m_params;
    int m_rowsAffected = 0;
    QString m_updateTable;
    bool m_requestLive = false;
};

} // namespace platform::db

#pragma once
// Fields of a dataset: typed access to the current record's values, display and edit text.
//
// Style: every property has a getter named as in the class library (AsString, DisplayLabel, ...)
// and a setter with "Set" in front (SetAsString, SetDisplayLabel, ...).
//
// Reading a field reads the dataset's current record (or the record a RecordView points at).
// Assigning needs the dataset in edit or insert state (calculated fields: inside OnCalcFields);
// a text that does not fit the type raises EConvertError and changes nothing.
// A null value reads as "" / 0 / false / an invalid QDateTime.

#include "platform/sys/currency.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace platform::db {

class DataSet;

enum FieldType {
    ftUnknown,
    ftString,   // text of at most Size characters (longer assignments are cut)
    ftInteger,
    ftAutoInc,  // integer key assigned by the database; read-only
    ftFloat,
    ftCurrency, // held as a float, shown with two decimals and the currency sign
    ftDate,
    ftDateTime,
    ftTime,
    ftBoolean,
    ftMemo      // text of any length
};

enum FieldKind { fkData, fkCalculated, fkLookup };

class Field : public QObject
{
    Q_OBJECT
public:
    ~Field() override;

    class DataSet *DataSet() const { return m_dataSet; }
    const QString &FieldName() const { return m_fieldName; }
    // Position in the dataset's field list (0-based).
    int Index() const;

    FieldType DataType() const { return m_type; }
    int Size() const { return m_size; }
    FieldKind Kind() const { return m_kind; }
    bool Calculated() const { return m_kind == fkCalculated; }
    bool Lookup() const { return m_kind == fkLookup; }

    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString &label) { m_displayLabel = label; }
    // Number mask (FormatFloat) or date mask (FormatDateTime) for the display text.
    const QString &DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format);
    // Number mask for the edit text of numeric fields; without it the display format serves.
    const QString &EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString &format) { m_editFormat = format; }
    // Kept for the edit controls ("!90:00;1;_"); the field itself does not apply it.
    const QString &EditMask() const { return m_editMask; }
    void SetEditMask(const QString &mask) { m_editMask = mask; }
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    // Significant digits of a float's display and edit text (default 15).
    int Precision() const { return m_precision; }
    void SetPrecision(int digits) { m_precision = digits; }
    // A float field shown as money (two decimals and "€").
    bool Currency() const { return m_currency; }
    void SetCurrency(bool on) { m_currency = on; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on) { m_readOnly = on; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool on) { m_visible = on; }
    // A required field must not be null when the record is posted; a required lookup field
    // needs its key fields set (a row of the lookup source chosen).
    bool Required() const { return m_required; }
    void SetRequired(bool on) { m_required = on; }
    // Numbers right, everything else left.
    Qt::Alignment Alignment() const;

    // Lookup fields: the value of LookupResultField in the LookupDataSet row whose LookupKeyFields
    // equal this dataset's KeyFields (names separated by ';'). Empty when no row matches or the
    // lookup dataset is closed. Assigning a lookup field finds the row by its result value and
    // sets the key fields.
    const QString &KeyFields() const { return m_keyFields; }
    void SetKeyFields(const QString &fields) { m_keyFields = fields; }
    class DataSet *LookupDataSet() const;
    void SetLookupDataSet(class DataSet *dataSet);
    const QString &LookupKeyFields() const { return m_lookupKeyFields; }
    void SetLookupKeyFields(const QString &fields) { m_lookupKeyFields = fields; }
    const QString &LookupResultField() const { return m_lookupResultField; }
    void SetLookupResultField(const QString &field) { m_lookupResultField = field; }

    // Whether an assignment is possible now (dataset editable, field writable).
    bool CanModify() const;

    bool IsNull() const;
    void Clear();

    // The value as QVariant: QString, qlonglong, double (also currency), bool, QDateTime;
    // an invalid QVariant for null.
    QVariant Value() const;
    void SetValue(const QVariant &value);

    QString AsString() const;
    void SetAsString(const QString &value);
    int AsInteger() const;
    void SetAsInteger(int value);
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value);
    double AsFloat() const;
    void SetAsFloat(double value);
    platform::sys::Currency AsCurrency() const;
    void SetAsCurrency(platform::sys::Currency value);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);

    // The text a control shows while not editing (display format applied).
    QString DisplayText() const;
    // The text an edit control starts from; SetText converts it back (German conversion errors).
    QString Text() const;
    void SetText(const QString &text);

private:
    friend class DataSet;
    Field(class DataSet *dataSet, const QString &name, FieldType type, int size, FieldKind kind);

    QVariant internalValue() const;
    void setInternal(const QVariant &internal);
    QString textOf(bool display) const;
    [[noreturn]] void badConversion(const char *typeName) const;

    class DataSet *m_dataSet;
    QString m_fieldName;
    FieldType m_type;
    int m_size;
    FieldKind m_kind;
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    int m_displayWidth = -1;
    int m_precision = 15;
    bool m_currency = false;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_required = false;
    QString m_keyFields;
    QPointer<QObject> m_lookupDataSet;
    QString m_lookupKeyFields;
    QString m_lookupResultField;

    // Set by the dataset: column of the record (data fields) or calculation slot.
    int m_column = -1;
    int m_calcSlot = -1;
    bool m_persistent = false; // declared in code (kept over close and open)
    bool m_writable = true;    // the column can be written back
    bool m_autoInc = false;
};

} // namespace platform::db

#pragma once
// Data-aware controls bound to one field of a data source's dataset.
//
// An edit shows the field's display text while it is not focused and its edit text while the
// user edits; the first keystroke puts the dataset into edit state; typed text is handed to the
// field when the control is left or when the dataset posts, and a text the field cannot take
// shows the conversion error and keeps the record in edit. Escape gives back the field's value.

#include "controls.h"
#include "maskedit.h"

#include "platform/db/datasource.h"

#include <QLabel>

namespace platform::ui {

// The binding all field controls share: data source, field name, read-only switch.
class FieldBinding
{
public:
    virtual ~FieldBinding() = default;
    platform::db::DataSource *DataSource() const { return m_link.GetDataSource(); }
    void setDataSource(platform::db::DataSource *source);
    QString DataField() const { return m_link.FieldName(); }
    void setDataField(const QString &name);
    platform::db::Field *Field() const { return m_link.Field(); }
    bool ReadOnly() const { return m_link.ReadOnly(); }
    void setReadOnly(bool on);
    platform::db::FieldDataLink &link() { return m_link; }

protected:
    // The control shows the field again (binding or read-only switch changed).
    virtual void bindingChanged() = 0;
    // Puts the dataset into edit state for a keystroke; false when it cannot be edited (an
    // error is shown then).
    bool beginEdit();
    // The control shows the field again when the link reports a change of the value, of the
    // editing state or of the dataset's opening; handIn hands pending text in when a post starts.
    void follow(const std::function<void()> &show, const std::function<void()> &handIn = {});

    platform::db::FieldDataLink m_link;
};

class DBEdit : public MaskEdit, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    using FieldBinding::ReadOnly;
    using FieldBinding::setReadOnly;

protected:
    void passKey(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool checkLeave() override;
    void dropInput() override { m_link.Reset(); }

private:
    void bindingChanged() override { dataChange(); }
    void dataChange();
    void updateData();

    int m_showing = 0;
};

class DBMemo : public Memo, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    using FieldBinding::ReadOnly;
    using FieldBinding::setReadOnly;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void bindingChanged() override { dataChange(); }
    void dataChange();
    void updateData();

    int m_showing = 0;
};

// A Boolean field; a null value shows grey. With AllowGrayed the user may set it back to null.
class DBCheckBox : public CheckBox, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget *parent = nullptr);
    DBCheckBox(const QString &caption, QWidget *parent = nullptr);

    bool AllowGrayed() const { return m_allowGrayed; }
    void setAllowGrayed(bool on) { m_allowGrayed = on; }

protected:
    void nextCheckState() override;

private:
    void bindingChanged() override { dataChange(); }
    void dataChange();

    bool m_allowGrayed = false;
};

// A text field with a drop-down list of items; free text in DropDown style.
class DBComboBox : public ComboBox, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBComboBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showPopup() override;

private:
    void bindingChanged() override { dataChange(); }
    void dataChange();
    void updateData();
    void picked(int index);

    int m_showing = 0;
};

// Shows the field's display text.
class DBText : public QLabel, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBText(QWidget *parent = nullptr);

private:
    void bindingChanged() override { dataChange(); }
    void dataChange();
};

// Lookup combo box: the list shows ListField of the rows of ListSource's dataset; picking a row
// stores its KeyField value in the data field. Bound to a lookup field, the list, key and
// result come from that field and picking sets the field's key fields.
// Opening the list moves the list dataset to the row of the current value (the first row when
// there is none), picking moves it to the picked row; without a lookup field the list dataset
// also follows the shown value.
class DBLookupComboBox : public QComboBox, public FieldBinding
{
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);
    ~DBLookupComboBox() override;

    platform::db::DataSource *ListSource() const { return m_listSource; }
    void setListSource(platform::db::DataSource *source);
    QString KeyField() const { return m_keyField; }
    void setKeyField(const QString &name);
    QString ListField() const { return m_listField; }
    void setListField(const QString &name);
    void setDropDownCount(int rows) { setMaxVisibleItems(rows); }
    // The text shown for the current value.
    QString Text() const { return currentText(); }
    // The key value of the current value.
    QVariant KeyValue() const;

    void showPopup() override;

signals:
    // The user picked a row.
    void OnCloseUp();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    class ListLink;
    void bindingChanged() override { m_dirty = true; dataChange(); }
    // The list dataset, key and list field in force.
    platform::db::DataSet *listDataSet() const;
    QString listKeyName() const;
    QString listFieldName() const;
    bool lookupMode() const;
    void rebuild();
    void dataChange();
    void picked(int index);
    // Moves the list dataset to the row with the key (the first row when there is none).
    void locate(const QVariant &key);
    int indexOfKey(const QVariant &key) const;

    platform::db::DataSource *m_listSource = nullptr;
    platform::db::DataSource *m_ownListSource = nullptr;
    QString m_keyField;
    QString m_listField;
    ListLink *m_listLink;
    QVariantList m_keys;
    bool m_dirty = true;
    int m_showing = 0;
};

} // namespace platform::ui

#pragma once
// Dialog form: Enter clicks the default button, Escape clicks the cancel button (so its handler
// runs), the close box closes with the cancel result. A dialog never deletes itself on close, so
// its fields can be read after the modal loop.

#include <QAbstractButton>
#include <QDialog>

namespace platform::ui {

class Button;

// Modal results; OK and Cancel are QDialog's Accepted and Rejected.
enum ModalResultCode : int {
    mrNone = -1,
    mrCancel = QDialog::Rejected,
    mrOk = QDialog::Accepted,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

class Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog(QWidget *parent = nullptr);

    // Shows the dialog modally through the modal runner and returns its result.
    int ShowModal();
    // Setting a result other than mrNone closes the dialog with it.
    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result);
    // Closes with the cancel result, as the close box does.
    void Close();

    // The default button (Enter) and the cancel button (Escape); the first Button found with
    // Default() or Cancel() set when none is given here.
    void setDefaultButton(QAbstractButton *button) { m_default = button; }
    void setCancelButton(QAbstractButton *button) { m_cancel = button; }
    QAbstractButton *defaultButton() const;
    QAbstractButton *cancelButton() const;

    void done(int result) override;

signals:
    // Runs each time the dialog is about to be shown (modal or not), before the user sees it.
    void OnShow();
    // Runs whenever the dialog closes, however it is closed.
    void OnClose();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class Button;
    // Set by a Button before its handlers run; applied after them.
    int m_pendingResult = mrNone;
    bool m_inButtonClick = false;
    int m_modalResult = mrNone;
    QAbstractButton *m_default = nullptr;
    QAbstractButton *m_cancel = nullptr;
};

} // namespace platform::ui

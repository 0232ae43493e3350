#include "messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform::ui {

namespace {

// The window a box belongs to: the active window, but never one that frees itself when it closes
// (the splash, an about box), which closes as the box takes the focus and would take the box with
// it, answering a question nobody saw. Then the box belongs to that window's owner, or to none.
QWidget *boxParent()
{
    QWidget *w = QApplication::activeWindow();
    while (w && w->testAttribute(Qt::WA_DeleteOnClose))
        w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    return w;
}

class BoxMessageService : public MessageService
{
public:
    MsgResult show(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &caption) override
    {
        // On the heap and guarded all the same, though its parent outlives it.
        QPointer<QMessageBox> box = new QMessageBox(boxParent());
        box->setWindowTitle(caption.isEmpty() ? applicationTitle() : caption);
        box->setText(text);
        switch (icon) {
        case MsgIcon::None: box->setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box->setIcon(QMessageBox::Information); break;
        case MsgIcon::Warning: box->setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box->setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box->setIcon(QMessageBox::Question); break;
        }

        struct Choice
        {
            const char *label;
            QMessageBox::ButtonRole role;
            MsgResult result;
        };
        static const Choice ok{"OK", QMessageBox::AcceptRole, MsgResult::Ok};
        static const Choice cancel{"Abbrechen", QMessageBox::RejectRole, MsgResult::Cancel};
        static const Choice yes{"&Ja", QMessageBox::YesRole, MsgResult::Yes};
        static const Choice no{"&Nein", QMessageBox::NoRole, MsgResult::No};
        QList<Choice> choices;
        switch (buttons) {
        case MsgButtons::Ok: choices = {ok}; break;
        case MsgButtons::OkCancel: choices = {ok, cancel}; break;
        case MsgButtons::YesNo: choices = {yes, no}; break;
        case MsgButtons::YesNoCancel: choices = {yes, no, cancel}; break;
        }
        QList<QPushButton *> pushButtons;
        for (const Choice &c : choices)
            pushButtons << box->addButton(QString::fromUtf8(c.label), c.role);
        box->setDefaultButton(pushButtons.first());
        // Esc: Cancel where there is one, else the last button (No, or OK alone).
        box->setEscapeButton(pushButtons.last());

        box->exec();
        if (!box)
            return choices.last().result;
        const int index = pushButtons.indexOf(static_cast<QPushButton *>(box->clickedButton()));
        delete box;
        return index >= 0 ? choices[index].result : choices.last().result;
    }
};

BoxMessageService g_boxService;
MessageService *g_service = nullptr;
QString g_title;

} // namespace

MessageService &messageService()
{
    return g_service ? *g_service : g_boxService;
}

MessageService &boxMessageService()
{
    return g_boxService;
}

void setMessageService(MessageService *service)
{
    g_service = service;
}

QString applicationTitle()
{
    if (!g_title.isEmpty())
        return g_title;
    return QCoreApplication::applicationName();
}

void setApplicationTitle(const QString &title)
{
    g_title = title;
}

void ShowMessage(const QString &text)
{
    messageService().show(text, MsgIcon::None, MsgButtons::Ok, applicationTitle());
}

MsgResult MessageDlg(const QString &text, MsgIcon icon, MsgButtons buttons)
{
    return messageService().show(text, icon, buttons, applicationTitle());
}

bool Confirm(const QString &text)
{
    return MessageDlg(text, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
}

} // namespace platform::ui

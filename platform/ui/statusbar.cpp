#include "statusbar.h"

#include "platform/sys/errors.h"

#include <QLabel>

namespace platform::ui {

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

int StatusBar::addPanel(int width, const QString &text)
{
    // The last panel stretches; the one before it goes back to its fixed width.
    if (!m_panels.isEmpty()) {
        QLabel *last = m_panels.last();
        removeWidget(last);
        last->setFixedWidth(last->property("panelWidth").toInt());
        addWidget(last, 0);
        last->show();
    }
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("Panel%1").arg(m_panels.size()));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setProperty("panelWidth", width);
    label->setMinimumWidth(width);
    addWidget(label, 1);
    m_panels.append(label);
    return int(m_panels.size()) - 1;
}

QLabel *StatusBar::checked(int index) const
{
    if (index < 0 || index >= m_panels.size())
        throw platform::sys::EListError(
            QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
    return m_panels[index];
}

QString StatusBar::panelText(int index) const
{
    return checked(index)->text();
}

void StatusBar::setPanelText(int index, const QString &text)
{
    checked(index)->setText(text);
}

int StatusBar::panelWidth(int index) const
{
    return checked(index)->property("panelWidth").toInt();
}

QLabel *StatusBar::panel(int index) const
{
    return checked(index);
}

} // namespace platform::ui

#include "statusbar.h"

#include "platform/sys/errors.h"

#include <QLabel>

#include <algorithm>

namespace platform::ui {

// A panel before the last keeps its width, widened to show its whole text.
static void fitPanel(QLabel *panel)
{
    // The label's size hint takes in its minimum width: measured free of it.
    panel->setMinimumWidth(0);
    panel->setMaximumWidth(QWIDGETSIZE_MAX);
    panel->setFixedWidth(std::max(panel->property("panelWidth").toInt(), panel->sizeHint().width()));
}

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
        fitPanel(last);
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
    QLabel *label = checked(index);
    label->setText(text);
    if (label != m_panels.last())
        fitPanel(label);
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

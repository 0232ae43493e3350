#pragma once
// Status bar with fixed-width panels addressed by index (the last one takes the rest); a panel
// is widened where its text would not fit.

#include <QStatusBar>

class QLabel;

namespace platform::ui {

class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget *parent = nullptr);

    // Adds a panel of the given width in pixels; returns its index.
    int addPanel(int width, const QString &text = {});
    int panelCount() const { return int(m_panels.size()); }
    // An index out of range raises the list index error.
    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    int panelWidth(int index) const;
    QLabel *panel(int index) const;

private:
    QLabel *checked(int index) const;
    QList<QLabel *> m_panels;
};

} // namespace platform::ui

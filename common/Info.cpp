#include "Info.h"

#include "platform/sys/formats.h"
#include "platform/sys/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace common {

using namespace platform::ui::kit;
using platform::ui::Button;

QPointer<TFinfo> Finfo;

namespace {

constexpr int ClientWidth = 258;
constexpr int ClientHeight = 88;

// The silver rounded rectangle the window's contents lie on.
class RoundShape : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::black);
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

QFont arial(int pixelSize, bool bold, bool italic)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void setTextColor(QWidget *w, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    w->setPalette(pal);
}

} // namespace

TFinfo::TFinfo(const QString &title, QWidget *owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    named(this, "Finfo");
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ClientWidth, ClientHeight);
    // The shape lies on the window's own opaque surface, which shows in the margins and beyond
    // the curved corners; it needs no compositing window manager.
    setAutoFillBackground(true);

    // The shape leaves a strip of 6 pixels at the right and 1 pixel at the bottom.
    Shape1 = make<RoundShape>(this, "Shape1");
    Shape1->setGeometry(0, 0, ClientWidth - 6, ClientHeight - 1);

    Panel1 = make<QFrame>(this, "Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(8, 8, 40, 40);
    Image1 = make<QLabel>(Panel1, "Image1");
    Image1->setGeometry(4, 4, 32, 32);
    const QIcon icon = QApplication::windowIcon().isNull()
        ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)
        : QApplication::windowIcon();
    Image1->setPixmap(icon.pixmap(32, 32));

    Label3 = make<QLabel>(this, "Label3", title);
    Label3->setGeometry(57, 5, 180, 24);
    Label3->setFont(arial(19, true, false));
    setTextColor(Label3, Qt::black);
    Label1 = make<QLabel>(this, "Label1", title);
    Label1->setGeometry(56, 4, 180, 24);
    Label1->setFont(arial(19, true, false));
    setTextColor(Label1, Qt::blue);

    Bevel1 = make<QFrame>(this, "Bevel1");
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(56, 30, 188, 2);

    revision = make<QLabel>(this, "revision", QStringLiteral("revision"));
    revision->setGeometry(56, 35, 188, 14);
    revision->setFont(arial(11, false, true));
    revision->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColor(revision, Qt::gray);

    lStart = make<QLabel>(this, "lStart", QStringLiteral("....wird gestartet."));
    lStart->setGeometry(56, 50, 188, 14);
    lStart->setFont(arial(11, false, false));

    Progress = make<QProgressBar>(this, "Progress");
    Progress->setGeometry(56, 68, 188, 10);
    Progress->setRange(0, 8);
    Progress->setValue(0);
    Progress->setTextVisible(false);

    closebt = make<Button>(this, "closebt", QStringLiteral("OK"));
    closebt->setGeometry(169, 54, 75, 25);
    closebt->setVisible(false);
    on(closebt, &Button::OnClick, this, &TFinfo::closebtClick);

    on(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TFinfo::focusWindowChanged);

    FormCreate();
}

void TFinfo::FormCreate()
{
    QDateTime stamp = QFileInfo(platform::sys::programFile()).lastModified();
    if (stamp.isValid()) {
        stamp = stamp.addMSecs(-stamp.time().msec());
        revision->setText(platform::sys::DateTimeToStr(stamp));
    }

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() - 270, screen->geometry().height() - 150);
}

void TFinfo::FormClick()
{
    close();
}

void TFinfo::FormDeactivate()
{
    close();
}

void TFinfo::closebtClick()
{
    close();
}

bool TFinfo::isFreeSurface(const QPoint &pos) const
{
    return rect().contains(pos) && childAt(pos) == nullptr;
}

void TFinfo::mousePressEvent(QMouseEvent *event)
{
    m_pressedFree = event->button() == Qt::LeftButton && isFreeSurface(event->position().toPoint());
    event->accept();
}

void TFinfo::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressedFree && event->button() == Qt::LeftButton
        && isFreeSurface(event->position().toPoint());
    m_pressedFree = false;
    event->accept();
    if (click)
        FormClick();
}

// Shown windows take the focus, so that a later switch to another window deactivates them.
void TFinfo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    raise();
    activateWindow();
}

// Another window of this program became active after this one was; a switch to another program
// leaves no focus window here and does not count. The focus that goes back to the main window
// while the menu that opened the about box closes comes before the box was ever active.
void TFinfo::focusWindowChanged(QWindow *window)
{
    if (window && window == windowHandle()) {
        m_wasActive = true;
        return;
    }
    if (window && isVisible() && m_wasActive)
        FormDeactivate();
}

} // namespace common

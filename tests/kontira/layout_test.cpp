// Kontira's windows on a screen of 800 by 600: every control can be reached, captions and status
// texts are whole, labels stand beside their fields, windows open maximised beside the job window.
#include "fixture.h"

#include "kontira/Abrechnung.h"
#include "kontira/Adresse.h"
#include "kontira/Container.h"
#include "kontira/Optionen.h"
#include "kontira/Ziele.h"
#include "kontira/main.h"

#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

using namespace kontiratest;
using kontira::Fmain;
using testsupport::modals;

namespace {

// Something the user works with; parts of another control (a combo's edit, a tab bar's arrows,
// a tool bar's extension button) come with that control.
bool isControl(QWidget *w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractItemView *>(p) || qobject_cast<QTabBar *>(p)
            || qobject_cast<QAbstractSpinBox *>(p))
            return false;
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
        || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w)
        || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QLabel *>(w);
}

// The part of the widget its parents (up to its window) leave visible, in its own coordinates.
QRect visiblePart(QWidget *w)
{
    QRect visible = w->rect();
    QPoint offset;
    for (QWidget *child = w; !child->isWindow(); child = child->parentWidget()) {
        offset += child->pos();
        visible &= child->parentWidget()->rect().translated(-offset);
    }
    return visible;
}

// Whole in its window once every scroll area around it has scrolled to it.
bool reachable(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p)) {
            // The whole control, not only an edit's cursor as ensureWidgetVisible does.
            const QRect r(w->mapTo(area->widget(), QPoint()), w->size());
            area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
        }
    return visiblePart(w) == w->rect();
}

// Checks every visible control of the window, on every page of its page controls.
void expectAllReachable(QWidget *window)
{
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_LE(window->window()->width(), 800);
    EXPECT_LE(window->window()->height(), 600);
    QList<QTabWidget *> pageControls = window->findChildren<QTabWidget *>();
    pageControls.prepend(nullptr);
    int checked = 0;
    for (QTabWidget *pages : pageControls) {
        const int count = pages ? pages->count() : 1;
        for (int i = 0; i < count; ++i) {
            if (pages) {
                QTabBar *bar = pages->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                ASSERT_EQ(pages->currentIndex(), i);
            }
            QApplication::processEvents();
            for (QWidget *w : window->findChildren<QWidget *>()) {
                if (!isControl(w) || !w->isVisible() || w->size().isEmpty())
                    continue;
                ++checked;
                EXPECT_TRUE(reachable(w)) << w->objectName().toStdString() << " of class "
                                          << w->metaObject()->className();
            }
        }
    }
    EXPECT_GT(checked, 3);
}

// A label with a field stands to the left of it, level with it.
void expectLabelsBeside(QWidget *form, QTabWidget *pages = nullptr)
{
    // On the details page.
    if (pages)
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
    int labels = 0;
    for (QLabel *label : form->findChildren<QLabel *>()) {
        QWidget *field = label->buddy();
        if (!field || !label->isVisible())
            continue;
        ++labels;
        SCOPED_TRACE(label->text().toStdString());
        const QRect l(label->mapTo(form, QPoint()), label->size());
        const QRect f(field->mapTo(form, QPoint()), field->size());
        EXPECT_LE(l.right(), f.left()) << "left of the field";
        EXPECT_GE(l.center().y(), f.top()) << "not above the field";
        EXPECT_LE(l.center().y(), f.bottom()) << "not below the field";
    }
    EXPECT_GT(labels, 0);
}

} // namespace

TEST_F(KontiraTest, EveryWindowIsUsableOnAScreenOf800By600)
{
    start({"/800"});
    ASSERT_EQ(Fmain->size(), QSize(800, 600));
    QApplication::processEvents();

    // The main window's tool bar captions and status text.
    for (platform::ui::ToolButton *b : Fmain->ToolBar1->buttons()) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_GE(b->width(), b->sizeHint().width()) << "caption cut";
        EXPECT_GE(b->width(), 85);
    }
    QLabel *status = Fmain->Status->panel(0);
    EXPECT_GE(status->contentsRect().width(), status->fontMetrics().horizontalAdvance(status->text()));

    ASSERT_TRUE(kontira::FContainer);
    expectAllReachable(kontira::FContainer);
    expectLabelsBeside(kontira::FContainer, kontira::FContainer->PageControl1);

    ASSERT_TRUE(testsupport::click(Fmain, "TBAdressen"));
    ASSERT_TRUE(kontira::FAdresse);
    expectAllReachable(kontira::FAdresse);
    expectLabelsBeside(kontira::FAdresse, kontira::FAdresse->PageControl1);

    ASSERT_TRUE(testsupport::click(Fmain, "Ortebearbeiten1"));
    ASSERT_TRUE(kontira::FZiele);
    expectAllReachable(kontira::FZiele);
    ASSERT_TRUE(testsupport::click(Fmain, "Optionen1"));
    ASSERT_TRUE(kontira::FOptionen);
    expectAllReachable(kontira::FOptionen);
    ASSERT_TRUE(testsupport::click(Fmain, "TBAbrechnung"));
    ASSERT_TRUE(kontira::Fabrechnung);
    expectAllReachable(kontira::Fabrechnung);

    // The dialogs fit the screen as well.
    modals().expect(
        [](QDialog *d) {
            expectAllReachable(d);
            return int(QDialog::Rejected);
        },
        "Fupdate");
    ASSERT_TRUE(testsupport::click(Fmain, "InternetUpdate1"));
    modals().expect(
        [](QDialog *d) {
            expectAllReachable(d);
            expectLabelsBeside(d);
            return int(QDialog::Rejected);
        },
        "FBericht");
    ASSERT_TRUE(testsupport::click(Fmain, "Kundenabrechung1"));
}

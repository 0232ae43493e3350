// Kontira's windows on a screen of 800 by 600: the main window with its status bar on the screen,
// every control can be reached in both modes, captions and status texts are whole, labels stand
// beside their fields.
#include "fixture.h"

#include "kontira/Abrechnung.h"
#include "kontira/Adresse.h"
#include "kontira/Container.h"
#include "kontira/Optionen.h"
#include "kontira/Ziele.h"
#include "kontira/main.h"

#include "platform/ui/controls.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "platform/ui/toolbar.h"
#include "support/layoutcheck.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace kontiratest;
using kontira::Fmain;
using testsupport::expectAllUsable;
using testsupport::modals;

namespace {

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
    ASSERT_EQ(Fmain->frameGeometry().size(), QSize(800, 600));
    QApplication::processEvents();

    // The main window's tool bar captions and status text.
    for (platform::ui::ToolButton *b : Fmain->ToolBar1->buttons()) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_GE(b->width(), b->sizeHint().width()) << "caption cut";
        EXPECT_GE(b->width(), 85);
    }
    QLabel *status = Fmain->Status->panel(0);
    EXPECT_GE(status->contentsRect().width(), status->fontMetrics().horizontalAdvance(status->text()));

    // The main window with its status bar on the screen.
    expectAllUsable(Fmain);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(Fmain->frameGeometry()));

    // The job window in both modes, and the place chooser it opens.
    kontira::TFContainer *jobs = kontira::FContainer;
    ASSERT_TRUE(jobs);
    EXPECT_EQ(jobs->Modus->Text(), "Ansicht");
    expectAllUsable(jobs);
    expectLabelsBeside(jobs, jobs->PageControl1);
    jobs->Modus->setFocus();
    QTest::keyClick(jobs->Modus, Qt::Key_Down);
    ASSERT_EQ(jobs->Modus->Text(), "Bearbeiten");
    expectAllUsable(jobs);
    modals().expect(
        [](QDialog *d) {
            expectAllUsable(d);
            return int(QDialog::Rejected);
        },
        "FOrtwahl");
    ASSERT_TRUE(testsupport::click(jobs, "Ort1"));

    ASSERT_TRUE(testsupport::click(Fmain, "TBAdressen"));
    kontira::TFAdresse *addresses = kontira::FAdresse;
    ASSERT_TRUE(addresses);
    expectAllUsable(addresses);
    expectLabelsBeside(addresses, addresses->PageControl1);
    addresses->Modus->setFocus();
    QTest::keyClick(addresses->Modus, Qt::Key_Down);
    ASSERT_EQ(addresses->Modus->Text(), "Bearbeiten");
    expectAllUsable(addresses);

    ASSERT_TRUE(testsupport::click(Fmain, "Ortebearbeiten1"));
    ASSERT_TRUE(kontira::FZiele);
    expectAllUsable(kontira::FZiele);
    ASSERT_TRUE(testsupport::click(Fmain, "Optionen1"));
    ASSERT_TRUE(kontira::FOptionen);
    expectAllUsable(kontira::FOptionen);
    ASSERT_TRUE(testsupport::click(Fmain, "TBAbrechnung"));
    ASSERT_TRUE(kontira::Fabrechnung);
    expectAllUsable(kontira::Fabrechnung);

    // The dialogs fit the screen as well.
    modals().expect(
        [](QDialog *d) {
            expectAllUsable(d);
            return int(QDialog::Rejected);
        },
        "Fupdate");
    ASSERT_TRUE(testsupport::click(Fmain, "InternetUpdate1"));
    modals().expect(
        [](QDialog *d) {
            expectAllUsable(d);
            expectLabelsBeside(d);
            return int(QDialog::Rejected);
        },
        "FBericht");
    ASSERT_TRUE(testsupport::click(Fmain, "Kundenabrechung1"));
}

/*
 * Tests TFinfo, the small frameless window shown while a program starts and reused as its about
 * box. It covers what the window shows, taken from the title and the program file's modification
 * time, and where it is placed and how it is painted. It also covers which clicks and focus
 * changes close it. The program file is redirected through the test seams so its time stamp is
 * under the test's control. Closed windows are freed through deferred deletion, so each test calls
 * settle() before checking that a QPointer to the window has become null.
 */
#include "common/Info.h"
#include "platform/sys/paths.h"
#include "support/seams.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using common::TFinfo;

namespace {

// Runs the events a closed window needs to be freed.
void settle()
{
    // Delivers the pending events first, such as the close a click causes.
    QCoreApplication::processEvents();
    // processEvents alone does not carry out deleteLater requests here, so they are sent
    // explicitly. Without this step a QPointer would still see the closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Writes a dummy program file and sets its modification time, which TFinfo shows as its release
// stamp. It uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
// returning void.
QString programWithStamp(const testsupport::ProgramFolder &dir, const QDateTime &stamp)
{
    const QString path = dir.programFile();
    // The file must exist before its time can be set, and its content does not matter.
    dir.write(QFileInfo(path).fileName(), "binary");
    QFile f(path);
    // setFileTime needs an open file, hence the open for reading and writing.
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    return path;
}

} // namespace

TEST(TFinfo, ShowsTitleReleaseStampAndDesignedParts)
{
    testsupport::ProgramFolder dir("trassel");
    // The 400 milliseconds are not shown: the label stops at the seconds.
    programWithStamp(dir, QDateTime(QDate(2009, 12, 24), QTime(14, 30, 0, 400)));
    // Kept behind a QPointer so the final delete works both when the window is still alive and
    // when it has already freed itself.
    QPointer<TFinfo> info = new TFinfo("Trassel");
    EXPECT_EQ(info->windowTitle(), "Trassel");
    EXPECT_EQ(info->findChild<QLabel *>("Label1")->text(), "Trassel");
    EXPECT_EQ(info->findChild<QLabel *>("Label3")->text(), "Trassel");
    EXPECT_EQ(info->findChild<QLabel *>("revision")->text(), "24.12.2009 14:30:00");
    EXPECT_EQ(info->findChild<QLabel *>("lStart")->text(), "....wird gestartet.");
    auto *progress = info->findChild<QProgressBar *>("Progress");
    EXPECT_EQ(progress->minimum(), 0);
    // The progress range 0 to 8 comes from the window's design, not from the caller.
    EXPECT_EQ(progress->maximum(), 8);
    EXPECT_EQ(progress->value(), 0);
    EXPECT_TRUE(info->findChild<QPushButton *>("closebt")->isHidden());
    // The margin points used below, x 255 and y 87, lie inside this 258 by 88 size but outside the
    // silver shape.
    EXPECT_EQ(info->size(), QSize(258, 88));
    EXPECT_TRUE(info->windowFlags() & Qt::FramelessWindowHint);
    delete info;
}

TEST(TFinfo, MidnightStampShowsTheDateOnlyAndMissingFileKeepsTheDesignText)
{
    testsupport::ProgramFolder dir("kontira");
    // A stamp at exactly 00:00 drops the time part from the label.
    programWithStamp(dir, QDateTime(QDate(2010, 1, 5), QTime(0, 0)));
    TFinfo midnight("Kontira");
    EXPECT_EQ(midnight.revision->text(), "05.01.2010");

    // Pointing at a file that does not exist leaves the label's design text, which is its own
    // name.
    platform::sys::setProgramFile(dir.file("fehlt"));
    TFinfo missing("Kontira");
    EXPECT_EQ(missing.revision->text(), "revision");
}

TEST(TFinfo, PlacedNearTheBottomRightCorner)
{
    TFinfo info("Trassel");
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Offset 270 from the right edge and 150 from the bottom. For example, a 1920 by 1080 screen
    // gives the position (1650, 930).
    EXPECT_EQ(info.pos(), QPoint(screen.width() - 270, screen.height() - 150));
}

TEST(TFinfo, ClickOnTheFreeMarginClosesAndFreesIt)
{
    // One point on the right margin and one on the bottom row, both outside the shape.
    for (const QPoint at : {QPoint(255, 40), QPoint(100, 87)}) {
        QPointer<TFinfo> info = new TFinfo("Trassel");
        info->show();
        QTest::mouseClick(info, Qt::LeftButton, {}, at);
        settle();
        EXPECT_TRUE(info.isNull()) << at.x() << "," << at.y();
        // Frees the window only when the click failed to do so, so a failing case does not leak it
        // into the next one.
        delete info;
    }
}

TEST(TFinfo, DrawnOpaqueAroundItsCurvedShape)
{
    TFinfo info("Trassel");
    info.show();
    // The window is opaque, so everything outside its curved shape must be painted in the
    // palette's window colour rather than left black.
    EXPECT_FALSE(info.testAttribute(Qt::WA_TranslucentBackground));
    const QImage image = info.grab().toImage();
    const QColor surface = info.palette().color(QPalette::Window);
    // The corners beyond the curve and the margins show the window's surface, never black.
    for (const QPoint at : {QPoint(0, 0), QPoint(251, 0), QPoint(0, 86), QPoint(255, 40), QPoint(100, 87)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        EXPECT_EQ(image.pixelColor(at).alpha(), 255);
        EXPECT_EQ(image.pixelColor(at).rgb(), surface.rgb());
    }
    // This point lies inside the shape, below the icon.
    EXPECT_EQ(image.pixelColor(20, 80).rgb(), QColor(0xC0, 0xC0, 0xC0).rgb()) << "the silver shape";
}

TEST(TFinfo, ClickOnShapeTitleOrProgressDoesNothing)
{
    QPointer<TFinfo> info = new TFinfo("Trassel");
    info->show();
    QTest::mouseClick(info->Label1, Qt::LeftButton);
    QTest::mouseClick(info->Label3, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(info->Progress, Qt::LeftButton);
    QTest::mouseClick(info->revision, Qt::LeftButton);
    QTest::mouseClick(info, Qt::LeftButton, {}, QPoint(20, 80)); // the shape below the icon
    // Pressed on the title, released in the margin: not a click on the free surface.
    QTest::mousePress(info->Label1, Qt::LeftButton);
    // The press started on the title, so this release in the margin must not count as a click on
    // the free surface.
    QTest::mouseRelease(info, Qt::LeftButton, {}, QPoint(255, 40));
    settle();
    // ASSERT stops the test before the next line dereferences a freed window.
    ASSERT_FALSE(info.isNull());
    EXPECT_TRUE(info->isVisible());
    delete info;
}

TEST(TFinfo, AnotherWindowOfTheProgramBecomingActiveClosesIt)
{
    QWidget main;
    // The parent stands in for the program's main window.
    main.setObjectName("FMain");
    QPointer<TFinfo> info = new TFinfo("Kontira", &main);
    info->show();
    settle();

    // Switching to another program leaves no focus window here: it stays.
    emit qGuiApp->focusWindowChanged(nullptr);
    settle();
    ASSERT_FALSE(info.isNull());

    main.show();
    // Activation is asynchronous on most platforms, so qWaitFor keeps processing events for up to
    // five seconds until the box is closed or hidden.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return info.isNull() || !info->isVisible(); }, 5000));
    settle();
    EXPECT_TRUE(info.isNull());
}

TEST(TFinfo, FocusReturningBeforeItWasEverActiveLeavesItOpen)
{
    // The menu that opens the about box hands the focus back to the main window when it closes;
    // the box has not been active yet and must stay.
    QWidget main;
    main.show();
    QPointer<TFinfo> info = new TFinfo("Trassel", &main);
    // Showing without activation keeps the box from taking focus itself, so only the emitted
    // signals drive the focus changes.
    info->setAttribute(Qt::WA_ShowWithoutActivating);
    info->show();
    // Focus goes to the main window before the box has ever been the focus window.
    emit qGuiApp->focusWindowChanged(main.windowHandle());
    settle();
    ASSERT_FALSE(info.isNull());
    EXPECT_TRUE(info->isVisible());

    // Once the box has held the focus, focus going back to the main window closes it.
    emit qGuiApp->focusWindowChanged(info->windowHandle());
    emit qGuiApp->focusWindowChanged(main.windowHandle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return info.isNull() || !info->isVisible(); }, 5000));
}

TEST(TFinfo, AboutBoxOfTrasselClosesWithItsButton)
{
    QWidget main;
    auto *info = new TFinfo("Trassel", &main);
    // The guard reports whether the close button freed the window.
    QPointer<TFinfo> guard(info);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // As an about box it is moved explicitly, and the check below confirms that showing it does
    // not move it back to the corner.
    info->move(screen.width() / 2, screen.height() / 2);
    // Hiding the start text and the progress bar and showing the close button turn the splash into
    // the about box.
    info->lStart->hide();
    info->Progress->hide();
    info->closebt->show();
    info->show();
    EXPECT_EQ(info->pos(), QPoint(screen.width() / 2, screen.height() / 2));
    EXPECT_TRUE(info->closebt->isVisible());
    QTest::mouseClick(info->closebt, Qt::LeftButton);
    settle();
    EXPECT_TRUE(guard.isNull());
}

TEST(TFinfo, GlobalReferenceClearsWhenTheSplashIsFreed)
{
    // Finfo is a global QPointer, so it clears by itself when the window it points to is deleted.
    common::Finfo = new TFinfo("Kontira");
    common::Finfo->show();
    common::Finfo->Progress->setMaximum(6);
    common::Finfo->Progress->setValue(3);
    // Closing frees the window after settle(), even with the progress bar partly filled.
    common::Finfo->close();
    settle();
    EXPECT_TRUE(common::Finfo.isNull());
}

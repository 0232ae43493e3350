// Printing into a file from the printer set-up: the proposed file, and Qt's own dialogs on the
// way (the file chooser, the page set-up) in German formats whatever the machine's locale.
#include "platform/report/printfile.h"
#include "platform/report/report.h"
#include "support/seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace platform::report;
using testsupport::modals;

namespace {

// The printer set-up's file field, as the user sees it.
QLineEdit *fileField(QDialog *d)
{
    return d->findChild<QLineEdit *>(QStringLiteral("filename"));
}

void clickButton(QAbstractButton *button)
{
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks the owner's button, which opens a dialog of Qt's own in a local event loop; read runs on
// that dialog once it is up (until it returns true), then the dialog is cancelled.
template<class Dialog> void inQtDialog(QDialog *owner, const char *button, const std::function<bool(Dialog *)> &read)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        const QDeadlineTimer deadline(20000);
        Dialog *dialog = nullptr;
        while (!deadline.hasExpired()) {
            dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (dialog == owner)
                dialog = nullptr;
            if (dialog && read(dialog))
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        seen = dialog != nullptr;
        if (dialog)
            dialog->reject();
    });
    clickButton(owner->findChild<QAbstractButton *>(button));
    EXPECT_TRUE(seen) << "no dialog opened by " << button;
}

TEST(PrintFile, TitlesBecomeFileNames)
{
    const struct
    {
        const char *title;
        const char *name;
    } cases[] = {
        {"Abrechnung-Kunden", "Abrechnung-Kunden"},
        {"Gewinn FERK", "Gewinn FERK"},
        {"Rechnung: 4711 / 2007", "Rechnung 4711 - 2007"},
        {"Bericht: Fahrzeugverbrauch (Diesel)", "Bericht Fahrzeugverbrauch (Diesel)"},
        {"Tagesbericht vom 14.12.2026 (Gruppe 1)", "Tagesbericht vom 14.12.2026 (Gruppe 1)"},
        {"Größe <1> \"x\" *|? a\\b", "Größe 1 x a-b"},
        {"  ..versteckt.\t\nzwei  Zeilen. ", "versteckt. zwei Zeilen"},
        {"", "Bericht"},
        {" ?*. ", "Bericht"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileNameOfTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.name)) << c.title;
}

// The file field proposes the report's title in the home folder, then in the folder last
// printed into; a cancelled set-up remembers nothing.
TEST(PrintFile, SetUpProposesTheTitleInTheFolderLastPrintedInto)
{
    QTemporaryDir dir;
    const QString chosen = QDir(dir.path()).filePath("Mein Ordner");
    ASSERT_TRUE(QDir().mkpath(chosen));
    Report rechnung;
    rechnung.setReportTitle("Rechnung: 4711");
    QString proposed;
    modals().expect(
        [&](QDialog *d) {
            proposed = fileField(d)->text();
            fileField(d)->setText(QDir(dir.path()).filePath("anderswo.pdf"));
            return int(QDialog::Rejected);
        },
        "PrintDialog");
    EXPECT_FALSE(rechnung.PrinterSetup());
    EXPECT_EQ(proposed, QDir::home().filePath("Rechnung 4711.pdf"));

    // The user types a file and prints.
    modals().expect(
        [&](QDialog *d) {
            proposed = fileField(d)->text();
            QLineEdit *field = fileField(d);
            field->selectAll();
            QTest::keyClicks(field, QDir(chosen).filePath("erste.pdf"));
            clickButton(d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok));
            return d->result();
        },
        "PrintDialog");
    ASSERT_TRUE(rechnung.PrinterSetup());
    EXPECT_EQ(proposed, QDir::home().filePath("Rechnung 4711.pdf"));
    EXPECT_EQ(rechnung.PrinterSettings().OutputFileName, QDir(chosen).filePath("erste.pdf"));

    // The same report proposes its file again; another one its own name in that folder.
    Report reparaturen;
    reparaturen.setReportTitle("Bericht über Reparaturen");
    QStringList proposals;
    for (int i = 0; i < 2; ++i)
        modals().expect(
            [&](QDialog *d) {
                proposals << fileField(d)->text();
                return int(QDialog::Rejected);
            },
            "PrintDialog");
    rechnung.PrinterSetup();
    reparaturen.PrinterSetup();
    EXPECT_EQ(proposals,
        (QStringList{QDir(chosen).filePath("erste.pdf"), QDir(chosen).filePath("Bericht über Reparaturen.pdf")}));

    // A folder that has gone: the home folder again.
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    EXPECT_EQ(printFileProposal("Gewinn FERK"), QDir::home().filePath("Gewinn FERK.pdf"));
}

// Whatever the machine's locale: the file chooser of the printer set-up shows sizes, types and
// dates in German, and the page set-up its measures with a decimal comma.
TEST(PrintFile, QtDialogsOfTheSetUpFormatTheGermanWay)
{
    QTemporaryDir dir;
    const QDateTime stamp(QDate(2026, 12, 14), QTime(5, 17, 19));
    const struct
    {
        const char *name;
        int bytes;
    } files[] = {{"plan.png", 40684}, {"bericht.pdf", 85}};
    for (const auto &f : files) {
        QFile file(QDir(dir.path()).filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(f.bytes, 'x'));
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    rememberPrintFolder(QDir(dir.path()).filePath("alt.pdf"));

    Report bericht;
    bericht.setReportTitle("Anlage zur Rechnung");
    QMap<QString, QStringList> shown; // file name -> size, type, date
    QStringList measures;
    modals().expect(
        [&](QDialog *d) {
            inQtDialog<QFileDialog>(d, "fileBrowser", [&](QFileDialog *chooser) {
                auto *view = chooser->findChild<QTreeView *>("treeView");
                if (!view || !view->model())
                    return false;
                QAbstractItemModel *model = view->model();
                shown.clear();
                for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                    auto text
                        = [&](int column) { return model->index(row, column, view->rootIndex()).data().toString(); };
                    shown[text(0)] = QStringList{text(1), text(2), text(3)};
                }
                // the sizes come when the folder has been read
                return shown.size() == 2 && !shown.first().first().isEmpty() && !shown.last().first().isEmpty();
            });
            inQtDialog<QDialog>(d, "properties", [&](QDialog *setUp) {
                measures.clear();
                for (auto *box : setUp->findChildren<QDoubleSpinBox *>())
                    measures << box->text();
                return !measures.isEmpty();
            });
            return int(QDialog::Rejected);
        },
        "PrintDialog");
    EXPECT_FALSE(bericht.PrinterSetup());

    EXPECT_EQ(shown.value("plan.png"), (QStringList{"39,73 KiB", "PNG-Bild", "14.12.2026 05:17:19"}));
    EXPECT_EQ(shown.value("bericht.pdf"), (QStringList{"85 Bytes", "PDF-Dokument", "14.12.2026 05:17:19"}));
    EXPECT_TRUE(measures.contains("297,00mm")) << measures.join(" | ").toStdString();
    EXPECT_TRUE(measures.contains("0,00mm")) << measures.join(" | ").toStdString();
}

} // namespace

#pragma once
// Anzelo started as the program does, in a program folder of its own whose bilder.mdb is made
// from the schema script; the file is read afterwards through a handle of its own.

#include "anzelo/daten.h"
#include "anzelo/main.h"

#include "support/seams.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>


namespace platform::ui {
class DBEdit;
}

namespace anzelotest {

class AnzeloTest : public ::testing::Test
{
protected:
    AnzeloTest();
    void TearDown() override;

    QString dbPath() const { return m_folder.file(QStringLiteral("bilder.mdb")); }
    // Creates bilder.mdb from the schema script, then runs the extra statements.
    void makeDatabase(const QString &statements = {});
    // The first column of the first row, through a handle of its own; invalid for null or no row.
    QVariant scalar(const QString &sql) const;
    // The rows of "select Nr, Datei, Zeit, Aktiv from Image order by ID", one text each:
    // "Nr|Datei|Zeit|Aktiv" with "-" for null.
    QStringList images() const;

    // The program's start: main window, data module; the window shown and active.
    void start();
    // Types text into an edit as the user does (all of its text replaced).
    static void type(platform::ui::DBEdit *edit, const QString &text);
    // Clicks a button of the window by name.
    static void press(const char *name);
    // Moves the grid to a row with a mouse click on it.
    static void clickGridRow(int row);

    testsupport::ProgramFolder m_folder;
    bool m_started = false;
};

} // namespace anzelotest

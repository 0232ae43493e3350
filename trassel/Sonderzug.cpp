/*
 * Builds the special-train dialog: a grid of three captioned inputs for the train number, the
 * terminal and the time of day, with OK and Abbrechen in a row below that close it with mrOk or
 * mrCancel. Only the train field filters its keys, through edzugKeyPress.
 */
#include "trassel/Sonderzug.h"

#include "platform/ui/kit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace trassel {

using namespace platform::ui::kit;

TFsonderzug::TFsonderzug(QWidget *owner) : platform::ui::Dialog(owner)
{
    named(this, "Fsonderzug");
    setWindowTitle(QStringLiteral("Sonderzug eingeben"));

    auto *grid = new QGridLayout(this);
    auto label = [this, grid](const char *name, const QString &caption, int row) {
        auto *l = make<QLabel>(this, name, caption);
        grid->addWidget(l, row, 0);
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Zug"), 0);
    edzug = make<platform::ui::Edit>(this, "edzug");
    // Together with the key filter, typed input is limited to six digits.
    edzug->setMaxLength(6);
    edzug->setOnKeyPress([this](QChar &key) { edzugKeyPress(key); });
    grid->addWidget(edzug, 0, 1);

    Label2 = label("Label2", QStringLiteral("Terminal"), 1);
    edTerminal = make<platform::ui::Edit>(this, "edTerminal");
    grid->addWidget(edTerminal, 1, 1);

    Label3 = label("Label3", QStringLiteral("Zeit"), 2);
    edzeit = make<platform::ui::MaskEdit>(this, "edzeit");
    edzeit->setEditMask(QStringLiteral("!90:00;1;_"));
    edzeit->setMaximumWidth(60);
    grid->addWidget(edzeit, 2, 1, Qt::AlignLeft);

    OK = make<platform::ui::Button>(this, "OK", QStringLiteral("OK"));
    OK->setModalResult(platform::ui::mrOk);
    Abbrechen = make<platform::ui::Button>(this, "Abbrechen", QStringLiteral("Abbrechen"));
    Abbrechen->setModalResult(platform::ui::mrCancel);
    // Neither button is the default or the cancel button: Enter and Escape do not close.
    for (auto *b : {OK, Abbrechen}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Abbrechen);
    grid->addLayout(buttons, 3, 0, 1, 2);

    setTabOrder(edzug, edTerminal);
    setTabOrder(edTerminal, OK);
    setTabOrder(OK, Abbrechen);
    // The time field comes last in the tab order, after both buttons.
    setTabOrder(Abbrechen, edzeit);
}

void TFsonderzug::edzugKeyPress(QChar &key)
{
    // A null character is handed back in place of the key, which is how the key is dropped.
    if (key < u'0' || key > u'9')
        key = QChar();
}

} // namespace trassel

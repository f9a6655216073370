/*
 * Builds the first-start dialog: one button per way to begin, each with its explanation beside it,
 * plus Close. A button click ends the dialog with its Choice as the result code, so exec() returns
 * that choice. Close rejects the dialog, which returns 0 and matches None. Buttons are stored by
 * row and found again through button().
 */
#include "TFirstStartForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFirstStartForm::TFirstStartForm(bool demonstrationAvailable, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FirstStartForm"));
    setWindowTitle(QStringLiteral("Getting Started"));

    auto *layout = new QVBoxLayout(this);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *heading =
        new QLabel(QStringLiteral("There is no committee in this database yet. How would you like to begin?"));
    layout->addWidget(heading);
    layout->addSpacing(6);

    struct Way {
        Choice choice;
        const char *objectName;
        const char *caption;
        QString text;
    };
    // The rows must follow the enum's order: button() reads m_buttons[choice - 1], so NewCommittee
    // (1) must be row 0 and RestoreBackup (3) row 2.
    const Way ways[] = {
        {NewCommittee, "NewCommitteeButton", "&New Committee ...",
         QStringLiteral("Enter your committee's filer ID, name and officers, and start its books.")},
        {Demonstration, "DemonstrationButton", "&Demonstration Committee",
         demonstrationAvailable
             ? QStringLiteral("Try the program on a sample committee with about 3,000 transactions.")
             : QStringLiteral("The demonstration committee is not installed with this copy of the program.")},
        {RestoreBackup, "RestoreBackupButton", "&Restore a Backup ...",
         QStringLiteral("Bring back the books from a backup file made with Backup.")},
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // Three rows fill the three slots of m_buttons.
    for (int row = 0; row < 3; ++row) {
        const Way &way = ways[row];
        auto *button = new QPushButton(QLatin1String(way.caption), this);
        button->setObjectName(QLatin1String(way.objectName));
        // done() ends exec() with the enum value, so the caller's switch sees the Choice directly.
        connect(button, &QPushButton::clicked, this, [this, choice = way.choice] { done(choice); });
        auto *text = new QLabel(way.text, this);
        text->setBuddy(button);
        grid->addWidget(button, row, 0);
        grid->addWidget(text, row, 1);
        m_buttons[row] = button;
    }
    // Runs after the loop, because button() reads m_buttons only once it is filled.
    button(Demonstration)->setEnabled(demonstrationAvailable);
    layout->addLayout(grid);

    layout->addSpacing(6);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("The File menu holds all three at any time."), this));
    bottom->addStretch();
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // reject() returns QDialog::Rejected, which is 0, the same value as None.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // Enter takes the first way, Esc closes.
    button(NewCommittee)->setDefault(true);
    button(NewCommittee)->setFocus();
}

QPushButton *TFirstStartForm::button(Choice choice) const
{
    // None has no button and gives null; e.g. Demonstration (2) gives m_buttons[1].
    return choice == None ? nullptr : m_buttons[choice - 1];
}

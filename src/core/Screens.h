#pragma once

#include <QString>
#include <optional>

class QPrinter;
class QWidget;

// The screens that logic or another screen opens: the name-entry offer, a register's edit and filter screens, the
// printed listings of the account windows and the entry screen of a transaction kind. The composition root supplies the
// desktop ones; tests script them. Without a supplier nothing is shown: no name is added, nothing is edited, no filter
// is chosen.
class Screens {
public:
    enum class PrinterSetup { Ready, Cancelled, NoPrinter };

    virtual ~Screens() = default;

    // "Select Name Type": the chosen NAMETYPEID, or -1 when the user cancels.
    virtual int selectNameType() { return -1; }
    // "Name Entry" for a new name of that type with the proposed text in NAME: the saved name's id, or -1 when
    // nothing was saved.
    virtual int enterNewName(int nameTypeId, const QString &proposed)
    {
        Q_UNUSED(nameTypeId)
        Q_UNUSED(proposed)
        return -1;
    }
    // The entry screen of a stored row: the multi-kind screen for a row of a kind (the kind of its account pair),
    // the general screen otherwise. Returns when that screen has closed; false when no screen could be shown.
    virtual bool editTransaction(int transId, std::optional<int> kind, QWidget *parent)
    {
        Q_UNUSED(transId)
        Q_UNUSED(kind)
        Q_UNUSED(parent)
        return false;
    }
    // "Name Entry" for a stored name; returns when it has closed: true when the name was saved.
    virtual bool editName(int nameId, QWidget *parent)
    {
        Q_UNUSED(nameId)
        Q_UNUSED(parent)
        return false;
    }
    // A name to filter a register on, starting from the last text; none when the user cancelled.
    virtual std::optional<QString> selectNameFilter(const QString &last, QWidget *parent)
    {
        Q_UNUSED(last)
        Q_UNUSED(parent)
        return std::nullopt;
    }
    // Puts out an account's register listing (the rows matching the name filter, empty for all) under a title,
    // through the report output; false when nothing was put out.
    virtual bool printRegister(int accountId, const QString &title, const QString &nameFilter, QWidget *parent)
    {
        Q_UNUSED(accountId)
        Q_UNUSED(title)
        Q_UNUSED(nameFilter)
        Q_UNUSED(parent)
        return false;
    }
    // Puts out the account list through the report output; false when nothing was put out.
    virtual bool printAccounts(QWidget *parent)
    {
        Q_UNUSED(parent)
        return false;
    }
    // Sets up the printer that report pages go to (the print dialog on the desktop).
    virtual PrinterSetup setUpPrinter(QPrinter &printer, QWidget *parent)
    {
        Q_UNUSED(printer)
        Q_UNUSED(parent)
        return PrinterSetup::NoPrinter;
    }
    // The multi-kind entry screen for a new row of that kind (at most one window per kind).
    virtual void enterNewOfKind(int kind, QWidget *owner)
    {
        Q_UNUSED(kind)
        Q_UNUSED(owner)
    }
};

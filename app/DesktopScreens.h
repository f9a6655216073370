#pragma once

#include "core/Screens.h"

#include <functional>
#include <memory>

class KindEntryWindows;
class Tdm;

// The desktop program's screens that logic opens: name type and name entry, the register's edit and filter
// screens, and the multi-kind entry windows (one per kind).
class DesktopScreens : public Screens {
public:
    DesktopScreens();
    ~DesktopScreens() override;

    // The data module is made with these screens, so it is known only afterwards; `owner` is the main window.
    void attach(Tdm &dm, QWidget *owner);

    int selectNameType() override;
    int enterNewName(int nameTypeId, const QString &proposed) override;
    bool editTransaction(int transId, std::optional<int> kind, QWidget *parent) override;
    bool editName(int nameId, QWidget *parent) override;
    std::optional<QString> selectNameFilter(const QString &last, QWidget *parent) override;
    void enterNewOfKind(int kind, QWidget *owner) override;
    bool printRegister(int accountId, const QString &title, const QString &nameFilter, QWidget *parent) override;
    bool printAccounts(QWidget *parent) override;
    PrinterSetup setUpPrinter(QPrinter &printer, QWidget *parent) override;

    // Where printing goes instead of the installed printers and the print dialog: tests send the pages to a PDF
    // printer, or play a machine without printers. Unset: the desktop's printers.
    using PrintRoute = std::function<PrinterSetup(QPrinter &printer, QWidget *parent)>;
    void setPrintRoute(PrintRoute route) { m_printRoute = std::move(route); }

private:
    Tdm *m_dm = nullptr;
    QWidget *m_owner = nullptr;
    std::unique_ptr<KindEntryWindows> m_kindWindows;
    PrintRoute m_printRoute;
};

#pragma once

#include <QString>

class DataModule;
class QPrinter;
class QWidget;

// The printer that printed pages go to, for every Print button: the screens seam sets it up, and without any
// printer installed the user is told where to add one.
namespace PrinterChoice {
// "No Printers intalled. ...", naming where this system sets up its printers.
QString noPrinterText();
// True when the printer is ready for pages; false when the user cancelled, or when no printer is installed
// (after saying so).
bool setUp(DataModule &dm, QPrinter &printer, QWidget *parent);
} // namespace PrinterChoice

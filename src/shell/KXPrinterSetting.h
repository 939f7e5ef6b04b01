#pragma once

#include <QString>

#include <optional>

class QPrinter;
class QWidget;

// The system's print dialog for the print window's set-up printer Device:
// on the stock's paper, without a PDF file, its page range over the print's
// Sheets. The pages typed in its "Pages" box are read as typed; pages the
// print cannot have are refused in the program's words and the dialog comes
// back with them. The pages chosen when the user confirmed (none: every
// page); nothing when cancelled, and Device keeps what it had.
std::optional<std::optional<QString>> ExecPrinterSetting(QWidget& Owner, QPrinter& Device, int Sheets);

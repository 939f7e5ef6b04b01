#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QLabel;
class TKXPPrinterListing;
struct TKXPPrinterNames;

// A window's printer box (the print window's, the report preview's), filled
// from the print system's answer off the window's thread. A PDF file is offered from the start; a note beside
// the box says when the print system does not answer or has no printer.
class TKXPPrinterChoice : public QObject {
  Q_OBJECT
public:
  // How long the window waits for the printers before it shows: the print
  // system's answer, which comes at once when it is well, then shows its
  // default printer chosen.
  static constexpr int FirstAnswerMs = 200;

  // Box and Note are the window's; the choice asks at once.
  TKXPPrinterChoice(QComboBox& Box, QLabel& Note);
  // The print system named its printers.
  bool PrintersKnown() const;

private:
  // Printers come before the PDF file; the default is chosen unless the
  // user chose already, so that no choice changes under the user's hand.
  void Fill(const TKXPPrinterNames& Printers);
  void ShowNotAnswering();

  QComboBox& FBox;
  QLabel& FNote;
  TKXPPrinterListing* FListing;
  bool FUserChose = false;
};

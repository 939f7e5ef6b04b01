/*
 * Fills a printer box from an asynchronous listing and keeps the PDF entry last in it. The
 * constructor connects the listing's signals before it asks, then waits briefly in a local event
 * loop, so a quick answer is in the box before the constructor returns. A later answer goes
 * through the same Fill.
 */
#include "printengine/KXPPrinterChoice.h"

#include "printengine/KXPPrintSystem.h"
#include "printengine/KXPPrinter.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

TKXPPrinterChoice::TKXPPrinterChoice(QComboBox& Box, QLabel& Note)
    : QObject(&Box), FBox(Box), FNote(Note), FListing(new TKXPPrinterListing(this))
{
  FBox.addItem(PdfFileEntry);
  FNote.hide();
  connect(&FBox, &QComboBox::activated, this, [this] { FUserChose = true; });
  connect(FListing, &TKXPPrinterListing::Answered, this, &TKXPPrinterChoice::Fill);
  connect(FListing, &TKXPPrinterListing::NotAnswering, this, &TKXPPrinterChoice::ShowNotAnswering);
  FListing->Ask();
  QEventLoop Wait;
  connect(FListing, &TKXPPrinterListing::Answered, &Wait, &QEventLoop::quit);
  QTimer::singleShot(FirstAnswerMs, &Wait, &QEventLoop::quit);
  Wait.exec(QEventLoop::ExcludeUserInputEvents);
  ShowNotAnswering();
}

bool TKXPPrinterChoice::PrintersKnown() const
{
  return FListing->IsAnswered();
}

void TKXPPrinterChoice::Fill(const TKXPPrinterNames& Printers)
{
  // Read before clear(), which takes the current text away.
  const QString Chosen = FBox.currentText();
  FBox.clear();
  FBox.addItems(Printers.Names);
  FBox.addItem(PdfFileEntry);
  const int Default = static_cast<int>(Printers.Names.indexOf(Printers.Default));
  // A default that is not listed has index -1: with two printers the box counts 3, so index 2, the
  // PDF entry, is chosen.
  if (!FUserChose)
    FBox.setCurrentIndex(Default >= 0 ? Default : FBox.count() - 1);
  else
    FBox.setCurrentIndex(FBox.findText(Chosen));
  // Without a reachable print system the list is empty and only the PDF file remains.
  FNote.setText(QStringLiteral("No printer was found: printing goes to a PDF file only."));
  FNote.setVisible(Printers.Names.isEmpty());
}

void TKXPPrinterChoice::ShowNotAnswering()
{
  // The constructor calls this even after a quick answer, whose note must stay as Fill set it.
  if (FListing->IsAnswered())
    return;
  FNote.setText(QStringLiteral("The print system is not answering: printing to a PDF file works meanwhile, and its "
                               "printers show here once it answers."));
  FNote.show();
}

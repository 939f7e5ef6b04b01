#include "shell/KXPrinterSetting.h"

#include "platform/MessagePresenter.h"
#include "printengine/KXPPageChoice.h"
#include "printengine/KXPPrintQueue.h"
#include "printengine/KXPSetupPaper.h"

#include <QEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

#include <utility>

namespace {

// The "Pages" box of the system's print dialog, where a user types the pages
// the print system is to print: what was typed is read from the box itself,
// for the dialog passes on only what it could read of it, and the box shows
// it again when the dialog comes back after a refusal.
class TTypedPagesBox : public QObject {
public:
  explicit TTypedPagesBox(QPrintDialog& Setup)
      : QObject(&Setup), FChosen(Setup.findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"))),
        FBox(Setup.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit")))
  {
    Setup.installEventFilter(this);
  }

  // The pages the accepted dialog chose for Device, as the user typed them
  // or as its page range gives them; none when every page prints.
  std::optional<QString> Chosen(const QPrinter& Device) const
  {
    if (FChosen && FBox && FChosen->isChecked())
      return FBox->text();
    const QString Ranges = ChosenPageRanges(Device);
    return Ranges.isEmpty() ? std::nullopt : std::optional<QString>(Ranges);
  }

  // The next time the dialog shows, its "Pages" box is chosen with Typed in it.
  void ShowAgain(const QString& Typed) { FShowAgain = Typed; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    // The dialog sets its boxes from the printer as it shows; the typed text is put back after it.
    if (Event->type() == QEvent::Show && FShowAgain && FChosen && FBox) {
      FChosen->setChecked(true);
      FBox->setEnabled(true);
      FBox->setText(*std::exchange(FShowAgain, std::nullopt));
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  QRadioButton* FChosen;
  QLineEdit* FBox;
  std::optional<QString> FShowAgain;
};

} // namespace

std::optional<std::optional<QString>> ExecPrinterSetting(QWidget& Owner, QPrinter& Device, int Sheets)
{
  QPrintDialog Setup(&Device, &Owner);
  // The stock decides the paper: its properties show it and keep it.
  new TKXPSetupPaper(Setup, Device.pageLayout(), true);
  // A PDF file is the printer box's choice; a range of pages could not reach it.
  Setup.setOption(QAbstractPrintDialog::PrintToFile, false);
  // The window lays out every sheet itself; a range of pages chosen here
  // goes to the print system, which prints those sheets of the document.
  // The dialog takes a range only once it knows the print's sheets.
  const QPrinter::PrintRange RangeBefore = Device.printRange();
  const int FromBefore = Device.fromPage();
  const int ToBefore = Device.toPage();
  Setup.setMinMax(1, Sheets);
  Setup.setFromTo(1, Sheets);
  Setup.setPrintRange(QAbstractPrintDialog::AllPages);
  Setup.setOption(QAbstractPrintDialog::PrintPageRange, false);
  auto* Typed = new TTypedPagesBox(Setup);
  while (Setup.exec() == QDialog::Accepted) {
    const std::optional<QString> Pages = Typed->Chosen(Device);
    // What the dialog made of the pages goes nowhere: the print sends them as read here.
    ForgetPageRanges(Device);
    const QString Problem = Pages ? ReadPageChoice(*Pages, Sheets).Problem : QString();
    if (Problem.isEmpty())
      return Pages;
    PresentMessage(&Owner, QStringLiteral("Printer setting"), Problem, TMessageIcon::Warning, TMessageButtons::Ok);
    Typed->ShowAgain(*Pages);
  }
  // Cancelled, the printer keeps what it had.
  Device.setPrintRange(RangeBefore);
  Device.setFromTo(FromBefore, ToBefore);
  return std::nullopt;
}

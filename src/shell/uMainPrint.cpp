#include "shell/uMain.h"
#include "shell/uPrnPreview.h"

#include <QAction>

void TfrmMain::WirePrintCommand()
{
  connect(FControls.lbtnPrint, &QAction::triggered, this, &TfrmMain::lbtnPrintClick);
}

void TfrmMain::lbtnPrintClick()
{
  if (CurrentDesigner() == nullptr || mbNowPrinting)
    return;
  TfrmPrnPreview Window(*this, mnCurrDesigner);
  mbNowPrinting = true;
  mbSetedPrnRange = true;
  Window.exec();
  mbNowPrinting = false;
}

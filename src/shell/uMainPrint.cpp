/*
 * Runs the print preview as a modal window over the current page, and supplies the identity and
 * file path by which the document's sent print jobs are known.
 */
#include "shell/uMain.h"

#include "designer/view/KXDesigner.h"
#include "document/KXDImage.h"
#include "shell/uPrnPreview.h"

#include <QAction>
#include <QFileInfo>
#include <QUuid>

namespace {

// While the print window walks the records, a data picture that follows
// them keeps its grab handles where they are.
void SetDataPicturesPreviewStatus(TKXDesigner& Page, bool Value)
{
  for (const std::unique_ptr<TKXGraphic>& Object : Page.Objects())
    if (auto* Picture = dynamic_cast<TKXImage*>(Object.get()); Picture && Picture->ImageDataStatus())
      Picture->SetPreviewStatus(Value);
}

} // namespace

void TfrmMain::WirePrintCommand()
{
  connect(FControls.lbtnPrint, &QAction::triggered, this, &TfrmMain::lbtnPrintClick);
}

void TfrmMain::lbtnPrintClick()
{
  // exec() below runs its own event loop, so the command can fire again while the preview is open;
  // the flag turns that second call away.
  if (CurrentDesigner() == nullptr || mbNowPrinting)
    return;
  TKXDesigner& Page = *CurrentDesigner();
  SetDataPicturesPreviewStatus(Page, true);
  {
    // The inner block destroys the window before the pictures leave preview status.
    TfrmPrnPreview Window(*this, mnCurrDesigner);
    mbNowPrinting = true;
    Window.exec();
  }
  SetDataPicturesPreviewStatus(Page, false);
  mbNowPrinting = false;
}

TKXSentPrintJobs TfrmMain::SentPrintJobs()
{
  // Held by reference, so an identity made here stays in the document's print choices and later
  // calls return the same one.
  QString& Own = FDocument.PrintChoices().OwnIdentity;
  if (Own.isEmpty())
    Own = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QString File = SavedDesignFile();
  return TKXSentPrintJobs({Own, File.isEmpty() ? QString() : QFileInfo(File).absoluteFilePath()});
}

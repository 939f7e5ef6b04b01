#include "common/KXShellServices.h"
#include "designer/print/KXDImageFieldWalk.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDFieldDataLink.h"
#include "document/KXDImage.h"
#include "platform/Exceptions.h"
#include "platform/db/DbDataset.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Where a copy run shows how far it is: the main window's panel for a page
// opened straight from a file, whose Stop the page hears through
// mbProgPanelAbort, else a progress window of its own with Stop. Both go
// when the run ends, however it ends.
class TCopyRunProgress {
public:
  TCopyRunProgress(TKXDesigner& Page, int Total) : FPage(Page), FTotal(Total)
  {
    if (frmMain == nullptr)
      return;
    if (FPage.ImageCopyRun().IsDirectOpen) {
      frmMain->ShowProgressPanel(Total);
    } else if ((FWindow = frmMain->CreateImageProgress(&FPage))) {
      FWindow->SetProgressMax(Total);
      FWindow->Show();
    }
    QCoreApplication::processEvents();
  }
  ~TCopyRunProgress()
  {
    if (FPage.ImageCopyRun().IsDirectOpen) {
      if (frmMain != nullptr)
        frmMain->HideProgressPanel();
      FPage.ImageCopyRun().mbProgPanelAbort = false;
    }
  }
  TCopyRunProgress(const TCopyRunProgress&) = delete;
  TCopyRunProgress& operator=(const TCopyRunProgress&) = delete;

  // False once the user asked the run to stop.
  bool Advance(int Visited)
  {
    const int Position = std::min(Visited, FTotal);
    if (FPage.ImageCopyRun().IsDirectOpen) {
      if (frmMain != nullptr)
        frmMain->SetProgressPanelPosition(Position);
      FPage.viewport()->update();
      QCoreApplication::processEvents();
      return !FPage.ImageCopyRun().mbProgPanelAbort;
    }
    if (!FWindow)
      return true;
    FWindow->SetProgress(Position, true);
    return !FWindow->isAborted();
  }

private:
  TKXDesigner& FPage;
  int FTotal;
  std::unique_ptr<TKXImageProgress> FWindow;
};

} // namespace

void TKXDesigner::CreateTempImageData(bool AbOneObj, TKXGraphic* AftOBJ)
{
  std::vector<TKXImage*> Pictures;
  if (AbOneObj) {
    auto* Picture = dynamic_cast<TKXImage*>(AftOBJ);
    if (Picture != nullptr && Picture->ImageDataStatus())
      Pictures.push_back(Picture);
  } else {
    std::vector<TKXGraphic*> Objects;
    GetAllObjectList(Objects, true);
    for (TKXGraphic* Object : Objects)
      Pictures.push_back(static_cast<TKXImage*>(Object));
  }
  TKXDataSource* Source = Page().DataSource();
  TDbDataset* Records = Source != nullptr ? Source->DataSet() : nullptr;
  if (Pictures.empty() || Records == nullptr || !Records->Active())
    return;
  TKXImageFieldWalk Walk(*Records, FPage->ImageFieldCopies());
  const int Total = Walk.Total(Pictures, AbOneObj);
  if (Total == 0)
    return;
  const bool WasMaking = std::exchange(FImageCopyRun.IsImageDataEx, true);
  {
    TCopyRunProgress Progress(*this, Total);
    // A record that cannot be read ends the run; the pictures fall back on
    // their sources where a copy is missing.
    try {
      Walk.Run(Pictures, [&](int Visited) { return Progress.Advance(Visited); });
    } catch (const EKXError&) {
    }
  }
  FImageCopyRun.IsImageDataEx = WasMaking;
}

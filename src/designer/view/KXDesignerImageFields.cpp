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

// The page's pictures taken from a data field, in z-order.
std::vector<TKXImage*> DataPicturesOf(const TKXPageModel& Page)
{
  std::vector<TKXImage*> Pictures;
  for (const auto& Object : Page.Objects())
    if (auto* Picture = dynamic_cast<TKXImage*>(Object.get()); Picture != nullptr && Picture->ImageDataStatus())
      Pictures.push_back(Picture);
  return Pictures;
}

} // namespace

void TKXDesigner::CreateTempImageData(bool AbOneObj, TKXGraphic* AftOBJ)
{
  if (!AbOneObj) {
    CopyImageData(*FPage, DataPicturesOf(*FPage), false);
    return;
  }
  auto* Picture = dynamic_cast<TKXImage*>(AftOBJ);
  if (Picture != nullptr && Picture->ImageDataStatus())
    CopyImageData(*FPage, {Picture}, true);
}

void TKXDesigner::MakeImageCopies(TKXPageModel& Page)
{
  CopyImageData(Page, DataPicturesOf(Page), false);
  FImageCopyRun.IsDirectOpen = false;
}

void TKXDesigner::CopyImageData(TKXPageModel& Page, const std::vector<TKXImage*>& Pictures, bool OnePicture)
{
  TKXDataSource* Source = Page.DataSource();
  TDbDataset* Records = Source != nullptr ? Source->DataSet() : nullptr;
  if (Pictures.empty() || Records == nullptr || !Records->Active())
    return;
  TKXImageFieldWalk Walk(*Records, Page.ImageFieldCopies());
  const int Total = Walk.Total(Pictures, OnePicture);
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

#include "designer/KXDesigner.h"

#include "common/uCommonMessages.h"
#include "document/KXDImage.h"
#include "platform/Exceptions.h"
#include "platform/LittleEndianReader.h"
#include "platform/LittleEndianWriter.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

void ReportUnwrittenLabelFile(QWidget* Owner, const QString& FileName)
{
  ErrorBoxOwned(Owner, QStringLiteral("The label file '%1' cannot be written. The labels are left as they were.")
                           .arg(QFileInfo(FileName).fileName()));
}

QString TKXDesigner::LabelTempFileName(int LabelNo) const
{
  return FPage->LabelTempFileName(LabelNo);
}

void TKXDesigner::SaveLayerToStream(QIODevice& Stream, int Layer)
{
  FPage->SaveLayerToStream(Stream, Layer);
}

bool TKXDesigner::SaveLayerToClipFile(const QString& FileName, int Layer)
{
  return FPage->SaveLayerToClipFile(FileName, Layer);
}

void TKXDesigner::SaveSelectedObjectToStream(QIODevice& Stream)
{
  std::vector<TKXGraphic*> Written;
  WriteSelection(Stream, Written);
}

bool TKXDesigner::CurrentLabelToTempClipFile()
{
  return FPage->CurrentLabelToTempClipFile();
}

void TKXDesigner::LabelFileUnwritten(const QString& FileName)
{
  ReportUnwrittenLabelFile(window(), FileName);
}

void TKXDesigner::LabelStored(int LabelNo)
{
  if (LabelNo == FPage->CurrentLabel)
    FLabelImages->CurrentLabelToLabelImage();
}

void TKXDesigner::CurrentLabelFromTempClipFile(bool isDelete, bool isMasterInclude)
{
  const bool WasModified = Modified();
  const int Layer = CurrentLayer();
  {
    // However the reading ends, the page leaves its load state and edits the layer it was on.
    struct TReloadEnd {
      TKXDesigner& Page;
      int Layer;
      ~TReloadEnd()
      {
        Page.FFileLoad = false;
        Page.SetCurrentLayer(Layer);
      }
    } const End{*this, Layer};
    FFileLoad = true;
    if (isDelete)
      DeleteAll();
    const auto Flagged = [this](int LabelNo) {
      return LabelNo >= 0 && LabelNo < static_cast<int>(FPage->Labels.size()) &&
             FPage->Labels[static_cast<size_t>(LabelNo)] && QFileInfo::exists(LabelTempFileName(LabelNo));
    };
    const auto ReadLabelLayer = [this](const QString& FileName) {
      SetCurrentLayer(TKXPageModel::LabelLayer);
      if (FPage->StreamContext.DesignStreamVersion < 300)
        Load6FromClipFile(FileName, false);
      else
        LoadFromClipFile(FileName, false);
    };
    if (FPage->CurrentLabel == 0 || isMasterInclude) {
      if (Flagged(0)) {
        SetCurrentLayer(TKXPageModel::MasterLayer);
        LoadFromClipFile(LabelTempFileName(0), false);
      }
    }
    if (FPage->CurrentLabel != 0) {
      if (Flagged(FPage->CurrentLabel))
        ReadLabelLayer(LabelTempFileName(FPage->CurrentLabel));
      // A label copied on another page joins this one; its file must be one of ours.
      const bool OtherPage = FPage->DesignerIDX.left(2).toInt() != FPage->mnOldPage + 1;
      if (OtherPage && FPage->mbIsCopy && FPage->mbIsPaste && IsInsideFolder(FPage->TempDir, FPage->mstrCopyPath))
        ReadLabelLayer(FPage->mstrCopyPath);
    }
  }
  SetModified(WasModified);
  FPage->Undo().ClearUndo();
  viewport()->update();
}

void TKXDesigner::ListFromTempClipFile(std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex,
                                       bool isMasterInclude)
{
  FPage->ListFromTempClipFile(Objs, LabelIndex, isMasterInclude);
}

void TKXDesigner::ListFromTempClipFile6(std::vector<std::unique_ptr<TKXGraphic>>& Objs, int LabelIndex,
                                        bool isMasterInclude)
{
  FPage->ListFromTempClipFile6(Objs, LabelIndex, isMasterInclude);
}

bool TKXDesigner::MoveLabel(int nSrc, int nTgt, bool isCopy)
{
  if (nSrc == -1)
    nSrc = FPage->CurrentLabel;
  const int Count = static_cast<int>(FPage->Labels.size());
  if (nSrc < 0 || nSrc >= Count || nTgt < 0 || nTgt >= Count || !FPage->Labels[static_cast<size_t>(nSrc)])
    return true;
  const QString Source = LabelTempFileName(nSrc);
  if (!QFileInfo::exists(Source))
    return true;
  if (nSrc != nTgt && !CopyWholeFile(Source, LabelTempFileName(nTgt))) {
    ReportUnwrittenLabelFile(window(), LabelTempFileName(nTgt));
    return false;
  }
  SetModified(true);
  FPage->Labels[static_cast<size_t>(nSrc)] = isCopy;
  FPage->Labels[static_cast<size_t>(nTgt)] = true;
  if (nSrc < static_cast<int>(FLabelImages->LabelImage.size()) &&
      nTgt < static_cast<int>(FLabelImages->LabelImage.size()))
    FLabelImages->LabelImage[static_cast<size_t>(nTgt)] = FLabelImages->LabelImage[static_cast<size_t>(nSrc)];
  return true;
}

void TKXDesigner::GetAllObjectList(std::vector<TKXGraphic*>& AOutList, bool AbOnlyImageIn) const
{
  for (const auto& Object : Objects()) {
    const auto* Picture = dynamic_cast<const TKXImage*>(Object.get());
    if (!AbOnlyImageIn || (Picture && Picture->ImageDataStatus()))
      AOutList.push_back(Object.get());
  }
}

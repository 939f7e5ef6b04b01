/*
 * Keeps the label strip's pictures in step with the page's labels, and records and restores labels
 * for undo. The Label methods are told of stored, read and moved labels and refresh the matching
 * pictures in FLabelImages. AddUndoLabels saves each label's used mark, file bytes and picture,
 * and UndoLabels puts the same three back. Labels and pictures are separate lists that may differ
 * in length, so each is checked on its own.
 */
#include "designer/KXDStoredFile.h"
#include "designer/KXDesigner.h"

#include "common/uCommonMessages.h"
#include "document/KXDImage.h"

#include <QFileInfo>

// Shows the bare file name without its folder.
void ReportUnwrittenLabelFile(QWidget* Owner, const QString& FileName)
{
  ErrorBoxOwned(Owner, QStringLiteral("The label file '%1' cannot be written. The labels are left as they were.")
                           .arg(QFileInfo(FileName).fileName()));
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

void TKXDesigner::LabelReading(bool Reading)
{
  // The strip's picture waits for the whole label.
  FFileLoad = Reading;
  // Repainting is needed once reading has ended, as the flag is off only from then on.
  if (!Reading)
    viewport()->update();
}

void TKXDesigner::LabelsRead(TKXLabelsRead What)
{
  switch (What) {
  case TKXLabelsRead::CurrentLabel:
    FLabelImages->CurrentLabelToLabelImage();
    break;
  case TKXLabelsRead::AllLabels:
    FLabelImages->AllLabelToLabelImage();
    break;
  case TKXLabelsRead::AllOld6Labels:
    FLabelImages->AllLabelToLabelImage6();
    break;
  }
}

// Copies the picture and leaves the source's own in place. Numbers beyond the list are ignored,
// but negative ones must not be passed.
void TKXDesigner::LabelMoved(int Source, int Target)
{
  std::vector<QImage>& Pictures = FLabelImages->LabelImage;
  if (Source < static_cast<int>(Pictures.size()) && Target < static_cast<int>(Pictures.size()))
    Pictures[static_cast<size_t>(Target)] = Pictures[static_cast<size_t>(Source)];
}

// Call it before the labels change. Numbers outside the page's list are skipped, and if none
// remain no step is added.
void TKXDesigner::AddUndoLabels(const std::vector<int>& LabelNos)
{
  auto Step = std::make_unique<TUndoList>();
  Step->Operation = TUndoOperation::uoLabels;
  for (const int LabelNo : LabelNos) {
    if (LabelNo < 0 || LabelNo >= static_cast<int>(FPage->Labels.size()))
      continue;
    TUndoInfo Info;
    Info.LabelNo = LabelNo;
    Info.LabelUsed = FPage->Labels[static_cast<size_t>(LabelNo)];
    // LabelFile stays unset when there was no file, which keeps that case apart from an empty
    // file.
    if (const TStoredFile Old = RememberStoredFile(FPage->LabelFiles().LabelTempFileName(LabelNo)); Old.Existed)
      Info.LabelFile = Old.Bytes;
    if (LabelNo < static_cast<int>(FLabelImages->LabelImage.size()))
      Info.LabelPicture = FLabelImages->LabelImage[static_cast<size_t>(LabelNo)];
    Step->UndoInfoList.push_back(std::move(Info));
  }
  if (!Step->UndoInfoList.empty())
    AddUndoStep(std::move(Step));
}

void TKXDesigner::UndoLabels(const TUndoList& UndoList)
{
  bool CurrentPutBack = false;
  for (const TUndoInfo& Info : UndoList.UndoInfoList) {
    // The page may have fewer labels now than when the step was recorded; entries beyond its end
    // are passed over.
    if (Info.LabelNo >= static_cast<int>(FPage->Labels.size()))
      continue;
    PutBackStoredFile({FPage->LabelFiles().LabelTempFileName(Info.LabelNo), Info.LabelFile.value_or(QByteArray()),
                       Info.LabelFile.has_value()});
    FPage->Labels[static_cast<size_t>(Info.LabelNo)] = Info.LabelUsed;
    if (Info.LabelNo < static_cast<int>(FLabelImages->LabelImage.size()))
      FLabelImages->LabelImage[static_cast<size_t>(Info.LabelNo)] = Info.LabelPicture;
    // Only noted here, so the page is reloaded once, after all files are back.
    CurrentPutBack = CurrentPutBack || Info.LabelNo == FPage->CurrentLabel;
  }
  // The page shows the label in front as its file now holds it.
  if (CurrentPutBack)
    FPage->LabelFiles().CurrentLabelFromTempClipFile(true, FPage->IncludeMaster);
}

// Appends to the caller's list without clearing it. The pointers stay owned by the page.
void TKXDesigner::GetAllObjectList(std::vector<TKXGraphic*>& AOutList, bool AbOnlyImageIn) const
{
  for (const auto& Object : Objects()) {
    const auto* Picture = dynamic_cast<const TKXImage*>(Object.get());
    if (!AbOnlyImageIn || (Picture && Picture->ImageDataStatus()))
      AOutList.push_back(Object.get());
  }
}

/*
 * Keeps the strip's label pictures in FLabelImages in step with what the page reports: labels
 * stored, read from a file or moved. It also tells the user when the label file cannot be written.
 */
#include "designer/view/KXDesigner.h"

#include "common/uCommonMessages.h"
#include "document/KXDImage.h"

#include <QFileInfo>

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
  // Storing a label other than the current one leaves the pictures as they are.
  if (LabelNo == FPage->CurrentLabel())
    FLabelImages->CurrentLabelToLabelImage();
}

void TKXDesigner::LabelReading(bool Reading)
{
  // The strip's picture waits for the whole label.
  FFileLoad = Reading;
  if (!Reading)
    viewport()->update();
}

void TKXDesigner::LabelsRead(TKXLabelsRead What)
{
  switch (What) {
  case TKXLabelsRead::CurrentLabel:
    FLabelImages->ReadLabelToLabelImage();
    break;
  case TKXLabelsRead::AllLabels:
    FLabelImages->AllLabelToLabelImage();
    break;
  case TKXLabelsRead::AllOld6Labels:
    FLabelImages->AllLabelToLabelImage6();
    break;
  }
}

void TKXDesigner::LabelMoved(int Source, int Target)
{
  std::vector<QImage>& Pictures = FLabelImages->LabelImage;
  // Target gets a copy while Source keeps its own picture. An index past the end changes nothing:
  // with three pictures, a move from 1 to 3 is skipped.
  if (Source < static_cast<int>(Pictures.size()) && Target < static_cast<int>(Pictures.size()))
    Pictures[static_cast<size_t>(Target)] = Pictures[static_cast<size_t>(Source)];
}

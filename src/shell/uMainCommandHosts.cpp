#include "shell/KXRecentFilesPage.h"
#include "shell/uMain.h"

#include <QTabBar>

bool TfrmMain::CurrentPageInUse() const
{
  return FDocument.Page(mnCurrDesigner) != nullptr;
}

int TfrmMain::PageTabCount() const
{
  return FPreviewTabs->count();
}

void TfrmMain::SetNominalLabelSize(const QString& Width, const QString& Height)
{
  mstrLblWidth = Width;
  mstrLblHeight = Height;
}

void TfrmMain::CloseLinkedData()
{
  FDataCommands->lbtnDataCloseClick();
}

void TfrmMain::AddRecentLabelStock()
{
  FRecentFilesPage->AddLabelStock();
}

void TfrmMain::SetRecordSort(const QString& FieldName, const QString& Order)
{
  mstrSortFieldName = FieldName;
  mstrSortOrder = Order;
}

QString TfrmMain::UnpackedDataFile(const QString& LinkedFile) const
{
  return FPackageFile->UnpackedDataFile(LinkedFile);
}

#include "shell/KXRecentFilesPage.h"
#include "shell/uMain.h"

#include <QTabWidget>

std::vector<TKXDesigner*> TfrmMain::PageViews() const
{
  std::vector<TKXDesigner*> Views;
  for (const TKXDesignPage& Page : Pages)
    if (Page.kxDesigner != nullptr)
      Views.push_back(Page.kxDesigner);
  return Views;
}

bool TfrmMain::CurrentPageInUse() const
{
  return mnCurrDesigner >= 0 && mnCurrDesigner < static_cast<int>(Pages.size()) &&
         Pages[static_cast<size_t>(mnCurrDesigner)].kxChkArray;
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

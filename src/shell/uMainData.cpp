#include "common/UDataManagement.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "common/uEnglishCaptions.h"
#include "datamerge/KXDataGridModel.h"
#include "datamerge/KXFieldCheck.h"
#include "datamerge/KXFieldPlacing.h"
#include "datamerge/KXRecordGridView.h"
#include "datamerge/UDataManager.h"
#include "datamerge/UDataManagerDialog.h"
#include "datamerge/USetFieldPos.h"
#include "datamerge/UWizardData.h"
#include "datamerge/uZipCode.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDesigner.h"
#include "platform/FileChooser.h"
#include "platform/db/DbError.h"
#include "shell/KXDataCommands.h"
#include "shell/KXMergeSet.h"
#include "shell/uMain.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

void TfrmMain::WireDataCommands()
{
  FMergeSet = new TKXMergeSet(frmDM ? &frmDM->connData1 : nullptr, this);
  // Owned by the window, after its grid: the grid goes first when the window does.
  FMergeSet->setParent(this);
  FPageServices.DataSource = FMergeSet;
  FMergeSet->PackagedPictures = [this](const QString& Name) { return FDocument.CarriedPicture(Name); };
  FDataPanel = new QDockWidget(this);
  FDataPanel->setObjectName(QStringLiteral("dpnData"));
  FDataPanel->setWidget(FMergeSet->dgActiveMemberView);
  FDataPanel->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  // The records stand under the design surface, between the side panels, so
  // showing them never makes the window taller than the side panels need.
  setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  addDockWidget(Qt::BottomDockWidgetArea, FDataPanel);
  FDataPanel->hide();
  FDataCounter = new QLabel(this);
  FDataCounter->setObjectName(QStringLiteral("stDataCounter"));
  statusBar()->addWidget(FDataCounter);
  FDataCounter->hide();

  ShowDataManager = [](TfrmDataManager& Manager) { Manager.exec(); };
  ShowFieldPlacement = [](TfrmSetFieldPos& Placement) { return Placement.exec() == QDialog::Accepted; };
  ShowSearchPrompt = [](TfrmDataManagerDialog& Prompt) { return Prompt.exec() == QDialog::Accepted; };
  FDataPanel->installEventFilter(this);
  FDataCommands = new TKXDataCommands(*this, FControls);
  connect(FMergeSet->dsActiveMember, &QAbstractItemModel::modelReset, this, &TfrmMain::dsActiveMemberDataChange);
  connect(FMergeSet->dgActiveMemberView, &TKXRecordGridView::CurrentRecordChanged, this,
          &TfrmMain::dsActiveMemberDataChange);
  connect(FMergeSet, &TKXMergeSet::ClosedWithConnection, this, &TfrmMain::SetDataBtnEnabled);
  SetDataBtnEnabled();
}

void TfrmMain::ForgetDataFile()
{
  FDataCommands->lbtnDataCloseClick();
}

// A page of one plain stock may get data; once it has, the records can be
// walked and its stock stays as it is while the data is linked.
void TfrmMain::SetDataBtnEnabled()
{
  const TKXDesigner* page = CurrentDesigner();
  const bool stock =
      page && !page->Page().Stock().SheetInfo.LabelName.isEmpty() && page->Page().Stock().SheetInfo.MixLBLCnt <= 0;
  // A page whose data file could not be opened again is not linked.
  const bool linked = stock && page->Page().DataLink().UsedDB && FMergeSet && FMergeSet->Active();
  SetEnabledWhenDifferent({FControls.lbtnDataManager, FControls.lbtnDataWizard}, stock);
  for (const char* name :
       {"lbtnDataClose", "lbtnDataFirst", "lbtnDataPre", "lbtnDataNext", "lbtnDataLast", "lbtnDataSearch"})
    if (QAction* command = Action(QLatin1String(name)))
      SetEnabledWhenDifferent(command, linked);
  if (linked)
    SetEnabledLabelPaper(false);
  if (TKXPvLabel* strip = CurrentPrvLabel())
    strip->FollowDataLink();
  SetLoadFieldEnabled();
}

void TfrmMain::SetLoadFieldEnabled()
{
  SetEnabledWhenDifferent({FControls.btnData, FControls.lbtnData},
                          FDocument.IsOpen() && FMergeSet && FMergeSet->Active());
}

void TfrmMain::dsActiveMemberDataChange()
{
  if (mbNowPrinting || !FDataCounter)
    return;
  FDataCounter->setText(FMergeSet->CounterText());
  FDataCounter->setVisible(FMergeSet->Active());
}

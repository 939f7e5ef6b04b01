#include "platform/FileChooser.h"
#include "shell/KXMergeSet.h"
#include "shell/UPrintProg.h"
#include "shell/uImageProgress.h"
#include "shell/uMain.h"

#include <QFileInfo>
#include <QProgressBar>

void TfrmMain::OpenActiveMember(int Mode, int GroupID, const QString& ixField, const QString& ConnectStr)
{
  // The merge table always reads the data module's data-file connection.
  Q_UNUSED(ConnectStr);
  FMergeSet->OpenActiveMember(Mode, GroupID, ixField);
  FDocument.SetDataTableName(FMergeSet->mstrCurrentTableName);
  dsActiveMemberDataChange();
  SetLoadFieldEnabled();
}

void TfrmMain::OpenActiveMember(const QString& TableName)
{
  if (FMergeSet->OpenActiveMember(TableName))
    FDocument.SetDataTableName(TableName);
  dsActiveMemberDataChange();
  SetLoadFieldEnabled();
}

QString TfrmMain::AskSaveFileName(const QString& Title, const QString& Filter, const QString& DefaultExt,
                                  const QString& Folder, const QString& Proposed)
{
  const std::optional<TFileChoice> Choice = FileChooser().Choose({.Owner = this,
                                                                  .Title = Title,
                                                                  .Filter = Filter,
                                                                  .Folder = Folder,
                                                                  .FileName = Proposed,
                                                                  .Kind = TFileDialogKind::Save});
  if (!Choice)
    return QString();
  // The name gets the extension the caller expects when the user typed none.
  if (!DefaultExt.isEmpty() && QFileInfo(Choice->FileName).suffix().isEmpty())
    return Choice->FileName + QLatin1Char('.') + DefaultExt;
  return Choice->FileName;
}

void TfrmMain::ShowProgressPanel(int Max)
{
  FControls.pbProgress->setRange(0, Max);
  FControls.pbProgress->setValue(0);
  FControls.pnProgress->show();
}

void TfrmMain::SetProgressPanelPosition(int Position)
{
  FControls.pbProgress->setValue(Position);
}

void TfrmMain::HideProgressPanel()
{
  FControls.pnProgress->hide();
}

std::unique_ptr<TKXPrintProgress> TfrmMain::CreatePrintProgress(QWidget* Owner)
{
  return std::make_unique<TfrmPrintProg>(Owner);
}

std::unique_ptr<TKXImageProgress> TfrmMain::CreateImageProgress(QWidget* Owner)
{
  return std::make_unique<TfrmImageProg>(Owner);
}

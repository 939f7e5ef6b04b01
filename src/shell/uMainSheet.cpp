#include "common/KXUserDatabase.h"
#include "common/UDataManagement.h"
#include "common/uCommonMessages.h"
#include "designer/view/KXDPvLabel.h"
#include "designer/view/KXDPvSheet.h"
#include "designer/view/KXDesigner.h"
#include "platform/MessagePresenter.h"
#include "shell/uMain.h"
#include "shell/uMainTitle.h"
#include "shell/uModifySheet.h"
#include "shell/uSelectSheet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>

void TfrmMain::DispCurrentDesingfile()
{
  const QString Shown = !FDocument.IsOpen() ? QString() : QFileInfo(FDocument.ShownFileName()).fileName();
  FControls.lbTitle->setText(Shown.isEmpty() ? QString() : QLatin1Char('[') + Shown + QLatin1Char(']'));
  if (TKXDesigner* Current = CurrentDesigner())
    Current->Page().NameOpenDesign(Shown);
  ShowDesignInTitle(*this);
}

bool TfrmMain::LocateSheet(const QString& lbComp, const QString& lbType, const QString& lbCode)
{
  return FSelectSheet->LocateSheet(lbComp, lbType, lbCode);
}

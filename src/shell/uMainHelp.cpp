/*
 * Builds the environment page, the help commands and the update command, and connects the help
 * actions to them. The environment page reaches the others through callbacks that capture the
 * window, so they use whatever its members hold when called. Both command objects get the same
 * program folder.
 */
#include "shell/uMain.h"

#include "common/UDataManagement.h"
#include "common/uDetailInfo.h"
#include "shell/KXHelpCommands.h"
#include "shell/KXUpdateCommand.h"
#include "shell/uEnvironmentPage.h"
#include "shell/uSelectSheet.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void TfrmMain::WireHelpCommands()
{
  auto* EnvironmentSheet = FBackstage->findChild<QWidget*>(QStringLiteral("bvsEnvironment"));
  FEnvironment = new TEnvironmentPage(EnvironmentSheet, *this);
  (new QVBoxLayout(EnvironmentSheet))->addWidget(FEnvironment);

  // The data module's folder is preferred; the executable's own folder serves when there is no
  // module or its folder is empty.
  const QString ProgramFolder =
      frmDM && !frmDM->ProgramFolder().isEmpty() ? frmDM->ProgramFolder() : QCoreApplication::applicationDirPath();
  FHelpCommands = new TKXHelpCommands(this, FRibbon, ProgramFolder);
  // Asks at call time and checks frmDM again, so it gives an empty version rather than failing
  // when there is no data module.
  FHelpCommands->CatalogueVersion = [] { return frmDM ? frmDM->GetAboutItem(QStringLiteral("Version")) : QString(); };
  FHelpCommands->OldCatalogue = [this] { return FSelectSheet->mbOldMDB; };
  FEnvironment->ShowVideoHelpButtons = [this](bool Show) { FHelpCommands->ShowVideoHelpButtons(Show); };
  // The data readers are built in; the engine button says which this build has.
  FEnvironment->ShowDataReaders = [this] {
    TfrmDetailInfo Guidance(this);
    const QStringList Missing = MissingDataReaders();
    // An empty list means all readers are present. With two missing, A and B, the text reads
    // "lacks A and B." followed by the readable kinds.
    Guidance.lbTitle->setText(Missing.isEmpty()
                                  ? QStringLiteral("No database engine needs to be installed: this installation "
                                                   "reads data files itself.\n\n") +
                                        ReadableDataFileKinds()
                                  : QStringLiteral("This installation lacks %1.\n\n%2")
                                        .arg(Missing.join(QStringLiteral(" and ")), ReadableDataFileKinds()));
    Guidance.btnDetail->hide();
    Guidance.exec();
  };
  FUpdateCommand = std::make_unique<TKXUpdateCommand>(*this, ProgramFolder);

  connect(Action(QStringLiteral("lbtnHelpList")), &QAction::triggered, FHelpCommands,
          &TKXHelpCommands::lbtnHelpListClick);
  connect(Action(QStringLiteral("lbtnQuorvelHomePage")), &QAction::triggered, FHelpCommands,
          &TKXHelpCommands::lbtnQuorvelHomePageClick);
  connect(Action(QStringLiteral("lbtnVantaMarkInfo")), &QAction::triggered, FHelpCommands,
          &TKXHelpCommands::lbtnVantaMarkInfoClick);
  // The click goes through a lambda that looks up FUpdateCommand at that moment, so the window has
  // to keep that object for as long as the action can fire.
  connect(Action(QStringLiteral("btnChkUpdate")), &QAction::triggered, this,
          [this] { FUpdateCommand->btnChkUpdateClick(); });
}

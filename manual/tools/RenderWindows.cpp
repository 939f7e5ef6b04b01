// Renders the pictures of the help manual: the designer's real main window,
// started offscreen at a fixed size on settings and documents of its own,
// walked through each job as a new user walks it, each step grabbed to a PNG.
//
//   render_manual_windows <program folder> <picture folder>

#include "ManualJobs.h"
#include "ManualWalk.h"

#include "common/UDataManagement.h"
#include "platform/DesktopServices.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "shell/uMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

// The main window fills the screen, as on a laptop's 1280 x 800 screen; the
// other windows open at the size they take there.
const QSize WindowSize(1280, 800);

// The offscreen platform's one screen, as its configuration file gives it.
QJsonObject OffscreenScreen()
{
  return {{QStringLiteral("name"), QStringLiteral("manual")},
          {QStringLiteral("x"), 0},
          {QStringLiteral("y"), 0},
          {QStringLiteral("width"), WindowSize.width()},
          {QStringLiteral("height"), WindowSize.height()},
          {QStringLiteral("logicalDpi"), 96},
          {QStringLiteral("logicalBaseDpi"), 96},
          {QStringLiteral("dpr"), 1}};
}

// Nothing of the desktop is opened or started while the pictures are made.
class TNoDesktop : public TDesktopServices {
public:
  bool OpenUrl(const QUrl&) override { return false; }
  void OpenDocument(const QString&, QObject*, std::function<void(const QString&)>) override {}
  bool StartProgram(const QString&, const QStringList&) override { return false; }
  void EndProgram(const QString&) override {}
};

// Writes each picture of the walk into the picture folder and remembers
// whether a step went wrong, so that the build stops on a manual with a
// missing picture or a step the window does not have.
class TPictureWalk : public TManualWalk {
public:
  TPictureWalk(TfrmMain& Window, QString Folder, bool& Failed)
      : TManualWalk(Window), FFolder(std::move(Folder)), FFailed(Failed)
  {
  }

  void Picture(QWidget& Shown, const char* Name) override
  {
    QCoreApplication::processEvents();
    const QString File = QDir(FFolder).filePath(QLatin1String(Name) + QStringLiteral(".png"));
    if (!Shown.grab().save(File))
      Report(QStringLiteral("cannot write %1").arg(File));
  }

protected:
  void Report(const QString& Disagreement) override
  {
    std::fprintf(stderr, "render_manual_windows: %s\n", qPrintable(Disagreement));
    FFailed = true;
  }

private:
  QString FFolder;
  bool& FFailed;
};

// The settings, on their page of the backstage view.
void ShowSettings(TManualWalk& Walk)
{
  TfrmMain& Window = Walk.Window();
  Window.ShowBackstage();
  Window.findChild<QTabWidget*>(QStringLiteral("rbBackView"))
      ->setCurrentWidget(Window.findChild<QWidget*>(QStringLiteral("bvsEnvironment")));
  Walk.Picture(Window, "settings");
  Window.HideBackstage();
}

// The main window as a new user finds it, for one job, which ends as every
// job does: printed and saved.
void InNewWindow(const QString& Pictures, bool& Failed, const std::function<void(TManualWalk&)>& Job)
{
  TfrmMain Window{QStringList()};
  frmMain = &Window;
  Window.resize(WindowSize);
  Window.show();
  QApplication::setActiveWindow(&Window);
  QCoreApplication::processEvents();
  {
    TPictureWalk Walk(Window, Pictures, Failed);
    Job(Walk);
  }
  // The window goes without being closed: closing would ask to save the design.
  frmMain = nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
  // The window starts as on a new user's first day, and leaves nothing of the
  // build's user behind.
  QTemporaryDir Home;
  // A screen the size of the pictures, so that a window that opens maximised
  // fills the picture as the main window does.
  const QString Screen = Home.filePath(QStringLiteral("screen.json"));
  QFile ScreenFile(Screen);
  if (!ScreenFile.open(QIODevice::WriteOnly) ||
      ScreenFile.write(QJsonDocument(QJsonObject{{QStringLiteral("windowFrameMargins"), false},
                                                 {QStringLiteral("screens"), QJsonArray{OffscreenScreen()}}})
                           .toJson()) < 0)
    return 1;
  ScreenFile.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + Screen).toLocal8Bit());
  qputenv("QT_SCALE_FACTOR", "1");
  InstallFontSubstitutions();
  QApplication Application(argc, argv);
  const QStringList Arguments = QApplication::arguments();
  if (Arguments.size() != 3) {
    std::fprintf(stderr, "usage: render_manual_windows <program folder> <picture folder>\n");
    return 2;
  }
  QDir().mkpath(Arguments[2]);

  SetRegistryFolder(Home.filePath(QStringLiteral("config")));
  SetDocumentsFolder(Home.filePath(QStringLiteral("Documents")));
  SetUserDataFolder(Home.filePath(QStringLiteral("share")));
  SetDesktopServices(std::make_unique<TNoDesktop>());
  const TManualFiles Files(Home.filePath(QStringLiteral("Documents")));

  TfrmDM DataModule;
  DataModule.SetProgramFolder(Arguments[1]);
  frmDM = &DataModule;
  DataModule.DataModuleCreate();
  bool Failed = false;
  InNewWindow(Arguments[2], Failed, [&Files](TManualWalk& Walk) {
    MakeAddressLabels(Walk, Files);
    PrintToPdf(Walk, true, Files.Output(QStringLiteral("Addresses.pdf")), "print-window");
    SaveAndOpenAgain(Walk, Files.Output(QStringLiteral("Addresses.kvz")));
    ShowSettings(Walk);
  });
  InNewWindow(Arguments[2], Failed, [&Files](TManualWalk& Walk) {
    MakeAddressBook(Walk, Files.Output(QStringLiteral("myaddr.xlsx")),
                    {{"Ada Brightwell", "Brightwell Joinery", "OX1 2AB", "12 Mill Lane"}});
  });
  InNewWindow(Arguments[2], Failed, [&Files](TManualWalk& Walk) { MakeNameBadges(Walk, Files); });
  InNewWindow(Arguments[2], Failed, [](TManualWalk& Walk) { MakeBusinessCards(Walk); });
  InNewWindow(Arguments[2], Failed, [&Files](TManualWalk& Walk) { MakeCdLabel(Walk, Files); });
  frmDM = nullptr;
  return Failed ? 1 : 0;
}

// Renders the pictures of the help manual: the designer's real main window,
// started offscreen at a fixed size on settings and documents of its own,
// walked as a user labelling envelopes walks it, each step grabbed to a PNG.
//
//   render_manual_windows <program folder> <picture folder>

#include "common/UDataManagement.h"
#include "datamerge/KXDataStatements.h"
#include "datamerge/KXFieldPlacing.h"
#include "datamerge/UDataManager.h"
#include "datamerge/USetFieldPos.h"
#include "platform/DesktopServices.h"
#include "platform/FileChooser.h"
#include "platform/Fonts.h"
#include "platform/MessagePresenter.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/db/DbConnection.h"
#include "shell/uMain.h"
#include "shell/uSelectSheet.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// The main window fills the screen; the data windows open at a size of their
// own and the print window, maximised, takes the screen.
const QSize WindowSize(1280, 800);
const QSize DialogSize(1100, 720);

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
  bool StartProgram(const QString&, const QStringList&) override { return false; }
  void EndProgram(const QString&) override {}
};

// A file dialog would wait for a user who is not there: every one is cancelled.
class TNoFileChooser : public TFileChooser {
public:
  std::optional<TFileChoice> Choose(const TFileRequest&) override { return std::nullopt; }
};

// A box would wait for a user who is not there: it is answered as a user
// going on would answer it, and named on the build's output.
class TGoingOnPresenter : public TMessagePresenter {
public:
  TMessageAnswer Present(const TMessageRequest& Request) override
  {
    std::fprintf(stderr, "render_manual_windows: answered the box \"%s\"\n", qPrintable(Request.Text));
    return Request.Buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::Yes;
  }
};

// Writes each picture into the picture folder and remembers whether a step
// went wrong, so that the build stops on a manual with a missing picture.
class TPictures {
public:
  explicit TPictures(QString Folder) : FFolder(std::move(Folder)) {}

  void Grab(QWidget& Shown, const char* Name)
  {
    QCoreApplication::processEvents();
    const QString File = QDir(FFolder).filePath(QLatin1String(Name) + QStringLiteral(".png"));
    if (!Shown.grab().save(File))
      Fail(QStringLiteral("cannot write %1").arg(File));
  }
  void Fail(const QString& What)
  {
    std::fprintf(stderr, "render_manual_windows: %s\n", qPrintable(What));
    FFailed = true;
  }
  bool Failed() const { return FFailed; }

private:
  QString FFolder;
  bool FFailed = false;
};

// The address book of the pictures: a few envelopes' worth of addresses.
void WriteAddressBook(const QString& File)
{
  QFile(File).open(QIODevice::WriteOnly);
  TDbConnection Data;
  Data.Open(File);
  const QString Group = QStringLiteral("Customers");
  Data.Execute(TKXDataStatements::CreateGroup(Group));
  const QStringList Fields{QStringLiteral("Name"), QStringLiteral("Street"), QStringLiteral("Town"),
                           QStringLiteral("Postcode")};
  for (const QString& Field : Fields)
    Data.Execute(TKXDataStatements::AddField(Group, Field, QStringLiteral("VARCHAR(50)")));
  const QList<QStringList> Addresses{
      {"Ada Brightwell", "12 Mill Lane", "Oxbridge", "OX1 2AB"},
      {"Tomas Reyes", "48 Harbour Road", "Portlow", "PL4 7QT"},
      {"Mina Okafor", "3 Chapel Row", "Kettleby", "KB9 1LS"},
      {"Jonas Lindqvist", "27 Orchard Close", "Fenwick", "FW2 6DN"},
  };
  for (const QStringList& Address : Addresses) {
    Data.Execute(QStringLiteral("INSERT INTO Customers (Name, Street, Town, Postcode) VALUES (:n, :s, :t, :p)"),
                 {{QStringLiteral("n"), Address[0]},
                  {QStringLiteral("s"), Address[1]},
                  {QStringLiteral("t"), Address[2]},
                  {QStringLiteral("p"), Address[3]}});
  }
  Data.Close();
}

// Acts on the modal dialog a command is about to open, then closes it.
void WhenDialogOpens(TPictures& Pictures, std::function<void(QDialog&)> Act)
{
  QTimer::singleShot(0, qApp, [&Pictures, Act = std::move(Act)] {
    auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (Dialog == nullptr) {
      Pictures.Fail(QStringLiteral("the expected window did not open"));
      return;
    }
    Act(*Dialog);
    Dialog->reject();
  });
}

void ChooseStock(TfrmMain& Window, TPictures& Pictures)
{
  Window.findChild<QComboBox*>(QStringLiteral("cmbDBLComp"))->setCurrentText(QStringLiteral("Avery"));
  auto* Types = Window.findChild<QListWidget*>(QStringLiteral("dgTypeName"));
  Types->setCurrentItem(Types->findItems(QStringLiteral("Address Labels"), Qt::MatchExactly).value(0));
  auto* Codes = Window.findChild<QListWidget*>(QStringLiteral("dgLablName"));
  Codes->setCurrentItem(Codes->findItems(QStringLiteral("5160"), Qt::MatchExactly).value(0));
  if (Window.SelectSheet()->CurrentLablName() != QStringLiteral("5160"))
    Pictures.Fail(QStringLiteral("the stock 5160 is not in the catalogue"));
  Pictures.Grab(Window, "stock-page");
  Window.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
}

void MergeAddresses(TfrmMain& Window, TPictures& Pictures, const QString& AddressBook)
{
  // A placement that failed brings the data manager back: the second time its
  // data is closed, which ends the command.
  Window.ShowDataManager = [&Pictures, AddressBook, Shown = false](TfrmDataManager& Manager) mutable {
    if (Shown) {
      Pictures.Fail(QStringLiteral("the addresses were not linked"));
      Manager.biDataCloseClick();
      return;
    }
    Shown = true;
    Manager.resize(DialogSize);
    Manager.show();
    Manager.ChangePage(3, AddressBook);
    Pictures.Grab(Manager, "data-manager");
    Manager.biLabelDesignClick();
  };
  Window.ShowFieldPlacement = [&Pictures](TfrmSetFieldPos& Placement) {
    Placement.resize(DialogSize);
    Placement.show();
    Placement.Placing->btnAddAll->click();
    Pictures.Grab(Placement, "field-placement");
    Placement.btnOk->click();
    return Placement.result() == QDialog::Accepted;
  };
  Window.Action(QStringLiteral("lbtnDataManager"))->trigger();
  // Twice the real size, as a user zooms to read the address.
  Window.findChild<QSlider*>(QStringLiteral("ZoomBar"))->setValue(200);
  Pictures.Grab(Window, "design");
}

void PreviewThePrint(TfrmMain& Window, TPictures& Pictures)
{
  WhenDialogOpens(Pictures, [&Pictures](QDialog& Print) { Pictures.Grab(Print, "print-window"); });
  Window.Action(QStringLiteral("lbtnPrint"))->trigger();
}

void ShowSettings(TfrmMain& Window, TPictures& Pictures)
{
  Window.ShowBackstage();
  Window.findChild<QTabWidget*>(QStringLiteral("rbBackView"))
      ->setCurrentWidget(Window.findChild<QWidget*>(QStringLiteral("bvsEnvironment")));
  Pictures.Grab(Window, "settings");
  Window.HideBackstage();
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
  TPictures Pictures(Arguments[2]);

  SetRegistryFolder(Home.filePath(QStringLiteral("config")));
  SetDocumentsFolder(Home.filePath(QStringLiteral("Documents")));
  SetUserDataFolder(Home.filePath(QStringLiteral("share")));
  QDir().mkpath(Home.filePath(QStringLiteral("Documents")));
  SetDesktopServices(std::make_unique<TNoDesktop>());
  SetMessagePresenter(std::make_unique<TGoingOnPresenter>());
  SetFileChooser(std::make_unique<TNoFileChooser>());
  const QString AddressBook = Home.filePath(QStringLiteral("Documents/Customers.sqlite"));
  WriteAddressBook(AddressBook);

  TfrmDM DataModule;
  DataModule.SetProgramFolder(Arguments[1]);
  frmDM = &DataModule;
  DataModule.DataModuleCreate();
  {
    TfrmMain Window{QStringList()};
    frmMain = &Window;
    Window.resize(WindowSize);
    Window.show();
    QApplication::setActiveWindow(&Window);
    QCoreApplication::processEvents();
    ChooseStock(Window, Pictures);
    MergeAddresses(Window, Pictures, AddressBook);
    PreviewThePrint(Window, Pictures);
    ShowSettings(Window, Pictures);
    // The window goes without being closed: closing would ask to save the design.
    frmMain = nullptr;
  }
  frmDM = nullptr;
  return Pictures.Failed() ? 1 : 0;
}

// Renders the pictures of the help manual: the designer's real main window,
// started offscreen at a fixed size on settings and documents of its own,
// walked through each job as a new user walks it, each step grabbed to a PNG.
//
//   render_manual_windows <program folder> <picture folder>

#include "PictureFiles.h"

#include "common/UDataManagement.h"
#include "datamerge/KXFieldPlacing.h"
#include "datamerge/UDataManager.h"
#include "datamerge/USetFieldPos.h"
#include "designer/view/KXDesigner.h"
#include "editors/U2DBarcode.h"
#include "editors/UBarCode.h"
#include "editors/UNewImageInfo.h"
#include "editors/UReadMP3.h"
#include "editors/UWordArtInfo.h"
#include "platform/DesktopServices.h"
#include "platform/FileChooser.h"
#include "platform/Fonts.h"
#include "platform/MessagePresenter.h"
#include "platform/NavBar.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "shell/uMain.h"
#include "shell/uSelectSheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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
  bool HasApplicationFor(const QString&) override { return false; }
  bool StartProgram(const QString&, const QStringList&) override { return false; }
  void EndProgram(const QString&) override {}
};

// A file dialog would wait for a user who is not there: a folder is asked
// for only by the track list, which gets the pictures' music; every other
// one is cancelled.
class TMusicFolderChooser : public TFileChooser {
public:
  explicit TMusicFolderChooser(QString Music) : FMusic(std::move(Music)) {}
  std::optional<TFileChoice> Choose(const TFileRequest& Request) override
  {
    if (Request.Kind != TFileDialogKind::Folder)
      return std::nullopt;
    return TFileChoice{FMusic, 1};
  }

private:
  QString FMusic;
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

// Answers, one after another, the windows a command opens: each step acts on
// the window that is open and closes it, as a user at the desk would.
class TWindowSteps : public QObject {
public:
  using TStep = std::function<void(QWidget&)>;

  TWindowSteps(TPictures& Pictures, std::vector<TStep> Steps) : FPictures(Pictures), FSteps(std::move(Steps))
  {
    connect(&FPoll, &QTimer::timeout, this, [this] { TakeNextStep(); });
    FPoll.start(20);
  }
  ~TWindowSteps() override
  {
    if (FNext < FSteps.size())
      FPictures.Fail(QStringLiteral("%1 of the expected windows did not open").arg(FSteps.size() - FNext));
  }

private:
  void TakeNextStep()
  {
    QWidget* Open = QApplication::activeModalWidget();
    if (Open == nullptr || FNext >= FSteps.size())
      return;
    FSteps[FNext++](*Open);
  }

  TPictures& FPictures;
  std::vector<TStep> FSteps;
  size_t FNext = 0;
  QTimer FPoll;
};

template <class TWindow> TWindow* OpenWindow(TPictures& Pictures, QWidget& Open)
{
  auto* Window = qobject_cast<TWindow*>(&Open);
  if (Window == nullptr) {
    Pictures.Fail(QStringLiteral("the window %1 opened instead of the expected one").arg(Open.windowTitle()));
    if (auto* Dialog = qobject_cast<QDialog*>(&Open))
      Dialog->reject();
  }
  return Window;
}

void ChooseStock(TfrmMain& Window, TPictures& Pictures, const QString& Type, const QString& Code,
                 const char* Picture = nullptr)
{
  Window.findChild<QComboBox*>(QStringLiteral("cmbDBLComp"))->setCurrentText(QStringLiteral("Avery"));
  auto* Types = Window.findChild<QListWidget*>(QStringLiteral("dgTypeName"));
  Types->setCurrentItem(Types->findItems(Type, Qt::MatchExactly).value(0));
  auto* Codes = Window.findChild<QListWidget*>(QStringLiteral("dgLablName"));
  Codes->setCurrentItem(Codes->findItems(Code, Qt::MatchExactly).value(0));
  if (Window.SelectSheet()->CurrentLablName() != Code)
    Pictures.Fail(QStringLiteral("the stock %1 is not in the catalogue").arg(Code));
  if (Picture != nullptr)
    Pictures.Grab(Window, Picture);
  Window.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
}

// Links the address book's group to the design through the real data
// manager and places the fields Place picks in the field-placement window.
void LinkAddressBook(TfrmMain& Window, TPictures& Pictures, const QString& AddressBook,
                     const std::function<void(TfrmDataManager&)>& ShowManager,
                     const std::function<void(TfrmSetFieldPos&)>& Place)
{
  // A placement that failed brings the data manager back: the second time its
  // data is closed, which ends the command.
  Window.ShowDataManager = [&Pictures, AddressBook, ShowManager, Shown = false](TfrmDataManager& Manager) mutable {
    if (Shown) {
      Pictures.Fail(QStringLiteral("the addresses were not linked"));
      Manager.biDataCloseClick();
      return;
    }
    Shown = true;
    Manager.resize(DialogSize);
    Manager.show();
    Manager.ChangePage(3, AddressBook);
    ShowManager(Manager);
    Manager.biLabelDesignClick();
  };
  Window.ShowFieldPlacement = [Place](TfrmSetFieldPos& Placement) {
    Placement.resize(DialogSize);
    Placement.show();
    Place(Placement);
    Placement.btnOk->click();
    return Placement.result() == QDialog::Accepted;
  };
  Window.Action(QStringLiteral("lbtnDataManager"))->trigger();
}

void Zoom(TfrmMain& Window, int Percent)
{
  Window.findChild<QSlider*>(QStringLiteral("ZoomBar"))->setValue(Percent);
}

void MergeAddresses(TfrmMain& Window, TPictures& Pictures, const QString& AddressBook)
{
  LinkAddressBook(
      Window, Pictures, AddressBook, [&Pictures](TfrmDataManager& Manager) { Pictures.Grab(Manager, "data-manager"); },
      [&Pictures](TfrmSetFieldPos& Placement) {
        Placement.Placing->btnAddAll->click();
        Pictures.Grab(Placement, "field-placement");
      });
  // Twice the real size, as a user zooms to read the address.
  Zoom(Window, 200);
  Pictures.Grab(Window, "design");
}

// The barcode window, with the barcode taken from the postcode of each address.
void ShowBarcodeWindow(TfrmMain& Window, TPictures& Pictures)
{
  TWindowSteps Steps(Pictures, {[&Pictures](QWidget& Open) {
                       if (auto* Barcode = OpenWindow<TfrmBarCode>(Pictures, Open)) {
                         auto* Types = Barcode->findChild<QComboBox*>(QStringLiteral("cbBarCodeType"));
                         Types->setCurrentText(QStringLiteral("Code 128"));
                         Types->activated(Types->currentIndex());
                         Barcode->findChild<QRadioButton*>(QStringLiteral("rbField"))->click();
                         auto* Fields = Barcode->findChild<QComboBox*>(QStringLiteral("cbFields"));
                         Fields->setCurrentText(QStringLiteral("Postcode"));
                         Fields->activated(Fields->currentIndex());
                         Pictures.Grab(*Barcode, "barcode-dialog");
                         Barcode->reject();
                       }
                     }});
  Window.Action(QStringLiteral("lbtnBarCode"))->trigger();
}

void PreviewThePrint(TfrmMain& Window, TPictures& Pictures)
{
  TWindowSteps Steps(Pictures, {[&Pictures](QWidget& Print) {
                       Pictures.Grab(Print, "print-window");
                       static_cast<QDialog&>(Print).reject();
                     }});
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

// The data manager's page for a new address book made from an example table.
void ShowDataCreation(TfrmMain& Window, TPictures& Pictures)
{
  Window.ShowDataManager = [&Pictures](TfrmDataManager& Manager) {
    Manager.resize(DialogSize);
    Manager.show();
    Manager.biEasyDataCreate->trigger();
    Pictures.Grab(Manager, "data-creation");
    Manager.done(QDialog::Rejected);
  };
  Window.Action(QStringLiteral("lbtnDataManager"))->trigger();
}

// Places the one selected object as a user types its place and size, in
// millimetres, into the boxes of the "Align Set object" tab.
void PlaceSelected(TfrmMain& Window, double Left, double Top, double Width, double Height)
{
  const std::pair<const char*, double> Boxes[] = {
      {"seLeft", Left}, {"seTop", Top}, {"seWidth", Width}, {"seHeight", Height}};
  for (const auto& [Name, Value] : Boxes) {
    auto* Box = Window.findChild<QDoubleSpinBox*>(QLatin1String(Name));
    Box->setValue(Value);
    Box->editingFinished();
  }
}

// Name badges: each guest's name, company and portrait from the guest
// list, and the logo on every badge.
void MakeBadges(TfrmMain& Window, TPictures& Pictures, const QString& GuestList, const QString& Logo)
{
  ChooseStock(Window, Pictures, QStringLiteral("Name Badge Labels"), QStringLiteral("5395"));
  LinkAddressBook(
      Window, Pictures, GuestList, [](TfrmDataManager&) {},
      [](TfrmSetFieldPos& Placement) {
        for (const char* Field : {"Name", "Company"}) {
          QListWidget& Fields = *Placement.Placing->lstAllField;
          Fields.setCurrentItem(Fields.findItems(QLatin1String(Field), Qt::MatchExactly).value(0));
          Placement.Placing->btnAddOne->click();
        }
      });
  {
    TWindowSteps Steps(
        Pictures, {[&Pictures](QWidget& Open) {
          Open.findChild<QComboBox*>(QStringLiteral("cbxSetField"))->setCurrentText(QStringLiteral("Photo"));
          Pictures.Grab(Open, "image-field-dialog");
          Open.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        }});
    Window.Action(QStringLiteral("lbtnImageData"))->trigger();
  }
  PlaceSelected(Window, 4, 14, 30, 40);
  {
    TWindowSteps Steps(
        Pictures, {[Logo](QWidget& Open) {
                     // Typed into the name box, as a user picks the file.
                     auto& Files = static_cast<QFileDialog&>(Open);
                     Files.setDirectory(QFileInfo(Logo).absolutePath());
                     Files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(Logo).fileName());
                     QMetaObject::invokeMethod(&Files, "accept");
                   },
                   [&Pictures](QWidget& Open) {
                     if (auto* Picture = OpenWindow<TfrmNewImageInfo>(Pictures, Open)) {
                       Pictures.Grab(*Picture, "picture-dialog");
                       Picture->btnOk->click();
                     }
                   }});
    Window.Action(QStringLiteral("lbtnImage"))->trigger();
  }
  PlaceSelected(Window, 56, 4, 26, 26);
  Zoom(Window, 150);
  Pictures.Grab(Window, "badge-design");
}

// Business cards with a QR code that holds the card's own details.
void MakeBusinessCards(TfrmMain& Window, TPictures& Pictures)
{
  ChooseStock(Window, Pictures, QStringLiteral("Business Cards"), QStringLiteral("8414"));
  TWindowSteps Steps(Pictures, {[&Pictures](QWidget& Open) {
                       auto* Barcode = OpenWindow<Tfrm2DBarcode>(Pictures, Open);
                       if (Barcode == nullptr)
                         return;
                       Barcode->cbQRkind->setCurrentIndex(5);
                       Barcode->txtQRAddName->setText(QStringLiteral("Ada Brightwell"));
                       Barcode->txtQRAddCompany->setText(QStringLiteral("Brightwell Joinery"));
                       Barcode->txtQRAddAddress->setText(QStringLiteral("12 Mill Lane, Oxbridge OX1 2AB"));
                       Barcode->txtQRAddTel1->setText(QStringLiteral("+44 1865 555 0142"));
                       Barcode->txtQRAddEmail->setText(QStringLiteral("ada@brightwell.example"));
                       Barcode->txtQRAddURL->setText(QStringLiteral("https://brightwell.example"));
                       Barcode->btnCreateBarCode->click();
                       Pictures.Grab(*Barcode, "qr-dialog");
                       Barcode->btnOk->click();
                     }});
  Window.Action(QStringLiteral("lbtn2DBarcode"))->trigger();
  Zoom(Window, 200);
  Pictures.Grab(Window, "card-design");
}

// A CD label with the album's track list read from its MP3 files.
void MakeCdLabel(TfrmMain& Window, TPictures& Pictures)
{
  ChooseStock(Window, Pictures, QStringLiteral("CD/DVD Labels"), QStringLiteral("8676"));
  {
    TWindowSteps Steps(Pictures, {[&Pictures](QWidget& Open) {
                         if (auto* Title = OpenWindow<TfrmWordArtInfo>(Pictures, Open)) {
                           Title->edText->setText(QStringLiteral("The Millers - Harbour Lights"));
                           Title->cbWordartType->setCurrentIndex(1);
                           Pictures.Grab(*Title, "word-art-dialog");
                           Title->btnOk->click();
                         }
                       }});
    Window.Action(QStringLiteral("lbtnWordArt"))->trigger();
  }
  TWindowSteps Steps(Pictures, {[&Pictures](QWidget& Open) {
                       if (auto* Tracks = OpenWindow<TfrmReadMP3>(Pictures, Open)) {
                         Tracks->btnReadMP3->click();
                         Pictures.Grab(*Tracks, "track-list");
                         Tracks->btnOk->click();
                       }
                     }});
  Window.findChild<QAbstractButton*>(QStringLiteral("btnMp3"))->click();
  // The typing ends as when the user clicks beside the text.
  Window.CurrentDesigner()->CloseInPlaceEditor();
  Pictures.Grab(Window, "cd-design");
}

// The main window as a new user finds it, for one job.
void InNewWindow(const std::function<void(TfrmMain&)>& Job)
{
  TfrmMain Window{QStringList()};
  frmMain = &Window;
  Window.resize(WindowSize);
  Window.show();
  QApplication::setActiveWindow(&Window);
  QCoreApplication::processEvents();
  Job(Window);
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
  TPictures Pictures(Arguments[2]);

  SetRegistryFolder(Home.filePath(QStringLiteral("config")));
  SetDocumentsFolder(Home.filePath(QStringLiteral("Documents")));
  SetUserDataFolder(Home.filePath(QStringLiteral("share")));
  QDir().mkpath(Home.filePath(QStringLiteral("Documents")));
  SetDesktopServices(std::make_unique<TNoDesktop>());
  SetMessagePresenter(std::make_unique<TGoingOnPresenter>());
  const QString Music = Home.filePath(QStringLiteral("Documents/Album"));
  QDir().mkpath(Music);
  WriteAlbum(Music);
  SetFileChooser(std::make_unique<TMusicFolderChooser>(Music));
  const QString AddressBook = Home.filePath(QStringLiteral("Documents/Customers.sqlite"));
  WriteAddressBook(AddressBook);
  const QString GuestList = Home.filePath(QStringLiteral("Documents/Guests.sqlite"));
  WriteGuestList(GuestList);
  const QString Logo = Home.filePath(QStringLiteral("Documents/Logo.png"));
  WriteLogo(Logo);

  TfrmDM DataModule;
  DataModule.SetProgramFolder(Arguments[1]);
  frmDM = &DataModule;
  DataModule.DataModuleCreate();
  InNewWindow([&](TfrmMain& Window) {
    ChooseStock(Window, Pictures, QStringLiteral("Address Labels"), QStringLiteral("5160"), "stock-page");
    MergeAddresses(Window, Pictures, AddressBook);
    ShowBarcodeWindow(Window, Pictures);
    PreviewThePrint(Window, Pictures);
    ShowDataCreation(Window, Pictures);
    ShowSettings(Window, Pictures);
  });
  InNewWindow([&](TfrmMain& Window) { MakeBadges(Window, Pictures, GuestList, Logo); });
  InNewWindow([&](TfrmMain& Window) { MakeBusinessCards(Window, Pictures); });
  InNewWindow([&](TfrmMain& Window) { MakeCdLabel(Window, Pictures); });
  frmDM = nullptr;
  return Pictures.Failed() ? 1 : 0;
}

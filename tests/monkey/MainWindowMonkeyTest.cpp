#include "MonkeyAnswers.h"
#include "MonkeyDriver.h"
#include "MonkeyRuns.h"
#include "MonkeySecondStart.h"
#include "shell/ClientsDataFile.h"
#include "shell/MainWindowPage.h"

#include "datamerge/UDataManager.h"
#include "datamerge/USetFieldPos.h"
#include "document/KXDLabel.h"
#include "platform/InstanceChannel.h"
#include "shell/SingleInstance.h"
#include "shell/uMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

// Seeds whose runs the suite takes every time, and the steps of each. Between
// them they answer questions in their real boxes, press the editing keys with
// each of the clipboard's states, edit a record of the data file in the data
// manager's grid, start the program again on a saved design, and hand a
// design and the close request over from a second start, once while text is
// typed on the page and once while the hand-over's question is open.
const std::uint32_t FixedSeeds[] = {4, 23, 38, 40, 45};
constexpr int FixedSteps = 60;
// What the fixed seeds meet between them, as their diaries say it.
const QStringList FixedSeedsMeet{"shown in its box",
                                 "its box answered",
                                 "the windows behind it repaint",
                                 "the clipboard holding nothing",
                                 "the clipboard holding a text",
                                 "the clipboard holding data of no format",
                                 "double-click the data manager's cell",
                                 "the edit reached the list",
                                 "start again on the design",
                                 "type into the text on the page as a hand-over arrives",
                                 "a second start hands",
                                 "the launcher asks the designer to close"};
// Steps of each run of a long run with random seeds.
constexpr int LongRunSteps = 80;
// A step that takes longer than this (a print under the sanitizers included)
// counts as a window that stopped answering.
constexpr int StallSeconds = 180;

void WriteText(const QString& Path, const QString& Text)
{
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Text.toUtf8());
}

// The data files of a run: an address list, a longer list with other
// fields, a data file whose records the data manager edits, and one with
// what a spreadsheet writes on a bad day.
void WriteDataFiles(const QString& Folder)
{
  QString Addresses = QStringLiteral("Name,Street,City,Zip\n");
  for (int Row = 1; Row <= 40; ++Row)
    Addresses += QStringLiteral("Client %1,%1 Main Street,Springfield,%2\n").arg(Row).arg(10000 + Row * 7);
  WriteText(Folder + "/addresses.csv", Addresses);
  QString Products = QStringLiteral("Code,Product,Price,Stock\n");
  for (int Row = 1; Row <= 500; ++Row)
    Products +=
        QStringLiteral("P%1,Product number %1,%2.50,%3\n").arg(Row, 5, 10, QChar('0')).arg(Row % 97).arg(Row * 3);
  WriteText(Folder + "/products.csv", Products);
  QList<QStringList> Clients;
  for (int Row = 1; Row <= 30; ++Row)
    Clients << QStringList{QStringLiteral("Client %1").arg(Row), QStringLiteral("%1 Oak Road").arg(Row),
                           QStringLiteral("Shelbyville")};
  WriteClientsFile(Folder + "/clients.sqlite", {"Name", "Street", "City"}, Clients);
  WriteText(Folder + "/odd.csv", QStringLiteral("\"Name, full\",Note,,Zip\n"
                                                "\"Kim \"\"Jr\"\"\",\"two\nlines\",,\n"
                                                "한글 이름,Øre,x,00000\n"
                                                ",,,\n"
                                                "only one field\n"));
}

// One run of the monkey: the program's main window on a copy of the
// catalogue, a plain design, one linked to the address list and one linked to
// the data file saved beside the data files, and the steps of the run's seed
// taken on the last.
// Only a child process of the run's supervisor takes it.
class MonkeyRun : public TMainWindowPage {
protected:
  void SetUp() override
  {
    if (!MonkeySettings::InChild())
      GTEST_SKIP() << "taken only in a run's own process";
    TMainWindowPage::SetUp();
  }

  void MakeDesigns()
  {
    QDir().mkpath(Files());
    WriteDataFiles(Files());
    TKXDesigner* Designer = AddPage(AddressStock());
    auto* Label = static_cast<TKXLabel*>(Designer->AdoptObject(std::make_unique<TKXLabel>(Designer->Page())));
    Label->SetObjectBounds(2, 2, 50, 10);
    Label->SetCaption("Plain label");
    Window->Document().SetFileName(Files() + "/plain.kvf");
    ASSERT_TRUE(Window->btnFileSaveClick());
    LinkDataFile(Files() + "/addresses.csv");
    Window->Document().SetFileName(Files() + "/linked.kvf");
    ASSERT_TRUE(Window->btnFileSaveClick());
    LinkDataFile(Files() + "/clients.sqlite");
    Window->Document().SetFileName(Files() + "/clients.kvf");
    ASSERT_TRUE(Window->btnFileSaveClick());
    ShowWindowsAsTheProgramDoes();
  }

  // The data windows show as the program shows them, so the monkey meets them.
  void ShowWindowsAsTheProgramDoes()
  {
    Window->ShowDataManager = [](TfrmDataManager& Manager) { Manager.exec(); };
    Window->ShowFieldPlacement = [](TfrmSetFieldPos& Placement) { return Placement.exec() == QDialog::Accepted; };
  }

  bool Reopen(const QString& Design)
  {
    Window->close();
    if (Window->isVisible())
      return false;
    Start(Design);
    return true;
  }

  void Start(const QString& Design)
  {
    Window.reset();
    Window = std::make_unique<TfrmMain>(QStringList{Design});
    Window->show();
    QApplication::setActiveWindow(Window.get());
    ShowWindowsAsTheProgramDoes();
    FollowSecondStarts(Instance, *Window);
  }

  // The window listens for a second start as the program's does.
  void ListenForASecondStart()
  {
    ASSERT_TRUE(Instance.Listen());
    FollowSecondStarts(Instance, *Window);
  }

  QString Files() const { return Folders.Path("files"); }

  // A socket's whole path must stay short, so it is not in the test's folders.
  const QString Channel = QDir::temp().filePath(QStringLiteral("vm-monkey-%1").arg(QCoreApplication::applicationPid()));
  TSingleInstance Instance{Channel};
};

TEST_F(MonkeyRun, StepsOfOneSeed)
{
  MakeDesigns();
  ListenForASecondStart();
  if (HasFatalFailure())
    return;
  TMonkeyChoices Choices(MonkeySettings::ChildSeed());
  TMonkeyWorkWatch Watch([this] { return Window.get(); }, Files());
  auto KeptPresenter = SetMessagePresenter(std::make_unique<TMonkeyPresenter>(Choices, Watch));
  auto KeptChooser = SetFileChooser(std::make_unique<TMonkeyFileChooser>(Choices, Files()));
  TMonkeyDriver Driver(Choices,
                       {.Window = [this] { return Window.get(); },
                        .Reopen = [this](const QString& Design) { return Reopen(Design); },
                        .Start = [this](const QString& Design) { Start(Design); },
                        .Files = Files(),
                        .Instance = &Instance,
                        .Channel = Channel},
                       MonkeySettings::Steps(FixedSteps));
  Driver.Run();
  // What is left open closes without the questions the run answered.
  SetMessagePresenter(std::move(KeptPresenter));
  SetFileChooser(std::move(KeptChooser));
}

// The second start a run asks for, in a process of its own: it hands its file
// over as the program started again does, or the close request as the
// launcher sends it before an update.
TEST(MonkeySecondStartProcess, HandsItsFileOrTheCloseRequestOver)
{
  if (!MonkeySecondStart::InSecondStart())
    GTEST_SKIP() << "taken only in a second start's own process";
  if (MonkeySecondStart::File().isEmpty())
    EXPECT_TRUE(SendToInstance(MonkeySecondStart::Channel(), DesignerCloseRequest));
  else
    EXPECT_TRUE(TSingleInstance(MonkeySecondStart::Channel()).HandOver(MonkeySecondStart::File()));
}

std::uint32_t RandomSeed()
{
  static std::random_device Source;
  return Source();
}

} // namespace

// The suite's runs: each fixed seed, or the seeds VM_MONKEY_SEED names.
TEST(MainWindowMonkey, FixedSeedsEndWithoutAFault)
{
  if (MonkeySettings::InChild())
    GTEST_SKIP();
  QList<std::uint32_t> Seeds = MonkeySettings::SeedsToReplay();
  const bool Fixed = Seeds.isEmpty();
  if (Fixed)
    Seeds = QList<std::uint32_t>(std::begin(FixedSeeds), std::end(FixedSeeds));
  const TMonkeyRuns Runs(MonkeySettings::Steps(FixedSteps), StallSeconds);
  QStringList Diaries;
  for (const std::uint32_t Seed : Seeds) {
    const TMonkeyOutcome Outcome = Runs.Run(Seed);
    EXPECT_TRUE(Outcome.Fault.isEmpty()) << TMonkeyRuns::Report(Outcome).toStdString();
    Diaries << Outcome.Steps;
  }
  if (!Fixed)
    return;
  for (const QString& Met : FixedSeedsMeet)
    EXPECT_FALSE(Diaries.filter(Met).isEmpty()) << "no fixed seed met: " << Met.toStdString();
}

// The long run: random seeds for VM_MONKEY_SECONDS; each faulty run is reported.
TEST(MainWindowMonkey, RandomSeedsForAWhile)
{
  const std::optional<int> Seconds = MonkeySettings::Seconds();
  if (MonkeySettings::InChild() || !Seconds || !MonkeySettings::SeedsToReplay().isEmpty())
    GTEST_SKIP() << "a long run is asked for with VM_MONKEY_SECONDS";
  const TMonkeyRuns Runs(MonkeySettings::Steps(LongRunSteps), StallSeconds);
  const QDateTime Until = QDateTime::currentDateTime().addSecs(*Seconds);
  int Taken = 0;
  while (QDateTime::currentDateTime() < Until) {
    const TMonkeyOutcome Outcome = Runs.Run(RandomSeed());
    ++Taken;
    std::printf("run %d, seed %u: %s\n", Taken, Outcome.Seed,
                Outcome.Fault.isEmpty() ? "fine" : Outcome.Fault.toUtf8().constData());
    std::fflush(stdout);
    EXPECT_TRUE(Outcome.Fault.isEmpty()) << TMonkeyRuns::Report(Outcome).toStdString();
  }
}

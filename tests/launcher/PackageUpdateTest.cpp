#include "TestLauncherFolders.h"
#include "support/UpdateServer.h"

#include "launcher/KXPackageUpdate.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray RandomBytes(qsizetype Size)
{
  QByteArray Bytes(Size, '\0');
  QRandomGenerator Generator(7);
  for (char& Byte : Bytes)
    Byte = char(Generator.bounded(256));
  return Bytes;
}

class PackageUpdate : public testing::Test {
protected:
  void SetUp() override { FFolders = TestLauncherFolders(FRoot, Server); }

  bool Run(const std::function<void(TPackageUpdate&)>& Prepare = nullptr)
  {
    Lines.clear();
    Positions.clear();
    TPackageUpdate Update(FFolders);
    Update.OnListLine = [this](const QString& Line) { Lines << Line; };
    Update.OnProgress = [this](qint64 Position, qint64 Maximum) { Positions.append({Position, Maximum}); };
    if (Prepare)
      Prepare(Update);
    const bool Completed = Update.Run();
    // Whatever became of the pass, no archive stays in temp.
    EXPECT_EQ(QDir(Update.TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    return Completed;
  }

  // Every file below the test's folders, but the version file's own.
  QMap<QString, QByteArray> FilesOutsideTheVersionFolder() const
  {
    QMap<QString, QByteArray> Files = TreeOf(FRoot.path());
    Files.removeIf([](const auto& Entry) {
      return Entry.key().startsWith("docs/Quorvel/VantaMark9/") || Entry.value() == "<folder>";
    });
    return Files;
  }

  QString Local(const QString& Key) const { return ReadIniValue(FFolders.VersionFolder + "/VantaMark9_ver.ini", Key); }

  QString LocalVersionFile() const { return FFolders.VersionFolder + "/VantaMark9_ver.ini"; }
  QString Installed(const QString& Relative) const { return QString::fromUtf8(ReadTestFile(FRoot.filePath(Relative))); }

  static TUpdateServer::TPackage Pictures()
  {
    return TUpdateServer::Package("PKG_IMAGE", "frames.png", "Image.zip", "KXDocImageDir", {{"frames.png", "picture"}},
                                  false);
  }
  static TUpdateServer::TPackage Program()
  {
    return TUpdateServer::Package("PKG_PROGRAM", "VantaMark9", "Program.zip", "KXBaseDir",
                                  {{"VantaMark9", "new designer"}}, true);
  }

  QTemporaryDir FRoot;
  TLauncherFolders FFolders;
  TUpdateServer Server;
  QStringList Lines;
  QList<QPair<qint64, qint64>> Positions;
};

TEST_F(PackageUpdate, WithoutALocalFileEveryPackageIsInstalledIntoItsFolderAndRecorded)
{
  const TUpdateServer::TPackage Templates = TUpdateServer::Package(
      "PKG_TEMPLATE", "cards.kvt", "Template.zip", "KXDocTemplateDir", {{"cards.kvt", "template"}}, false);
  const TUpdateServer::TPackage ClipArt =
      TUpdateServer::Package("PKG_CLIP", "animals", "Clip.zip", "KXDocClipArtDir", {{"animals/cat.wmf", "cat"}}, false);
  Server.Offer({Pictures(), Program(), Templates, ClipArt});
  ASSERT_TRUE(Run());
  EXPECT_EQ(Lines, QStringList({"frames.png", "VantaMark9", "cards.kvt", "animals"}));
  EXPECT_EQ(Installed("docs/Quorvel/VantaMark9_ENG/Image/frames.png"), "picture");
  EXPECT_EQ(Installed("program/VantaMark9"), "new designer");
  EXPECT_EQ(Installed("docs/Quorvel/VantaMark9_ENG/Template/cards.kvt"), "template");
  EXPECT_EQ(Installed("docs/Quorvel/VantaMark9_ENG/ClipArt/animals/cat.wmf"), "cat");
  EXPECT_EQ(Local("DETAILE_CHECK/PG_CNT"), "4");
  EXPECT_EQ(Local("DETAILE_CHECK/PG_2"), "PKG_PROGRAM");
  EXPECT_EQ(Local("PKG_PROGRAM/5"), "Program.zip");
  EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "2026.1");
  // The bar runs over the package archives only, and ends at their sum.
  ASSERT_FALSE(Positions.isEmpty());
  EXPECT_EQ(Positions.front().first, 0);
  EXPECT_EQ(Positions.back().first, Positions.back().second);
  EXPECT_GT(Positions.back().second, 0);
}

TEST_F(PackageUpdate, ASecondPassDownloadsNothingButTheVersionFile)
{
  Server.Offer({Pictures(), Program()});
  ASSERT_TRUE(Run());
  const int Requests = Server.Server.RequestCount();
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Lines.isEmpty());
  // The version archive and its signature.
  EXPECT_EQ(Server.Server.RequestCount(), Requests + 2);
}

TEST_F(PackageUpdate, UnverifiedDownloadsAreNotInstalledAndStayChanged)
{
  TUpdateServer::TPackage Tampered = Program();
  Tampered.Hash = QByteArray(64, 'a');
  TUpdateServer::TPackage Unhashed = Program();
  Unhashed.Section = "PKG_PROGRAM2";
  Unhashed.Archive = "Program2.zip";
  Unhashed.Hashed = false;
  Server.Offer({Tampered, Unhashed, Pictures()});
  ASSERT_TRUE(Run());
  EXPECT_FALSE(QFile::exists(FRoot.filePath("program/VantaMark9")));
  EXPECT_TRUE(Lines.filter("not verified").size() == 2) << Lines.join('|').toStdString();
  EXPECT_EQ(Local("PKG_PROGRAM/5"), "");
  EXPECT_EQ(Local("PKG_PROGRAM2/5"), "");
  EXPECT_EQ(Installed("docs/Quorvel/VantaMark9_ENG/Image/frames.png"), "picture");
  // The update stays due, so the designer offers it again.
  EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Lines.filter("not verified").size(), 2);
}

TEST_F(PackageUpdate, AVersionFileThatIsNotSignedOrOutOfBoundsInstallsNothing)
{
  Server.Offer({Pictures(), Program()});
  const QByteArray Ini = "[SUMMARY_CHECK]\r\nPG_UPDATE=U\r\nPG_VER=2\r\n[DETAILE_CHECK]\r\nPG_CNT=1\r\nPG_1=P\r\n"
                         "[P]\r\n1=VantaMark9\r\n5=Program.zip\r\n6=KXBaseDir\r\n";
  const QByteArray Archive = Server.ArchiveBytes("version.zip", {{"VantaMark9_ver.ini", Ini}});
  const struct {
    const char* What;
    QByteArray Archive, Signature;
    const char* Line;
  } Cases[] = {
      {"unsigned", Archive, "", "signature"},
      {"signed by another key", Archive, SignedByTestKey(Archive + "x"), "signature"},
      {"a huge count",
       Server.ArchiveBytes("v1.zip", {{"VantaMark9_ver.ini", "[DETAILE_CHECK]\r\nPG_CNT=2147483647\r\n"}}),
       {},
       "2147483647"},
      {"an eight-megabyte name",
       Server.ArchiveBytes("v2.zip", {{"VantaMark9_ver.ini",
                                       "[DETAILE_CHECK]\r\nPG_CNT=1\r\nPG_1=" + QByteArray(8 << 20, 'N') + "\r\n"}}),
       {},
       "larger than"},
  };
  for (const auto& Case : Cases) {
    Server.OfferVersionArchive(Case.Archive, Case.Signature.isNull() ? SignedByTestKey(Case.Archive) : Case.Signature);
    EXPECT_FALSE(Run()) << Case.What;
    EXPECT_TRUE(Lines.join('|').contains(Case.Line)) << Case.What << ": " << Lines.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(LocalVersionFile())) << Case.What;
    EXPECT_EQ(FilesOutsideTheVersionFolder(), (QMap<QString, QByteArray>())) << Case.What;
  }
}

TEST_F(PackageUpdate, TheLauncherReplacesItselfOnlyFromAVerifiedArchiveOfItsOwnName)
{
  WriteTestFile(FFolders.ProgramFolder + "/VantaMark9_Launcher", "old launcher");
  const struct {
    const char* What;
    QByteArray Name;
    bool Hashed;
    bool Tampered;
    const char* Line;
  } Refused[] = {
      {"without a hash", "VantaMark9_Launcher", false, false, "not verified"},
      {"naming the designer", "VantaMark9", true, false, "another program file"},
      {"differing from its hash", "VantaMark9_Launcher", true, true, "differs"},
  };
  for (const auto& Case : Refused) {
    Server.OfferLauncher("#!/bin/sh\necho evil\n", Case.Name, Case.Hashed);
    if (Case.Tampered)
      Server.Server.Serve("/update/VantaMark9/PG/VantaMark9_Launcher.zip",
                          Server.ArchiveBytes("other.zip", {{"VantaMark9_Launcher", "other"}}));
    Server.Offer({Pictures()});
    EXPECT_TRUE(Run()) << Case.What;
    EXPECT_TRUE(Lines.filter(Case.Line).size() == 1) << Case.What << ": " << Lines.join('|').toStdString();
    EXPECT_EQ(Installed("program/VantaMark9_Launcher"), "old launcher") << Case.What;
    EXPECT_FALSE(QFile::exists(FFolders.ProgramFolder + "/VantaMark9")) << Case.What;
    EXPECT_EQ(Local("VANTAMARK9_LAN/1"), "") << Case.What;
    EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "") << Case.What;
  }

  Server.OfferLauncher("new launcher");
  Server.Offer({Pictures()});
  ASSERT_TRUE(Run());
  EXPECT_EQ(Installed("program/VantaMark9_Launcher"), "new launcher");
  EXPECT_TRUE(QFileInfo(FFolders.ProgramFolder + "/VantaMark9_Launcher").isExecutable());
  EXPECT_EQ(QDir(FFolders.ProgramFolder).entryList(QDir::Files), QStringList{"VantaMark9_Launcher"});
  EXPECT_EQ(Local("VANTAMARK9_LAN/1"), "VantaMark9_Launcher");
  EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "2026.1");
}

TEST_F(PackageUpdate, ADownloadPastItsDeclaredSizeOrItsDeadlineIsCutOffAndNotRecorded)
{
  const struct {
    const char* What;
    QByteArray DeclaredSize;
    int TrickleMs;
  } Cases[] = {
      {"larger than declared", "100", 0},
      {"one byte every 50 ms past a deadline of 500 ms", "", 50},
  };
  for (const auto& Case : Cases) {
    TUpdateServer::TPackage Lying = Pictures();
    Lying.Entries = {{"frames.png", RandomBytes(20000)}};
    Lying.DeclaredSize = Case.DeclaredSize;
    Server.Offer({Lying});
    if (Case.TrickleMs > 0)
      Server.Server.TrickleOn("/update/VantaMark9/PG/Image.zip", Case.TrickleMs);
    EXPECT_FALSE(Run([](TPackageUpdate& Update) { Update.SetPackageDeadlineMs(500); })) << Case.What;
    EXPECT_EQ(Lines.last(), QString::fromUtf8("다운로드 실패")) << Case.What;
    EXPECT_FALSE(QFile::exists(FFolders.DesignerDataFolder + "/Image/frames.png")) << Case.What;
    EXPECT_EQ(Local("PKG_IMAGE/1"), "") << Case.What;
  }
}

TEST_F(PackageUpdate, CancellingEndsAStalledDownloadAtOnce)
{
  Server.Offer({Pictures()});
  Server.Server.StaySilentOn("/update/VantaMark9/PG/Image.zip");
  EXPECT_FALSE(Run([](TPackageUpdate& Update) { QTimer::singleShot(200, [&Update] { Update.Cancel(); }); }));
  EXPECT_EQ(Local("PKG_IMAGE/1"), "");
  EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "");
}

TEST_F(PackageUpdate, NamesThatLeaveTheirFolderWriteNothing)
{
  TUpdateServer::TPackage Climbing = Pictures();
  Climbing.Entries = {{"../evil", "escaped"}, {"ok.png", "fine"}};
  TUpdateServer::TPackage FarArchive = Pictures();
  FarArchive.Section = "PKG_FAR";
  FarArchive.Archive = "../../x.zip";
  TUpdateServer::TPackage FarFile = Pictures();
  FarFile.Section = "PKG_FAR_FILE";
  FarFile.Delivered = "../x.png";
  FarFile.Archive = "far.zip";
  Server.Offer({Climbing, FarArchive, FarFile});
  ASSERT_TRUE(Run());
  // Outside the version file's own folder at most empty folders were made.
  const QMap<QString, QByteArray> Tree = TreeOf(FRoot.path());
  for (auto Entry = Tree.cbegin(); Entry != Tree.cend(); ++Entry) {
    if (!Entry.key().startsWith("docs/Quorvel/VantaMark9/")) {
      EXPECT_EQ(Entry.value(), "<folder>") << Entry.key().toStdString();
    }
  }
  EXPECT_EQ(Lines.filter("skipped").size(), 2) << Lines.join('|').toStdString();
  EXPECT_EQ(Local("PKG_IMAGE/1"), "");
}

TEST_F(PackageUpdate, AnUnknownKindOrASkippedDownloadIsListedAndOnlyTheSkippedOneRecorded)
{
  TUpdateServer::TPackage Unknown = Pictures();
  Unknown.Section = "PKG_ODD";
  Unknown.Kind = "KXSomewhere";
  Server.Offer({Unknown, Pictures()});
  WriteTestFile(FFolders.VersionFolder + "/VantaMark9_ver.ini", "[PKG_IMAGE]\r\nSOYN=N\r\n");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Lines.size(), 3) << Lines.join('|').toStdString();
  EXPECT_TRUE(Lines.last().contains("KXSomewhere"));
  EXPECT_FALSE(QDir(FFolders.DesignerDataFolder).exists());
  EXPECT_EQ(Local("PKG_IMAGE/1"), "frames.png");
  EXPECT_EQ(Local("PKG_IMAGE/SOYN"), "N");
  EXPECT_EQ(Local("PKG_ODD/1"), "");
}

TEST_F(PackageUpdate, AFailedDownloadEndsThePassAndLeavesTheRestChanged)
{
  TUpdateServer::TPackage Missing = Program();
  Missing.Section = "PKG_MISSING";
  Missing.Archive = "Missing.zip";
  Server.Offer({Pictures(), Missing, Program()});
  Server.Server.CutShortOn("/update/VantaMark9/PG/Missing.zip");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Lines.last(), QString::fromUtf8("다운로드 실패"));
  EXPECT_EQ(Local("PKG_IMAGE/1"), "frames.png");
  EXPECT_EQ(Local("PKG_MISSING/1"), "");
  EXPECT_EQ(Local("PKG_PROGRAM/1"), "");
  EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "");
}

TEST_F(PackageUpdate, AVersionFileWithoutACountIsReportedWithoutWritingTheLocalOne)
{
  Server.OfferVersionFile("[DETAILE_CHECK]\r\nPG_CNT=many\r\n");
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Lines.last().contains("many"));
  EXPECT_FALSE(QFile::exists(FFolders.VersionFolder + "/VantaMark9_ver.ini"));
}

} // namespace

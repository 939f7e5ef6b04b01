/*
 * Runs whole update passes against a local server and checks what they leave behind: the installed
 * files, the local version file and the lines listed for the user. A test sets up an offer, calls
 * Run and then reads the results through Local and Installed. Several tests run more than one pass
 * over the same folders, so what an earlier pass recorded decides what a later one does, and the
 * order of the steps matters. Some tests also run the designer's update check on the same folders,
 * to show that it and the launcher judge a release alike.
 */
#include "TestLauncherFolders.h"
#include "support/UpdateServer.h"

#include "common/UpdateCheck.h"
#include "launcher/KXPackageUpdate.h"
#include "support/TestFiles.h"
#include "support/WritableProbe.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The fixed seed gives the same bytes in every run. Random bytes hardly compress, so an archive of
// 20000 of them stays far larger than a declared size of 100, packed or stored.
QByteArray RandomBytes(qsizetype Size)
{
  QByteArray Bytes(Size, '\0');
  QRandomGenerator Generator(7);
  for (char& Byte : Bytes)
    Byte = char(Generator.bounded(256));
  return Bytes;
}

// GoogleTest makes a new fixture object for each test, so folders, server and recorded lines start
// afresh there, but they are shared by all passes within one test.
class PackageUpdate : public testing::Test {
protected:
  void SetUp() override { FFolders = TestLauncherFolders(FRoot, Server); }

  // Makes one pass with a new TPackageUpdate, so what carries over from an earlier pass is on disk
  // or in FFolders. Prepare runs after the callbacks are set and just before the pass, which is
  // the place to set a deadline or to schedule a cancel. The result says whether the pass
  // completed, not whether every package was installed: a pass that refuses an unverified package
  // still returns true.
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
    // The slash at the end of the prefix matters. Without it docs/Quorvel/VantaMark9_ENG/, where
    // pictures and templates are installed, would be left out too, and a wrongly installed file
    // would go unnoticed.
    Files.removeIf([](const auto& Entry) {
      return Entry.key().startsWith("docs/Quorvel/VantaMark9/") || Entry.value() == "<folder>";
    });
    return Files;
  }

  // Key is the section and the key joined by a slash, such as "PKG_IMAGE/1". The tests take an
  // empty answer to mean that the package or release was not recorded.
  QString Local(const QString& Key) const { return ReadIniValue(FFolders.VersionFolder + "/VantaMark9_ver.ini", Key); }

  QString LocalVersionFile() const { return FFolders.VersionFolder + "/VantaMark9_ver.ini"; }
  // Relative starts at the test's root folder, not at the program or documents folder, so the
  // expected place is spelled out in full.
  QString Installed(const QString& Relative) const { return QString::fromUtf8(ReadTestFile(FRoot.filePath(Relative))); }

  static TUpdateServer::TPackage Pictures()
  {
    return TUpdateServer::Package("PKG_IMAGE", "frames.png", "Image.zip", "KXDocImageDir", {{"frames.png", "picture"}});
  }
  static TUpdateServer::TPackage Program()
  {
    return TUpdateServer::Package("PKG_PROGRAM", "VantaMark9", "Program.zip", "KXBaseDir",
                                  {{"VantaMark9", "new designer"}});
  }

  // Declared first and so destroyed last: the folder is removed after the other members are gone.
  QTemporaryDir FRoot;
  TLauncherFolders FFolders;
  TUpdateServer Server;
  QStringList Lines;
  QList<QPair<qint64, qint64>> Positions;
};

// Each of the four packages has a different kind, and each kind must lead to a different folder.
// The lines name what a package delivers, not its files: the clip art is listed as "animals"
// although it holds animals/cat.wmf.
TEST_F(PackageUpdate, WithoutALocalFileEveryPackageIsInstalledIntoItsFolderAndRecorded)
{
  const TUpdateServer::TPackage Templates = TUpdateServer::Package("PKG_TEMPLATE", "cards.kvt", "Template.zip",
                                                                   "KXDocTemplateDir", {{"cards.kvt", "template"}});
  const TUpdateServer::TPackage ClipArt =
      TUpdateServer::Package("PKG_CLIP", "animals", "Clip.zip", "KXDocClipArtDir", {{"animals/cat.wmf", "cat"}});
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
  // Without this check a bar that stood at 0 of 0 throughout would pass the line above.
  EXPECT_GT(Positions.back().second, 0);
}

TEST_F(PackageUpdate, ASecondPassDownloadsNothingButTheVersionFile)
{
  Server.Offer({Pictures(), Program()});
  ASSERT_TRUE(Run());
  // Counted between the passes, so that the comparison below sees the second pass alone.
  const int Requests = Server.Server.RequestCount();
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Lines.isEmpty());
  // The version archive and its signature.
  EXPECT_EQ(Server.Server.RequestCount(), Requests + 2);
}

// Pictures, clip art and templates are held to the signed file's hash as
// much as program files are.
TEST_F(PackageUpdate, UnverifiedDownloadsAreNotInstalledAndStayChanged)
{
  TUpdateServer::TPackage Tampered = Program();
  // 64 hex digits have the form of a SHA-256 digest, so the package is refused because the digest
  // does not match and not because it is malformed.
  Tampered.Hash = QByteArray(64, 'a');
  TUpdateServer::TPackage Unhashed = Pictures();
  // The section and archive names must differ from those of Pictures, which is in the same offer;
  // otherwise both would share one ini section and one served path.
  Unhashed.Section = "PKG_IMAGE2";
  Unhashed.Archive = "Image2.zip";
  Unhashed.Entries = {{"frames.png", "the server's choice"}};
  Unhashed.Hashed = false;
  Server.Offer({Tampered, Unhashed, Pictures()});
  // A package refused for its hash does not end the pass, unlike a download that breaks off: the
  // good pictures, last in the offer, are still installed.
  ASSERT_TRUE(Run());
  EXPECT_FALSE(QFile::exists(FRoot.filePath("program/VantaMark9")));
  EXPECT_TRUE(Lines.filter("not verified").size() == 2) << Lines.join('|').toStdString();
  EXPECT_EQ(Local("PKG_PROGRAM/5"), "");
  EXPECT_EQ(Local("PKG_IMAGE2/5"), "");
  EXPECT_EQ(Installed("docs/Quorvel/VantaMark9_ENG/Image/frames.png"), "picture");
  // The update stays due, so the designer offers it again.
  EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "");
  // Neither refused package was recorded, so the second pass takes both up again and refuses both
  // again.
  ASSERT_TRUE(Run());
  EXPECT_EQ(Lines.filter("not verified").size(), 2);
}

TEST_F(PackageUpdate, AVersionFileThatIsNotSignedOrOutOfBoundsInstallsNothing)
{
  // This valid offer puts the archives on the server first. The loop below replaces the version
  // archive, so a version file wrongly accepted would find a real Program.zip to install.
  Server.Offer({Pictures(), Program()});
  const QByteArray Ini = "[SUMMARY_CHECK]\r\nPG_UPDATE=U\r\nPG_VER=2\r\n[DETAILE_CHECK]\r\nPG_CNT=1\r\nPG_1=P\r\n"
                         "[P]\r\n1=VantaMark9\r\n5=Program.zip\r\n6=KXBaseDir\r\n";
  const QByteArray Archive = Server.ArchiveBytes("version.zip", {{"VantaMark9_ver.ini", Ini}});
  // The first two rows are about the signature: one is empty, the other was made over the archive
  // with one byte more, so it is well formed but does not fit. The last two are signed correctly
  // and must fail on their content. 2147483647 still fits a 32-bit int, so reading the number
  // succeeds and a bound has to refuse it; the long name is 8 << 20, or 8388608, bytes.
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
    // Null and empty differ here. A row with {} has a null signature and gets a valid one for its
    // archive; the row with "" is empty but not null, so the empty signature is served as it
    // stands.
    Server.OfferVersionArchive(Case.Archive, Case.Signature.isNull() ? SignedByTestKey(Case.Archive) : Case.Signature);
    EXPECT_FALSE(Run()) << Case.What;
    EXPECT_TRUE(Lines.join('|').contains(Case.Line)) << Case.What << ": " << Lines.join('|').toStdString();
    // The rows share their folders, so a file left by one row would also fail the rows after it.
    EXPECT_FALSE(QFile::exists(LocalVersionFile())) << Case.What;
    EXPECT_EQ(FilesOutsideTheVersionFolder(), (QMap<QString, QByteArray>())) << Case.What;
  }
}

TEST_F(PackageUpdate, TheLauncherReplacesItselfOnlyFromAVerifiedArchiveOfItsOwnName)
{
  WriteTestFile(FFolders.ProgramFolder + "/VantaMark9_Launcher", "old launcher");
  // Each row breaks one condition and keeps the others: the hash is missing, the name is the
  // designer's, or the bytes differ from the listed hash.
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
    // The swap comes after OfferLauncher, so that the hash listed belongs to the first archive and
    // the bytes served to the second.
    if (Case.Tampered)
      Server.Server.Serve("/update/VantaMark9/PG/VantaMark9_Launcher.zip",
                          Server.ArchiveBytes("other.zip", {{"VantaMark9_Launcher", "other"}}));
    Server.Offer({Pictures()});
    // A refused launcher lets the pass complete, but the release stays unrecorded below, so the
    // update remains due.
    EXPECT_TRUE(Run()) << Case.What;
    EXPECT_TRUE(Lines.filter(Case.Line).size() == 1) << Case.What << ": " << Lines.join('|').toStdString();
    EXPECT_EQ(Installed("program/VantaMark9_Launcher"), "old launcher") << Case.What;
    // The archive named after the designer must not reach the designer's file either. The offer
    // has no program package, so the file can come from nowhere else.
    EXPECT_FALSE(QFile::exists(FFolders.ProgramFolder + "/VantaMark9")) << Case.What;
    EXPECT_EQ(Local("VANTAMARK9_LAN/1"), "") << Case.What;
    EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "") << Case.What;
  }

  Server.OfferLauncher("new launcher");
  Server.Offer({Pictures()});
  ASSERT_TRUE(Run());
  EXPECT_EQ(Installed("program/VantaMark9_Launcher"), "new launcher");
  // The launcher is started as a program, so a replacement without the execute permission would
  // leave the user with one that does not start.
  EXPECT_TRUE(QFileInfo(FFolders.ProgramFolder + "/VantaMark9_Launcher").isExecutable());
  // The exact list also shows that replacing the launcher left no backup or half-written file
  // beside it.
  EXPECT_EQ(QDir(FFolders.ProgramFolder).entryList(QDir::Files), QStringList{"VantaMark9_Launcher"});
  EXPECT_EQ(Local("VANTAMARK9_LAN/1"), "VantaMark9_Launcher");
  EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "2026.1");

  // A later release without a launcher entry completes and keeps the launcher.
  Server.WithdrawLauncher();
  // Both the release and its signing time move forward in each later offer. With either one behind
  // the installed release, the pass would be refused before it came to the launcher.
  Server.Offer({Pictures()}, "2026.2", "2026-02-01T00:00:00Z");
  ASSERT_TRUE(Run());
  EXPECT_TRUE(Lines.isEmpty()) << Lines.join('|').toStdString();
  EXPECT_EQ(Installed("program/VantaMark9_Launcher"), "new launcher");
  EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "2026.2");

  // New bytes under the same keys are a new launcher all the same.
  Server.OfferLauncher("launcher A", "VantaMark9_Launcher", true, "7");
  Server.Offer({Pictures()}, "2026.3", "2026-03-01T00:00:00Z");
  ASSERT_TRUE(Run());
  // Both texts are 10 bytes long and both entries have version 7, so neither the version nor the
  // length of the file gives the change away.
  Server.OfferLauncher("launcher B", "VantaMark9_Launcher", true, "7");
  Server.Offer({Pictures()}, "2026.4", "2026-04-01T00:00:00Z");
  ASSERT_TRUE(Run());
  // The unchanged pictures are in this offer too; they are not listed, because their recorded keys
  // and bytes still match.
  EXPECT_EQ(Lines, QStringList{"VantaMark9_Launcher"});
  EXPECT_EQ(Installed("program/VantaMark9_Launcher"), "launcher B");
}

TEST_F(PackageUpdate, ADownloadPastItsDeclaredSizeOrItsDeadlineIsCutOffAndNotRecorded)
{
  // In the first row an archive holding 20000 random bytes is declared as 100. In the second, one
  // byte every 50 ms means about 10 bytes by the deadline of 500 ms, while the whole archive would
  // take more than 1000 seconds.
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
    // Set after Offer, which serves the archive. Nothing in the loop turns the trickle off again,
    // so a row added after this one may find the path still slow.
    if (Case.TrickleMs > 0)
      Server.Server.TrickleOn("/update/VantaMark9/PG/Image.zip", Case.TrickleMs);
    EXPECT_FALSE(Run([](TPackageUpdate& Update) { Update.SetPackageDeadlineMs(500); })) << Case.What;
    // The line names why, not only that the download failed.
    EXPECT_TRUE(Lines.last().startsWith(QString::fromUtf8("다운로드 실패: https://127.0.0.1:")))
        << Case.What << ": " << Lines.last().toStdString();
    EXPECT_FALSE(QFile::exists(FFolders.DesignerDataFolder + "/Image/frames.png")) << Case.What;
    EXPECT_EQ(Local("PKG_IMAGE/1"), "") << Case.What;
  }
}

TEST_F(PackageUpdate, CancellingEndsAStalledDownloadAtOnce)
{
  Server.Offer({Pictures()});
  Server.Server.StaySilentOn("/update/VantaMark9/PG/Image.zip");
  // The timer fires inside the event loop that the pass runs while it waits. It holds Update by
  // reference, so the pass must still be running after 200 ms; the silent archive sees to that.
  EXPECT_FALSE(Run([](TPackageUpdate& Update) { QTimer::singleShot(200, [&Update] { Update.Cancel(); }); }));
  EXPECT_EQ(Local("PKG_IMAGE/1"), "");
  // The release is recorded at the end of a complete pass, so a cancelled one stays due.
  EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "");
}

TEST_F(PackageUpdate, NamesThatLeaveTheirFolderWriteNothing)
{
  TUpdateServer::TPackage Climbing = Pictures();
  // The harmless ok.png beside the climbing entry shows that the archive is refused as a whole:
  // the tree below may not contain it either.
  Climbing.Entries = {{"../evil", "escaped"}, {"ok.png", "fine"}};
  TUpdateServer::TPackage FarArchive = Pictures();
  FarArchive.Section = "PKG_FAR";
  // Here the archive's own name climbs, and in the next package the name of the delivered file
  // does, with a plain archive name, so that each name is tested by itself.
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
    // Keys are paths relative to the test's root. The version folder is left out because the pass
    // completes and may write its file there.
    if (!Entry.key().startsWith("docs/Quorvel/VantaMark9/")) {
      EXPECT_EQ(Entry.value(), "<folder>") << Entry.key().toStdString();
    }
  }
  EXPECT_EQ(Lines.filter("skipped").size(), 2) << Lines.join('|').toStdString();
  EXPECT_EQ(Local("PKG_IMAGE/1"), "");
}

// The two packages are passed over for different reasons. The one the user declined is recorded as
// done, so it does not come up again; the one of an unknown kind is not recorded and stays due.
TEST_F(PackageUpdate, AnUnknownKindOrASkippedDownloadIsListedAndOnlyTheSkippedOneRecorded)
{
  TUpdateServer::TPackage Unknown = Pictures();
  Unknown.Section = "PKG_ODD";
  Unknown.Kind = "KXSomewhere";
  Server.Offer({Unknown, Pictures()});
  // SOYN=N, written before the pass, makes it skip this package. The pass must keep the entry when
  // it records the package, or the next update would install it after all.
  WriteTestFile(FFolders.VersionFolder + "/VantaMark9_ver.ini", "[PKG_IMAGE]\r\nSOYN=N\r\n");
  ASSERT_TRUE(Run());
  EXPECT_EQ(Lines.size(), 3) << Lines.join('|').toStdString();
  // The unknown kind is reported last although its package is first in the offer.
  EXPECT_TRUE(Lines.last().contains("KXSomewhere"));
  EXPECT_FALSE(QDir(FFolders.DesignerDataFolder).exists());
  EXPECT_EQ(Local("PKG_IMAGE/1"), "frames.png");
  EXPECT_EQ(Local("PKG_IMAGE/SOYN"), "N");
  EXPECT_EQ(Local("PKG_ODD/1"), "");
}

// The broken package stands between two good ones. The one before it stays installed and recorded,
// the one after it is not begun, and the release is not recorded, so a later pass can take up the
// rest.
TEST_F(PackageUpdate, AFailedDownloadEndsThePassAndLeavesTheRestChanged)
{
  TUpdateServer::TPackage Missing = Program();
  Missing.Section = "PKG_MISSING";
  Missing.Archive = "Missing.zip";
  Server.Offer({Pictures(), Missing, Program()});
  Server.Server.CutShortOn("/update/VantaMark9/PG/Missing.zip");
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Lines.last().contains("ended the transfer")) << Lines.last().toStdString();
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

// A server that replays an older signed file, or one made for another
// product or channel, or one whose signing time is beyond the clock, moves
// nothing: the designer offers no update and the launcher installs nothing
// and records nothing; only a newer release, and only the one the designer
// offered, is installed, with every package whose keys or bytes changed. The
// installed release is the higher of the recorded one and the program's own,
// so a fresh installation refuses what is older than itself.
TEST_F(PackageUpdate, OnlyANewerReleaseOfThisProductAndChannelIsOfferedAndInstalled)
{
  // Installs the release that the rows without Fresh are measured against, until a row installs a
  // newer one.
  Server.Offer({Pictures()}, "2026.2", "2026-06-01T00:00:00Z");
  ASSERT_TRUE(Run());
  ASSERT_EQ(Local("SUMMARY_CHECK/PG_VER"), "2026.2");
  // Using this build's own channel makes the product the one thing wrong in the row for another
  // product.
  const QByteArray Channel = UpdateChannel().toUtf8();
  const TReleaseFloor Built{"2026.12", {}};
  const TReleaseFloor BuiltAndSigned{"2026.12", "2026-08-01T00:00:00Z"};
  // The order of the rows matters. The refused rows leave 2026.2 recorded, then one row installs
  // 2026.10 and the next 2026.11 on top of it. Releases compare part by part as numbers: 2026.10
  // is newer than 2026.2 because 10 is greater than 2, although as text it would sort first.
  const struct {
    const char* What;
    QByteArray Summary;
    // The release the designer named to the launcher, empty when it offered none. With 2026.3
    // named and 2026.4 on the server, the designer's check still finds an update, but the launcher
    // refuses to install a release the user was not offered.
    QString OfferedRelease;
    TUpdateAnswer DesignerAnswer;
    bool LauncherCompletes;
    const char* Line;
    // The release in the local version file after the pass. It is empty in fresh rows that install
    // nothing, even when the pass completes, since the program's own release is not written there.
    const char* Recorded;
    // The row's package is installed; otherwise no file changes anywhere.
    bool Installs = false;
    // The row starts on a fresh installation of a program built as this release.
    bool Fresh = false;
    TReleaseFloor Floor = {};
  } Cases[] = {
      {"an older release signed later", ReleaseSummary("2026.1", "2026-07-01T00:00:00Z"), "",
       TUpdateAnswer::CheckFailed, false, "older than the installed release 2026.2", "2026.2"},
      {"the current release sent again", ReleaseSummary("2026.2", "2026-06-01T00:00:00Z"), "", TUpdateAnswer::UpToDate,
       true, nullptr, "2026.2"},
      {"another product", ReleaseSummary("2026.3", "2026-07-01T00:00:00Z", "OtherLabels", Channel), "",
       TUpdateAnswer::CheckFailed, false, "product 'OtherLabels'", "2026.2"},
      {"another channel", ReleaseSummary("2026.3", "2026-07-01T00:00:00Z", "VantaMark9", "nightly"), "",
       TUpdateAnswer::CheckFailed, false, "channel 'nightly'", "2026.2"},
      {"a newer release signed before the installed one", ReleaseSummary("2026.3", "2026-05-01T00:00:00Z"), "",
       TUpdateAnswer::CheckFailed, false, "before that of the installed release", "2026.2"},
      {"no signing time", ReleaseSummary("2026.3", ""), "", TUpdateAnswer::CheckFailed, false,
       "does not say when it was signed", "2026.2"},
      {"a signing time decades ahead", ReleaseSummary("2026.3", "2062-07-01T00:00:00Z"), "", TUpdateAnswer::CheckFailed,
       false, "more than a day after this computer's clock", "2026.2"},
      {"another release than the designer offered", ReleaseSummary("2026.4", "2026-07-01T00:00:00Z"), "2026.3",
       TUpdateAnswer::UpdateAvailable, false, "not release 2026.3", "2026.2"},
      {"a newer release", ReleaseSummary("2026.10", "2026-07-01T00:00:00Z"), "2026.10", TUpdateAnswer::UpdateAvailable,
       true, nullptr, "2026.10", true},
      {"new bytes under the same keys", ReleaseSummary("2026.11", "2026-07-02T00:00:00Z"), "2026.11",
       TUpdateAnswer::UpdateAvailable, true, nullptr, "2026.11", true},
      {"an older release on a fresh installation", ReleaseSummary("2026.11", "2026-09-01T00:00:00Z"), "",
       TUpdateAnswer::CheckFailed, false, "older than the installed release 2026.12", "", false, true, Built},
      {"a replay signed before the fresh installation's release", ReleaseSummary("2026.13", "2026-07-02T00:00:00Z"), "",
       TUpdateAnswer::CheckFailed, false, "before that of the installed release (2026-08-01", "", false, true,
       BuiltAndSigned},
      {"the fresh installation's own release", ReleaseSummary("2026.12", "2026-08-01T00:00:00Z"), "",
       TUpdateAnswer::UpToDate, true, nullptr, "", false, true, BuiltAndSigned},
      {"a newer release on a fresh installation", ReleaseSummary("2026.13", "2026-09-01T00:00:00Z"), "2026.13",
       TUpdateAnswer::UpdateAvailable, true, nullptr, "2026.13", true, true, BuiltAndSigned},
  };
  // Folders stand for the files' places; what counts is every file's bytes.
  const auto Files = [this] {
    QMap<QString, QByteArray> Tree = TreeOf(FRoot.path());
    Tree.removeIf([](const auto& Entry) { return Entry.value() == "<folder>"; });
    return Tree;
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    if (Case.Fresh) {
      // The version file and the installed pictures both lie below docs. With them gone, the row's
      // Floor alone says which release is installed.
      ASSERT_TRUE(QDir(FRoot.filePath("docs")).removeRecursively());
    }
    TUpdateServer::TPackage Changed = Pictures();
    Changed.Version = "2";
    // The version is "2" in every row and the content changes with the row's name. From the second
    // installing row on, the new bytes are therefore what marks the package as changed.
    Changed.Entries = {{"frames.png", QByteArray("picture of ") + Case.What}};
    Server.OfferRelease({Changed}, Case.Summary);
    // Taken after the fresh rows were cleared and before either program runs, so both the check
    // and the pass are compared with the same state.
    const QMap<QString, QByteArray> Before = Files();

    // The check has to run before the pass, which may record a new release and so change the
    // answer.
    TUpdateCheck Check({FFolders.VersionFolder, FFolders.ServerRoot, FFolders.Key, FFolders.ProgramFolder, Case.Floor});
    const TUpdateCheckResult Answer = Check.Run();
    EXPECT_EQ(Answer.Answer, Case.DesignerAnswer) << Answer.Reason.toStdString();
    // When the designer finds an update and the launcher refuses it, the reason is the launcher's
    // own, so it is looked for in the lines below and not here.
    if (Case.Line && Case.DesignerAnswer == TUpdateAnswer::CheckFailed) {
      EXPECT_TRUE(Answer.Reason.contains(Case.Line)) << Answer.Reason.toStdString();
    }
    // The designer's check only reads.
    EXPECT_EQ(Files(), Before);

    // Both fields are set in every row, empty values included, so that nothing carries over from
    // the row before.
    FFolders.OfferedRelease = Case.OfferedRelease;
    FFolders.Floor = Case.Floor;
    EXPECT_EQ(Run(), Case.LauncherCompletes);
    if (Case.Line) {
      EXPECT_TRUE(Lines.join('|').contains(Case.Line)) << Lines.join('|').toStdString();
    }
    EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), Case.Recorded);
    if (Case.Installs) {
      EXPECT_EQ(Installed("docs/Quorvel/VantaMark9_ENG/Image/frames.png"), QByteArray("picture of ") + Case.What);
      // The bytes installed are recorded with the package's keys.
      EXPECT_EQ(Local("PKG_IMAGE/SHA256"), QString::fromLatin1(Server.OfferedHashes.value("PKG_IMAGE")));
    } else {
      // This compares the version file as well, so a pass that installs nothing must leave even
      // its own record untouched.
      EXPECT_EQ(Files(), Before);
    }
  }
}

// A package never replaces a file the user changed or made in their folders:
// the user's file stays and the line says so; what the last update put there
// and the user left alone is brought up to date.
TEST_F(PackageUpdate, TheUsersOwnFilesAreKeptAndTheRestIsUpdated)
{
  // Text goes into all four files, so "labels 1" and "labels 2" tell which release a file came
  // from.
  const auto Templates = [](const QByteArray& Text) {
    return TUpdateServer::Package("PKG_TEMPLATE", "cards.kvt", "Template.zip", "KXDocTemplateDir",
                                  {{"cards.kvt", "cards " + Text},
                                   {"labels.kvt", "labels " + Text},
                                   {"customers.kvt", "customers " + Text},
                                   {"prices.kvt", "prices " + Text}});
  };
  const QString Folder = FFolders.DesignerDataFolder + "/Template/";
  // The user made customers.kvt before any update brought one.
  WriteTestFile(Folder + "customers.kvt", "the user's customers");
  Server.Offer({Templates("1")}, "2026.1", "2026-01-01T00:00:00Z");
  ASSERT_TRUE(Run());
  // The one line is for customers.kvt, which no update had installed; the other three files are
  // new and are put in place.
  EXPECT_EQ(Lines.filter("your own file is kept").size(), 1) << Lines.join('|').toStdString();
  // The user edits one of the update's templates; another cannot be read
  // any more (here it leads to the process's memory file, which no read gets
  // through, the superuser's included), so it may hold anything of the user's.
  WriteTestFile(Folder + "cards.kvt", "the user's cards");
  // The file has to go first, because QFile::link does not overwrite an existing one.
  ASSERT_TRUE(QFile::remove(Folder + "prices.kvt"));
  ASSERT_TRUE(QFile::link("/proc/self/mem", Folder + "prices.kvt"));

  TUpdateServer::TPackage Second = Templates("2");
  Second.Version = "2";
  Server.Offer({Second}, "2026.2", "2026-02-01T00:00:00Z");
  ASSERT_TRUE(Run());
  EXPECT_EQ(ReadTestFile(Folder + "cards.kvt"), "the user's cards");
  EXPECT_EQ(ReadTestFile(Folder + "customers.kvt"), "the user's customers");
  EXPECT_EQ(ReadTestFile(Folder + "labels.kvt"), "labels 2");
  EXPECT_EQ(QFileInfo(Folder + "prices.kvt").symLinkTarget(), "/proc/self/mem");
  // The three lines are for the edited cards, the user's own customers and the unreadable prices.
  // The labels were left alone and are updated without such a line.
  EXPECT_EQ(Lines.filter("your own file is kept").size(), 3) << Lines.join('|').toStdString();
  // The release is installed all the same, so it is not offered again.
  EXPECT_EQ(Local("SUMMARY_CHECK/PG_VER"), "2026.2");
  // The exact list shows that no copy of the new version was placed beside a file that was kept.
  EXPECT_EQ(QDir(Folder).entryList(QDir::Files),
            QStringList({"cards.kvt", "customers.kvt", "labels.kvt", "prices.kvt"}));
}

// A program folder the user cannot write (an installation of the system's
// package manager) takes no update: neither the designer nor the launcher
// asks the server anything, and both say where updates come from.
TEST_F(PackageUpdate, AProgramFolderTheUserCannotWriteTakesNoUpdate)
{
  Server.Offer({Pictures(), Program()});
  // The test's folder is really writable, so the probe answers no for the program folder instead.
  // It holds for its scope and must outlive both the check and the pass.
  const TScopedWritableProbe Probe([this](const QString& Folder) { return Folder != FFolders.ProgramFolder; });
  TUpdateCheck Check(
      {FFolders.VersionFolder, FFolders.ServerRoot, FFolders.Key, FFolders.ProgramFolder, FFolders.Floor});
  const TUpdateCheckResult Answer = Check.Run();
  EXPECT_EQ(Answer.Answer, TUpdateAnswer::NotUpdatable);
  EXPECT_TRUE(Answer.Reason.contains("system's package manager")) << Answer.Reason.toStdString();
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Lines.join('|').contains("system's package manager")) << Lines.join('|').toStdString();
  // Nothing was requested by either side, so the folder is checked before the server is contacted.
  EXPECT_EQ(Server.Server.RequestCount(), 0);
  EXPECT_EQ(FilesOutsideTheVersionFolder(), (QMap<QString, QByteArray>()));
}

// Plain HTTP carries no update, whatever the server would send.
TEST_F(PackageUpdate, APlainHttpServerIsRefusedByItsSetting)
{
  TLocalHttpServer Plain;
  // Replaces the address set in SetUp, so that the check and the pass both get the plain one.
  FFolders.ServerRoot = Plain.Url("").toString();
  TUpdateCheck Check(
      {FFolders.VersionFolder, FFolders.ServerRoot, FFolders.Key, FFolders.ProgramFolder, FFolders.Floor});
  const TUpdateCheckResult Answer = Check.Run();
  EXPECT_EQ(Answer.Answer, TUpdateAnswer::CheckFailed);
  EXPECT_TRUE(Answer.Reason.contains("'DownloadServer'")) << Answer.Reason.toStdString();
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Lines.join('|').contains("'DownloadServer'")) << Lines.join('|').toStdString();
  // The refusal comes from the address itself: not even the version file is requested.
  EXPECT_EQ(Plain.RequestCount(), 0);
}

} // namespace

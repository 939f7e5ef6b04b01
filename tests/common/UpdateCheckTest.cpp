#include "common/UDataManagement.h"
#include "platform/Registry.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/FakeShellServices.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedState.h"
#include "support/TestFiles.h"
#include "support/UpdateServer.h"
#include "support/UpdateSigning.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

using TEntries = QList<std::pair<QByteArray, QByteArray>>;

const QString VersionArchiveUrl = "/update/VantaMark9/version/VantaMark9_ver.zip";
const QString SignatureUrl = VersionArchiveUrl + ".sig";
const QString LauncherArchiveUrl = "/update/VantaMark9/PG/VantaMark9_Launcher.zip";

// The bytes of a ZIP archive with exactly these entry names, hostile ones included.
QByteArray ArchiveOf(const QString& Scratch, const TEntries& Entries)
{
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(Scratch).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, data] : Entries)
    zip_file_add(archive, name.constData(), zip_source_buffer(archive, data.constData(), data.size(), 0), 0);
  EXPECT_EQ(zip_close(archive), 0);
  return ReadTestFile(Scratch);
}

QByteArray VersionFile(const QByteArray& Version)
{
  return ReleaseSummary(Version) + "\r\n[VANTAMARK9_LAN]\r\n1=VantaMark9_Launcher\r\n2= 2.0 \r\n3=new\r\n";
}

const QByteArray LocalFile = "; installed\r\n"
                             "[SUMMARY_CHECK]\r\n"
                             "PG_UPDATE=A\r\n"
                             "PG_VER=9.9\r\n"
                             "\r\n"
                             "[VANTAMARK9_LAN]\r\n"
                             "1=VantaMark9_Launcher\r\n"
                             "2=2.0\r\n"
                             "3=old\r\n";

// A release as a deployment publishes it, before it is signed: its package
// archive in the packages folder and a version file that vouches for it,
// signed a little before now.
struct TSignableRelease {
  explicit TSignableRelease(const QString& Folder) : Packages(Folder + "/PG"), FFolder(Folder)
  {
    const QByteArray Package = "a package archive";
    WriteTestFile(Packages + "/Image.zip", Package);
    const QByteArray Signed = QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODate).toLatin1();
    Ini = ReleaseSummary("9.10", Signed) + "[DETAILE_CHECK]\r\nPG_CNT=1\r\nPG_1=PKG_IMAGE\r\n" +
          "[PKG_IMAGE]\r\n1=frames.png\r\n5=Image.zip\r\n7=" + QByteArray::number(Package.size()) +
          "\r\nSHA256=" + QCryptographicHash::hash(Package, QCryptographicHash::Sha256).toHex() + "\r\n";
  }
  // The version archive holding Text as its version file.
  QString Archive(const QByteArray& Text) const
  {
    const QString File = FFolder + "/VantaMark9_ver.zip";
    WriteTestFile(File, ArchiveOf(FFolder + "/scratch.zip", {{"VantaMark9_ver.ini", Text}}));
    return File;
  }

  QString Packages;
  QByteArray Ini;

private:
  QString FFolder;
};

class UpdateCheckTest : public testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(FFolder.isValid());
    TestPresenter().Reset();
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", true));
    registry.WriteString("Personal", FFolder.filePath("docs"));
    ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
    registry.WriteString("DownloadServer", FServer.Url("").toString());
    registry.CloseKey();
    TrustTestUpdateKey();
    FServer.Serve("/", "server root");
    FBase = FFolder.filePath("docs/Quorvel/VantaMark9");
    FProgram = FFolder.filePath("program");
    FDM.SetProgramFolder(FProgram);
    WriteTestFile(FProgram + "/VantaMark9_Launcher", "old launcher");
    WriteTestFile(FBase + "/VantaMark9_ver.ini", LocalFile);
  }

  // The version archive holding Entries, signed with the tests' update key.
  void ServeSigned(const TEntries& Entries)
  {
    const QByteArray archive = ArchiveOf(FFolder.filePath("v.zip"), Entries);
    FServer.Serve(VersionArchiveUrl, archive);
    FServer.Serve(SignatureUrl, SignedByTestKey(archive));
  }
  void ServeVersion(const QByteArray& Ini) { ServeSigned({{"VantaMark9_ver.ini", Ini}}); }
  void ServeLauncher(const TEntries& Entries = {{"VantaMark9_Launcher", "new launcher"}})
  {
    FServer.Serve(LauncherArchiveUrl, ArchiveOf(FFolder.filePath("l.zip"), Entries));
  }
  QByteArray Launcher() const { return ReadTestFile(FProgram + "/VantaMark9_Launcher"); }
  QByteArray Local() const { return ReadTestFile(FBase + "/VantaMark9_ver.ini"); }
  // The check leaves nothing it downloaded behind.
  QStringList TempContents() const { return QDir(FBase + "/temp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

  QTemporaryDir FFolder;
  TScopedRegistryFolder FSettings{FFolder.filePath("settings")};
  TLocalHttpServer FServer{TrustedTestCertificate()};
  QString FBase, FProgram;
  TFakeShellServices FHost;
  TfrmDM FDM{&FHost};
};

} // namespace

TEST(CompareVersionsTest, DottedNumbersCompareByValue)
{
  EXPECT_LT(CompareVersions("9.9", "9.10"), 0);
  EXPECT_LT(CompareVersions("9.1", "9.10"), 0);
  EXPECT_GT(CompareVersions("9.10", "9.9"), 0);
  EXPECT_EQ(CompareVersions("9.1", "9.1.0"), 0);
  EXPECT_EQ(CompareVersions(" 9.1", "9.1 "), 0);
  EXPECT_LT(CompareVersions("9.1a", "9.1b"), 0);
}

TEST_F(UpdateCheckTest, ANewerReleaseOffersTheUpdateAndTheCheckOnlyReads)
{
  ServeVersion(VersionFile("9.10"));
  ServeLauncher();
  const TUpdateCheckResult result = FDM.UpdateChkeck();
  EXPECT_EQ(result.Answer, TUpdateAnswer::UpdateAvailable);
  EXPECT_EQ(result.Release, "9.10");
  // The launcher and its keys are the launcher's to bring up to date, once the user agreed.
  EXPECT_EQ(Launcher(), "old launcher");
  EXPECT_EQ(Local(), LocalFile);
  EXPECT_EQ(TempContents(), QStringList());
}

// Release versions compare by value; an older one is refused, not taken
// for "up to date", and so is one that is no dotted number.
TEST_F(UpdateCheckTest, ReleasesCompareByValue)
{
  const struct {
    QByteArray Local, New;
    TUpdateAnswer Expected;
  } cases[] = {
      {"9.1", "9.10", TUpdateAnswer::UpdateAvailable}, {"9.9", "9.10", TUpdateAnswer::UpdateAvailable},
      {"9.10", "9.9", TUpdateAnswer::CheckFailed},     {"9.9", "9.9", TUpdateAnswer::UpToDate},
      {"9.9", " 9.9.0 ", TUpdateAnswer::UpToDate},     {"9.9", "9.10a", TUpdateAnswer::CheckFailed},
  };
  ServeLauncher();
  for (const auto& c : cases) {
    WriteTestFile(FBase + "/VantaMark9_ver.ini", QByteArray(LocalFile).replace("PG_VER=9.9", "PG_VER=" + c.Local));
    ServeVersion(VersionFile(c.New));
    EXPECT_EQ(FDM.UpdateChkeck().Answer, c.Expected) << c.Local.constData() << " → " << c.New.constData();
  }
}

TEST_F(UpdateCheckTest, LocalFileWithoutSummaryAsksForAnUpdateWithoutTouchingTheLauncher)
{
  WriteTestFile(FBase + "/VantaMark9_ver.ini", "[GLOBAL_UPDATE]\r\nGLOBAL_UPDATE=n\r\n");
  ServeVersion(VersionFile("9.10"));
  ServeLauncher();
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::UpdateAvailable);
  EXPECT_EQ(Launcher(), "old launcher");
}

TEST_F(UpdateCheckTest, ChecksThatCannotBeMadeNeverSayUpToDate)
{
  const int before = FServer.RequestCount();
  WriteTestFile(FBase + "/VantaMark9_ver.ini", "[GLOBAL_UPDATE]\r\nGLOBAL_UPDATE=N\r\n");
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::CheckFailed);
  EXPECT_EQ(FServer.RequestCount(), before);
  WriteTestFile(FBase + "/VantaMark9_ver.ini", LocalFile);

  // Nothing listens on the server's port.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const QString deadRoot = QStringLiteral("https://127.0.0.1:%1").arg(closed.serverPort());
  closed.close();
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
  registry.WriteString("DownloadServer", deadRoot);
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::Offline);
  // Plain HTTP is refused by its setting before anything is asked.
  registry.WriteString("DownloadServer", FServer.Url("").toString().replace("https:", "http:"));
  const TUpdateCheckResult plain = FDM.UpdateChkeck();
  EXPECT_EQ(plain.Answer, TUpdateAnswer::CheckFailed);
  EXPECT_TRUE(plain.Reason.contains("'DownloadServer'")) << plain.Reason.toStdString();
  registry.WriteString("DownloadServer", FServer.Url("").toString());

  // The version archive is missing (404).
  const TUpdateCheckResult missing = FDM.UpdateChkeck();
  EXPECT_EQ(missing.Answer, TUpdateAnswer::CheckFailed);
  EXPECT_TRUE(missing.Reason.contains("404")) << missing.Reason.toStdString();

  // An archive without the version file, and one whose version file names no version.
  ServeSigned({{"readme.txt", "hello"}});
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::CheckFailed);
  ServeVersion("[SUMMARY_CHECK]\r\n");
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::CheckFailed);

  // A hostile archive, even signed, writes nothing outside the temp folder.
  ServeSigned({{"VantaMark9_ver.ini", VersionFile("9.10")}, {"../VantaMark9_ver.ini", "[GLOBAL_UPDATE]"}});
  const TUpdateCheckResult hostile = FDM.UpdateChkeck();
  EXPECT_EQ(hostile.Answer, TUpdateAnswer::CheckFailed);
  EXPECT_FALSE(hostile.Reason.isEmpty());
  EXPECT_EQ(Local(), LocalFile);
  EXPECT_EQ(Launcher(), "old launcher");

  // The server hangs up halfway through the archive: the reason says so, not "HTTP 200".
  FServer.CutShortOn(VersionArchiveUrl);
  ServeVersion(VersionFile("9.10"));
  const TUpdateCheckResult cut = FDM.UpdateChkeck();
  EXPECT_EQ(cut.Answer, TUpdateAnswer::CheckFailed);
  EXPECT_TRUE(cut.Reason.contains("ended the transfer after")) << cut.Reason.toStdString();
  EXPECT_EQ(Local(), LocalFile);

  // An answer past the version archive's bound is cut off there.
  FServer.ServeGenerated(VersionArchiveUrl, qint64{64} << 20);
  const TUpdateCheckResult huge = FDM.UpdateChkeck();
  EXPECT_EQ(huge.Answer, TUpdateAnswer::CheckFailed);
  EXPECT_TRUE(huge.Reason.contains("more than")) << huge.Reason.toStdString();
  EXPECT_EQ(TempContents(), QStringList());
}

TEST_F(UpdateCheckTest, ADeploymentsOwnKeyAndTheSigningToolAreAccepted)
{
  const QString key = FFolder.filePath("deployment.pem");
  QProcess tool;
  tool.start(VM_SIGN_UPDATE_TOOL, {"new-key", key});
  ASSERT_TRUE(tool.waitForFinished());
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
  registry.WriteString("UpdatePublicKey", QString::fromLatin1(tool.readAllStandardOutput()).trimmed());

  const TSignableRelease release(FFolder.filePath("release"));
  const QString archive = release.Archive(release.Ini);
  tool.start(VM_SIGN_UPDATE_TOOL, {"sign", key, archive, release.Packages});
  ASSERT_TRUE(tool.waitForFinished());
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  FServer.Serve(VersionArchiveUrl, ReadTestFile(archive));
  FServer.Serve(SignatureUrl, ReadTestFile(archive + ".sig"));
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::UpdateAvailable);

  // The tests' key, which the deployment no longer names, signs nothing it accepts.
  ServeVersion(VersionFile("9.10"));
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::CheckFailed);
}

// The signing tool reads what it signs: a summary the programs would refuse,
// a signing time they would refuse (or that would freeze every later
// release), a package they could not verify or whose bytes changed under its
// old hash is named, and no signature is written.
TEST(SigningTool, SignsOnlyAVersionFileThePackagesAndTheProgramsAgreeWith)
{
  QTemporaryDir Folder;
  const QString Key = Folder.filePath("release.pem");
  QProcess Tool;
  Tool.start(VM_SIGN_UPDATE_TOOL, {"new-key", Key});
  ASSERT_TRUE(Tool.waitForFinished());
  ASSERT_EQ(Tool.exitCode(), 0);
  using TSpoil = std::function<void(QByteArray & Ini, const QString& Packages)>;
  const auto Replaced = [](const char* From, const QByteArray& To) {
    return [From, To](QByteArray& Ini, const QString&) {
      Ini = QString::fromUtf8(Ini).replace(QRegularExpression(From), QString::fromUtf8(To)).toUtf8();
    };
  };
  const struct {
    const char* What;
    TSpoil Spoil;
    const char* Message;
  } Cases[] = {
      {"a release that holds together", [](QByteArray&, const QString&) {}, nullptr},
      {"no PRODUCT", Replaced("PRODUCT=[^\\r]*\\r\\n", ""), "PRODUCT"},
      {"another PRODUCT", Replaced("PRODUCT=[^\\r]*", "PRODUCT=OtherLabels"), "PRODUCT"},
      {"no CHANNEL", Replaced("CHANNEL=[^\\r]*", "CHANNEL="), "CHANNEL"},
      {"a PG_VER of letters", Replaced("PG_VER=[^\\r]*", "PG_VER=9.10a"), "PG_VER"},
      {"no SIGNED", Replaced("SIGNED=[^\\r]*\\r\\n", ""), "SIGNED"},
      {"a SIGNED that is no time", Replaced("SIGNED=[^\\r]*", "SIGNED=2026-02-30T09:00:00Z"), "SIGNED"},
      {"a SIGNED decades ahead", Replaced("SIGNED=[^\\r]*", "SIGNED=2062-02-01T09:00:00Z"),
       "more than a day after this computer's clock"},
      {"a package without SHA256", Replaced("SHA256=[^\\r]*\\r\\n", ""), "has no SHA256"},
      {"a package whose bytes changed under its keys",
       [](QByteArray&, const QString& Packages) { WriteTestFile(Packages + "/Image.zip", "rebuilt archive"); },
       "its SHA256 in the version file did not"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TSignableRelease Release(Folder.filePath(Case.What));
    Case.Spoil(Release.Ini, Release.Packages);
    const QString Archive = Release.Archive(Release.Ini);
    Tool.start(VM_SIGN_UPDATE_TOOL, {"sign", Key, Archive, Release.Packages});
    ASSERT_TRUE(Tool.waitForFinished());
    const QString Told = QString::fromUtf8(Tool.readAllStandardError());
    EXPECT_EQ(Tool.exitCode() == 0, Case.Message == nullptr) << Told.toStdString();
    EXPECT_EQ(QFile::exists(Archive + ".sig"), Case.Message == nullptr);
    if (Case.Message) {
      EXPECT_TRUE(Told.contains(Case.Message)) << Told.toStdString();
    }
  }
}

TEST_F(UpdateCheckTest, AVersionFileThatIsNotSignedOrOutOfBoundsIsRefusedAndNothingChanges)
{
  using TSign = std::function<QByteArray(const QByteArray& Archive)>;
  const TSign signedByTestKey = [](const QByteArray& Archive) { return SignedByTestKey(Archive); };
  const QByteArray offered = VersionFile("9.10");
  const struct {
    const char* What;
    QByteArray Ini;
    TSign Sign;
    const char* Reason;
  } cases[] = {
      {"a signature with one bit changed", offered,
       [](const QByteArray& Archive) {
         QByteArray signature = SignedByTestKey(Archive);
         signature[10] = char(signature[10] ^ 1);
         return signature;
       },
       "signature"},
      {"a signature of other bytes", offered, [](const QByteArray&) { return SignedByTestKey("other"); }, "signature"},
      {"a signature cut short", offered, [](const QByteArray& Archive) { return SignedByTestKey(Archive).left(63); },
       "signature"},
      {"a huge package count", offered + "[DETAILE_CHECK]\r\nPG_CNT=2147483647\r\n", signedByTestKey, "2147483647"},
      {"a name past its bound", offered + "[DETAILE_CHECK]\r\nPG_CNT=1\r\nPG_1=" + QByteArray(300, 'P'),
       signedByTestKey, "longer than"},
      {"an archive size that is no number", offered + "[DETAILE_CHECK]\r\nPG_CNT=1\r\nPG_1=P\r\n[P]\r\n7=big",
       signedByTestKey, "archive size"},
      // Last: the server keeps answering 404 for the signature from here on.
      {"no signature (404)", offered, nullptr, "404"},
  };
  ServeLauncher();
  for (const auto& c : cases) {
    const QByteArray archive = ArchiveOf(FFolder.filePath("v.zip"), {{"VantaMark9_ver.ini", c.Ini}});
    FServer.Serve(VersionArchiveUrl, archive);
    if (c.Sign)
      FServer.Serve(SignatureUrl, c.Sign(archive));
    else
      FServer.ServeStatus(SignatureUrl, "404 Not Found", {});
    const TUpdateCheckResult result = FDM.UpdateChkeck();
    EXPECT_EQ(result.Answer, TUpdateAnswer::CheckFailed) << c.What;
    EXPECT_TRUE(result.Reason.contains(c.Reason)) << c.What << ": " << result.Reason.toStdString();
    EXPECT_EQ(Launcher(), "old launcher") << c.What;
    EXPECT_EQ(Local(), LocalFile) << c.What;
    EXPECT_EQ(TempContents(), QStringList()) << c.What;
  }
}

// The first place that names a key decides: the machine-wide settings over
// the user's, the user's over the key the build carries. A malformed key is
// that place's fault, never passed over for the next.
TEST(UpdateKeyTest, TheFirstPlaceThatNamesAKeyDecidesAndAMalformedOneIsItsFault)
{
  const QString Good = TestUpdatePublicKeyText();
  const QString Other = QString::fromLatin1(
      QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a").toBase64());
  const QString Identity = QString::fromLatin1(
      QByteArray::fromHex("0100000000000000000000000000000000000000000000000000000000000000").toBase64());
  const struct {
    const char* What;
    QString Machine, User, BuiltIn;
    QString Key;
    const char* Problem;
  } Cases[] = {
      {"no key anywhere", "", "", "", "", "no update key built in"},
      {"the built-in key", "", " ", Good, Good, nullptr},
      {"the user's over the built-in", "", Good, Other, Good, nullptr},
      {"the machine's over the user's", Other, Good, "", Other, nullptr},
      {"a malformed machine key", "short", Good, Good, "", "machine"},
      {"31 bytes", "", QString::fromLatin1(QByteArray(31, 'k').toBase64()), Good, "", "31 bytes"},
      {"33 bytes", "", QString::fromLatin1(QByteArray(33, 'k').toBase64()), Good, "", "33 bytes"},
      {"not Base64", "", "not*base64!", Good, "", "not Base64"},
      {"the identity", "", Identity, Good, "", "not a usable"},
      {"all zeros", "", QString::fromLatin1(QByteArray(32, '\0').toBase64()), Good, "", "not a usable"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    const TUpdateKey Resolved =
        ResolveUpdateKey({{Case.Machine, "machine"}, {Case.User, "user"}, {Case.BuiltIn, "built-in"}});
    EXPECT_EQ(QString::fromLatin1(Resolved.Key.toBase64()), Case.Key);
    if (Case.Problem) {
      EXPECT_TRUE(Resolved.Problem.contains(Case.Problem)) << Resolved.Problem.toStdString();
    } else {
      EXPECT_EQ(Resolved.Problem, "");
    }
  }
}

// Through the designer's check: the machine-wide settings file names the
// deployment's key, whatever the user's settings say; a bad key there is
// named with its file and no update is checked.
TEST_F(UpdateCheckTest, TheMachineWideKeyWinsAndABadOneIsNamedWithItsFile)
{
  const QString Etc = FFolder.filePath("etc");
  const QByteArray Kept = qgetenv("XDG_CONFIG_DIRS");
  qputenv("XDG_CONFIG_DIRS", Etc.toUtf8());
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("\\Software\\Quorvel\\Vanta Mark9_ENG", true));
  registry.WriteString("UpdatePublicKey", "not a key");
  ServeVersion(VersionFile("9.10"));

  WriteMachineSettings(Etc, "UpdatePublicKey=" + TestUpdatePublicKeyText().toLatin1() + "\n");
  EXPECT_EQ(FDM.UpdateChkeck().Answer, TUpdateAnswer::UpdateAvailable);

  const int Requests = FServer.RequestCount();
  WriteMachineSettings(Etc, "UpdatePublicKey=AQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=\n");
  const TUpdateCheckResult Bad = FDM.UpdateChkeck();
  EXPECT_EQ(Bad.Answer, TUpdateAnswer::NotUpdatable);
  EXPECT_TRUE(Bad.Reason.contains(Etc + "/Quorvel/VantaMark9.ini")) << Bad.Reason.toStdString();
  EXPECT_EQ(FServer.RequestCount(), Requests);
  qputenv("XDG_CONFIG_DIRS", Kept);
}

// Machine-wide settings that cannot be used stop the check with a message
// that names them: the user's own key (the tests' key here, which signed the
// server's file) never decides in their place, and a missing
// certificate-authority file is named by its setting, not left to a failed
// handshake.
TEST_F(UpdateCheckTest, MachineWideSettingsThatCannotBeUsedStopTheCheckAndAreNamed)
{
  const QString Etc = FFolder.filePath("etc");
  const QString File = Etc + "/Quorvel/VantaMark9.ini";
  const QByteArray Kept = qgetenv("XDG_CONFIG_DIRS");
  qputenv("XDG_CONFIG_DIRS", Etc.toUtf8());
  ServeVersion(VersionFile("9.10"));
  const struct {
    const char* What;
    std::function<void()> Make;
    QString Reason;
  } Cases[] = {
      {"a folder in its place", [&] { QDir().mkpath(File); }, "'" + File + "' cannot be read: it is no file"},
      {"a link that leads nowhere", [&] { QFile::link(Etc + "/gone.ini", File); },
       "'" + File + "' cannot be read: it is no file"},
      {"a missing certificate-authority file",
       [&] { WriteTestFile(File, "[Update]\nCertificateAuthorities=" + Etc.toUtf8() + "/gone.pem\n"); },
       "The setting 'CertificateAuthorities' in '" + File + "' names the certificate-authority file '" + Etc +
           "/gone.pem', which does not exist"},
      {"a certificate-authority file without certificates",
       [&] {
         WriteTestFile(Etc + "/empty.pem", "no certificate");
         WriteTestFile(File, "[Update]\nCertificateAuthorities=" + Etc.toUtf8() + "/empty.pem\n");
       },
       "names the certificate-authority file '" + Etc + "/empty.pem', which holds no PEM certificate"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    QDir(Etc).removeRecursively();
    QDir().mkpath(Etc + "/Quorvel");
    Case.Make();
    const int Requests = FServer.RequestCount();
    const TUpdateCheckResult Result = FDM.UpdateChkeck();
    EXPECT_EQ(Result.Answer, TUpdateAnswer::NotUpdatable);
    EXPECT_TRUE(Result.Reason.contains(Case.Reason)) << Result.Reason.toStdString();
    EXPECT_EQ(FServer.RequestCount(), Requests);
    EXPECT_EQ(Local(), LocalFile);
  }
  qputenv("XDG_CONFIG_DIRS", Kept);
}

// A redirect the client refuses is reported with where it led, not as its status.
TEST_F(UpdateCheckTest, ARefusedRedirectIsNamedWithWhereItLed)
{
  QUrl OtherHost = FServer.Url(VersionArchiveUrl);
  OtherHost.setHost("localhost");
  FServer.RedirectOn(VersionArchiveUrl, OtherHost);
  const TUpdateCheckResult Result = FDM.UpdateChkeck();
  EXPECT_EQ(Result.Answer, TUpdateAnswer::CheckFailed);
  EXPECT_TRUE(Result.Reason.contains("redirected to https://localhost:")) << Result.Reason.toStdString();
}

// Configure runs this same check on the release options: a real key, freshly
// made by the signing tool, passes; whatever else is given is refused with
// the option's name, CMake's false constants included, which would otherwise
// build a program whose key is that word.
TEST(ReleaseOptions, TheKeyOptionTakesAFreshRealKeyAndRefusesEverythingElse)
{
  QTemporaryDir Folder;
  QProcess Tool;
  Tool.start(VM_SIGN_UPDATE_TOOL, {"new-key", Folder.filePath("release.pem")});
  ASSERT_TRUE(Tool.waitForFinished());
  ASSERT_EQ(Tool.exitCode(), 0) << Tool.readAllStandardError().toStdString();
  const QString Fresh = QString::fromLatin1(Tool.readAllStandardOutput()).trimmed();
  ASSERT_EQ(Fresh.size(), 44);
  const QString Key = "VM_UPDATE_PUBLIC_KEY";
  const struct {
    const char* What;
    QString Option, Value;
    bool Accepted;
  } Cases[] = {
      {"a freshly made key", Key, Fresh, true},
      {"no key", Key, "", true},
      {"the pattern's own text", Key, "A{43}=", false},
      {"43 characters", Key, Fresh.left(43), false},
      {"45 characters", Key, Fresh + "A", false},
      {"bits past the 32 bytes", Key, Fresh.left(42) + "B=", false},
      {"a character outside Base64", Key, "*" + Fresh.mid(1), false},
      {"OFF", Key, "OFF", false},
      {"NO", Key, "NO", false},
      {"0", Key, "0", false},
      {"x-NOTFOUND", Key, "x-NOTFOUND", false},
      {"a release version", "VM_RELEASE_VERSION", "2026.5", true},
      {"OFF as a release version", "VM_RELEASE_VERSION", "OFF", false},
      {"a signing time", "VM_RELEASE_SIGNED", "2026-05-01T09:30:00Z", true},
      {"a signing time without its zone", "VM_RELEASE_SIGNED", "2026-05-01 09:30", false},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    QProcess Cmake;
    Cmake.setProcessChannelMode(QProcess::MergedChannels);
    Cmake.start(VM_CMAKE_COMMAND, {"-D" + Case.Option + "=" + Case.Value, "-P", VM_RELEASE_OPTIONS_SCRIPT});
    ASSERT_TRUE(Cmake.waitForFinished());
    const QString Output = QString::fromUtf8(Cmake.readAll());
    EXPECT_EQ(Cmake.exitCode() == 0, Case.Accepted) << Output.toStdString();
    if (!Case.Accepted) {
      EXPECT_TRUE(Output.contains(Case.Option)) << Output.toStdString();
    }
  }
}

#include "platform/InstanceChannel.h"
#include "shell/FileAssociations.h"
#include "support/Installation.h"
#include "support/Oracles.h"
#include "support/PrivateUser.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int StartTimeoutMs = 60000;

// This build installed under a prefix of the test's own, as `make install`
// installs it.
class InstalledProgram : public testing::Test {
protected:
  void SetUp() override
  {
    ProgramFolder = InstallIntoPrefix(Prefix.path());
    ASSERT_FALSE(ProgramFolder.isEmpty());
  }

  QString Share(const QString& Relative) const { return QDir(InstalledShareFolder(Prefix.path())).filePath(Relative); }
  QString Catalogue() const { return QDir(ProgramFolder).filePath("Quorvel/VantaMark9/Quorvel.sqlite"); }

  QTemporaryDir Prefix;
  QString ProgramFolder;
};

// Runs Program to its end; its exit code, or -1 when it could not run.
int RunTool(const QString& Program, const QStringList& Arguments, QString* Output = nullptr)
{
  QProcess Tool;
  Tool.setProcessChannelMode(QProcess::MergedChannels);
  Tool.start(Program, Arguments);
  if (!Tool.waitForFinished(StartTimeoutMs) || Tool.exitStatus() != QProcess::NormalExit)
    return -1;
  if (Output)
    *Output = QString::fromUtf8(Tool.readAll());
  return Tool.exitCode();
}

// The files a running process holds open, by their resolved paths.
QStringList OpenFiles(qint64 ProcessId)
{
  QStringList Files;
  const QDir Descriptors(QStringLiteral("/proc/%1/fd").arg(ProcessId));
  for (const QFileInfo& Descriptor : Descriptors.entryInfoList(QDir::Files | QDir::System))
    Files << Descriptor.symLinkTarget();
  return Files;
}

} // namespace

TEST_F(InstalledProgram, OneFolderHoldsBothProgramsTheCatalogueAndTheManualAndTheCommandLeadsThere)
{
  for (const char* Program : {"VantaMark9", "VantaMark9_Launcher"})
    EXPECT_TRUE(QFileInfo(QDir(ProgramFolder).filePath(Program)).isExecutable()) << Program;
  for (const char* File : {"SO.ini", "VantaMark9Help.pdf"})
    EXPECT_GT(QFileInfo(QDir(ProgramFolder).filePath(File)).size(), 0) << File;

  const QFileInfo Command(InstalledDesignerCommand(Prefix.path()));
  EXPECT_TRUE(Command.isSymLink());
  EXPECT_EQ(Command.canonicalFilePath(), QFileInfo(QDir(ProgramFolder).filePath("VantaMark9")).canonicalFilePath());

  {
    QSqlDatabase Database = QSqlDatabase::addDatabase("QSQLITE", "installed catalogue");
    Database.setDatabaseName(Catalogue());
    Database.setConnectOptions("QSQLITE_OPEN_READONLY");
    ASSERT_TRUE(Database.open());
    // The makers, their kinds of stock and the stocks the designer offers.
    for (const char* Table : {"TA110", "TA120", "TA130"}) {
      QSqlQuery Rows(QStringLiteral("select count(*) from %1").arg(Table), Database);
      ASSERT_TRUE(Rows.next()) << Table;
      EXPECT_GT(Rows.value(0).toInt(), 0) << Table;
    }
  }
  QSqlDatabase::removeDatabase("installed catalogue");
}

TEST_F(InstalledProgram, TheDesktopEntryIsValidAndItsFileTypeTakesTheDesignFiles)
{
  REQUIRE_PROGRAM("desktop-file-validate", "desktop-file-utils");
  REQUIRE_PROGRAM("update-mime-database", "shared-mime-info");

  QString Complaints;
  EXPECT_EQ(RunTool("desktop-file-validate", {Share(DesktopEntryPath)}, &Complaints), 0) << Complaints.toStdString();
  const QString Entry = ReadTestFile(Share(DesktopEntryPath));
  EXPECT_TRUE(Entry.contains("\nExec=\"vantamark9\" %f\n")) << Entry.toStdString();
  EXPECT_TRUE(Entry.contains("\nMimeType=" + DesignFileMimeType + ";\n")) << Entry.toStdString();
  EXPECT_TRUE(QFile::exists(Share("icons/hicolor/scalable/apps/" + DesignerIconName + ".svg")));

  // The desktop's own tool passes over a file it cannot read without a word,
  // so the globs it made of the file type are what tells.
  ASSERT_EQ(RunTool("update-mime-database", {Share("mime")}), 0);
  const QString Globs = ReadTestFile(Share("mime/globs2"));
  for (const char* Extension : {"kvf", "kvt", "kvz"})
    EXPECT_TRUE(Globs.contains(QString("%1:*.%2\n").arg(DesignFileMimeType, Extension))) << Extension;
}

TEST_F(InstalledProgram, TheDesignerStartedByItsCommandOpensItsCatalogueAndClosesWhenTheLauncherAsks)
{
  const QTemporaryDir Home;
  QProcess Designer;
  QProcessEnvironment Environment = PrivateUserEnvironment(Home.path());
  Environment.insert("QT_QPA_PLATFORM", "offscreen");
  Designer.setProcessEnvironment(Environment);
  Designer.start(InstalledDesignerCommand(Prefix.path()), {});
  ASSERT_TRUE(Designer.waitForStarted());

  const QString InstalledCatalogue = QFileInfo(Catalogue()).canonicalFilePath();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return OpenFiles(Designer.processId()).contains(InstalledCatalogue); }, StartTimeoutMs))
      << Designer.readAllStandardError().toStdString();

  // A request that comes before the window listens for it is not seen, so it
  // is repeated until the designer ends.
  const QString Channel = QDir(Home.path()).filePath("runtime/Quorvel Vanta Mark 9");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        SendToInstance(Channel, DesignerCloseRequest);
        return Designer.waitForFinished(1000);
      },
      StartTimeoutMs))
      << Designer.readAllStandardError().toStdString();
  EXPECT_EQ(Designer.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(Designer.exitCode(), 0);
}

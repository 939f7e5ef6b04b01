#include "support/PrivatePrintServer.h"
#include "printengine/KXPPrintQueue.h"
#include "support/Oracles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The print system of this thread speaks to another server while this lives.
class TServerOfThisThread {
public:
  explicit TServerOfThisThread(const QString& Socket) { cupsSetServer(Socket.toLocal8Bit().constData()); }
  // Back to the server CUPS_SERVER names.
  ~TServerOfThisThread() { cupsSetServer(nullptr); }
  TServerOfThisThread(const TServerOfThisThread&) = delete;
  TServerOfThisThread& operator=(const TServerOfThisThread&) = delete;
};

const QFileDevice::Permissions OpenToAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther;

// A machine's print programs, those of Real linked afresh into Folder, and
// among their backends one named as the tests' failing printer that notes
// in Ran each time it runs. That backend is a new file: a backend of Real
// by its name is not linked, so nothing is written through a link.
QString MakeMachinePrograms(const QString& Real, const QString& Folder, const QString& Ran)
{
  const QString Backends = Folder + QStringLiteral("/backend");
  const QString Named = Backends + QStringLiteral("/vmfail");
  EXPECT_TRUE(QDir().mkpath(Backends));
  for (const QFileInfo& Entry : QDir(Real).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (Entry.fileName() != QLatin1String("backend")) {
      EXPECT_TRUE(QFile::link(Entry.absoluteFilePath(), Folder + QLatin1Char('/') + Entry.fileName()));
    }
  }
  for (const QFileInfo& Backend : QDir(Real + QStringLiteral("/backend")).entryInfoList(QDir::Files | QDir::System))
    if (Backend.fileName() != QFileInfo(Named).fileName()) {
      EXPECT_TRUE(QFile::link(Backend.absoluteFilePath(), Backends + QLatin1Char('/') + Backend.fileName()));
    }
  QFile Script(Named);
  const QByteArray Text = "#!/bin/sh\n[ $# -eq 0 ] && exit 0\necho ran >> " + QFile::encodeName(Ran) + "\nexit 0\n";
  EXPECT_TRUE(Script.open(QIODevice::WriteOnly | QIODevice::NewOnly)) << Script.errorString().toStdString();
  EXPECT_EQ(Script.write(Text), Text.size());
  EXPECT_TRUE(Script.setPermissions(OpenToAll));
  return Named;
}

// A one-page PDF with a word on it.
QString WriteOnePage(const QString& FileName)
{
  QPdfWriter Writer(FileName);
  QPainter Painter(&Writer);
  Painter.drawText(100, 100, QStringLiteral("Private"));
  return FileName;
}

// What became of a job handed to Queue of the server this thread speaks to,
// once the server settled it; Waiting when it did not within a minute.
TKXPJobStatus PrintAndSettle(const QString& Queue, const QString& File)
{
  const int Id = cupsPrintFile(Queue.toLocal8Bit().constData(), File.toLocal8Bit().constData(), "private", 0, nullptr);
  EXPECT_GT(Id, 0) << cupsLastErrorString();
  TKXPJobStatus Status;
  const bool Settled = QTest::qWaitFor(
      [&] {
        Status = QueueJobStatus({Queue, Id});
        return Status.State != TKXPJobStatus::Waiting && Status.State != TKXPJobStatus::Printing;
      },
      60000);
  EXPECT_TRUE(Settled) << Queue.toStdString();
  return Status;
}

} // namespace

// On a machine whose print system has a backend named as the tests' own
// failing printer, the private server's backend goes by another name: the
// machine's file is neither written nor run, the failing queue fails its
// jobs in its own words and the machine's PDF backend still prints.
TEST(PrivatePrintServer, AMachineBackendNamedAsTheServersOwnChangesNothing)
{
  REQUIRE_ORACLE(TPrivatePrintServer::Started() != nullptr, TPrivatePrintServer::Problem().toStdString());
  QTemporaryDir Machine;
  ASSERT_TRUE(Machine.isValid());
  // The print system's filters run as its own user, through the links into this folder.
  ASSERT_TRUE(QFile::setPermissions(Machine.path(), OpenToAll));
  const QString Ran = Machine.filePath(QStringLiteral("ran"));
  const QString Named =
      MakeMachinePrograms(QStringLiteral("/usr/lib/cups"), Machine.filePath(QStringLiteral("programs")), Ran);
  const QByteArray Before = ReadTestFile(Named);

  QTemporaryDir Root(QDir::tempPath() + QStringLiteral("/vm-print-XXXXXX"));
  ASSERT_TRUE(Root.isValid());
  QString Problem;
  const std::unique_ptr<TPrivatePrintServer> Server =
      TPrivatePrintServer::StartIn(Root.path(), Machine.filePath(QStringLiteral("programs")), Problem);
  ASSERT_NE(Server, nullptr) << Problem.toStdString();
  EXPECT_NE(Server->FailingBackend(), QStringLiteral("vmfail"));
  EXPECT_EQ(ReadTestFile(Named), Before);
  EXPECT_FALSE(QFileInfo(Named).isSymLink());

  const QString Page = WriteOnePage(Machine.filePath(QStringLiteral("page.pdf")));
  const TServerOfThisThread Here(Server->Socket());
  const TKXPJobStatus Failed = PrintAndSettle(TPrivatePrintServer::FailingQueue, Page);
  EXPECT_EQ(Failed.State, TKXPJobStatus::Aborted);
  EXPECT_EQ(Failed.Reason, QStringLiteral("The printer failed."));
  EXPECT_EQ(PrintAndSettle(TPrivatePrintServer::PdfQueue, Page).State, TKXPJobStatus::Printed);
  EXPECT_TRUE(Server->WaitForOutputs(1));
  EXPECT_FALSE(QFile::exists(Ran));
  EXPECT_EQ(ReadTestFile(Named), Before);
}

// A machine whose backend of the tests' failing printer's name is a link to
// a file elsewhere, or a file of its own: neither the tests' machine
// programs made over it nor a server running them write through the link
// or over the file, and what they hold stays as it was.
TEST(PrivatePrintServer, AMachineBackendOfTheTestsNameIsNeverWrittenThrough)
{
  REQUIRE_ORACLE(TPrivatePrintServer::Started() != nullptr, TPrivatePrintServer::Problem().toStdString());
  for (const bool Linked : {true, false}) {
    SCOPED_TRACE(Linked ? "a link" : "a file");
    QTemporaryDir Machine;
    ASSERT_TRUE(Machine.isValid());
    ASSERT_TRUE(QFile::setPermissions(Machine.path(), OpenToAll));
    const QString Ran = Machine.filePath(QStringLiteral("ran"));
    const QString Real = Machine.filePath(QStringLiteral("machine"));
    const QString Planted = MakeMachinePrograms(QStringLiteral("/usr/lib/cups"), Real, Ran);
    const QString Behind = Machine.filePath(QStringLiteral("behind"));
    const QByteArray Kept = "#!/bin/sh\nexit 0\n";
    WriteTestFile(Behind, Kept);
    ASSERT_TRUE(QFile::remove(Planted));
    if (Linked) {
      ASSERT_TRUE(QFile::link(Behind, Planted));
    } else {
      WriteTestFile(Planted, Kept);
    }
    ASSERT_TRUE(QFile::setPermissions(Planted, OpenToAll));

    MakeMachinePrograms(Real, Machine.filePath(QStringLiteral("programs")), Ran);
    QTemporaryDir Root(QDir::tempPath() + QStringLiteral("/vm-print-XXXXXX"));
    ASSERT_TRUE(Root.isValid());
    QString Problem;
    const std::unique_ptr<TPrivatePrintServer> Server = TPrivatePrintServer::StartIn(Root.path(), Real, Problem);
    ASSERT_NE(Server, nullptr) << Problem.toStdString();
    EXPECT_NE(Server->FailingBackend(), QStringLiteral("vmfail"));

    EXPECT_EQ(QFileInfo(Planted).isSymLink(), Linked);
    if (Linked) {
      EXPECT_EQ(QFileInfo(Planted).symLinkTarget(), Behind);
    }
    EXPECT_EQ(ReadTestFile(Planted), Kept);
    EXPECT_EQ(ReadTestFile(Behind), Kept);
    EXPECT_FALSE(QFile::exists(Ran));
  }
}

// A test that stops the shared server leaves the tests after it a server
// started afresh in the same folder, whose queues print as before.
TEST(PrivatePrintServer, TheSharedServerStartsAfreshAfterATestStoppedIt)
{
  REQUIRE_ORACLE(TPrivatePrintServer::Started() != nullptr, TPrivatePrintServer::Problem().toStdString());
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Page = WriteOnePage(Folder.filePath(QStringLiteral("page.pdf")));
  EXPECT_EQ(PrintAndSettle(TPrivatePrintServer::PdfQueue, Page).State, TKXPJobStatus::Printed);
  const QString Socket = TPrivatePrintServer::Started()->Socket();

  TPrivatePrintServer::Stop();
  TPrivatePrintServer* Again = TPrivatePrintServer::Started();
  ASSERT_NE(Again, nullptr) << TPrivatePrintServer::Problem().toStdString();
  EXPECT_EQ(Again->Socket(), Socket);
  EXPECT_TRUE(Again->OutputFiles().isEmpty());
  EXPECT_EQ(PrintAndSettle(TPrivatePrintServer::PdfQueue, Page).State, TKXPJobStatus::Printed);
  EXPECT_TRUE(Again->WaitForOutputs(1));
  EXPECT_EQ(PrintAndSettle(TPrivatePrintServer::FailingQueue, Page).State, TKXPJobStatus::Aborted);
}

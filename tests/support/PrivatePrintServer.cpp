#include "support/PrivatePrintServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

const QString TPrivatePrintServer::PdfQueue = QStringLiteral("VmCupsPdf");
const QString TPrivatePrintServer::GoneQueue = QStringLiteral("VmGone");
const QString TPrivatePrintServer::StoppedQueue = QStringLiteral("VmStopped");
const QString TPrivatePrintServer::RefusingQueue = QStringLiteral("VmRefusing");
const QString TPrivatePrintServer::NotAllowedQueue = QStringLiteral("VmNotAllowed");
const QString TPrivatePrintServer::FailingQueue = QStringLiteral("VmFailing");
const QString TPrivatePrintServer::HoldingQueue = QStringLiteral("VmHolding");

namespace {

const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString CupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString CupsPrograms = QStringLiteral("/usr/lib/cups");

// A printer that fails every job it is given, in the words a backend uses.
const QByteArray FailingBackend = "#!/bin/sh\n"
                                  "# Asked for the devices it finds, it finds none.\n"
                                  "[ $# -eq 0 ] && exit 0\n"
                                  "echo 'ERROR: The printer failed.' >&2\n"
                                  "exit 1\n";

// The folder holds the server's configuration, spool, logs and the PDF files;
// its socket path stays short enough for a unix socket.
QTemporaryDir& Folder()
{
  static QTemporaryDir Dir(QDir::tempPath() + QStringLiteral("/vm-print-XXXXXX"));
  return Dir;
}

QString At(const QString& Name)
{
  return Folder().filePath(Name);
}

QString Socket()
{
  return At(QStringLiteral("cups.sock"));
}

std::unique_ptr<TPrivatePrintServer>& Instance()
{
  static std::unique_ptr<TPrivatePrintServer> Server;
  return Server;
}

QString& StartProblem()
{
  static QString Problem;
  return Problem;
}

bool WriteText(const QString& Name, const QString& Text)
{
  QFile File(At(Name));
  return File.open(QIODevice::WriteOnly | QIODevice::Truncate) && File.write(Text.toUtf8()) == Text.toUtf8().size();
}

// Filters run as the lp user and must reach the spool and the temporary files.
bool MakeFolders()
{
  const QFileDevice::Permissions Open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther;
  const QFileDevice::Permissions Shared = Open | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  if (!QFile::setPermissions(Folder().path(), Open))
    return false;
  for (const char* Name : {"conf", "etc-cups", "cache", "state", "log", "out", "pdf-spool", "bin", "bin/backend"})
    if (!QDir(Folder().path()).mkpath(QLatin1String(Name)) || !QFile::setPermissions(At(QLatin1String(Name)), Open))
      return false;
  for (const char* Name : {"spool", "tmp"})
    if (!QDir(Folder().path()).mkpath(QLatin1String(Name)) || !QFile::setPermissions(At(QLatin1String(Name)), Shared))
      return false;
  return true;
}

// The server's programs are the machine's, with one backend more: the
// printer that fails. Its folder is the daemon's own and owned by root, as
// the daemon asks of the programs it runs.
bool MakePrograms()
{
  const QString Bin = At("bin");
  for (const QFileInfo& Entry : QDir(CupsPrograms).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (Entry.fileName() != QLatin1String("backend") &&
        !QFile::link(Entry.absoluteFilePath(), Bin + QLatin1Char('/') + Entry.fileName()))
      return false;
  for (const QFileInfo& Backend : QDir(CupsPrograms + QStringLiteral("/backend")).entryInfoList(QDir::Files))
    if (!QFile::link(Backend.absoluteFilePath(), Bin + QStringLiteral("/backend/") + Backend.fileName()))
      return false;
  QFile Failing(Bin + QStringLiteral("/backend/vmfail"));
  return Failing.open(QIODevice::WriteOnly) && Failing.write(FailingBackend) == FailingBackend.size() &&
         Failing.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                QFileDevice::ExeOther);
}

bool WriteConfiguration()
{
  const QString Files =
      QStringLiteral("ServerRoot %1\nRequestRoot %2\nCacheDir %3\nStateDir %4\nTempDir %5\n"
                     "ErrorLog %6/error_log\nAccessLog %6/access_log\nPageLog %6/page_log\n"
                     "Printcap %7\nServerBin %8\nUser lp\nGroup lp\nSystemGroup root\n")
          .arg(At("conf"), At("spool"), At("cache"), At("state"), At("tmp"), At("log"), At("printcap"), At("bin"));
  const QString Daemon = QStringLiteral("Listen %1\nLogLevel info\nBrowsing Off\nWebInterface No\n"
                                        "DefaultAuthType None\nMaxJobs 0\nPreserveJobHistory Yes\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                                        "  </Limit>\n</Policy>\n")
                             .arg(Socket());
  // The backend reads its settings only from /etc/cups, which the daemon sees
  // replaced by this folder's copy: the machine's settings stay as they are.
  const QString CupsPdf =
      QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLog %3\nGrp root\n").arg(At("out"), At("pdf-spool"), At("log"));
  return WriteText(QStringLiteral("conf/cups-files.conf"), Files) &&
         WriteText(QStringLiteral("conf/cupsd.conf"), Daemon) &&
         WriteText(QStringLiteral("etc-cups/cups-pdf.conf"), CupsPdf);
}

} // namespace

void TPrivatePrintServer::PointPrintingHere()
{
  qputenv("CUPS_SERVER", Socket().toLocal8Bit());
  // The user's own default (lpoptions of the home folder or the machine)
  // would outrank the server's; a destination named here outranks both.
  qputenv("LPDEST", PdfQueue.toLocal8Bit());
  qunsetenv("PRINTER");
}

TPrivatePrintServer* TPrivatePrintServer::Started()
{
  if (!Instance() && StartProblem().isEmpty()) {
    std::unique_ptr<TPrivatePrintServer> Server(new TPrivatePrintServer);
    QString Problem;
    if (Server->Start(Problem))
      Instance() = std::move(Server);
    else
      StartProblem() = Problem;
  }
  return Instance().get();
}

QString TPrivatePrintServer::Problem()
{
  return StartProblem();
}

void TPrivatePrintServer::Stop()
{
  Instance().reset();
}

TPrivatePrintServer::~TPrivatePrintServer()
{
  if (!FDaemon || FDaemon->state() == QProcess::NotRunning)
    return;
  ::kill(static_cast<pid_t>(FDaemon->processId()), SIGTERM);
  FDaemon->waitForFinished(30000);
}

bool TPrivatePrintServer::Start(QString& Problem)
{
  if (::geteuid() != 0) {
    Problem = QStringLiteral("a private cupsd with a CUPS-PDF queue runs only as root");
    return false;
  }
  for (const QString& Needed : {QStringLiteral("/usr/sbin/cupsd"), CupsPdfBackend, CupsPdfPpd})
    if (!QFile::exists(Needed)) {
      Problem = Needed + QStringLiteral(" (cups, printer-driver-cups-pdf)");
      return false;
    }
  if (!Folder().isValid() || !MakeFolders() || !MakePrograms() || !WriteConfiguration()) {
    Problem = QStringLiteral("the private print server's folder could not be written");
    return false;
  }
  // In a mount namespace of its own the daemon and its backends see the
  // folder's settings as /etc/cups; the exec keeps one process id from
  // unshare to cupsd, which ends with this program should it die first.
  FDaemon = std::make_unique<QProcess>();
  FDaemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  FDaemon->setStandardOutputFile(At("log/daemon_output"));
  FDaemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  FDaemon->start(QStringLiteral("unshare"),
                 {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                  QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("mount --bind \"$0\" /etc/cups && exec /usr/sbin/cupsd -f -c \"$1\" -s \"$2\""),
                  At("etc-cups"), At("conf/cupsd.conf"), At("conf/cups-files.conf")});
  const bool Listening = FDaemon->waitForStarted(30000) &&
                         QTest::qWaitFor(
                             [this] {
                               return FDaemon->state() == QProcess::Running &&
                                      Lpstat({QStringLiteral("-r")}).contains(QStringLiteral("is running"));
                             },
                             30000);
  if (!Listening) {
    Problem = QStringLiteral("the private cupsd did not start; see %1").arg(At("log"));
    return false;
  }
  const QStringList Queue{QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                          QStringLiteral("-P"), CupsPdfPpd};
  return Admin(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-p"), PdfQueue} + Queue, Problem) &&
         Admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), PdfQueue}, Problem) &&
         Admin(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-p"), StoppedQueue} + Queue, Problem) &&
         Admin(QStringLiteral("cupsdisable"), {StoppedQueue}, Problem) &&
         Admin(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-p"), RefusingQueue} + Queue, Problem) &&
         Admin(QStringLiteral("cupsreject"), {RefusingQueue}, Problem) &&
         Admin(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-p"), GoneQueue} + Queue, Problem) &&
         Admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), GoneQueue}, Problem) &&
         Admin(
             QStringLiteral("lpadmin"),
             QStringList{QStringLiteral("-p"), NotAllowedQueue, QStringLiteral("-u"), QStringLiteral("allow:nobody")} +
                 Queue,
             Problem) &&
         Admin(QStringLiteral("lpadmin"),
               QStringList{QStringLiteral("-p"), HoldingQueue, QStringLiteral("-o"),
                           QStringLiteral("job-hold-until-default=indefinite")} +
                   Queue,
               Problem) &&
         // A queue without a driver hands the document straight to its printer.
         Admin(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), FailingQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("vmfail:/"), QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")},
               Problem);
}

bool TPrivatePrintServer::Admin(const QString& Program, const QStringList& Arguments, QString& Problem) const
{
  QProcess Tool;
  Tool.start(Program, QStringList{QStringLiteral("-h"), Socket()} + Arguments);
  if (Tool.waitForFinished(30000) && Tool.exitStatus() == QProcess::NormalExit && Tool.exitCode() == 0)
    return true;
  Problem = QStringLiteral("%1 %2 failed: %3")
                .arg(Program, Arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(Tool.readAllStandardError()));
  return false;
}

QString TPrivatePrintServer::Lpstat(const QStringList& Arguments) const
{
  QProcess Tool;
  Tool.start(QStringLiteral("lpstat"), QStringList{QStringLiteral("-h"), Socket()} + Arguments);
  Tool.waitForFinished(30000);
  return QString::fromLocal8Bit(Tool.readAllStandardOutput());
}

QStringList TPrivatePrintServer::OutputFiles() const
{
  const QFileInfoList Files =
      QDir(At("out")).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
  QStringList Paths;
  for (const QFileInfo& File : Files)
    Paths << File.absoluteFilePath();
  return Paths;
}

QStringList TPrivatePrintServer::Jobs() const
{
  return Lpstat({QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")})
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool TPrivatePrintServer::WaitForOutputs(int Count) const
{
  return QTest::qWaitFor(
      [&] {
        return OutputFiles().size() >= Count &&
               Lpstat({QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o")}).isEmpty();
      },
      60000);
}

bool TPrivatePrintServer::Cancel(int Id) const
{
  QString Problem;
  return Admin(QStringLiteral("cancel"), {QString::number(Id)}, Problem);
}

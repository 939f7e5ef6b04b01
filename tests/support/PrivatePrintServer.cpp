/*
 * Runs a cupsd of its own below one root folder and drives it with the command-line tools of CUPS.
 * Started keeps one shared instance in a temporary folder and StartIn makes separate ones; both go
 * through Start, which checks what is needed, writes folders, programs and configuration, launches
 * the daemon, waits for its answer and then adds the queues. Afterwards the tools reach the daemon
 * by its socket, while signals and mounts reach it by the process id in FDaemon. PointPrintingHere
 * only sets environment variables, so it works before a server runs.
 */
#include "support/PrivatePrintServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Start gives up when this driver file is missing; the queues it makes use it, except the failing
// one.
const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString MachineCupsPrograms = QStringLiteral("/usr/lib/cups");
// SharedSocket builds the path from this name before a server exists, and Socket does so for a
// running one; both must agree for the shared server to be reached.
const QString SocketName = QStringLiteral("cups.sock");

// A printer that fails every job it is given, in the words a backend uses.
const QByteArray FailingBackendScript = "#!/bin/sh\n"
                                        "# Asked for the devices it finds, it finds none.\n"
                                        "[ $# -eq 0 ] && exit 0\n"
                                        "echo 'ERROR: The printer failed.' >&2\n"
                                        "exit 1\n";

// Mode 0755: everyone may read and enter or run, the owner alone may write.
const QFileDevice::Permissions OpenToAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther;

// The shared server's folder holds its configuration, spool, logs and the
// PDF files; its socket path stays short enough for a unix socket.
QTemporaryDir& SharedFolder()
{
  // Local statics are destroyed in reverse order of construction: with PointPrintingHere called
  // first, the folder is older than Instance and so outlives the server working in it.
  static QTemporaryDir Dir(QDir::tempPath() + QStringLiteral("/vm-print-XXXXXX"));
  return Dir;
}

QString SharedSocket()
{
  return SharedFolder().filePath(SocketName);
}

std::unique_ptr<TPrivatePrintServer>& Instance()
{
  // Null before the first start, after Stop and after a failed start.
  static std::unique_ptr<TPrivatePrintServer> Server;
  return Server;
}

QString& StartProblem()
{
  // Once this is filled it stays so, and Started makes no further attempt in this process.
  static QString Problem;
  return Problem;
}

// Every name in Folder, links that lead nowhere included.
QStringList NamesIn(const QString& Folder)
{
  // QDir::System also lists sockets, such as one left by a daemon that has ended.
  return QDir(Folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Empties Folder, a server's own, for a server to start afresh in it: a link
// goes as a link, never followed into the machine's folders it leads to.
bool Emptied(const QString& Folder)
{
  bool Removed = true;
  for (const QString& Name : NamesIn(Folder)) {
    const QFileInfo Entry(QDir(Folder).filePath(Name));
    // The removal stands before "&& Removed", so one failure does not keep the remaining entries
    // from being tried. isDir follows links, which is why isSymLink is asked as well.
    Removed = (Entry.isDir() && !Entry.isSymLink() ? QDir(Entry.filePath()).removeRecursively()
                                                   : QFile::remove(Entry.filePath())) &&
              Removed;
  }
  return Removed;
}

} // namespace

TPrivatePrintServer::TPrivatePrintServer(const QString& Root, const QString& MachinePrograms)
    : FRoot(Root), FMachinePrograms(MachinePrograms)
{
}

QString TPrivatePrintServer::At(const QString& Name) const
{
  return QDir(FRoot).filePath(Name);
}

QString TPrivatePrintServer::Socket() const
{
  return At(SocketName);
}

bool TPrivatePrintServer::LimitSpool(qint64 RoomBytes) const
{
  // The mount namespace is entered through the daemon's process id, so the daemon must be running.
  if (!FDaemon || FDaemon->state() != QProcess::Running)
    return false;
  const QStringList InDaemonsNamespace{QStringLiteral("--target"), QString::number(FDaemon->processId()),
                                       QStringLiteral("--mount"), QStringLiteral("--")};
  // The tmpfs covers the spool folder and hides what lies there until it is unmounted: 1048576
  // gives "size=1048576,mode=0755". The lazy unmount detaches it at once even while the daemon has
  // files open in it. With 0 and nothing mounted, umount fails and the answer is false.
  const QStringList Mounting =
      RoomBytes > 0 ? QStringList{QStringLiteral("mount"),
                                  QStringLiteral("-t"),
                                  QStringLiteral("tmpfs"),
                                  QStringLiteral("-o"),
                                  QStringLiteral("size=%1,mode=0755").arg(RoomBytes),
                                  QStringLiteral("tmpfs"),
                                  At(QStringLiteral("spool"))}
                    : QStringList{QStringLiteral("umount"), QStringLiteral("--lazy"), At(QStringLiteral("spool"))};
  // execute gives a negative number when nsenter cannot start or crashes, so this counts as
  // failure too.
  return QProcess::execute(QStringLiteral("nsenter"), InDaemonsNamespace + Mounting) == 0;
}

bool TPrivatePrintServer::WriteText(const QString& Name, const QString& Text) const
{
  // Both sides count bytes of the UTF-8 form, which can be more than the characters in Text.
  QFile File(At(Name));
  return File.open(QIODevice::WriteOnly | QIODevice::Truncate) && File.write(Text.toUtf8()) == Text.toUtf8().size();
}

// Filters run as the lp user and must reach the spool and the temporary files.
bool TPrivatePrintServer::MakeFolders() const
{
  const QFileDevice::Permissions Shared = OpenToAll | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  // A QTemporaryDir is open to its owner alone, and the lp user could not pass through it to the
  // folders below.
  if (!QFile::setPermissions(FRoot, OpenToAll))
    return false;
  for (const char* Name : {"conf", "etc-cups", "cache", "state", "log", "out", "pdf-spool", "bin", "bin/backend"})
    if (!QDir(FRoot).mkpath(QLatin1String(Name)) || !QFile::setPermissions(At(QLatin1String(Name)), OpenToAll))
      return false;
  for (const char* Name : {"spool", "tmp"})
    if (!QDir(FRoot).mkpath(QLatin1String(Name)) || !QFile::setPermissions(At(QLatin1String(Name)), Shared))
      return false;
  return true;
}

// The server's programs are the machine's, with one backend more: the
// printer that fails. Its folder is the daemon's own and owned by root, as
// the daemon asks of the programs it runs. The server's own backend is
// written first, made new under a name no backend of the machine has, and
// the machine's are linked beside it: nothing is written through a link,
// so no file of the machine changes.
bool TPrivatePrintServer::MakePrograms()
{
  const QString Bin = At(QStringLiteral("bin"));
  // Linking the whole backend folder would leave no place for the server's own backend, so that
  // folder is real and is filled file by file.
  const QString MachineBackends = FMachinePrograms + QStringLiteral("/backend");
  const QStringList Taken = NamesIn(MachineBackends);
  FFailingBackend = QStringLiteral("vmfail");
  // With vmfail and vmfail2 taken, the loop ends at n = 3 and the name is vmfail3.
  for (int n = 2; Taken.contains(FFailingBackend); ++n)
    FFailingBackend = QStringLiteral("vmfail%1").arg(n);
  // NewOnly refuses a file that exists, so starting in a Root that still holds an earlier server's
  // programs can fail here; Started empties its folder first.
  QFile Failing(Bin + QStringLiteral("/backend/") + FFailingBackend);
  if (!Failing.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
      Failing.write(FailingBackendScript) != FailingBackendScript.size() || !Failing.setPermissions(OpenToAll))
    return false;
  // Closing writes out what is buffered, and Linux refuses to run a program that is still open for
  // writing.
  Failing.close();
  for (const QFileInfo& Entry : QDir(FMachinePrograms).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (Entry.fileName() != QLatin1String("backend") &&
        !QFile::link(Entry.absoluteFilePath(), Bin + QLatin1Char('/') + Entry.fileName()))
      return false;
  for (const QFileInfo& Backend : QDir(MachineBackends).entryInfoList(QDir::Files)) {
    const QString Linked = Bin + QStringLiteral("/backend/") + Backend.fileName();
    // A name the server's own backend took stays the server's.
    if (NamesIn(Bin + QStringLiteral("/backend")).contains(Backend.fileName()))
      continue;
    if (!QFile::link(Backend.absoluteFilePath(), Linked))
      return false;
  }
  return true;
}

bool TPrivatePrintServer::WriteConfiguration() const
{
  // One arg call fills all places together, so a "%" in a path is not taken for another place; %6
  // is used three times. RequestRoot must stay the folder LimitSpool mounts over.
  const QString Files =
      QStringLiteral("ServerRoot %1\nRequestRoot %2\nCacheDir %3\nStateDir %4\nTempDir %5\n"
                     "ErrorLog %6/error_log\nAccessLog %6/access_log\nPageLog %6/page_log\n"
                     "Printcap %7\nServerBin %8\nUser lp\nGroup lp\nSystemGroup root\n")
          .arg(At("conf"), At("spool"), At("cache"), At("state"), At("tmp"), At("log"), At("printcap"), At("bin"));
  // Requests pass without a password, so the tools in Admin never wait for one. PreserveJobHistory
  // keeps finished jobs for Jobs to list, and MaxJobs 0 sets no limit on them.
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

void TPrivatePrintServer::PointPrintingHere()
{
  // The variables hold for the whole process and are inherited by the programs it starts. Asking
  // for the socket's path also makes the shared folder if it is not there yet.
  qputenv("CUPS_SERVER", SharedSocket().toLocal8Bit());
  // The user's own default (lpoptions of the home folder or the machine)
  // would outrank the server's; a destination named here outranks both.
  qputenv("LPDEST", PdfQueue.toLocal8Bit());
  qunsetenv("PRINTER");
}

TPrivatePrintServer* TPrivatePrintServer::Started()
{
  // A running server is handed out again as it is. After a failure each call returns null at once;
  // after Stop the problem is still empty, so a new start follows.
  if (!Instance() && StartProblem().isEmpty()) {
    QString Problem;
    // A server stopped before leaves its programs, queues and outputs behind.
    if (!SharedFolder().isValid())
      StartProblem() = QStringLiteral("the private print server's folder could not be made");
    else if (!Emptied(SharedFolder().path()))
      StartProblem() = QStringLiteral("the private print server's folder could not be emptied for a new start");
    else if (std::unique_ptr<TPrivatePrintServer> Server = StartIn(SharedFolder().path(), MachineCupsPrograms, Problem))
      Instance() = std::move(Server);
    else
      StartProblem() = Problem;
  }
  return Instance().get();
}

std::unique_ptr<TPrivatePrintServer> TPrivatePrintServer::StartIn(const QString& Root, const QString& MachinePrograms,
                                                                  QString& Problem)
{
  // The constructor is private, which make_unique could not call.
  std::unique_ptr<TPrivatePrintServer> Server(new TPrivatePrintServer(Root, MachinePrograms));
  // When Start fails after the launch, say at a queue, the destructor of Server ends the daemon
  // here.
  if (!Server->Start(Problem))
    return nullptr;
  return Server;
}

QString TPrivatePrintServer::Problem()
{
  return StartProblem();
}

void TPrivatePrintServer::Stop()
{
  // The destructor waits for the daemon's end, so the folder can be emptied by the next Started.
  Instance().reset();
}

bool TPrivatePrintServer::Hang() const
{
  // SIGSTOP cannot be caught or ignored. The kernel still queues connections on the listening
  // socket while the process stands still.
  return FDaemon && FDaemon->state() == QProcess::Running &&
         ::kill(static_cast<pid_t>(FDaemon->processId()), SIGSTOP) == 0;
}

bool TPrivatePrintServer::Resume() const
{
  return FDaemon && ::kill(static_cast<pid_t>(FDaemon->processId()), SIGCONT) == 0;
}

TPrivatePrintServer::~TPrivatePrintServer()
{
  // FDaemon is null when Start gave up before the launch. A stopped process acts on SIGTERM only
  // once it continues, hence Resume before it.
  if (!FDaemon || FDaemon->state() == QProcess::NotRunning)
    return;
  // A daemon left hanging by a test still ends.
  Resume();
  ::kill(static_cast<pid_t>(FDaemon->processId()), SIGTERM);
  // After 30 seconds the wait ends, and the destructor of QProcess kills a daemon that is still
  // there.
  FDaemon->waitForFinished(30000);
}

bool TPrivatePrintServer::Start(QString& Problem)
{
  // Making a mount namespace and mounting over /etc/cups need root's rights.
  if (::geteuid() != 0) {
    Problem = QStringLiteral("a private cupsd with a CUPS-PDF queue runs only as root");
    return false;
  }
  for (const QString& Needed :
       {QStringLiteral("/usr/sbin/cupsd"), FMachinePrograms + QStringLiteral("/backend/cups-pdf"), CupsPdfPpd})
    if (!QFile::exists(Needed)) {
      Problem = Needed + QStringLiteral(" (cups, printer-driver-cups-pdf)");
      return false;
    }
  // The folders come first: the other two steps write into bin, conf and etc-cups.
  if (!MakeFolders() || !MakePrograms() || !WriteConfiguration()) {
    Problem = QStringLiteral("the private print server's folder could not be written");
    return false;
  }
  // In a mount namespace of its own the daemon and its backends see the
  // folder's settings as /etc/cups; the exec keeps one process id from
  // unshare to cupsd, which ends with this program should it die first.
  FDaemon = std::make_unique<QProcess>();
  FDaemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  FDaemon->setStandardOutputFile(At("log/daemon_output"));
  // Runs in the child before unshare, and the setting survives each exec up to cupsd. Linux ties
  // it to the thread that started the child, so that thread must live as long as the daemon is
  // needed.
  FDaemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // The shell gets the paths as $0, $1 and $2 instead of in its text, so spaces in them do no
  // harm. Private propagation keeps the bind mount out of the machine's view, and -f keeps cupsd
  // in the foreground as the process QProcess watches.
  FDaemon->start(QStringLiteral("unshare"),
                 {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                  QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("mount --bind \"$0\" /etc/cups && exec /usr/sbin/cupsd -f -c \"$1\" -s \"$2\""),
                  At("etc-cups"), At("conf/cupsd.conf"), At("conf/cups-files.conf")});
  // waitForStarted tells only that unshare was launched; the server is ready once lpstat reports
  // the scheduler running.
  const bool Listening = FDaemon->waitForStarted(30000) &&
                         QTest::qWaitFor(
                             [this] {
                               // The state is asked first, so no lpstat is run for a daemon that
                               // has ended.
                               return FDaemon->state() == QProcess::Running &&
                                      Lpstat({QStringLiteral("-r")}).contains(QStringLiteral("is running"));
                             },
                             30000);
  if (!Listening) {
    Problem = QStringLiteral("the private cupsd did not start; see %1").arg(At("log"));
    return false;
  }
  // This -E must follow -p and the queue's name, where it enables the queue and lets it accept
  // jobs; ahead of them lpadmin takes it as a wish for encryption.
  const QStringList Queue{QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                          QStringLiteral("-P"), CupsPdfPpd};
  // Each queue is added before it is made the default, disabled, set to reject or deleted, as
  // those steps need it to exist. The first failing step ends the chain and leaves its message in
  // Problem. The abort-job policy drops a failed job and keeps the failing queue going for the
  // next one.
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
                FFailingBackend + QStringLiteral(":/"), QStringLiteral("-o"),
                QStringLiteral("printer-error-policy=abort-job")},
               Problem);
}

bool TPrivatePrintServer::Admin(const QString& Program, const QStringList& Arguments, QString& Problem) const
{
  QProcess Tool;
  // Naming the socket with -h reaches this very server, also one from StartIn, whatever
  // CUPS_SERVER says.
  Tool.start(Program, QStringList{QStringLiteral("-h"), Socket()} + Arguments);
  if (Tool.waitForFinished(30000) && Tool.exitStatus() == QProcess::NormalExit && Tool.exitCode() == 0)
    return true;
  // Problem is written only on failure. The message leaves out the -h part, as in "cupsdisable
  // VmStopped failed: " and the tool's own words.
  Problem = QStringLiteral("%1 %2 failed: %3")
                .arg(Program, Arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(Tool.readAllStandardError()));
  return false;
}

QString TPrivatePrintServer::Lpstat(const QStringList& Arguments) const
{
  QProcess Tool;
  Tool.start(QStringLiteral("lpstat"), QStringList{QStringLiteral("-h"), Socket()} + Arguments);
  // The result is not looked at: an lpstat that fails or takes too long yields what it wrote so
  // far, perhaps nothing.
  Tool.waitForFinished(30000);
  return QString::fromLocal8Bit(Tool.readAllStandardOutput());
}

QStringList TPrivatePrintServer::OutputFiles() const
{
  // QDir::Time alone puts the newest first; Reversed turns that into oldest first.
  const QFileInfoList Files =
      QDir(At("out")).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
  QStringList Paths;
  for (const QFileInfo& File : Files)
    Paths << File.absoluteFilePath();
  return Paths;
}

QStringList TPrivatePrintServer::Jobs() const
{
  // Without "-W all" lpstat leaves out completed jobs. Skipping empty parts drops the piece after
  // the last line break.
  return Lpstat({QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")})
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool TPrivatePrintServer::WaitForOutputs(int Count) const
{
  return QTest::qWaitFor(
      [&] {
        // More files than Count also satisfy this, and lpstat runs only once enough are there.
        // Held jobs and those waiting in a stopped queue count as not completed, so one left
        // behind makes the wait last its full minute.
        return OutputFiles().size() >= Count &&
               Lpstat({QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o")}).isEmpty();
      },
      60000);
}

bool TPrivatePrintServer::Cancel(int Id) const
{
  // The tool's message is dropped; the caller learns only whether the cancelling worked.
  QString Problem;
  return Admin(QStringLiteral("cancel"), {QString::number(Id)}, Problem);
}

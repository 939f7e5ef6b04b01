/*
 * Helpers for settings and data folders, file names, copying and deleting, ZIP archives,
 * processes, server addresses, waiting, and length-prefixed texts in streams. The functions keep
 * no state of their own between calls; settings lie in the registry and are read anew each time.
 * Several functions join folder and name by plain concatenation, so a missing trailing '/' gives a
 * wrong path. Most failures come back as false, -1 or an empty value, while the stream helpers
 * throw.
 */
#include "common/uCommon.h"

#include "platform/Exceptions.h"
#include "platform/HttpClient.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/Registry.h"
#include "platform/Units.h"
#include "platform/ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QtEndian>

#include <filesystem>
#include <system_error>

namespace {

const QString ShellFoldersKey =
    QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
// UpdateKey.cpp keeps its own copy of this path; both must stay equal, or the server addresses and
// the user's update key would be read from different places.
const QString DesignerKey = QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG");
const QString DownloadServerValue = QStringLiteral("DownloadServer");
// A reserved name that never resolves, until a deployment names its server.
const QString DefaultDownloadServerRoot = QStringLiteral("https://download.invalid");
const QString WebServerValue = QStringLiteral("WebServer");
const QString DefaultWebServerRoot = QStringLiteral("https://www.quorvel.invalid");

constexpr int ProcessEndGraceMs = 2000;

struct TBaseDirectoryRule {
  QString ProgramName;
  TRegistryRoot Root;
  QString Key;
  // Below the documents folder; empty means the program's own folder.
  QString DocumentsSubfolder;
  // Whether GetBaseDirectory stores the fallback it chose, so that later calls find it as the
  // setting.
  bool WriteBack;
};

const TBaseDirectoryRule BaseDirectoryRules[] = {
    {"VantaMark9", TRegistryRoot::CurrentUser, "\\Software\\Quorvel\\Vanta Mark9", "Quorvel/VantaMark9/", true},
    {"VantaMark9_ENG", TRegistryRoot::CurrentUser, DesignerKey, "Quorvel/VantaMark9_ENG/", true},
    {"VantaMark8", TRegistryRoot::CurrentUser, "\\Software\\Quorvel\\Vanta Mark8", "Quorvel/VantaMark8/", true},
    {"CDVantaMark", TRegistryRoot::LocalMachine, "\\Software\\Quorvel\\CD Vanta Mark", "", false},
    {"PhotoVantaMark", TRegistryRoot::CurrentUser, "\\Software\\Quorvel\\Photo Vanta Mark", "", true},
};

const TBaseDirectoryRule* FindBaseDirectoryRule(const QString& ProgramName)
{
  for (const TBaseDirectoryRule& rule : BaseDirectoryRules) {
    if (rule.ProgramName == ProgramName)
      return &rule;
  }
  return nullptr;
}

// With documents in /home/u/Documents, VantaMark8 gets /home/u/Documents/Quorvel/VantaMark8/. The
// folder is neither checked nor created here.
QString BaseDirectoryFallback(const TBaseDirectoryRule& Rule)
{
  if (Rule.DocumentsSubfolder.isEmpty())
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
  return GetShellFolder(QStringLiteral("Personal")) + QLatin1Char('/') + Rule.DocumentsSubfolder;
}

// Needed because QFileInfo sees an empty file name in 'a/b/'. The root '/' shrinks to an empty
// text, which ShellCopyFiles refuses as a target and ShellDeleteFolder refuses altogether.
QString WithoutTrailingSeparators(const QString& Path)
{
  QString path = Path;
  while (path.endsWith(QLatin1Char('/')))
    path.chop(1);
  return path;
}

// The file name part: everything after the last "/".
QString FileNamePart(const QString& FileName)
{
  return FileName.mid(FileName.lastIndexOf(QLatin1Char('/')) + 1);
}

std::filesystem::path FileSystemPath(const QString& Path)
{
  return std::filesystem::path(QFile::encodeName(Path).toStdString());
}

// "x.txt" becomes "x - Copy.txt", then "x - Copy (2).txt" and so on.
QString CollisionFreeName(const QString& Target, bool IsFolder)
{
  const QFileInfo target(Target);
  QString stem = target.fileName();
  QString extension;
  const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
  // A dot at position 0 starts a hidden name, not an extension: '.profile' becomes '.profile -
  // Copy'. Folders keep their dots, so 'v1.2' becomes 'v1.2 - Copy'.
  if (!IsFolder && dot > 0) {
    extension = stem.mid(dot);
    stem.truncate(dot);
  }
  for (int copy = 1;; ++copy) {
    const QString suffix = copy == 1 ? QStringLiteral(" - Copy") : QStringLiteral(" - Copy (%1)").arg(copy);
    const QString candidate = target.dir().filePath(stem + suffix + extension);
    // exists() follows links and is false for a dangling one, so links are asked about separately;
    // otherwise a name taken by such a link would count as free.
    if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
      return candidate;
  }
}

bool IsInsideFolder(const QString& Path, const QString& Folder)
{
  const QString folder = QDir::cleanPath(QFileInfo(Folder).absoluteFilePath());
  const QString path = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
  // The added '/' keeps a sibling out: '/a/bc' starts with '/a/b' but not with '/a/b/'. The folder
  // itself counts as inside.
  return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool NameMatchesExactly(const QString& ExecutableName, const QString& Text)
{
  QString wanted = Text;
  if (wanted.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) &&
      !ExecutableName.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
    wanted.chop(4);
  return ExecutableName.compare(wanted, Qt::CaseInsensitive) == 0;
}

QByteArray ReadExactly(QIODevice& Stream, qint64 Count)
{
  // Read in pieces so that a damaged count cannot ask for gigabytes up front.
  constexpr qint64 PieceSize = 64 * 1024;
  QByteArray bytes;
  while (bytes.size() < Count) {
    // Asks for no more than is left, so data after the text stays in the stream for the next read.
    // A count of 150000 takes at least three reads, of 65536, 65536 and 18928 bytes.
    const QByteArray piece = Stream.read(std::min(PieceSize, Count - bytes.size()));
    // No bytes means the end of the stream or an error; without the throw the loop would never
    // finish.
    if (piece.isEmpty())
      throw EReadError(QStringLiteral("Stream read error"));
    bytes += piece;
  }
  return bytes;
}

} // namespace

QString GetShellFolder(const QString& Name)
{
  TRegistry registry(TRegistryRoot::CurrentUser);
  if (registry.OpenKeyReadOnly(ShellFoldersKey) && registry.ValueExists(Name))
    return PathFromStored(registry.ReadString(Name));
  if (Name.compare(QStringLiteral("Personal"), Qt::CaseInsensitive) == 0)
    return DocumentsFolder();
  return {};
}

QString GetBaseDirectory(const QString& ProgramName)
{
  const TBaseDirectoryRule* rule = FindBaseDirectoryRule(ProgramName);
  if (!rule)
    return {};
  TRegistry registry(rule->Root);
  registry.OpenKey(rule->Key, true);
  QString path = PathFromStored(registry.ReadString(QStringLiteral("BaseDirectory")));
  registry.CloseKey();
  // An empty path is left empty; adding '/' would turn a missing setting into the root folder,
  // which exists and would be returned.
  if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
    path += QLatin1Char('/');
  if (!path.isEmpty() && QFileInfo(path).isDir())
    return path;
  path = BaseDirectoryFallback(*rule);
  if (rule->WriteBack) {
    registry.OpenKey(rule->Key, true);
    registry.WriteString(QStringLiteral("BaseDirectory"), path);
    registry.CloseKey();
  }
  return path;
}

QString GetFileExtWithoutDot(const QString& FileName)
{
  const QString name = FileNamePart(FileName);
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot + 1);
}

QString GetFileTitle(const QString& FileName)
{
  const QString name = FileNamePart(FileName);
  // Cuts at the first dot, where GetFileExtWithoutDot cuts at the last: 'a.tar.gz' gives the title
  // 'a' and the extension 'gz'. A name without a dot gives an empty title.
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.left(dot);
}

QString GetFileFolder(const QString& FileName)
{
  QString folder = FileName.left(FileName.lastIndexOf(QLatin1Char('/')) + 1);
  if (folder.endsWith(QLatin1Char('/')))
    folder.chop(1);
  return folder;
}

qint64 GetFileSizeByName(const QString& FileName)
{
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    return -1;
  return file.size();
}

// Ext must bring its dot: '.jpg' is known, but 'jpg', the form GetFileExtWithoutDot returns, is
// not.
bool IsKnownImageExt(const QString& Ext)
{
  static const QStringList knownExtensions = {".GIF", ".JPG", ".JPEG", ".BMP", ".PNG", ".EMF", ".WMF"};
  return knownExtensions.contains(Ext.toUpper());
}

void FindFilesRecursive(const QString& Folder, const QString& Mask, QStringList& List, bool Recurse)
{
  const QDir folder(Folder);
  // Qt's wildcard '*.*' asks for a dot in the name and would miss files such as 'README'.
  const QString filter = Mask == QStringLiteral("*.*") ? QStringLiteral("*") : Mask;
  const QStringList files = folder.entryList({filter}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& name : files)
    List.append(Folder + name);
  if (!Recurse)
    return;
  // Linked folders are left out, since a link to a parent folder would lead the recursion round in
  // circles.
  const QStringList subfolders =
      folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
  for (const QString& name : subfolders)
    FindFilesRecursive(Folder + name + QLatin1Char('/'), Mask, List, true);
}

bool ShellCopyFiles(const QString& Source, const QString& Target, bool RenameOnCollision)
{
  const QFileInfo source(WithoutTrailingSeparators(Source));
  QString target = WithoutTrailingSeparators(Target);
  if (!source.exists() || target.isEmpty())
    return false;
  // Comes before the collision test, so that the test and any new name apply to the file inside
  // the folder, not to the folder.
  if (source.isFile() && QFileInfo(target).isDir())
    target = QDir(target).filePath(source.fileName());
  // Runs before the check for a folder inside itself: '/d/a' copied onto itself becomes the
  // sibling '/d/a - Copy' and passes, while without renaming it is refused.
  if (RenameOnCollision && QFileInfo(target).exists())
    target = CollisionFreeName(target, source.isDir());
  // A folder copied into itself would never end.
  if (source.isDir() && IsInsideFolder(target, source.filePath()))
    return false;

  namespace fs = std::filesystem;
  // The overloads that take an error code report a failed file operation through it instead of
  // throwing. What was copied before a failure stays.
  std::error_code error;
  const fs::path to = FileSystemPath(target);
  fs::create_directories(to.parent_path(), error);
  if (error)
    return false;
  if (source.isDir())
    fs::copy(FileSystemPath(source.filePath()), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
  else
    fs::copy_file(FileSystemPath(source.filePath()), to, fs::copy_options::overwrite_existing, error);
  return !error;
}

bool ShellDeleteFolder(const QString& Folder, bool ToRecycleBin)
{
  // Without the trailing '/', the path of a link to a folder names the link itself, and remove_all
  // deletes that link and not what it points to.
  const QString path = WithoutTrailingSeparators(Folder);
  const QFileInfo folder(path);
  if (path.isEmpty() || (!folder.exists() && !folder.isSymLink()))
    return false;
  if (ToRecycleBin)
    return QFile::moveToTrash(path);
  std::error_code error;
  std::filesystem::remove_all(FileSystemPath(path), error);
  return !error;
}

void UnzipToFolder(const QString& Folder, const QString& ZipFile)
{
  // UnzipArchive takes the archive first, ZipFolder below takes the folder first. Both arguments
  // are QString, so the compiler would not catch a swap.
  UnzipArchive(ZipFile, Folder);
}

void ZipAddFolder(const QString& Folder, const QString& ZipFile)
{
  ZipFolder(Folder, ZipFile);
}

int FindProcessIdByName(const QString& Text)
{
  // Every name contains the empty text, so without this test the first running process would
  // match.
  if (Text.isEmpty())
    return -1;
  for (const TRunningProcess& process : RunningProcesses()) {
    if (process.ExecutableName.contains(Text, Qt::CaseInsensitive))
      return process.Id;
  }
  return -1;
}

void KillProcessByName(const QString& Text)
{
  for (const TRunningProcess& process : RunningProcesses()) {
    if (NameMatchesExactly(process.ExecutableName, Text)) {
      EndProcess(process.Id, ProcessEndGraceMs);
      // Only the first match is ended; further instances keep running.
      return;
    }
  }
}

QString RunCommandCapture(const QString& Program, const QStringList& Arguments, const QString& Folder)
{
  QProcess process;
  process.setWorkingDirectory(Folder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  // The command reads from this program's own standard input.
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  process.start(Program, Arguments);
  // -1 means no time limit: the call blocks its thread, without running the event loop, until the
  // command ends. The exit code is not reported, so callers see a failing command only by its
  // text.
  if (!process.waitForStarted(-1))
    return {};
  // The wait keeps draining the output, so a talkative command cannot stall on a full pipe.
  process.waitForFinished(-1);
  return QString::fromLocal8Bit(process.readAll());
}

QString GetFileVersionText(const QString& FileName)
{
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  // A file that does not exist has an empty canonical path, so it cannot pass for the running
  // program. Links are resolved on both sides.
  if (FileName.isEmpty() || QFileInfo(FileName).canonicalFilePath() != program)
    return QStringLiteral("unknown");
  const QString version = QCoreApplication::applicationVersion();
  return version.isEmpty() ? QStringLiteral(VM_PROJECT_VERSION) : version;
}

int GetWindowsVersionCode()
{
  // The code of a current NT-family system, which keeps every caller on its modern path.
  return 16;
}

void SetBrowserEmulation()
{
  // Web pages open in the desktop's browser; there is no embedded browser to configure.
}

QString ServerSetting(const QString& Value, const QString& Default)
{
  TRegistry registry(TRegistryRoot::CurrentUser);
  if (registry.OpenKeyReadOnly(DesignerKey)) {
    const QString root = registry.ReadString(Value);
    if (!root.isEmpty())
      return root;
  }
  return Default;
}

QString HttpsAddressProblem(const QString& Root, const QString& Setting, const QString& Carried)
{
  const QUrl Address(Root.trimmed());
  if (Address.scheme() == QLatin1String("https") && !Address.host().isEmpty())
    return {};
  // Only the scheme and host are shown: the rest may carry a key.
  return QStringLiteral("The setting '%1' names %2, which is not an HTTPS address; %3 over HTTPS only.")
      .arg(Setting,
           Address.host().isEmpty() ? QStringLiteral("'%1'").arg(Root.left(255))
                                    : QStringLiteral("%1://%2").arg(Address.scheme(), Address.host()),
           Carried);
}

QString DownloadServerRoot()
{
  return ServerSetting(DownloadServerValue, DefaultDownloadServerRoot);
}

QString WebServerRoot()
{
  return ServerSetting(WebServerValue, DefaultWebServerRoot);
}

bool CheckInternetConnection()
{
  return CheckInternetConnection(DownloadServerRoot());
}

bool CheckInternetConnection(const QString& ServerRoot)
{
  THttpClient client(InternetCheckLimits.SilenceMs);
  client.SetSizeLimit(InternetCheckLimits.SizeLimit);
  client.SetDeadlineMs(InternetCheckLimits.DeadlineMs);
  return InternetCheckPassed(client.Get(QUrl(ServerRoot)).HttpStatus);
}

bool InternetCheckPassed(int HttpStatus)
{
  // The status is the answer; the page after it, cut short at the size limit
  // or not, adds nothing.
  return HttpStatus >= 200 && HttpStatus <= 299;
}

void WaitWithMessages(int Milliseconds)
{
  QElapsedTimer clock;
  clock.start();
  // Runs at least once, so even 0 handles the events already waiting. If they take 30 ms of 100,
  // the timer gets the other 70. Handlers run during the wait and may call back into the caller's
  // code.
  do {
    QCoreApplication::processEvents();
    const qint64 remaining = Milliseconds - clock.elapsed();
    if (remaining > 0) {
      // Sleep in the event loop instead of spinning; any message wakes it.
      QEventLoop loop;
      QTimer::singleShot(static_cast<int>(remaining), Qt::PreciseTimer, &loop, &QEventLoop::quit);
      loop.exec();
    }
  } while (clock.elapsed() < Milliseconds);
}

void SetFormFont(QWidget* Form, const QString& FontName, int FontSize)
{
  QFont font = Form->font();
  font.setFamily(FontName);
  font.setPointSize(FontSize);
  Form->setFont(font);
  Form->update();
}

int64_t MmToPixelsZoomed(long double Mm, int Zoom)
{
  const QScreen* screen = QGuiApplication::primaryScreen();
  const long double pixelsPerInch = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
  return MMToPixels(Mm, ZoomedPpi(pixelsPerInch, Zoom));
}

void WriteAnsiString(QIODevice& Stream, const QByteArray& Text)
{
  // Count and text go out in one write, so one comparison catches any short write. 'abc' becomes
  // 03 00 00 00 61 62 63.
  QByteArray bytes(4, '\0');
  qToLittleEndian(static_cast<quint32>(Text.size()), bytes.data());
  bytes += Text;
  if (Stream.write(bytes) != bytes.size())
    throw EWriteError(QStringLiteral("Stream write error"));
}

QByteArray ReadAnsiString(QIODevice& Stream)
{
  // The count is read as unsigned and widened to 64 bits, so it cannot be negative; 0 gives an
  // empty text without touching the stream again.
  const QByteArray count = ReadExactly(Stream, 4);
  return ReadExactly(Stream, qFromLittleEndian<quint32>(count.constData()));
}

#pragma once

#include "platform/HttpExchange.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class QIODevice;
class QWidget;

// Folders. Paths use "/" and folders that end with a separator end with "/".

// The named shell folder from the current user's shell-folder settings;
// "Personal" falls back to the documents folder. Empty when unknown.
QString GetShellFolder(const QString& Name);

// The data folder of the named program, with trailing "/"; empty for an
// unknown name.
QString GetBaseDirectory(const QString& ProgramName);

// File names and files.
QString GetFileExtWithoutDot(const QString& FileName);
QString GetFileTitle(const QString& FileName);
QString GetFileFolder(const QString& FileName);
qint64 GetFileSizeByName(const QString& FileName);
bool IsKnownImageExt(const QString& Ext);
// Folder must end with "/". Matches in a folder come before those of its
// subfolders; "*.*" matches every file.
void FindFilesRecursive(const QString& Folder, const QString& Mask, QStringList& List, bool Recurse);

// Copies a file or a folder to Target, silently, replacing what is there or,
// with RenameOnCollision, choosing a new name ("x - Copy.txt"). A file copied
// onto an existing folder lands inside it.
bool ShellCopyFiles(const QString& Source, const QString& Target, bool RenameOnCollision);
bool ShellDeleteFolder(const QString& Folder, bool ToRecycleBin);

// ZIP archives; both throw EZipError. Unpacking is all or nothing: a refused
// or damaged archive leaves Folder as it was (see UnzipArchive).
void UnzipToFolder(const QString& Folder, const QString& ZipFile);
void ZipAddFolder(const QString& Folder, const QString& ZipFile);

// Processes. FindProcessIdByName matches names that contain Text (an empty
// text matches none); KillProcessByName ends only a process whose program is
// named Text (".exe" may be left on), asking it to end before killing it.
int FindProcessIdByName(const QString& Text);
void KillProcessByName(const QString& Text);
// Runs Program with Arguments as they are (no shell) in Folder, waits until
// it ends and returns what it wrote to standard output and standard error;
// empty when it cannot be started.
QString RunCommandCapture(const QString& Program, const QStringList& Arguments, const QString& Folder);

// System, network and user interface.
QString GetFileVersionText(const QString& FileName);
int GetWindowsVersionCode();
void SetBrowserEmulation();
// A server address or service value from the designer's settings, or its
// default when the setting is missing or empty.
QString ServerSetting(const QString& Value, const QString& Default);
// Why the address Root, the value of the setting named Setting, cannot carry
// what Carried says ("updates are downloaded"): it is not an HTTPS address
// with a host, and plain HTTP would show every request, keys included, to
// anyone on the way and let them change the answers. Empty when it can.
QString HttpsAddressProblem(const QString& Root, const QString& Setting, const QString& Carried);
// The download server's root address (setting "DownloadServer" of the
// designer's key).
QString DownloadServerRoot();
// The maker's web server (setting "WebServer"): its home page and help pages.
QString WebServerRoot();
// The internet check: the download server's root answers with a success
// status. It reads a few kilobytes at most, so a root that sends a huge page
// still passes quickly and costs no memory.
inline constexpr THttpLimits InternetCheckLimits{4 * 1024, 10000, 5000};
bool CheckInternetConnection();
// The same check of another server's root.
bool CheckInternetConnection(const QString& ServerRoot);
bool InternetCheckPassed(int HttpStatus);
void WaitWithMessages(int Milliseconds);
void SetFormFont(QWidget* Form, const QString& FontName, int FontSize);
int64_t MmToPixelsZoomed(long double Mm, int Zoom);

// Single-byte texts in streams: a 32-bit little-endian byte count, then the
// bytes. Short streams throw EReadError, failed writes EWriteError.
void WriteAnsiString(QIODevice& Stream, const QByteArray& Text);
QByteArray ReadAnsiString(QIODevice& Stream);

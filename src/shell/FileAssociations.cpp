/*
 * Builds a desktop entry and a MIME package as text, and writes each below the data folder when
 * the file there differs. The desktop's cache tools are started once if at least one of the two
 * was written. A write that fails counts as not written, so the answer false covers both "already
 * right" and "could not write".
 */
#include "shell/FileAssociations.h"

#include "platform/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

const QString DesignFileMimeType = QStringLiteral("application/x-quorvel-vantamark");
const QString DesktopEntryPath = QStringLiteral("applications/quorvel-vantamark9.desktop");
const QString MimePackagePath = QStringLiteral("mime/packages/quorvel-vantamark.xml");
const QString DesignerIconName = QStringLiteral("quorvel-vantamark9");

namespace {

const QStringList DesignExtensions = {"kvz", "kvf", "kvn", "kvm", "kvt", "kvo"};

QString DesktopEntry(const QString& ProgramPath)
{
  // Exec arguments with blanks or quotes must be quoted for the desktop.
  QString Program = ProgramPath;
  // Backslashes are doubled before quotes are escaped; the other way round would double the
  // backslash that each escaped quote has just gained.
  Program.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
  // One arg call fills all three places in a single pass, so a "%2" inside the program path stays
  // as it is. "%f" has no digit and is left for the desktop, which puts the opened file there.
  return QStringLiteral("[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Quorvel Vanta Mark 9\n"
                        "Exec=\"%1\" %f\n"
                        "Icon=%2\n"
                        "MimeType=%3;\n"
                        "Categories=Office;Publishing;\n"
                        "Terminal=false\n")
      .arg(Program, DesignerIconName, DesignFileMimeType);
}

QString MimePackage()
{
  QString Globs;
  // The extension "kvz" becomes the glob "*.kvz", one line for each extension.
  for (const QString& Extension : DesignExtensions)
    Globs += QStringLiteral("    <glob pattern=\"*.%1\"/>\n").arg(Extension);
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                        "  <mime-type type=\"%1\">\n"
                        "    <comment>Quorvel Vanta Mark 9</comment>\n"
                        "%2"
                        "  </mime-type>\n"
                        "</mime-info>\n")
      .arg(DesignFileMimeType, Globs);
}

// Writes Text to FileName unless it already holds it; true when written.
bool WriteWhenDifferent(const QString& FileName, const QString& Text)
{
  const QByteArray Bytes = Text.toUtf8();
  QFile Existing(FileName);
  if (Existing.open(QIODevice::ReadOnly) && Existing.readAll() == Bytes)
    return false;
  // The old file must not be held open while its replacement is put in its place.
  Existing.close();
  if (!QDir().mkpath(QFileInfo(FileName).path()))
    return false;
  TFileReplacement File(FileName);
  if (!File.open(QIODevice::WriteOnly))
    return false;
  File.write(Bytes);
  return File.Commit();
}

// Lets the desktop pick up the new files; its caches are rebuilt in the
// background, so the start does not wait. A folder the desktop does not
// search needs no caches.
void RefreshDesktopCaches(const QString& DataFolder)
{
  // Standard locations come without a trailing slash, so the folder is cleaned before it is
  // compared.
  const QStringList Searched = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  if (!Searched.contains(QDir::cleanPath(DataFolder)))
    return;
  const QString MimeTool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
  if (!MimeTool.isEmpty())
    QProcess::startDetached(MimeTool, {DataFolder + QStringLiteral("/mime")});
  const QString DesktopTool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
  if (!DesktopTool.isEmpty())
    QProcess::startDetached(DesktopTool, {DataFolder + QStringLiteral("/applications")});
}

} // namespace

bool RegisterDesignFileTypes(const QString& DataFolder, const QString& ProgramPath)
{
  // An empty folder would turn both paths into relative ones, below the current directory.
  if (DataFolder.isEmpty())
    return false;
  const QDir Folder(DataFolder);
  // Both writes run before their results are joined; calling them inside the || would skip the
  // second whenever the first wrote.
  const bool WroteEntry = WriteWhenDifferent(Folder.filePath(DesktopEntryPath), DesktopEntry(ProgramPath));
  const bool WroteType = WriteWhenDifferent(Folder.filePath(MimePackagePath), MimePackage());
  if (WroteEntry || WroteType)
    RefreshDesktopCaches(DataFolder);
  return WroteEntry || WroteType;
}

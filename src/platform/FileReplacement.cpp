#include "platform/FileReplacement.h"

#include "platform/UnfinishedReplacements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

std::optional<qint64>& DiskRoom()
{
  static std::optional<qint64> room;
  return room;
}

QString ErrorText(int Error)
{
  return QString::fromLocal8Bit(std::strerror(Error));
}

// A short name of its own in the file's folder: a name built from a long
// file name could pass the file system's limit where the file's own does not.
int CreateTemporaryBeside(const QString& FileName, QString& Temporary)
{
  const QString folder = QFileInfo(FileName).absolutePath();
  for (int attempt = 0; attempt < 100; ++attempt) {
    Temporary = QDir(folder).filePath(
        QStringLiteral("%1%2-%3")
            .arg(QLatin1String(ReplacementTemporaryPrefix))
            .arg(QCoreApplication::applicationPid())
            .arg(QRandomGenerator::global()->generate64(), ReplacementTemporaryMarkLength, 16, QLatin1Char('0')));
    const int descriptor = ::open(QFile::encodeName(Temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                  S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
    if (descriptor >= 0 || errno != EEXIST)
      return descriptor;
  }
  return -1;
}

} // namespace

TFileReplacement::TFileReplacement(const QString& FileName, TDurability Durability)
    : FFileName(FileName), FDurability(Durability)
{
}

TFileReplacement::~TFileReplacement()
{
  Discard();
}

bool TFileReplacement::open(OpenMode Mode)
{
  if (isOpen() || (Mode & ReadOnly) || !(Mode & WriteOnly)) {
    setErrorString(QStringLiteral("Cannot write \"%1\": it can only be opened once, for writing").arg(FFileName));
    return false;
  }
  FFailed = false;
  FFinished = false;
  if (QFileInfo(FFileName).isDir()) {
    setErrorString(QStringLiteral("Cannot write \"%1\": a folder has that name").arg(FFileName));
    FFailed = true;
    return false;
  }
  FDescriptor = CreateTemporaryBeside(FFileName, FTemporary);
  if (FDescriptor < 0) {
    const int error = errno;
    FTemporary.clear();
    return Fail(QStringLiteral("write"), error);
  }
  // A file replaced keeps who may read it; a new one gets the rights the
  // temporary file was created with.
  struct stat old {};
  if (::stat(QFile::encodeName(FFileName).constData(), &old) == 0)
    ::fchmod(FDescriptor, old.st_mode & 07777);
  return QIODevice::open(WriteOnly | Unbuffered);
}

bool TFileReplacement::seek(qint64 Position)
{
  if (FDescriptor < 0 || FFailed || ::lseek(FDescriptor, Position, SEEK_SET) != Position)
    return false;
  return QIODevice::seek(Position);
}

qint64 TFileReplacement::readData(char*, qint64)
{
  return -1;
}

qint64 TFileReplacement::writeData(const char* Data, qint64 Size)
{
  if (FDescriptor < 0 || FFailed)
    return -1;
  qint64 done = 0;
  while (done < Size) {
    qint64 allowed = Size - done;
    if (const std::optional<qint64>& room = DiskRoom()) {
      const qint64 left = *room - (pos() + done);
      if (left <= 0) {
        Fail(QStringLiteral("write"), ENOSPC);
        return -1;
      }
      allowed = std::min(allowed, left);
    }
    const ssize_t written = ::write(FDescriptor, Data + done, static_cast<size_t>(allowed));
    if (written < 0) {
      if (errno == EINTR)
        continue;
      Fail(QStringLiteral("write"), errno);
      return -1;
    }
    done += written;
  }
  return done;
}

bool TFileReplacement::Fail(const QString& Action, int Error)
{
  if (!FFailed)
    setErrorString(QStringLiteral("Cannot %1 \"%2\": %3").arg(Action, FFileName, ErrorText(Error)));
  FFailed = true;
  return false;
}

bool TFileReplacement::Finish()
{
  if (FFinished)
    return true;
  if (FDescriptor < 0) {
    if (!FFailed)
      setErrorString(QStringLiteral("Cannot write \"%1\": the file was not opened").arg(FFileName));
    Discard();
    return false;
  }
  if (!FFailed && FDurability == TDurability::OnDisk && ::fdatasync(FDescriptor) != 0)
    Fail(QStringLiteral("write"), errno);
  const int closed = ::close(FDescriptor);
  FDescriptor = -1;
  if (closed != 0)
    Fail(QStringLiteral("write"), errno);
  QIODevice::close();
  if (FFailed) {
    Discard();
    return false;
  }
  FFinished = true;
  return true;
}

bool TFileReplacement::Commit()
{
  if (!Finish())
    return false;
  if (std::rename(QFile::encodeName(FTemporary).constData(), QFile::encodeName(FFileName).constData()) != 0) {
    Fail(QStringLiteral("replace"), errno);
    Discard();
    return false;
  }
  FTemporary.clear();
  return true;
}

QString TFileReplacement::ReleaseTemporary()
{
  const QString temporary = FFinished ? FTemporary : QString();
  if (FFinished)
    FTemporary.clear();
  return temporary;
}

void TFileReplacement::CloseDescriptor()
{
  if (FDescriptor >= 0)
    ::close(FDescriptor);
  FDescriptor = -1;
}

void TFileReplacement::Discard()
{
  CloseDescriptor();
  if (isOpen())
    QIODevice::close();
  if (!FTemporary.isEmpty())
    ::unlink(QFile::encodeName(FTemporary).constData());
  FTemporary.clear();
  FFinished = false;
}

bool ReplaceFileContent(const QString& FileName, const QByteArray& Bytes, QString* Why,
                        TFileReplacement::TDurability Durability)
{
  TFileReplacement file(FileName, Durability);
  const bool replaced = file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size() && file.Commit();
  if (!replaced && Why != nullptr)
    *Why = file.errorString();
  return replaced;
}

TScopedDiskRoom::TScopedDiskRoom(qint64 FreeBytes)
{
  DiskRoom() = FreeBytes;
}

TScopedDiskRoom::~TScopedDiskRoom()
{
  DiskRoom().reset();
}

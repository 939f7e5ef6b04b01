#pragma once

#include <QIODevice>
#include <QString>

// Writes a file's new content to a temporary file beside it and puts it in the
// file's place only when every byte has reached the disk. Each write goes
// straight to the file, unbuffered, so a full disk fails the write that meets
// it and no later flush can lose bytes silently; the first failure is kept and
// makes Commit refuse. Until Commit succeeds the old file stays as it was, and
// a replacement given up (or destroyed uncommitted) leaves no temporary file.
class TFileReplacement : public QIODevice {
public:
  // Working copies that live only as long as the program need not wait for
  // the disk; every file the user keeps does.
  enum class TDurability { OnDisk, WorkingCopy };

  explicit TFileReplacement(const QString& FileName, TDurability Durability = TDurability::OnDisk);
  ~TFileReplacement() override;
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // Creates the temporary file; only writing is supported.
  bool open(OpenMode Mode) override;
  bool isSequential() const override { return false; }
  bool seek(qint64 Position) override;

  // Puts all of the content on the disk under the temporary name, then moves
  // it over the file. False, with the reason in errorString(), when anything
  // failed; the file is then untouched and the temporary file gone.
  bool Commit();
  // Puts the content on the disk under the temporary name and closes it,
  // leaving the move to the caller (several files moved as one).
  bool Finish();
  // The finished temporary file, whose removal passes to the caller.
  QString ReleaseTemporary();
  // The finished temporary file, still this replacement's to move or remove:
  // what was written can be read back before Commit puts it in place.
  QString FinishedTemporary() const { return FFinished ? FTemporary : QString(); }
  void Discard();

  const QString& FileName() const { return FFileName; }
  // A write, the flush or the move failed; errorString() says why.
  bool Failed() const { return FFailed; }

protected:
  qint64 readData(char* Data, qint64 MaxSize) override;
  qint64 writeData(const char* Data, qint64 Size) override;

private:
  bool Fail(const QString& Action, int Error);
  void CloseDescriptor();

  QString FFileName;
  QString FTemporary;
  TDurability FDurability;
  int FDescriptor = -1;
  bool FFailed = false;
  bool FFinished = false;
};

// Replaces FileName by Bytes whole or not at all; Why gets the reason of a
// failure, naming the file.
bool ReplaceFileContent(const QString& FileName, const QByteArray& Bytes, QString* Why = nullptr,
                        TFileReplacement::TDurability Durability = TFileReplacement::TDurability::OnDisk);

// While one lives, every file replacement finds only FreeBytes of room: a
// write past that byte fails as on a full disk. Tests use it to see that a
// failed save leaves the old file and nothing else behind.
class TScopedDiskRoom {
public:
  explicit TScopedDiskRoom(qint64 FreeBytes);
  ~TScopedDiskRoom();
  TScopedDiskRoom(const TScopedDiskRoom&) = delete;
  TScopedDiskRoom& operator=(const TScopedDiskRoom&) = delete;
};

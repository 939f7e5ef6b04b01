#include "platform/PdfCrossReference.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Each entry of the table takes 20 bytes: a 10-digit offset, a 5-digit
// generation, its kind ('n' in use, 'f' free) and a two-byte line end.
constexpr qint64 EntrySize = 20;
// Entries read at once: a few tens of kilobytes whatever the file's size.
constexpr qint64 EntriesPerRead = 2048;
// The end of a file that names where its table starts fits in this.
constexpr qint64 TailSize = 1024;
// Bytes read at once while looking for an object's end.
constexpr qint64 ObjectChunk = 64 * 1024;

QByteArray ReadAt(QFile& File, qint64 Offset, qint64 Size)
{
  return File.seek(Offset) ? File.read(Size) : QByteArray();
}

} // namespace

TPdfCrossReference::TPdfCrossReference(QFile& File) : FFile(File)
{
  const qint64 TailStart = std::max<qint64>(0, File.size() - TailSize);
  const QString Tail = QString::fromLatin1(ReadAt(File, TailStart, TailSize));
  static const QRegularExpression StartXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
  const QRegularExpressionMatch Found = StartXref.match(Tail);
  if (Found.hasMatch())
    FStart = Found.captured(1).toLongLong();
  if (FStart < 0 || FStart >= File.size())
    FProblem = QStringLiteral("the file does not end as a PDF file does");
}

bool TPdfCrossReference::ForEachObject(const std::function<void(int Number, qint64 Offset)>& Visit)
{
  if (!FProblem.isEmpty())
    return false;
  // "xref", then sections of a first number and a count, each followed by its entries.
  static const QRegularExpression SectionHead(QStringLiteral("^\\s*(\\d+) (\\d+)\\s*\\n"));
  qint64 At = FStart;
  QByteArray Head = ReadAt(FFile, At, 64);
  if (!Head.startsWith("xref")) {
    FProblem = QStringLiteral("its table of objects is not where the file says");
    return false;
  }
  At += 4;
  for (;;) {
    Head = ReadAt(FFile, At, 64);
    const QRegularExpressionMatch Section = SectionHead.match(QString::fromLatin1(Head));
    if (!Section.hasMatch())
      return true; // the trailer follows the last section
    At += Section.capturedLength();
    const int First = Section.captured(1).toInt();
    const qint64 Count = Section.captured(2).toLongLong();
    for (qint64 Read = 0; Read < Count;) {
      const qint64 Entries = std::min(EntriesPerRead, Count - Read);
      const QByteArray Block = ReadAt(FFile, At, Entries * EntrySize);
      if (Block.size() != Entries * EntrySize) {
        FProblem = QStringLiteral("its table of objects ends early");
        return false;
      }
      for (qint64 n = 0; n < Entries; ++n) {
        const QByteArray Entry = Block.mid(n * EntrySize, EntrySize);
        bool Number = false;
        const qint64 Offset = Entry.left(10).toLongLong(&Number);
        if (!Number || (Entry[17] != 'n' && Entry[17] != 'f')) {
          FProblem = QStringLiteral("an entry of its table of objects cannot be read");
          return false;
        }
        if (Entry[17] == 'n')
          Visit(First + static_cast<int>(Read + n), Offset);
      }
      Read += Entries;
      At += Entries * EntrySize;
    }
  }
}

QByteArray PdfObjectAt(QFile& File, qint64 Offset, qint64 Most)
{
  QByteArray Object;
  while (Object.size() < Most) {
    const QByteArray Chunk = ReadAt(File, Offset + Object.size(), std::min(ObjectChunk, Most - Object.size()));
    if (Chunk.isEmpty())
      return {};
    // The end may straddle two chunks: look again from just before this one.
    const qsizetype From = std::max<qsizetype>(0, Object.size() - 6);
    Object += Chunk;
    if (const qsizetype End = Object.indexOf("endobj", From); End >= 0)
      return Object.left(End + 6);
  }
  return {};
}

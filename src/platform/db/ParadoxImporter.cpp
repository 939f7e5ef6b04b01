#include "platform/db/ParadoxImporter.h"

#include "platform/ContainedRun.h"
#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"
#include "platform/StoppableWait.h"
#include "platform/db/DbError.h"
#include "platform/db/ParadoxMemoFile.h"
#include "platform/db/WorkbookImporter.h"
#include "platform/sheet/Workbook.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

// pxlib declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <memory>

namespace {

// Paradox counts days from 1 January of year 1; pxlib's calendar counts them
// from its own day zero, this many days earlier.
constexpr long SerialDayOfYearOne = 1721425;
constexpr qint64 MillisecondsPerDay = 86'400'000;

[[noreturn]] void Fail(const QString& File, const QString& Why, TDbErrorKind Kind = TDbErrorKind::UnreadableFormat)
{
  throw EDatabaseError(Kind, QStringLiteral("'%1' cannot be read as a Paradox table: %2").arg(File, Why));
}

// pxlib reports through a handler; the first error is kept for the message.
void KeepFirstError(pxdoc_t*, int Level, const char* Message, void* Data)
{
  auto* Kept = static_cast<QString*>(Data);
  if (Level != PX_Warning && Kept->isEmpty())
    *Kept = QString::fromLocal8Bit(Message);
}

struct TParadoxCloser {
  void operator()(pxdoc_t* Document) const
  {
    PX_close(Document);
    PX_delete(Document);
  }
};

QDate DateOfDay(long Day)
{
  int Year = 0, Month = 0, Date = 0;
  PX_SdnToGregorian(Day + SerialDayOfYearOne, &Year, &Month, &Date);
  return QDate(Year, Month, Date);
}

QVariant MemoText(const QByteArray& Bytes, int CodePage)
{
  const qsizetype End = Bytes.indexOf('\0');
  return DecodeCodePageLeniently(End < 0 ? Bytes : Bytes.left(End), CodePage);
}

// The code page the table's header names, or the legacy one where it names
// none (tables older than Paradox 4) or one this system cannot decode.
int TableCodePage(const pxhead_t& Head)
{
  if (Head.px_doscodepage <= 0)
    return LegacyCodePage();
  try {
    DecodeCodePage(QByteArray(), Head.px_doscodepage);
    return Head.px_doscodepage;
  } catch (const EConvertError&) {
    return LegacyCodePage();
  }
}

// An empty field is all zero bytes. pxlib tests 4-byte fields as a long,
// which is 8 bytes here, so an empty one would read as the smallest number.
bool IsEmptyField(const char* Data, int Length)
{
  return std::all_of(Data, Data + Length, [](char Byte) { return Byte == 0; });
}

QVariant ValueOf(pxdoc_t* Document, char* Data, const pxfield_t& Field, int CodePage)
{
  if (Field.px_ftype != pxfAlpha && IsEmptyField(Data, Field.px_flen))
    return {};
  long Long = 0;
  short Short = 0;
  double Double = 0;
  char Byte = 0;
  switch (Field.px_ftype) {
  case pxfAlpha: {
    const QByteArray Bytes(Data, Field.px_flen);
    const qsizetype End = Bytes.indexOf('\0');
    return DecodeCodePageLeniently(End < 0 ? Bytes : Bytes.left(End), CodePage).trimmed();
  }
  case pxfDate:
    return PX_get_data_long(Document, Data, Field.px_flen, &Long) > 0 ? QVariant(DateOfDay(Long)) : QVariant();
  case pxfShort:
    return PX_get_data_short(Document, Data, Field.px_flen, &Short) > 0 ? QVariant(double(Short)) : QVariant();
  case pxfLong:
  case pxfAutoInc:
    return PX_get_data_long(Document, Data, Field.px_flen, &Long) > 0 ? QVariant(double(Long)) : QVariant();
  case pxfCurrency:
  case pxfNumber:
    return PX_get_data_double(Document, Data, Field.px_flen, &Double) > 0 ? QVariant(Double) : QVariant();
  case pxfLogical:
    return PX_get_data_byte(Document, Data, Field.px_flen, &Byte) > 0 ? QVariant(Byte != 0) : QVariant();
  case pxfTime:
    return PX_get_data_long(Document, Data, Field.px_flen, &Long) > 0 && Long >= 0 && Long < MillisecondsPerDay
               ? QVariant(QTime::fromMSecsSinceStartOfDay(static_cast<int>(Long)))
               : QVariant();
  case pxfTimestamp: {
    if (PX_get_data_double(Document, Data, Field.px_flen, &Double) <= 0 || !(Double >= 0) ||
        Double > 1e9 * MillisecondsPerDay)
      return {};
    const auto Milliseconds = static_cast<qint64>(Double);
    return QDateTime(DateOfDay(static_cast<long>(Milliseconds / MillisecondsPerDay)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(Milliseconds % MillisecondsPerDay)));
  }
  default:
    // Pictures, OLE objects and binary fields hold no text to merge; a
    // formatted memo's text is mixed with its formatting.
    return {};
  }
}

TWorksheet ReadWithPxlib(const QString& File)
{
  QString Error;
  const std::unique_ptr<pxdoc_t, TParadoxCloser> Document(PX_new3(&KeepFirstError, nullptr, nullptr, nullptr, &Error));
  if (!Document)
    Fail(File, QStringLiteral("there is not enough memory"));
  if (PX_open_file(Document.get(), QFile::encodeName(File).constData()) < 0)
    Fail(File, Error.isEmpty() ? QStringLiteral("its header is damaged") : Error);
  const pxhead_t& Head = *Document->px_head;
  if (Head.px_encryption != 0)
    Fail(File, QStringLiteral("the table is protected by a password"), TDbErrorKind::PasswordProtected);
  const int Fields = PX_get_num_fields(Document.get());
  const int Records = PX_get_num_records(Document.get());
  const int RecordBytes = PX_get_recordsize(Document.get());
  const pxfield_t* Field = PX_get_fields(Document.get());
  qint64 FieldBytes = 0;
  for (int Index = 0; Index < Fields; ++Index)
    FieldBytes += Field[Index].px_flen > 0 ? Field[Index].px_flen : RecordBytes + 1;
  if (Fields <= 0 || Field == nullptr || RecordBytes <= 0 || FieldBytes > RecordBytes || Records < 0)
    Fail(File, QStringLiteral("its field list is damaged"));
  if (qint64(Head.px_headersize) + qint64(Records) * RecordBytes > QFileInfo(File).size())
    Fail(File, QStringLiteral("the file was cut short: it names %1 records").arg(Records));

  TParadoxMemoFile Memos(File);
  const int CodePage = TableCodePage(Head);

  QList<TWorksheetCell> Cells;
  for (int Index = 0; Index < Fields; ++Index)
    Cells.append({0, Index, DecodeCodePageLeniently(QByteArray(Field[Index].px_fname), CodePage)});
  QByteArray Record(RecordBytes, '\0');
  for (int Row = 0; Row < Records; ++Row) {
    if (PX_get_record(Document.get(), Row, Record.data()) == nullptr)
      Fail(File, QStringLiteral("record %1 of %2 cannot be read").arg(Row + 1).arg(Records));
    char* Data = Record.data();
    for (int Index = 0; Index < Fields; Data += Field[Index].px_flen, ++Index) {
      const QVariant Value = Field[Index].px_ftype == pxfMemoBLOb
                                 ? MemoText(Memos.Bytes(QByteArrayView(Data, Field[Index].px_flen)), CodePage)
                                 : ValueOf(Document.get(), Data, Field[Index], CodePage);
      if (Value.isValid() && !(Value.typeId() == QMetaType::QString && Value.toString().isEmpty()))
        Cells.append({Row + 1, Index, Value});
    }
  }
  return TWorksheet(QFileInfo(File).fileName(), Cells);
}

} // namespace

TWorksheet TParadoxImporter::ReadTable(const QString& ParadoxFile)
{
  TStoppableWait Wait(QStringLiteral("Reading the table '%1'...").arg(QFileInfo(ParadoxFile).fileName()));
  const TContainedBounds Bounds{5 + static_cast<int>(QFileInfo(ParadoxFile).size() / (1024 * 1024)), 1024 * 1024,
                                [&Wait] { return Wait.KeepWaiting(); }};
  switch (RunContained(
      [&ParadoxFile] {
        try {
          ReadWithPxlib(ParadoxFile);
          return true;
        } catch (const EDatabaseError&) {
          return false;
        }
      },
      Bounds)) {
  case TContainedEnd::Finished:
  case TContainedEnd::Failed:
    return ReadWithPxlib(ParadoxFile);
  case TContainedEnd::Crashed:
    Fail(ParadoxFile, QStringLiteral("the file is damaged: reading it fails"));
  case TContainedEnd::OutOfMemory:
    Fail(ParadoxFile, QStringLiteral("there is not enough memory"));
  case TContainedEnd::Stopped:
    Fail(ParadoxFile, QStringLiteral("reading it was stopped"), TDbErrorKind::Stopped);
  case TContainedEnd::TimedOut:
  case TContainedEnd::Chattered:
    break;
  }
  Fail(ParadoxFile, QStringLiteral("the file is damaged: reading it does not come to an end"));
}

void TParadoxImporter::Import(const QString& ParadoxFile, QSqlDatabase& Target)
{
  const TWorksheet Sheet = ReadTable(ParadoxFile);
  Target.transaction();
  try {
    TWorkbookImporter::ImportTable(ParadoxFile, Sheet,
                                   QFileInfo(ParadoxFile).fileName().section(QLatin1Char('.'), 0, 0), Target);
  } catch (...) {
    Target.rollback();
    throw;
  }
  Target.commit();
}

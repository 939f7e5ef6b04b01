#include "platform/db/DbaseImporter.h"

#include "platform/LegacyCodePage.h"
#include "platform/db/DbError.h"
#include "platform/db/DbaseMemoFile.h"
#include "platform/db/WorkbookImporter.h"
#include "platform/sheet/Workbook.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <shapefil.h>

#include <memory>

namespace {

constexpr qint64 HeaderBytes = 32;
constexpr qint64 FieldBytes = 32;
constexpr char FieldsEnd = 0x0D;

[[noreturn]] void Fail(const QString& File, const QString& Why)
{
  throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                       QStringLiteral("'%1' cannot be read as a dBase table: %2").arg(File, Why));
}

quint16 Word(const QByteArray& Bytes, int At)
{
  return static_cast<quint16>(static_cast<unsigned char>(Bytes[At]) | static_cast<unsigned char>(Bytes[At + 1]) << 8);
}

// A character field may be wider than 255 bytes: its decimals byte is then
// the high byte of its width, and shapelib reads it so.
qint64 FieldWidth(const QByteArray& Fields, qint64 At)
{
  const auto Byte = [&](qint64 Offset) { return static_cast<qint64>(static_cast<unsigned char>(Fields[At + Offset])); };
  const char Type = Fields[At + 11];
  return Type == 'N' || Type == 'F' ? Byte(16) : Byte(16) + Byte(17) * 256;
}

// shapelib trusts the sizes a header states; they are checked against the
// file first, so that a damaged header is told instead of read past. Gives
// the table's version byte.
unsigned char CheckHeader(const QString& File)
{
  QFile Stream(File);
  if (!Stream.open(QIODevice::ReadOnly))
    Fail(File, Stream.errorString());
  const qint64 FileBytes = Stream.size();
  const QByteArray Head = Stream.read(HeaderBytes);
  if (Head.size() < HeaderBytes)
    Fail(File, QStringLiteral("the file is too short to hold a table"));
  const qint64 Records = Word(Head, 4) | static_cast<qint64>(Word(Head, 6)) << 16;
  const qint64 HeaderLength = Word(Head, 8);
  const qint64 RecordLength = Word(Head, 10);
  if (HeaderLength < HeaderBytes + FieldBytes + 1 || HeaderLength > FileBytes || RecordLength < 2)
    Fail(File, QStringLiteral("its header is damaged"));
  const QByteArray Fields = Stream.read(HeaderLength - HeaderBytes);
  qint64 Widths = 1;
  int Count = 0;
  for (qint64 At = 0; At + FieldBytes <= Fields.size() && Fields[At] != FieldsEnd; At += FieldBytes, ++Count)
    Widths += FieldWidth(Fields, At);
  if (Count == 0 || Widths > RecordLength)
    Fail(File, QStringLiteral("its field list is damaged"));
  if (HeaderLength + Records * RecordLength > FileBytes)
    Fail(File, QStringLiteral("the file was cut short: it names %1 records, of which only %2 are there")
                   .arg(Records)
                   .arg((FileBytes - HeaderLength) / RecordLength));
  return static_cast<unsigned char>(Head.front());
}

struct TDbfCloser {
  void operator()(DBFInfo* Handle) const { DBFClose(Handle); }
};

QVariant ValueOf(DBFHandle Table, int Record, int Field, char Type, TDbaseMemoFile& Memos)
{
  if (DBFIsAttributeNULL(Table, Record, Field))
    return {};
  const char* Raw = DBFReadStringAttribute(Table, Record, Field);
  if (Raw == nullptr)
    return {};
  const QByteArray Bytes(Raw);
  switch (Type) {
  case 'N':
  case 'F': {
    bool Number = false;
    const double Value = Bytes.trimmed().toDouble(&Number);
    return Number ? QVariant(Value) : QVariant(QString::fromLatin1(Bytes));
  }
  case 'D': {
    const QDate Date = QDate::fromString(QString::fromLatin1(Bytes), QStringLiteral("yyyyMMdd"));
    return Date.isValid() ? QVariant(Date) : QVariant(QString::fromLatin1(Bytes));
  }
  case 'L':
    return Bytes.isEmpty() ? QVariant() : QVariant(QByteArrayLiteral("TtYy").contains(Bytes.front()));
  case 'M':
    return Memos.Text(Bytes);
  default:
    return DecodeCodePageLeniently(Bytes, LegacyCodePage());
  }
}

} // namespace

void TDbaseImporter::Import(const QString& DbaseFile, QSqlDatabase& Target)
{
  TDbaseMemoFile Memos(DbaseFile, CheckHeader(DbaseFile));
  const std::unique_ptr<DBFInfo, TDbfCloser> Table(DBFOpen(QFile::encodeName(DbaseFile).constData(), "rb"));
  if (!Table)
    Fail(DbaseFile, QStringLiteral("its header is damaged"));
  const int Fields = DBFGetFieldCount(Table.get());
  const int Records = DBFGetRecordCount(Table.get());
  QList<TWorksheetCell> Cells;
  QList<char> Types;
  for (int Field = 0; Field < Fields; ++Field) {
    char Name[XBASE_FLDNAME_LEN_READ + 1] = {};
    DBFGetFieldInfo(Table.get(), Field, Name, nullptr, nullptr);
    Types << DBFGetNativeFieldType(Table.get(), Field);
    Cells.append({0, Field, DecodeCodePageLeniently(QByteArray(Name), LegacyCodePage())});
  }
  int Row = 1;
  for (int Record = 0; Record < Records; ++Record) {
    if (DBFIsRecordDeleted(Table.get(), Record))
      continue;
    for (int Field = 0; Field < Fields; ++Field) {
      const QVariant Value = ValueOf(Table.get(), Record, Field, Types[Field], Memos);
      if (Value.isValid() && !(Value.typeId() == QMetaType::QString && Value.toString().isEmpty()))
        Cells.append({Row, Field, Value});
    }
    ++Row;
  }
  const TWorksheet Sheet(QFileInfo(DbaseFile).fileName(), Cells);
  Target.transaction();
  try {
    TWorkbookImporter::ImportTable(DbaseFile, Sheet, QFileInfo(DbaseFile).fileName().section(QLatin1Char('.'), 0, 0),
                                   Target);
  } catch (...) {
    Target.rollback();
    throw;
  }
  Target.commit();
}

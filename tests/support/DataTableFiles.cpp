/*
 * Turns rows of text values into table files, using shapelib for dBase and pxlib for Paradox. On
 * the dBase side memo texts gather in memory while the rows are written: the memo writer returns a
 * block number for the record to hold. Its file is written after the table is closed and its first
 * byte patched. On the Paradox side pxlib handles the memo file, and each row is packed into one
 * zeroed buffer, field after field, before it is put. Both paths encode texts in the legacy code
 * page and report failures through fatal assertions.
 */
#include "support/DataTableFiles.h"

#include "platform/LegacyCodePage.h"

#include <QDate>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>
// pxlib declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}
#include <shapefil.h>

#include <algorithm>
#include <cstring>

namespace {

// Memo fields don't come through here, as the table writer adds them by their native type; 'C'
// falls to the default.
DBFFieldType DbaseType(char Type)
{
  switch (Type) {
  case 'N':
    return FTDouble;
  case 'D':
    return FTDate;
  case 'L':
    return FTLogical;
  default:
    return FTString;
  }
}

// Builds a memo file block by block, each text once.
class TDbaseMemoWriter {
public:
  // Block 0 is set aside for the header, so the first text gets block 1.
  explicit TDbaseMemoWriter(TDbaseMemoStyle Style) : FStyle(Style), FBytes(BlockBytes(), '\0')
  {
    if (FStyle == TDbaseMemoStyle::Dbase4) {
      // dBase IV reads its block size low byte first, FoxPro high byte first; 64 fits in one byte
      // either way.
      FBytes[20] = static_cast<char>(BlockBytes());
      FBytes[21] = 0;
    } else if (FStyle == TDbaseMemoStyle::FoxPro) {
      FBytes[6] = 0;
      FBytes[7] = static_cast<char>(BlockBytes());
    }
  }

  // The block number to store in the record.
  QByteArray Add(const QString& Text)
  {
    if (!FBlocks.contains(Text)) {
      // FBytes is a whole number of blocks here, so the division is exact and gives the block
      // where the text will start.
      FBlocks.insert(Text, FBytes.size() / BlockBytes());
      QByteArray Stored = EncodeAnsi(Text);
      if (FStyle == TDbaseMemoStyle::Dbase4) {
        // The length counts these 8 leading bytes too: a text of 3 bytes stores 11.
        const auto Length = static_cast<quint32>(Stored.size() + 8);
        // The size is given because the literal holds a zero byte, at which a plain string would
        // end.
        QByteArray Head("\xFF\xFF\x08\x00", 4);
        for (int Byte = 0; Byte < 4; ++Byte)
          Head += static_cast<char>(Length >> (8 * Byte) & 0xFF);
        Stored.prepend(Head);
      } else if (FStyle == TDbaseMemoStyle::FoxPro) {
        // Here the length covers the text alone, being taken before anything is prepended; kind 1
        // means text.
        Stored.prepend(BigEndian(1) + BigEndian(static_cast<quint32>(Stored.size())));
      } else {
        Stored += "\x1A\x1A";
      }
      FBytes += Stored;
      // Pads to a block boundary: 64 + 11 = 75 bytes get 53 more, making 128. The outer remainder
      // adds nothing when the last block is already full.
      FBytes += QByteArray((BlockBytes() - FBytes.size() % BlockBytes()) % BlockBytes(), '\0');
    }
    // Ten characters fill the memo field's width exactly; block 1 becomes nine spaces and "1".
    return QByteArray::number(FBlocks.value(Text)).rightJustified(10, ' ');
  }

  void Write(const QString& File)
  {
    // The header's own block counts, so one text of a single block gives 2.
    const qint64 NextFree = FBytes.size() / BlockBytes();
    if (FStyle == TDbaseMemoStyle::FoxPro)
      FBytes.replace(0, 4, BigEndian(static_cast<quint32>(NextFree)));
    else
      for (int Byte = 0; Byte < 4; ++Byte)
        FBytes[Byte] = static_cast<char>(NextFree >> (8 * Byte) & 0xFF);
    QFile Out(File);
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly)) << File.toStdString();
    Out.write(FBytes);
  }

private:
  qint64 BlockBytes() const { return FStyle == TDbaseMemoStyle::Dbase3 ? 512 : 64; }
  static QByteArray BigEndian(quint32 Value)
  {
    QByteArray Bytes(4, '\0');
    for (int Byte = 0; Byte < 4; ++Byte)
      Bytes[Byte] = static_cast<char>(Value >> (8 * (3 - Byte)) & 0xFF);
    return Bytes;
  }

  // Must stay declared before FBytes, whose initialiser calls BlockBytes() and so reads the style.
  TDbaseMemoStyle FStyle;
  QByteArray FBytes;
  QHash<QString, qint64> FBlocks;
};

// A table with memos says so in its first byte.
void MarkDbaseMemos(const QString& File, TDbaseMemoStyle Style)
{
  QFile Table(File);
  // ReadWrite keeps the table's content, where WriteOnly would truncate it; writing starts at
  // offset 0.
  ASSERT_TRUE(Table.open(QIODevice::ReadWrite)) << File.toStdString();
  Table.write(Style == TDbaseMemoStyle::Dbase4 ? "\x8B" : Style == TDbaseMemoStyle::FoxPro ? "\xF5" : "\x83", 1);
}

// pxlib frees the field list with the document, so it is allocated by it.
char* PxString(pxdoc_t* Document, const QByteArray& Bytes)
{
  // The extra byte takes the terminating zero that QByteArray keeps after its data.
  auto* Copy = static_cast<char*>(Document->malloc(Document, static_cast<size_t>(Bytes.size()) + 1, "test field"));
  std::memcpy(Copy, Bytes.constData(), static_cast<size_t>(Bytes.size()) + 1);
  return Copy;
}

char ParadoxType(char Type)
{
  switch (Type) {
  case 'N':
    return pxfNumber;
  case 'D':
    return pxfDate;
  case 'L':
    return pxfLogical;
  case 'M':
    return pxfMemoBLOb;
  default:
    return pxfAlpha;
  }
}

// Numbers, dates and logicals have fixed sizes in Paradox, so Field.Width counts only for the
// other types.
int ParadoxWidth(const TTestField& Field)
{
  switch (Field.Type) {
  case 'N':
    return 8;
  case 'D':
    return 4;
  case 'L':
    return 1;
  default:
    return Field.Width;
  }
}

// Paradox counts days from 1 January of year 1.
constexpr long SerialDayOfYearOne = 1721425;

} // namespace

void WriteDbaseTable(const QString& File, const QList<TTestField>& Fields, const QList<QStringList>& Rows,
                     TDbaseMemoStyle MemoStyle)
{
  QFile::remove(File);
  DBFHandle Table = DBFCreateEx(QFile::encodeName(File).constData(), "");
  ASSERT_NE(Table, nullptr) << File.toStdString();
  bool HasMemos = false;
  for (const TTestField& Field : Fields) {
    if (Field.Type == 'M') {
      HasMemos = true;
      // The field holds a block number of ten characters, so Field.Width is ignored.
      ASSERT_GE(DBFAddNativeFieldType(Table, EncodeAnsi(Field.Name).constData(), 'M', 10, 0), 0);
      continue;
    }
    ASSERT_GE(DBFAddField(Table, EncodeAnsi(Field.Name).constData(), DbaseType(Field.Type), Field.Width,
                          Field.Type == 'N' ? 2 : 0),
              0);
  }
  TDbaseMemoWriter Memos(MemoStyle);
  for (int Row = 0; Row < Rows.size(); ++Row)
    for (int Column = 0; Column < Fields.size(); ++Column) {
      // A row shorter than the field list yields empty strings for the missing columns, which are
      // written as null.
      const QString Value = Rows[Row].value(Column);
      if (Value.isEmpty())
        DBFWriteNULLAttribute(Table, Row, Column);
      else if (Fields[Column].Type == 'N')
        DBFWriteDoubleAttribute(Table, Row, Column, Value.toDouble());
      else if (Fields[Column].Type == 'M')
        DBFWriteAttributeDirectly(Table, Row, Column, Memos.Add(Value).data());
      else
        DBFWriteAttributeDirectly(Table, Row, Column, EncodeAnsi(Value).data());
    }
  // Closing flushes shapelib's header, so the first byte can be patched only afterwards.
  DBFClose(Table);
  if (HasMemos) {
    MarkDbaseMemos(File, MemoStyle);
    // A name without a dot is kept whole, since left(-1) returns the entire string.
    Memos.Write(File.left(File.lastIndexOf(QLatin1Char('.'))) +
                (MemoStyle == TDbaseMemoStyle::FoxPro ? QStringLiteral(".fpt") : QStringLiteral(".dbt")));
  }
}

void WriteParadoxTable(const QString& File, const QList<TTestField>& Fields, const QList<QStringList>& Rows)
{
  QFile::remove(File);
  pxdoc_t* Document = PX_new();
  ASSERT_NE(Document, nullptr);
  auto* Described = static_cast<pxfield_t*>(
      Document->malloc(Document, sizeof(pxfield_t) * static_cast<size_t>(Fields.size()), "test"));
  for (int Column = 0; Column < Fields.size(); ++Column) {
    Described[Column].px_fname = PxString(Document, EncodeAnsi(Fields[Column].Name));
    Described[Column].px_ftype = ParadoxType(Fields[Column].Type);
    Described[Column].px_flen = ParadoxWidth(Fields[Column]);
    Described[Column].px_fdc = 0;
  }
  ASSERT_EQ(PX_create_file(Document, Described, static_cast<int>(Fields.size()), QFile::encodeName(File).constData(),
                           pxfFileTypNonIndexDB),
            0)
      << File.toStdString();
  // The header names the code page its texts are in, as Paradox 4 and later write it.
  PX_set_value(Document, "codepage", LegacyCodePage());
  const QString MemoFile = File.left(File.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".mb");
  // Removed even when no field is a memo, so that none from an earlier table stays beside this
  // one.
  QFile::remove(MemoFile);
  if (std::any_of(Fields.begin(), Fields.end(), [](const TTestField& Field) { return Field.Type == 'M'; })) {
    ASSERT_EQ(PX_set_blob_file(Document, QFile::encodeName(MemoFile).constData()), 0);
  }
  QByteArray Record(PX_get_recordsize(Document), '\0');
  for (const QStringList& Row : Rows) {
    // Zero bytes mean an empty value in Paradox; without this, skipped fields would keep the
    // previous row's data.
    Record.fill('\0');
    char* Data = Record.data();
    // The step sits in the loop header so that an empty value's continue still moves Data on:
    // widths 20, 8 and 4 start at 0, 20 and 28.
    for (int Column = 0; Column < Fields.size(); Data += Described[Column].px_flen, ++Column) {
      const QString Value = Row.value(Column);
      if (Value.isEmpty())
        continue;
      switch (Fields[Column].Type) {
      case 'N':
        PX_put_data_double(Document, Data, 8, Value.toDouble());
        break;
      case 'D': {
        const QDate Date = QDate::fromString(Value, QStringLiteral("yyyyMMdd"));
        // The first day of year 1 has serial number 1721426 and is stored as 1; 1 January 2000 is
        // stored as 730120.
        PX_put_data_long(
            Document, Data, 4,
            static_cast<int>(PX_GregorianToSdn(Date.year(), Date.month(), Date.day()) - SerialDayOfYearOne));
        break;
      }
      case 'L':
        // Only a capital "T" is true; other non-empty text is stored as false.
        PX_put_data_byte(Document, Data, 1, Value == QLatin1String("T") ? 1 : 0);
        break;
      case 'M': {
        QByteArray Bytes = EncodeAnsi(Value);
        ASSERT_GE(
            PX_put_data_blob(Document, Data, Described[Column].px_flen, Bytes.data(), static_cast<int>(Bytes.size())),
            0);
        break;
      }
      default: {
        QByteArray Bytes = EncodeAnsi(Value);
        PX_put_data_alpha(Document, Data, Described[Column].px_flen, Bytes.data());
      }
      }
    }
    ASSERT_GE(PX_put_record(Document, Record.data()), 0);
  }
  // Closing comes first, as deleting frees the document along with the field list.
  PX_close(Document);
  PX_delete(Document);
}

#include "support/DataTableFiles.h"

#include "platform/LegacyCodePage.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>
// pxlib declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}
#include <shapefil.h>

#include <cstring>

namespace {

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

// pxlib frees the field list with the document, so it is allocated by it.
char* PxString(pxdoc_t* Document, const QByteArray& Bytes)
{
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
  default:
    return pxfAlpha;
  }
}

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

void WriteDbaseTable(const QString& File, const QList<TTestField>& Fields, const QList<QStringList>& Rows)
{
  QFile::remove(File);
  DBFHandle Table = DBFCreateEx(QFile::encodeName(File).constData(), "");
  ASSERT_NE(Table, nullptr) << File.toStdString();
  for (const TTestField& Field : Fields)
    ASSERT_GE(DBFAddField(Table, EncodeAnsi(Field.Name).constData(), DbaseType(Field.Type), Field.Width,
                          Field.Type == 'N' ? 2 : 0),
              0);
  for (int Row = 0; Row < Rows.size(); ++Row)
    for (int Column = 0; Column < Fields.size(); ++Column) {
      const QString Value = Rows[Row].value(Column);
      if (Value.isEmpty())
        DBFWriteNULLAttribute(Table, Row, Column);
      else if (Fields[Column].Type == 'N')
        DBFWriteDoubleAttribute(Table, Row, Column, Value.toDouble());
      else
        DBFWriteAttributeDirectly(Table, Row, Column, EncodeAnsi(Value).data());
    }
  DBFClose(Table);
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
  QByteArray Record(PX_get_recordsize(Document), '\0');
  for (const QStringList& Row : Rows) {
    Record.fill('\0');
    char* Data = Record.data();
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
        PX_put_data_long(
            Document, Data, 4,
            static_cast<int>(PX_GregorianToSdn(Date.year(), Date.month(), Date.day()) - SerialDayOfYearOne));
        break;
      }
      case 'L':
        PX_put_data_byte(Document, Data, 1, Value == QLatin1String("T") ? 1 : 0);
        break;
      default: {
        QByteArray Bytes = EncodeAnsi(Value);
        PX_put_data_alpha(Document, Data, Described[Column].px_flen, Bytes.data());
      }
      }
    }
    ASSERT_GE(PX_put_record(Document, Record.data()), 0);
  }
  PX_close(Document);
  PX_delete(Document);
}

#include "platform/sheet/XlsReader.h"

#include "platform/sheet/CellFormats.h"
#include "platform/sheet/CompoundFile.h"
#include "platform/sheet/DamagedParts.h"
#include "platform/sheet/XlsRecords.h"
#include "platform/sheet/XlsxPackage.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

namespace Record {
constexpr quint16 Formula = 0x0006;
// The formula records of Excel 3 and 4, which some programs still write
// into later workbooks; their fields up to the result are the same.
constexpr quint16 Formula3 = 0x0206;
constexpr quint16 Formula4 = 0x0406;
constexpr quint16 Eof = 0x000A;
constexpr quint16 Note = 0x001C;
constexpr quint16 DateMode = 0x0022;
constexpr quint16 FilePass = 0x002F;
constexpr quint16 CodePage = 0x0042;
constexpr quint16 BoundSheet = 0x0085;
constexpr quint16 MulRk = 0x00BD;
constexpr quint16 MulBlank = 0x00BE;
constexpr quint16 RString = 0x00D6;
constexpr quint16 Xf = 0x00E0;
constexpr quint16 Sst = 0x00FC;
constexpr quint16 LabelSst = 0x00FD;
constexpr quint16 Dimension = 0x0200;
constexpr quint16 Row = 0x0208;
constexpr quint16 Blank = 0x0201;
constexpr quint16 Number = 0x0203;
constexpr quint16 Label = 0x0204;
constexpr quint16 BoolErr = 0x0205;
constexpr quint16 String = 0x0207;
constexpr quint16 Rk = 0x027E;
constexpr quint16 Format = 0x041E;
constexpr quint16 Bof = 0x0809;
} // namespace Record

constexpr quint16 Biff8 = 0x0600;
constexpr quint16 WorksheetKind = 0x0010;
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// What Excel shows for each error code of a cell.
QString ErrorText(quint8 Code)
{
  switch (Code) {
  case 0x00:
    return QStringLiteral("#NULL!");
  case 0x07:
    return QStringLiteral("#DIV/0!");
  case 0x0F:
    return QStringLiteral("#VALUE!");
  case 0x17:
    return QStringLiteral("#REF!");
  case 0x1D:
    return QStringLiteral("#NAME?");
  case 0x24:
    return QStringLiteral("#NUM!");
  default:
    return QStringLiteral("#N/A");
  }
}

// An RK number: a double's high 30 bits or a 30-bit integer, either may be
// hundredths.
double RkNumber(quint32 Rk)
{
  double number = 0;
  if (Rk & 0x02) {
    number = static_cast<qint32>(Rk) >> 2;
  } else {
    const quint64 bits = quint64(Rk & 0xFFFFFFFC) << 32;
    std::memcpy(&number, &bits, sizeof number);
  }
  return Rk & 0x01 ? number / 100 : number;
}

// The code page a CODEPAGE record names, as iconv knows it.
int WindowsCodePage(quint16 Stored)
{
  switch (Stored) {
  case 367:   // ASCII
  case 1200:  // UTF-16, which only Excel 97 texts are in
  case 32769: // Windows Latin 1 as Excel 2 wrote it
    return 1252;
  case 32768:
    return 10000; // Mac Roman
  default:
    return Stored;
  }
}

struct TSheetEntry {
  QString Name;
  quint32 Offset = 0;
  quint8 Kind = 0; // 0 worksheet, 1 macro sheet, 2 chart, 6 VB module
};

// The workbook's own records: how its texts are kept and what its sheets are.
struct TGlobals {
  bool Excel97 = true;
  int CodePage = 1252;
  bool Date1904 = false;
  QStringList SharedTexts;
  QList<quint16> CellFormats; // number format of each XF record, by its index
  QHash<quint16, QString> FormatCodes;
  QList<TSheetEntry> Sheets;
};

class TXlsWorkbookReader {
public:
  TXlsWorkbookReader(const QByteArray& Stream, TDamagedPartList& Damaged) : FStream(Stream), FDamaged(Damaged) {}

  TWorkbook Read()
  {
    ReadGlobals();
    TWorkbook book;
    for (const TSheetEntry& sheet : std::as_const(FGlobals.Sheets)) {
      if (sheet.Kind != 0)
        continue;
      const auto where = [&](const QString& Why) {
        return QStringLiteral("worksheet \"%1\": %2").arg(sheet.Name, Why);
      };
      try {
        TDamagedCells cells;
        book.Sheets << ReadSheet(sheet, cells);
        if (!cells.IsEmpty())
          FDamaged.Add(where(cells.Summary()));
      } catch (const EWorkbookError& error) {
        FDamaged.Add(where(error.Message()));
      }
    }
    return FDamaged.Finish(book);
  }

private:
  void ReadGlobals()
  {
    TBiffRecordReader records(FStream, 0);
    const TBiffRecord bof = records.Next();
    if (bof.Type != Record::Bof)
      throw EWorkbookError(
          QStringLiteral("it was saved by a version of Excel older than Excel 5, which cannot be read"));
    TBiffFields head(bof, QStringLiteral("its first record"), FGlobals.CodePage);
    FGlobals.Excel97 = head.U16() == Biff8;
    if (!FGlobals.Excel97)
      FGlobals.CodePage = 1252;
    for (;;) {
      if (records.AtEnd())
        throw EWorkbookError(QStringLiteral("the file is damaged: its list of worksheets has no end"));
      const TBiffRecord record = records.Next();
      if (record.Type == Record::Eof)
        break;
      ReadGlobalRecord(record);
    }
    if (FGlobals.Sheets.isEmpty())
      throw EWorkbookError(QStringLiteral("the worksheets cannot be listed"));
  }

  void ReadGlobalRecord(const TBiffRecord& Record)
  {
    TBiffFields fields(Record, QStringLiteral("the record at byte %1").arg(Record.Offset), FGlobals.CodePage);
    switch (Record.Type) {
    case Record::FilePass:
      throw EWorkbookPasswordError();
    case Record::CodePage:
      FGlobals.CodePage = WindowsCodePage(fields.U16());
      break;
    case Record::DateMode:
      FGlobals.Date1904 = fields.U16() == 1;
      break;
    case Record::Format:
      ReadFormat(Record);
      break;
    case Record::Xf:
      fields.U16();
      FGlobals.CellFormats << fields.U16();
      break;
    case Record::Sst:
      ReadSharedTexts(fields);
      break;
    case Record::BoundSheet: {
      TSheetEntry sheet;
      sheet.Offset = fields.U32();
      fields.U8();
      sheet.Kind = fields.U8();
      sheet.Name = FGlobals.Excel97 ? fields.UnicodeText(1) : fields.ByteText(1);
      FGlobals.Sheets << sheet;
      break;
    }
    default:
      break;
    }
  }

  // A number format that cannot be read is left out with the cells' own
  // number kind kept: its cells show their numbers as the general format does.
  void ReadFormat(const TBiffRecord& Record)
  {
    TBiffFields fields(Record, QStringLiteral("the number format at byte %1").arg(Record.Offset), FGlobals.CodePage);
    try {
      const quint16 id = fields.U16();
      FGlobals.FormatCodes.insert(id, FGlobals.Excel97 ? fields.UnicodeText(2) : fields.ByteText(1));
    } catch (const EWorkbookError& error) {
      FDamaged.Add(error.Message());
    }
  }

  // The texts are read as long as the record holds them; a count larger
  // than what is there costs nothing.
  void ReadSharedTexts(TBiffFields& Fields)
  {
    Fields.U32();
    const quint32 count = Fields.U32();
    for (quint32 i = 0; i < count && Fields.Left() > 0; ++i)
      FGlobals.SharedTexts << Fields.UnicodeText(2);
  }

  TWorksheet ReadSheet(const TSheetEntry& Sheet, TDamagedCells& Damaged)
  {
    if (Sheet.Offset >= FStream.size())
      throw EWorkbookError(QStringLiteral("the file was cut short: the sheet lies past the end of the workbook"));
    TBiffRecordReader records(FStream, Sheet.Offset);
    const TBiffRecord bof = records.Next();
    TBiffFields head(bof, QStringLiteral("its first record"), FGlobals.CodePage);
    if (bof.Type != Record::Bof)
      throw EWorkbookError(QStringLiteral("the file is damaged: the sheet does not start where the workbook says"));
    head.U16();
    if (head.U16() != WorksheetKind)
      return TWorksheet(Sheet.Name, {});
    FCells.clear();
    FOrdered = true;
    bool namesCells = false;
    qint64 placedCells = 0;
    bool formatsOrNotes = false;
    int depth = 1;
    while (depth > 0) {
      // Records that lost their order run to the stream's end instead of
      // the sheet's end record.
      if (records.AtEnd())
        throw EWorkbookError(QStringLiteral("the sheet is damaged: its records run past the end of the workbook"));
      const TBiffRecord record = records.Next();
      if (record.Type == Record::Bof) {
        ++depth; // a chart inside the sheet, read past
      } else if (record.Type == Record::Eof) {
        --depth;
      } else if (depth == 1 && record.Type == Record::Dimension) {
        namesCells = NamesCells(record);
      } else if (depth == 1 && (record.Type == Record::Note || IsRowFormat(record))) {
        formatsOrNotes = true;
      } else if (depth == 1) {
        placedCells += ReadCellRecord(record, records, Damaged);
      }
    }
    // A sheet that names a range of cells but holds no cell at all lost its
    // cells to a damaged record before them (an empty sheet names none, or
    // one cell, A1, as some programs write it). A range that spans formatted
    // rows or comments alone is an empty sheet's.
    if (namesCells && placedCells == 0 && !formatsOrNotes)
      throw EWorkbookError(QStringLiteral("the sheet is damaged: it names a range of cells but none can be found"));
    if (!FOrdered)
      PutInOrder();
    return TWorksheet(Sheet.Name, FCells);
  }

  // A ROW record that gives a row its format without naming cells in it:
  // its first column and the one past its last are the same.
  bool IsRowFormat(const TBiffRecord& Record) const
  {
    if (Record.Type != Record::Row || Record.Data.size() < 6)
      return false;
    TBiffFields fields(Record, QStringLiteral("a row"), FGlobals.CodePage);
    fields.U16();
    const quint16 firstColumn = fields.U16();
    const quint16 endColumn = fields.U16();
    return endColumn <= firstColumn;
  }

  static bool SpansCells(qint64 Rows, qint64 Columns) { return Rows > 0 && Columns > 0 && Rows * Columns > 1; }

  // The range a DIMENSION record names: rows first to one past the last,
  // then columns; 32-bit rows in Excel 97, 16-bit ones before.
  bool NamesCells(const TBiffRecord& Dimension) const
  {
    TBiffFields fields(Dimension, QStringLiteral("the sheet's range"), FGlobals.CodePage);
    if (FGlobals.Excel97 && Dimension.Data.size() >= 12) {
      const quint32 firstRow = fields.U32(), endRow = fields.U32();
      const quint16 firstColumn = fields.U16(), endColumn = fields.U16();
      return SpansCells(qint64(endRow) - firstRow, qint64(endColumn) - firstColumn);
    }
    if (Dimension.Data.size() < 8)
      return false;
    const quint16 firstRow = fields.U16(), endRow = fields.U16();
    const quint16 firstColumn = fields.U16(), endColumn = fields.U16();
    return SpansCells(qint64(endRow) - firstRow, qint64(endColumn) - firstColumn);
  }

  // Reads one record of the sheet; gives how many cells it places, blank
  // ones included.
  qint64 ReadCellRecord(const TBiffRecord& Record, TBiffRecordReader& Records, TDamagedCells& Damaged)
  {
    switch (Record.Type) {
    case Record::Number:
    case Record::Rk:
    case Record::Label:
    case Record::RString:
    case Record::LabelSst:
    case Record::BoolErr:
    case Record::Formula:
    case Record::Formula3:
    case Record::Formula4:
    case Record::Blank:
      break;
    case Record::MulRk:
      return ReadMulRk(Record);
    case Record::MulBlank:
      return 1;
    default:
      return 0;
    }
    TBiffFields fields(Record, QStringLiteral("a cell"), FGlobals.CodePage);
    const int row = fields.U16(), column = fields.U16();
    fields.Name(QStringLiteral("the cell %1").arg(CellName(row, column)));
    const quint16 xf = fields.U16();
    switch (Record.Type) {
    case Record::Number:
      Place(row, column, Numeric(fields.Double(), xf));
      break;
    case Record::Rk:
      Place(row, column, Numeric(RkNumber(fields.U32()), xf));
      break;
    case Record::Label:
    case Record::RString:
      Place(row, column, FGlobals.Excel97 ? fields.UnicodeText(2) : fields.ByteText(2));
      break;
    case Record::LabelSst: {
      const quint32 index = fields.U32();
      if (index >= quint32(FGlobals.SharedTexts.size()))
        throw EWorkbookError(
            QStringLiteral("the shared text %1 of cell %2 is missing").arg(index).arg(CellName(row, column)));
      Place(row, column, FGlobals.SharedTexts[index]);
      break;
    }
    case Record::BoolErr: {
      const quint8 value = fields.U8();
      Place(row, column, fields.U8() ? QVariant(ErrorText(value)) : QVariant(value != 0));
      break;
    }
    case Record::Formula:
    case Record::Formula3:
    case Record::Formula4:
      Place(row, column, FormulaResult(fields, xf, Records, row, column, Damaged));
      break;
    default:
      break;
    }
    return 1;
  }

  qint64 ReadMulRk(const TBiffRecord& Record)
  {
    TBiffFields fields(Record, QStringLiteral("a row of numbers"), FGlobals.CodePage);
    const int row = fields.U16();
    int column = fields.U16();
    qint64 placed = 0;
    for (; fields.Left() >= 8; ++column, ++placed) {
      const quint16 xf = fields.U16();
      Place(row, column, Numeric(RkNumber(fields.U32()), xf));
    }
    return placed;
  }

  // A formula keeps the result Excel worked out last: a number in its 8
  // bytes, or a kind byte where the number's last two bytes are all ones.
  // A text result follows in a STRING record of its own, after any records
  // that share the formula. A kind byte of no known kind is damage, not an
  // empty cell.
  QVariant FormulaResult(TBiffFields& Fields, quint16 Xf, TBiffRecordReader& Records, int Row, int Column,
                         TDamagedCells& Damaged)
  {
    const quint64 low = Fields.U32();
    const quint64 result = low | quint64(Fields.U32()) << 32;
    if (result >> 48 != 0xFFFF) {
      double number = 0;
      std::memcpy(&number, &result, sizeof number);
      return Numeric(number, Xf);
    }
    const auto kind = static_cast<quint8>(result);
    const auto value = static_cast<quint8>(result >> 16);
    switch (kind) {
    case 0: {
      TBiffRecord text = Records.Next();
      while (text.Type != Record::String && !IsCellOrEnd(text.Type))
        text = Records.Next();
      if (text.Type != Record::String)
        throw EWorkbookError(
            QStringLiteral("the cell %1 is damaged: the text its formula gave is missing").arg(CellName(Row, Column)));
      TBiffFields string(text, QStringLiteral("the text of cell %1").arg(CellName(Row, Column)), FGlobals.CodePage);
      return FGlobals.Excel97 ? string.UnicodeText(2) : string.ByteText(2);
    }
    case 1:
      return value != 0;
    case 2:
      return ErrorText(value);
    case 3:
      return {}; // an empty text
    default:
      LeaveOutCell(QStringLiteral("the cell %1 holds a formula result of an unknown kind (%2)")
                       .arg(CellName(Row, Column))
                       .arg(kind),
                   Damaged);
      return {};
    }
  }

  // A cell that cannot be read refuses its sheet, unless damaged parts are
  // left out.
  void LeaveOutCell(const QString& Why, TDamagedCells& Damaged) const
  {
    if (!FDamaged.LeavesOut())
      throw EWorkbookError(Why);
    Damaged.Add(Why);
  }

  static bool IsCellOrEnd(quint16 Type)
  {
    switch (Type) {
    case Record::Formula:
    case Record::Formula3:
    case Record::Formula4:
    case Record::Number:
    case Record::Rk:
    case Record::MulRk:
    case Record::Label:
    case Record::RString:
    case Record::LabelSst:
    case Record::BoolErr:
    case Record::Blank:
    case Record::MulBlank:
    case Record::Bof:
    case Record::Eof:
      return true;
    default:
      return false;
    }
  }

  QVariant Numeric(double Number, quint16 Xf) const
  {
    if (!std::isfinite(Number))
      return {};
    if (Xf >= FGlobals.CellFormats.size())
      return Number;
    const quint16 format = FGlobals.CellFormats[Xf];
    const QString code = FGlobals.FormatCodes.value(format);
    return NumberCellValue(Number, NumberKindOfFormat(format, code), code, FGlobals.Date1904);
  }

  void Place(int Row, int Column, const QVariant& Value)
  {
    if (Row >= MaxRows || Column >= MaxColumns)
      throw EWorkbookError(QStringLiteral("the cell %1 lies outside a worksheet").arg(CellName(Row, Column)));
    if (!Value.isValid() || (Value.typeId() == QMetaType::QString && Value.toString().isEmpty()))
      return;
    if (!FCells.isEmpty() && !(FCells.last().Row < Row || (FCells.last().Row == Row && FCells.last().Column < Column)))
      FOrdered = false;
    FCells.append({Row, Column, Value});
  }

  // Cells out of order are put in order; of a place given twice the last
  // value stands, as Excel keeps it.
  void PutInOrder()
  {
    std::stable_sort(FCells.begin(), FCells.end(), [](const TWorksheetCell& A, const TWorksheetCell& B) {
      return A.Row < B.Row || (A.Row == B.Row && A.Column < B.Column);
    });
    QList<TWorksheetCell> unique;
    for (const TWorksheetCell& cell : std::as_const(FCells)) {
      if (!unique.isEmpty() && unique.last().Row == cell.Row && unique.last().Column == cell.Column)
        unique.last() = cell;
      else
        unique << cell;
    }
    FCells = unique;
  }

  const QByteArray& FStream;
  TDamagedPartList& FDamaged;
  TGlobals FGlobals;
  QList<TWorksheetCell> FCells;
  bool FOrdered = true;
};

} // namespace

TWorkbook ReadXlsWorkbook(const QString& FileName, TDamagedParts Parts)
{
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    FailWorkbook(FileName, QStringLiteral("the file cannot be opened"));
  const QByteArray bytes = file.readAll();
  TCompoundFile compound(bytes);
  // An encrypted .xlsx is a compound file of its own key and package.
  if (compound.Holds(QStringLiteral("EncryptedPackage")))
    throw EWorkbookPasswordError();
  const auto stream = compound.Stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
  if (!stream)
    FailWorkbook(FileName, compound.Failure());
  TDamagedPartList damaged(Parts);
  try {
    return TXlsWorkbookReader(*stream, damaged).Read();
  } catch (const EWorkbookPasswordError&) {
    throw;
  } catch (const EWorkbookError& error) {
    FailWorkbook(FileName, error.Message());
  }
}

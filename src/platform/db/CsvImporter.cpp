#include "platform/db/CsvImporter.h"

#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"
#include "platform/db/DbError.h"
#include "platform/db/WorkbookImporter.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStringDecoder>

QString TCsvImporter::TableName(const QString& CsvFile)
{
  return QFileInfo(CsvFile).fileName().section(QLatin1Char('.'), 0, 0) + QStringLiteral("#csv");
}

void TCsvRowReader::EndField()
{
  FRow << FField;
  FField.clear();
  FFieldStarted = false;
}

void TCsvRowReader::EndRow()
{
  EndField();
  if (FRowHasContent || FRow.size() > 1 || !FRow.first().isEmpty())
    FOnRow(FRow);
  FRow.clear();
  FRowHasContent = false;
}

void TCsvRowReader::Feed(QStringView Text)
{
  for (qsizetype At = 0; At < Text.size(); ++At) {
    const QChar Char = Text.at(At);
    if (Char == QLatin1Char('\n'))
      ++FLine;
    if (FQuoted) {
      if (Char != QLatin1Char('"'))
        FField += Char;
      else if (At + 1 < Text.size() && Text.at(At + 1) == QLatin1Char('"'))
        FField += Text.at(++At);
      else
        FQuoted = false;
    } else if (Char == QLatin1Char('"') && !FFieldStarted) {
      FQuoted = true;
      FQuoteLine = FLine;
      FFieldStarted = true;
      FRowHasContent = true;
    } else if (Char == QLatin1Char(',')) {
      EndField();
      FRowHasContent = true;
    } else if (Char == QLatin1Char('\n')) {
      EndRow();
    } else if (Char != QLatin1Char('\r') || At + 1 >= Text.size() || Text.at(At + 1) != QLatin1Char('\n')) {
      FField += Char;
      FFieldStarted = true;
    }
  }
}

void TCsvRowReader::Finish()
{
  // The rest of the file would be one value: damage, not data.
  if (FQuoted)
    throw EReadError(QStringLiteral("the quote opened on line %1 is never closed").arg(FQuoteLine));
  if (!FField.isEmpty() || !FRow.isEmpty() || FRowHasContent)
    EndRow();
}

QList<QStringList> TCsvImporter::ParseRows(const QString& Text)
{
  QList<QStringList> Rows;
  TCsvRowReader Reader([&](QStringList& Row) { Rows << Row; });
  Reader.Feed(Text);
  Reader.Finish();
  return Rows;
}

namespace {

// The file's lines as text. A byte-order mark names the encoding (UTF-8,
// UTF-16 LE or BE) and is dropped; without one the file is UTF-8 when the
// whole file is valid UTF-8, else the legacy code page, decoded a line at a
// time. A line feed is never part of a character in UTF-8 or the code page,
// so their lines decode as the whole text would; UTF-16 is decoded in blocks
// and cut into lines after decoding.
class TCsvLines {
public:
  explicit TCsvLines(const QString& CsvFile) : FFile(CsvFile)
  {
    if (!FFile.open(QIODevice::ReadOnly))
      throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                           QStringLiteral("'%1' cannot be read: %2").arg(CsvFile, FFile.errorString()));
    const QByteArray Head = FFile.peek(3);
    if (Head.startsWith("\xEF\xBB\xBF"))
      Mark(TEncoding::Utf8, 3);
    else if (Head.startsWith("\xFF\xFE"))
      Mark(TEncoding::Utf16LE, 2);
    else if (Head.startsWith("\xFE\xFF"))
      Mark(TEncoding::Utf16BE, 2);
    else
      FEncoding = AllUtf8() ? TEncoding::Utf8 : TEncoding::CodePage;
  }

  // Each line of the file in turn, its line feed kept.
  void ForEach(const std::function<void(QStringView Line)>& Take)
  {
    FFile.seek(FMarkSize);
    if (FEncoding == TEncoding::Utf16LE || FEncoding == TEncoding::Utf16BE) {
      ForEachUtf16(Take);
      return;
    }
    while (!FFile.atEnd()) {
      const QByteArray Bytes = FFile.readLine();
      Take(FEncoding == TEncoding::Utf8 ? QString::fromUtf8(Bytes) : DecodeCodePageLeniently(Bytes, LegacyCodePage()));
    }
  }

private:
  enum class TEncoding { Utf8, Utf16LE, Utf16BE, CodePage };

  void Mark(TEncoding Encoding, qint64 Size)
  {
    FEncoding = Encoding;
    FMarkSize = Size;
  }

  bool AllUtf8()
  {
    while (!FFile.atEnd()) {
      QStringDecoder Utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      // The decoding happens when its result is taken.
      const QString Decoded = Utf8.decode(FFile.readLine());
      if (Utf8.hasError())
        return false;
    }
    return true;
  }

  void ForEachUtf16(const std::function<void(QStringView Line)>& Take)
  {
    constexpr qint64 BlockSize = 64 * 1024;
    QStringDecoder Decoder(FEncoding == TEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    QString Pending;
    while (!FFile.atEnd()) {
      Pending += Decoder.decode(FFile.read(BlockSize));
      qsizetype Start = 0;
      for (qsizetype Feed = Pending.indexOf(QLatin1Char('\n')); Feed >= 0;
           Feed = Pending.indexOf(QLatin1Char('\n'), Start)) {
        Take(QStringView(Pending).sliced(Start, Feed + 1 - Start));
        Start = Feed + 1;
      }
      Pending.remove(0, Start);
    }
    if (!Pending.isEmpty())
      Take(Pending);
  }

  QFile FFile;
  TEncoding FEncoding = TEncoding::Utf8;
  qint64 FMarkSize = 0;
};

// Reads the file's rows once through, handing each to Take with its number
// (the header row is 0); damage throws EDatabaseError.
void ReadCsvRows(const QString& CsvFile, TCsvLines& Lines, const std::function<void(int Row, QStringList&)>& Take)
{
  int Row = 0;
  TCsvRowReader Reader([&](QStringList& Values) { Take(Row++, Values); });
  try {
    Lines.ForEach([&](QStringView Line) { Reader.Feed(Line); });
    Reader.Finish();
  } catch (const EReadError& Damage) {
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' is damaged: %2.").arg(CsvFile, Damage.Message()));
  }
}

// The cells of a row that hold a value.
QList<TWorksheetCell> FilledCells(int Row, const QStringList& Values)
{
  QList<TWorksheetCell> Cells;
  for (int Column = 0; Column < Values.size(); ++Column)
    if (!Values.at(Column).isEmpty())
      Cells.append({Row, Column, Values.at(Column)});
  return Cells;
}

} // namespace

// Read twice: once to name and size the columns, once to fill the table, so
// that memory stays flat however many rows the file has.
void TCsvImporter::Import(const QString& CsvFile, QSqlDatabase& Target)
{
  TCsvLines Lines(CsvFile);
  QList<QVariant> Header;
  QList<TImportColumnSeen> Columns;
  int RowCount = 0;
  ReadCsvRows(CsvFile, Lines, [&](int Row, QStringList& Values) {
    // The first line names the columns, and no name may hold a NUL.
    if (Row == 0 && Values.join(QString()).contains(QChar(0)))
      throw EDatabaseError(
          TDbErrorKind::UnreadableFormat,
          QStringLiteral("'%1' is damaged: its first line, which names the columns, holds a NUL byte.").arg(CsvFile));
    const QList<TWorksheetCell> Cells = FilledCells(Row, Values);
    if (Cells.isEmpty())
      return;
    RowCount = Row + 1;
    if (Columns.size() < Cells.last().Column + 1)
      Columns.resize(Cells.last().Column + 1);
    for (const TWorksheetCell& Cell : Cells) {
      if (Row == 0) {
        Header.resize(Columns.size());
        Header[Cell.Column] = Cell.Value;
      } else {
        Columns[Cell.Column].See(Cell.Value);
      }
    }
  });
  if (Columns.isEmpty())
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' holds no values: its first line must name the columns.").arg(CsvFile));
  Target.transaction();
  try {
    TImportedTable Table(CsvFile, QFileInfo(CsvFile).fileName(), TableName(CsvFile), Header, Columns, RowCount, Target);
    ReadCsvRows(CsvFile, Lines, [&](int Row, QStringList& Values) {
      if (Row > 0 && Row < RowCount)
        Table.AddRow(FilledCells(Row, Values));
    });
  } catch (...) {
    Target.rollback();
    throw;
  }
  Target.commit();
}

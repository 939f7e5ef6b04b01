#include "platform/db/HtmlTableImporter.h"

#include "platform/LegacyCodePage.h"
#include "platform/db/DbError.h"
#include "platform/db/WorkbookImporter.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A character reference longer than this is no reference but text.
constexpr qsizetype LongestReference = 10;
// The largest spans a browser honours.
constexpr int LargestColumnSpan = 1000;
constexpr int LargestRowSpan = 65534;
// Cells a span repeats, beyond the page's length in characters: a sound page
// spends markup on every few cells it shows, a hostile one asks for millions
// with a few bytes.
constexpr qsizetype SpareSpannedCells = 100'000;

// The number an attribute of a tag's text gives ("colspan=3", "rowspan='2'"),
// Missing when it is not there or no number. No span runs past Largest.
int SpanAttribute(QStringView Attributes, const QRegularExpression& Pattern, int Missing, int Largest)
{
  const QRegularExpressionMatch Found = Pattern.match(Attributes);
  if (!Found.hasMatch())
    return Missing;
  bool Number = false;
  const int Value = Found.captured(1).left(6).toInt(&Number);
  return Number ? std::min(Value, Largest) : Missing;
}

QString DecodeReferences(const QString& Raw)
{
  static const QHash<QString, QChar> Named{
      {QStringLiteral("amp"), QLatin1Char('&')},   {QStringLiteral("lt"), QLatin1Char('<')},
      {QStringLiteral("gt"), QLatin1Char('>')},    {QStringLiteral("quot"), QLatin1Char('"')},
      {QStringLiteral("apos"), QLatin1Char('\'')}, {QStringLiteral("nbsp"), QLatin1Char(' ')}};
  QString Text;
  qsizetype At = 0;
  while (At < Raw.size()) {
    const qsizetype Amp = Raw.indexOf(QLatin1Char('&'), At);
    const qsizetype Semi = Amp < 0 ? -1 : Raw.indexOf(QLatin1Char(';'), Amp);
    if (Amp < 0) {
      Text += QStringView(Raw).mid(At);
      break;
    }
    Text += QStringView(Raw).mid(At, Amp - At);
    At = Amp + 1;
    if (Semi < 0 || Semi - Amp > LongestReference) {
      Text += QLatin1Char('&');
      continue;
    }
    const QString Name = Raw.mid(Amp + 1, Semi - Amp - 1);
    bool Number = false;
    uint Code = 0;
    if (Name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
      Code = Name.mid(2).toUInt(&Number, 16);
    else if (Name.startsWith(QLatin1Char('#')))
      Code = Name.mid(1).toUInt(&Number, 10);
    if (Number) {
      const bool Valid = Code > 0 && Code <= 0x10FFFF && !(Code >= 0xD800 && Code <= 0xDFFF);
      Text +=
          Valid ? QString::fromUcs4(reinterpret_cast<const char32_t*>(&Code), 1) : QString(QChar::ReplacementCharacter);
    } else if (Named.contains(Name.toLower())) {
      Text += Named.value(Name.toLower());
    } else {
      Text += QLatin1Char('&');
      continue;
    }
    At = Semi + 1;
  }
  return Text;
}

QString FoldedText(const QString& Raw)
{
  return DecodeReferences(Raw).simplified();
}

// Collects the outermost tables while the page's tags go by. A cell that
// spans columns or rows gives its text to every place it covers, as each
// record of a merge needs it.
class TTableCollector {
public:
  explicit TTableCollector(qsizetype SpannedCells) : FSpannedCellsLeft(SpannedCells) {}

  void Tag(const QString& Name, bool Closing, QStringView Attributes)
  {
    if (FSpannedTooMuch)
      return;
    if (Name == QLatin1String("table")) {
      if (Closing) {
        if (FDepth == 1)
          EndTable();
        FDepth = std::max(0, FDepth - 1);
      } else if (++FDepth == 1) {
        FTables.append(THtmlTable{});
        ++FCount;
      }
      return;
    }
    if (FDepth != 1) {
      if (FCell && (Name == QLatin1String("br") || Name == QLatin1String("td") || Name == QLatin1String("th")))
        FText += QLatin1Char(' ');
      return;
    }
    if (Name == QLatin1String("tr")) {
      EndRow();
      FRow = !Closing;
    } else if (Name == QLatin1String("td") || Name == QLatin1String("th")) {
      EndCell();
      if (!Closing && !FRow)
        FRow = true;
      FCell = !Closing;
      if (FCell) {
        static const QRegularExpression ColumnSpan(QStringLiteral("\\bcolspan\\s*=\\s*[\"']?\\s*(\\d+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression RowSpan(QStringLiteral("\\browspan\\s*=\\s*[\"']?\\s*(\\d+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        FColumnSpan = std::max(1, SpanAttribute(Attributes, ColumnSpan, 1, LargestColumnSpan));
        // Zero spans the rest of the table.
        const int Rows = SpanAttribute(Attributes, RowSpan, 1, LargestRowSpan);
        FRowSpan = Rows == 0 ? std::numeric_limits<int>::max() : Rows;
      }
    } else if (Name == QLatin1String("caption")) {
      if (Closing && FCaption)
        FTables.last().Name = FoldedText(FText);
      else
        EndCell();
      FCaption = !Closing;
      FText.clear();
    } else if (Name == QLatin1String("br") || Name == QLatin1String("p") || Name == QLatin1String("div")) {
      FText += QLatin1Char(' ');
    }
  }

  void Text(QStringView Text)
  {
    if (FDepth > 0 && (FCell || FCaption))
      FText += Text;
  }

  QList<THtmlTable> Finish()
  {
    // The page was cut or is no page: what stands after the opening tag is
    // not known to be the table's.
    if (FDepth > 0)
      throw EDatabaseError(
          TDbErrorKind::UnreadableFormat,
          QStringLiteral("table %1 is never closed: the page ends before its \"</table>\"").arg(FCount));
    if (FSpannedTooMuch)
      throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                           QStringLiteral("its table cells span more rows and columns than a page of its length can "
                                          "hold"));
    QList<THtmlTable> Kept;
    for (THtmlTable& Table : FTables)
      if (!Table.Rows.isEmpty())
        Kept << std::move(Table);
    return Kept;
  }

private:
  void EndCell()
  {
    if (FCell) {
      const QString Text = FoldedText(FText);
      for (int Column = 0; Column < FColumnSpan && !FSpannedTooMuch; ++Column) {
        FillSpannedFromAbove(FRowCells.size());
        if (FRowSpan > 1) {
          if (FRowSpans.size() <= FRowCells.size())
            FRowSpans.resize(FRowCells.size() + 1);
          FRowSpans[FRowCells.size()] = {FRowSpan - 1, Text};
        }
        Place(Text, Column > 0);
      }
    }
    FCell = false;
    FText.clear();
  }
  // Places the texts of cells above that reach into this row, from the
  // current column on to Column, or further while they follow each other.
  void FillSpannedFromAbove(qsizetype Column)
  {
    while (!FSpannedTooMuch && FRowCells.size() < FRowSpans.size() &&
           (FRowCells.size() < Column || FRowSpans.at(FRowCells.size()).RowsLeft > 0)) {
      TRowSpan& Span = FRowSpans[FRowCells.size()];
      if (Span.RowsLeft > 0) {
        --Span.RowsLeft;
        Place(Span.Text, true);
      } else {
        Place(QString(), false);
      }
    }
  }
  void Place(const QString& Text, bool Repeated)
  {
    if (Repeated && FSpannedCellsLeft-- <= 0)
      FSpannedTooMuch = true;
    else
      FRowCells << Text;
  }
  void EndRow()
  {
    EndCell();
    if (!FRowCells.isEmpty()) {
      qsizetype LastSpanned = FRowSpans.size();
      while (LastSpanned > FRowCells.size() && FRowSpans.at(LastSpanned - 1).RowsLeft <= 0)
        --LastSpanned;
      FillSpannedFromAbove(LastSpanned);
      FTables.last().Rows << FRowCells;
    }
    FRowCells.clear();
    FRow = false;
  }
  void EndTable()
  {
    EndRow();
    FRowSpans.clear();
    FCaption = false;
    THtmlTable& Table = FTables.last();
    if (Table.Name.isEmpty() || FNames.contains(Table.Name.toLower()))
      Table.Name = QStringLiteral("Table%1").arg(FCount);
    FNames.insert(Table.Name.toLower());
    FDepth = 0;
  }

  struct TRowSpan {
    int RowsLeft = 0;
    QString Text;
  };

  QList<THtmlTable> FTables;
  QList<TRowSpan> FRowSpans;
  QSet<QString> FNames;
  QStringList FRowCells;
  QString FText;
  int FDepth = 0;
  int FCount = 0;
  bool FRow = false;
  bool FCell = false;
  bool FCaption = false;
  int FColumnSpan = 1;
  int FRowSpan = 1;
  qsizetype FSpannedCellsLeft;
  bool FSpannedTooMuch = false;
};

// The end of the element whose content is not markup (a script, a style).
qsizetype EndOfRawText(const QString& Html, qsizetype From, const QString& Name)
{
  const qsizetype End = Html.indexOf(QStringLiteral("</") + Name, From, Qt::CaseInsensitive);
  return End < 0 ? Html.size() : End;
}

// The code page a page's declared character set names, 0 for one not known.
// Names follow what browsers accept; a page declaring UTF-16 in bytes that
// could be read to find the declaration is UTF-8.
int CodePageOfCharset(const QString& Label)
{
  static const QHash<QString, int> CodePages = [] {
    QHash<QString, int> Known;
    const auto Add = [&Known](int CodePage, std::initializer_list<const char*> Labels) {
      for (const char* Label : Labels)
        Known.insert(QString::fromLatin1(Label), CodePage);
    };
    Add(65001, {"utf-8", "utf8", "unicode-1-1-utf-8", "utf-16", "utf-16le", "utf-16be"});
    Add(949, {"euc-kr", "ks_c_5601-1987", "ks_c_5601-1989", "ksc5601", "ksc_5601", "cp949", "windows-949",
              "x-windows-949", "uhc", "korean", "iso-ir-149", "cseuckr", "csksc56011987"});
    Add(1252, {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1",
               "us-ascii", "ascii", "cp819", "ibm819"});
    Add(932, {"shift_jis", "shift-jis", "sjis", "ms_kanji", "windows-31j", "x-sjis", "csshiftjis", "ms932"});
    Add(936, {"gb2312", "gbk", "x-gbk", "cp936", "chinese", "csgb2312"});
    Add(54936, {"gb18030"});
    Add(950, {"big5", "big5-hkscs", "cn-big5", "x-x-big5", "csbig5"});
    Add(20932, {"euc-jp", "x-euc-jp"});
    Add(28592, {"iso-8859-2", "latin2"});
    Add(28595, {"iso-8859-5"});
    Add(28597, {"iso-8859-7"});
    Add(28605, {"iso-8859-15", "latin9"});
    Add(866, {"ibm866", "cp866"});
    Add(874, {"windows-874", "tis-620", "iso-8859-11"});
    for (int CodePage = 1250; CodePage <= 1258; ++CodePage)
      for (const QString& Prefix : {QStringLiteral("windows-"), QStringLiteral("cp"), QStringLiteral("x-cp")})
        Known.insert(Prefix + QString::number(CodePage), CodePage);
    return Known;
  }();
  return CodePages.value(Label.toLower(), 0);
}

// A page's text: by its byte-order mark, else by the character set its head
// declares, else UTF-8 when the bytes are valid UTF-8 and the legacy code
// page when not. Bytes the character set cannot carry show as U+FFFD.
QString DecodePage(const QByteArray& Bytes)
{
  // Where a declaration may stand: browsers look no further than this.
  constexpr qsizetype HeadBytes = 4096;
  if (const std::optional<QStringConverter::Encoding> Marked = QStringConverter::encodingForData(Bytes))
    return QStringDecoder(*Marked).decode(Bytes);
  static const QRegularExpression Declared(QStringLiteral("<meta\\b[^>]*?charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch Found = Declared.match(QString::fromLatin1(Bytes.left(HeadBytes)));
  const int CodePage = Found.hasMatch() ? CodePageOfCharset(Found.captured(1)) : 0;
  if (CodePage == 65001)
    return QStringDecoder(QStringDecoder::Utf8).decode(Bytes);
  return CodePage != 0 ? DecodeCodePageLeniently(Bytes, CodePage) : DecodeUtf8OrAnsi(Bytes);
}

} // namespace

QList<THtmlTable> THtmlTableImporter::ParseTables(const QString& Html)
{
  TTableCollector Tables(Html.size() + SpareSpannedCells);
  qsizetype At = 0;
  while (At < Html.size()) {
    const qsizetype Open = Html.indexOf(QLatin1Char('<'), At);
    // Without a '>' after it no later '<' starts a tag either.
    const qsizetype Close = Open < 0 ? -1 : Html.indexOf(QLatin1Char('>'), Open);
    if (Close < 0) {
      Tables.Text(QStringView(Html).mid(At));
      break;
    }
    Tables.Text(QStringView(Html).mid(At, Open - At));
    if (Html.mid(Open, 4) == QLatin1String("<!--")) {
      const qsizetype End = Html.indexOf(QLatin1String("-->"), Open + 4);
      At = End < 0 ? Html.size() : End + 3;
      continue;
    }
    const bool Closing = Open + 1 < Html.size() && Html.at(Open + 1) == QLatin1Char('/');
    qsizetype NameEnd = Open + (Closing ? 2 : 1);
    while (NameEnd < Close && Html.at(NameEnd).isLetterOrNumber())
      ++NameEnd;
    const qsizetype NameStart = Open + (Closing ? 2 : 1);
    const QString Name = Html.mid(NameStart, NameEnd - NameStart).toLower();
    At = Close + 1;
    if (!Closing && (Name == QLatin1String("script") || Name == QLatin1String("style"))) {
      At = EndOfRawText(Html, At, Name);
      continue;
    }
    if (!Name.isEmpty())
      Tables.Tag(Name, Closing, QStringView(Html).mid(NameEnd, Close - NameEnd));
  }
  return Tables.Finish();
}

void THtmlTableImporter::Import(const QString& HtmlFile, QSqlDatabase& Target)
{
  QFile File(HtmlFile);
  if (!File.open(QIODevice::ReadOnly))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' cannot be read: %2").arg(HtmlFile, File.errorString()));
  QList<THtmlTable> Tables;
  try {
    Tables = ParseTables(DecodePage(File.readAll()));
  } catch (const EDatabaseError& Error) {
    throw EDatabaseError(Error.Kind(), QStringLiteral("'%1' cannot be read: %2").arg(HtmlFile, Error.Message()));
  }
  if (Tables.isEmpty())
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' holds no table: its data must stand in an HTML table whose first "
                                        "row names the columns.")
                             .arg(HtmlFile));
  Target.transaction();
  try {
    for (const THtmlTable& Table : Tables) {
      QList<TWorksheetCell> Cells;
      for (int Row = 0; Row < Table.Rows.size(); ++Row)
        for (int Column = 0; Column < Table.Rows.at(Row).size(); ++Column)
          if (!Table.Rows.at(Row).at(Column).isEmpty())
            Cells.append({Row, Column, Table.Rows.at(Row).at(Column)});
      TWorkbookImporter::ImportTable(HtmlFile, TWorksheet(Table.Name, Cells), Table.Name, Target);
    }
  } catch (...) {
    Target.rollback();
    throw;
  }
  Target.commit();
}

#include "platform/db/HtmlTableImporter.h"

#include "platform/LegacyCodePage.h"
#include "platform/db/DbError.h"
#include "platform/db/WorkbookImporter.h"
#include "platform/sheet/Workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>

namespace {

// A character reference longer than this is no reference but text.
constexpr qsizetype LongestReference = 10;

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

// Collects the outermost tables while the page's tags go by.
class TTableCollector {
public:
  void Tag(const QString& Name, bool Closing)
  {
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
    if (FDepth > 0)
      EndTable();
    QList<THtmlTable> Kept;
    for (THtmlTable& Table : FTables)
      if (!Table.Rows.isEmpty())
        Kept << std::move(Table);
    return Kept;
  }

private:
  void EndCell()
  {
    if (FCell)
      FRowCells << FoldedText(FText);
    FCell = false;
    FText.clear();
  }
  void EndRow()
  {
    EndCell();
    if (!FRowCells.isEmpty())
      FTables.last().Rows << FRowCells;
    FRowCells.clear();
    FRow = false;
  }
  void EndTable()
  {
    EndRow();
    FCaption = false;
    THtmlTable& Table = FTables.last();
    if (Table.Name.isEmpty() || FNames.contains(Table.Name.toLower()))
      Table.Name = QStringLiteral("Table%1").arg(FCount);
    FNames.insert(Table.Name.toLower());
    FDepth = 0;
  }

  QList<THtmlTable> FTables;
  QSet<QString> FNames;
  QStringList FRowCells;
  QString FText;
  int FDepth = 0;
  int FCount = 0;
  bool FRow = false;
  bool FCell = false;
  bool FCaption = false;
};

// The end of the element whose content is not markup (a script, a style).
qsizetype EndOfRawText(const QString& Html, qsizetype From, const QString& Name)
{
  const qsizetype End = Html.indexOf(QStringLiteral("</") + Name, From, Qt::CaseInsensitive);
  return End < 0 ? Html.size() : End;
}

} // namespace

QList<THtmlTable> THtmlTableImporter::ParseTables(const QString& Html)
{
  TTableCollector Tables;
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
      Tables.Tag(Name, Closing);
  }
  return Tables.Finish();
}

void THtmlTableImporter::Import(const QString& HtmlFile, QSqlDatabase& Target)
{
  QFile File(HtmlFile);
  if (!File.open(QIODevice::ReadOnly))
    throw EDatabaseError(TDbErrorKind::UnreadableFormat,
                         QStringLiteral("'%1' cannot be read: %2").arg(HtmlFile, File.errorString()));
  const QList<THtmlTable> Tables = ParseTables(DecodeUtf8OrAnsi(File.readAll()));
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

#include "platform/db/ListValueRenaming.h"

#include "platform/Exceptions.h"
#include "platform/LegacyCodePage.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/DbFileKind.h"
#include "platform/db/DbaseImporter.h"
#include "platform/db/JetSql.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

// How a comma-separated text was written, so that it is written back so.
class TCsvEncoding {
public:
  // The text of Bytes, or nothing when it would not be written back as the
  // same bytes.
  std::optional<QString> Decode(const QByteArray& Bytes)
  {
    QByteArrayView Body = Bytes;
    if (Bytes.startsWith("\xEF\xBB\xBF"))
      Mark(QStringConverter::Utf8, Bytes.first(3));
    else if (Bytes.startsWith("\xFF\xFE"))
      Mark(QStringConverter::Utf16LE, Bytes.first(2));
    else if (Bytes.startsWith("\xFE\xFF"))
      Mark(QStringConverter::Utf16BE, Bytes.first(2));
    else if (!QByteArrayView(Bytes).isValidUtf8())
      FCodePage = true;
    Body = Body.sliced(FMark.size());
    QString Text;
    if (FCodePage) {
      try {
        Text = DecodeCodePage(Body.toByteArray(), LegacyCodePage());
      } catch (const EConvertError&) {
        return std::nullopt;
      }
    } else {
      QStringDecoder Decoder(FEncoding, QStringConverter::Flag::Stateless);
      Text = Decoder.decode(Body);
      if (Decoder.hasError())
        return std::nullopt;
    }
    const std::optional<QByteArray> Again = Encode(Text);
    return Again && *Again == Bytes ? std::optional<QString>(Text) : std::nullopt;
  }

  // The bytes of Text, or nothing when the encoding cannot carry it.
  std::optional<QByteArray> Encode(const QString& Text) const
  {
    if (FCodePage) {
      try {
        return EncodeCodePage(Text, LegacyCodePage());
      } catch (const EConvertError&) {
        return std::nullopt;
      }
    }
    QStringEncoder Encoder(FEncoding, QStringConverter::Flag::Stateless);
    QByteArray Bytes = FMark + QByteArray(Encoder.encode(Text));
    return Encoder.hasError() ? std::nullopt : std::optional<QByteArray>(Bytes);
  }

private:
  void Mark(QStringConverter::Encoding Encoding, const QByteArray& Mark)
  {
    FEncoding = Encoding;
    FMark = Mark;
  }

  QStringConverter::Encoding FEncoding = QStringConverter::Utf8;
  QByteArray FMark;
  bool FCodePage = false;
};

QString Quoted(const QString& Value)
{
  QString Doubled = Value;
  Doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + Doubled + QLatin1Char('"');
}

// Text with its renamed values, each field split as the list's reader splits
// it (commas and line feeds outside double quotes, a doubled quote standing
// for one, a carriage return before a line feed no part of a value); a value
// renamed keeps its quotes and takes them where it needs them. Nothing when a
// quote never closes.
std::optional<QString> RenameCsvFields(const QString& Text, const QHash<QString, QString>& Renamed,
                                       QSet<QString>& Found)
{
  QString Out;
  Out.reserve(Text.size());
  QString Value;
  qsizetype FieldStart = 0;
  bool Quoting = false;
  bool WasQuoted = false;
  bool Started = false;
  const auto EndField = [&](qsizetype End) {
    if (const auto New = Renamed.constFind(Value); New != Renamed.cend()) {
      Found.insert(Value);
      static const QRegularExpression NeedsQuotes(QStringLiteral("[\",\r\n]"));
      Out += WasQuoted || New->contains(NeedsQuotes) ? Quoted(*New) : *New;
    } else {
      Out += QStringView(Text).sliced(FieldStart, End - FieldStart);
    }
    Value.clear();
    WasQuoted = Started = false;
  };
  for (qsizetype At = 0; At < Text.size(); ++At) {
    const QChar Char = Text.at(At);
    if (Quoting) {
      if (Char != QLatin1Char('"'))
        Value += Char;
      else if (At + 1 < Text.size() && Text.at(At + 1) == QLatin1Char('"'))
        Value += Text.at(++At);
      else
        Quoting = false;
    } else if (Char == QLatin1Char('"') && !Started) {
      Quoting = WasQuoted = Started = true;
    } else if (Char == QLatin1Char(',') || Char == QLatin1Char('\n')) {
      qsizetype End = At;
      if (Char == QLatin1Char('\n') && End > FieldStart && Text.at(End - 1) == QLatin1Char('\r'))
        --End;
      EndField(End);
      Out += QStringView(Text).sliced(End, At + 1 - End);
      FieldStart = At + 1;
    } else if (Char != QLatin1Char('\r') || At + 1 >= Text.size() || Text.at(At + 1) != QLatin1Char('\n')) {
      Value += Char;
      Started = true;
    }
  }
  if (Quoting)
    return std::nullopt;
  EndField(Text.size());
  return Out;
}

std::optional<QByteArray> RenameCsv(const QByteArray& Bytes, const QHash<QString, QString>& Renamed,
                                    QSet<QString>& Found)
{
  TCsvEncoding Encoding;
  const std::optional<QString> Text = Encoding.Decode(Bytes);
  if (!Text)
    return std::nullopt;
  const std::optional<QString> Renaming = RenameCsvFields(*Text, Renamed, Found);
  return Renaming ? Encoding.Encode(*Renaming) : std::nullopt;
}

// The table's character fields renamed in place, each new text padded with
// blanks to its field's width.
std::optional<QByteArray> RenameDbase(const QString& List, QByteArray Bytes, const QHash<QString, QString>& Renamed,
                                      QSet<QString>& Found)
{
  TDbaseTextLayout Layout;
  try {
    Layout = TDbaseImporter::TextLayout(List);
  } catch (const EDatabaseError&) {
    return std::nullopt;
  }
  if (Layout.FirstRecord + Layout.Records * Layout.RecordLength > Bytes.size())
    return std::nullopt;
  for (qint64 Record = 0; Record < Layout.Records; ++Record)
    for (const TDbaseTextLayout::TField& Field : Layout.Fields) {
      const qsizetype At = Layout.FirstRecord + Record * Layout.RecordLength + Field.Offset;
      const QString Value = DecodeCodePageLeniently(Bytes.mid(At, Field.Width).trimmed(), Layout.CodePage);
      const auto New = Renamed.constFind(Value);
      if (New == Renamed.cend())
        continue;
      QByteArray Written;
      try {
        Written = EncodeCodePage(*New, Layout.CodePage);
      } catch (const EConvertError&) {
        return std::nullopt;
      }
      if (Written.size() > Field.Width)
        return std::nullopt;
      Bytes.replace(At, Field.Width, Written.leftJustified(Field.Width, ' '));
      Found.insert(Value);
    }
  return Bytes;
}

// The database copied to Target, then each of its values that a key of
// Renamed names set to that key's value by a statement; false, Target
// removed, when a statement fails.
bool RenameSqlite(const QString& List, const QString& Target, const QHash<QString, QString>& Renamed,
                  QSet<QString>& Found)
{
  if (!QFile::copy(List, Target))
    return false;
  try {
    TDbConnection Database;
    Database.Open(Target);
    for (const QString& Table : Database.GetTableNames())
      for (const TDbColumnInfo& Column : Database.Columns(Table)) {
        const QString Name = TJetSql::QuoteName(Column.Name);
        for (auto Each = Renamed.cbegin(); Each != Renamed.cend(); ++Each)
          if (Database.Execute(
                  QStringLiteral("UPDATE %1 SET %2 = :new WHERE %2 = :old").arg(TJetSql::QuoteName(Table), Name),
                  {{QStringLiteral("new"), Each.value()}, {QStringLiteral("old"), Each.key()}}) > 0)
            Found.insert(Each.key());
      }
    return true;
  } catch (const EDatabaseError&) {
    QFile::remove(Target);
    return false;
  }
}

} // namespace

bool CopyListRenamingValues(const QString& List, const QString& Target, const QHash<QString, QString>& Renamed)
{
  QSet<QString> Found;
  const TDbFileKind Kind = DetectDbFileKind(List);
  if (Kind == TDbFileKind::Sqlite) {
    const bool Renaming = RenameSqlite(List, Target, Renamed, Found);
    if (Renaming && Found.size() == Renamed.size())
      return true;
    if (Renaming)
      QFile::remove(Target);
    return false;
  }
  QFile In(List);
  if ((Kind != TDbFileKind::Csv && Kind != TDbFileKind::Dbase) || !In.open(QIODevice::ReadOnly))
    return false;
  const QByteArray Bytes = In.readAll();
  const std::optional<QByteArray> Written =
      Kind == TDbFileKind::Csv ? RenameCsv(Bytes, Renamed, Found) : RenameDbase(List, Bytes, Renamed, Found);
  if (!Written || Found.size() != Renamed.size())
    return false;
  QFile Out(Target);
  if (!Out.open(QIODevice::WriteOnly) || Out.write(*Written) != Written->size()) {
    Out.remove();
    return false;
  }
  return true;
}

#include "datamerge/KXReportTemplate.h"

#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/LegacyCodePage.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <array>
#include <variant>

namespace {

const QString HeaderLine = QStringLiteral("# Quorvel Vanta Mark 7 Report Template File");
constexpr qsizetype MaxValueLength = 255;

const std::array<QString, 10> PaperNames{"A3", "A4", "A5", "A6", "B4", "B5", "C5", "Legal", "Letter", "Custom"};

// A setting of a record, by the type its value has in the file.
template <typename R>
using TMember = std::variant<QString R::*, int R::*, long double R::*, bool R::*, TAlignment R::*, TFontStyles R::*,
                             TKXPPaperSize R::*, TKXPOrientation R::*>;

template <typename R> struct TKeyedSetting {
  const char* Key;
  TMember<R> Member;
};

using TPageSetting = TKeyedSetting<TKXPreviewInfo>;
using TColumnSetting = TKeyedSetting<TKXColumnInfo>;

// The page lines in the order they are written; the gap before the column
// header row stands twice, as the files have always carried it.
const TPageSetting PageSettings[] = {
    {"PaperSize", &TKXPreviewInfo::PaperSize},
    {"Orientation", &TKXPreviewInfo::Orientation},
    {"Title", &TKXPreviewInfo::Title},
    {"RowHeight", &TKXPreviewInfo::RowHeight},
    {"LeftMargin", &TKXPreviewInfo::LeftMargin},
    {"TopMargin", &TKXPreviewInfo::TopMargin},
    {"RightMargin", &TKXPreviewInfo::RightMargin},
    {"BottomMargin", &TKXPreviewInfo::BottomMargin},
    {"ColumnHeaderFontName", &TKXPreviewInfo::ColumnHeaderFontName},
    {"ColumnHeaderFontSize", &TKXPreviewInfo::ColumnHeaderFontSize},
    {"ColumnHeaderFontColor", &TKXPreviewInfo::ColumnHeaderFontColor},
    {"ColumnHeaderFontStyle", &TKXPreviewInfo::ColumnHeaderFontStyle},
    {"HeaderDistance", &TKXPreviewInfo::HeaderDistance},
    {"HeaderVisible", &TKXPreviewInfo::HeaderVisible},
    {"HeaderAlignment", &TKXPreviewInfo::HeaderAlignment},
    {"HeaderCaption", &TKXPreviewInfo::HeaderCaption},
    {"HeaderShowLine", &TKXPreviewInfo::HeaderShowLine},
    {"HeaderFontName", &TKXPreviewInfo::HeaderFontName},
    {"HeaderFontSize", &TKXPreviewInfo::HeaderFontSize},
    {"HeaderFontColor", &TKXPreviewInfo::HeaderFontColor},
    {"HeaderFontStyle", &TKXPreviewInfo::HeaderFontStyle},
    {"HeaderDistance", &TKXPreviewInfo::HeaderDistance},
    {"FooterVisible", &TKXPreviewInfo::FooterVisible},
    {"FooterAlignment", &TKXPreviewInfo::FooterAlignment},
    {"FooterCaption", &TKXPreviewInfo::FooterCaption},
    {"FooterShowLine", &TKXPreviewInfo::FooterShowLine},
    {"FooterFontName", &TKXPreviewInfo::FooterFontName},
    {"FooterFontSize", &TKXPreviewInfo::FooterFontSize},
    {"FooterFontColor", &TKXPreviewInfo::FooterFontColor},
    {"FooterFontStyle", &TKXPreviewInfo::FooterFontStyle},
    {"OddEvenBackColor", &TKXPreviewInfo::isOddEvenBackColor},
};

const TColumnSetting ColumnSettings[] = {
    {"FieldName", &TKXColumnInfo::FieldName},
    {"ColumnHeaderName", &TKXColumnInfo::ColumnHeaderName},
    {"ColumnHeaderAlignment", &TKXColumnInfo::ColumnHeaderAlignment},
    {"ColumnWidth", &TKXColumnInfo::ColumnWidth},
    {"ColumnMargin", &TKXColumnInfo::ColumnMargin},
    {"Alignment", &TKXColumnInfo::Alignment},
    {"FontName", &TKXColumnInfo::FontName},
    {"FontSize", &TKXColumnInfo::FontSize},
    {"FontColor", &TKXColumnInfo::FontColor},
    {"FontStyle", &TKXColumnInfo::FontStyle},
};

// Millimetres go out with "." whatever the user's locale, so a template
// travels between machines.
QString DecimalText(long double Value)
{
  return QLocale::c().toString(static_cast<double>(Value), 'g', 15);
}

QString ValueText(const QString& Value)
{
  return Value;
}
QString ValueText(int Value)
{
  return QString::number(Value);
}
QString ValueText(long double Value)
{
  return DecimalText(Value);
}
QString ValueText(bool Value)
{
  return Value ? QStringLiteral("1") : QStringLiteral("0");
}
QString ValueText(TAlignment Value)
{
  return QString::number(Value);
}
QString ValueText(TFontStyles Value)
{
  return QString::number(Value.Bits());
}
QString ValueText(TKXPPaperSize Value)
{
  return PaperNames.at(Value);
}
QString ValueText(TKXPOrientation Value)
{
  return QString::number(Value);
}

template <typename R> QString SettingText(const R& Record, const TMember<R>& Member)
{
  return std::visit([&Record](auto Field) { return ValueText(Record.*Field); }, Member);
}

// A value that does not read as its setting's number.
struct TBadValue {};

int IntegerValue(const QString& Text)
{
  bool ok = false;
  const int value = Text.toInt(&ok);
  if (!ok)
    throw TBadValue();
  return value;
}

int RangedValue(const QString& Text, int Highest)
{
  const int value = IntegerValue(Text);
  if (value < 0 || value > Highest)
    throw TBadValue();
  return value;
}

// Either decimal separator reads, so a template written under another
// locale, by this program or an older one, still opens.
long double DecimalValue(const QString& Text)
{
  bool ok = false;
  const double value = QLocale::c().toDouble(QString(Text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
  if (!ok)
    throw TBadValue();
  return value;
}

void ReadValue(QString& Field, const QString& Text)
{
  Field = Text;
}
void ReadValue(int& Field, const QString& Text)
{
  Field = IntegerValue(Text);
}
void ReadValue(long double& Field, const QString& Text)
{
  Field = DecimalValue(Text);
}
void ReadValue(bool& Field, const QString& Text)
{
  Field = IntegerValue(Text) != 0;
}
void ReadValue(TAlignment& Field, const QString& Text)
{
  Field = static_cast<TAlignment>(RangedValue(Text, taCenter));
}
// A style number adds its styles to those already held.
void ReadValue(TFontStyles& Field, const QString& Text)
{
  Field = TFontStyles(static_cast<uint8_t>(Field.Bits() | RangedValue(Text, 15)));
}
// A paper the program does not know leaves the paper as it was.
void ReadValue(TKXPPaperSize& Field, const QString& Text)
{
  for (size_t i = 0; i < PaperNames.size(); ++i)
    if (PaperNames.at(i) == Text)
      Field = static_cast<TKXPPaperSize>(i);
}
void ReadValue(TKXPOrientation& Field, const QString& Text)
{
  Field = static_cast<TKXPOrientation>(RangedValue(Text, KXPLandscape));
}

// Applies Key to Record when one of Settings names it; other keys are ignored.
template <typename R, size_t N>
void ApplyKey(R& Record, const TKeyedSetting<R> (&Settings)[N], const QString& Key, const QString& Value)
{
  for (const TKeyedSetting<R>& setting : Settings) {
    if (QLatin1String(setting.Key).compare(Key, Qt::CaseInsensitive) != 0)
      continue;
    std::visit([&Record, &Value](auto Field) { ReadValue(Record.*Field, Value); }, setting.Member);
    return;
  }
}

// A caption may be empty on purpose: its empty value is kept, not skipped.
bool EmptyValueKept(const QString& Key)
{
  return Key == QLatin1String("HEADERCAPTION") || Key == QLatin1String("FOOTERCAPTION");
}

} // namespace

QByteArray ReportTemplateText(const TKXPreviewInfo& Info, const TKXColumnList& Columns)
{
  QStringList lines{HeaderLine, QString()};
  for (const TPageSetting& setting : PageSettings)
    lines << QString::fromLatin1(setting.Key) + QLatin1Char('=') + SettingText(Info, setting.Member);
  for (const TKXColumnInfo& column : Columns) {
    lines << QString() << QStringLiteral("# ") + column.FieldName << QString();
    for (const TColumnSetting& setting : ColumnSettings)
      lines << QString::fromLatin1(setting.Key) + QLatin1Char('=') + SettingText(column, setting.Member);
  }
  QString text;
  for (const QString& line : lines)
    text += line + QStringLiteral("\r\n");
  return EncodeAnsiReplacing(text);
}

void SaveReportTemplate(const QString& FileName, const TKXPreviewInfo& Info, const TKXColumnList& Columns)
{
  QString why;
  if (!ReplaceFileContent(FileName, ReportTemplateText(Info, Columns), &why))
    throw EWriteError(why);
}

TKXTemplateLine ParseTemplateLine(const QString& Line)
{
  TKXTemplateLine parsed;
  const qsizetype equals = Line.indexOf(QLatin1Char('='));
  if (equals < 0)
    return parsed;
  parsed.Key = Line.left(equals).trimmed().toUpper();
  parsed.Value = Line.mid(equals + 1, MaxValueLength).trimmed();
  parsed.Valid = !parsed.Key.isEmpty() && !parsed.Key.startsWith(QLatin1Char('#')) &&
                 (!parsed.Value.isEmpty() || EmptyValueKept(parsed.Key));
  return parsed;
}

void ReadReportTemplate(const QString& Text, TKXPreviewInfo& Info, TKXColumnList& Columns)
{
  SetReportDefaults(Info);
  Columns.clear();
  const QStringList lines = Text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines.at(i);
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    const TKXTemplateLine parsed = ParseTemplateLine(line);
    if (!parsed.Valid)
      continue;
    try {
      if (parsed.Key == QLatin1String("FIELDNAME"))
        Columns.push_back(SetColumnDefaults(parsed.Value));
      else if (!Columns.empty())
        ApplyKey(Columns.back(), ColumnSettings, parsed.Key, parsed.Value);
      else
        ApplyKey(Info, PageSettings, parsed.Key, parsed.Value);
    } catch (const TBadValue&) {
      throw EConvertError(
          QStringLiteral("Line %1: \"%2\" is not a valid value of %3.").arg(i + 1).arg(parsed.Value, parsed.Key));
    }
  }
}

void LoadReportTemplate(const QString& FileName, TKXPreviewInfo& Info, TKXColumnList& Columns)
{
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EReadError(
        QStringLiteral("The report template \"%1\" cannot be opened: %2").arg(FileName, file.errorString()));
  try {
    ReadReportTemplate(DecodeUtf8OrAnsi(file.readAll()), Info, Columns);
  } catch (const EConvertError& error) {
    throw EConvertError(
        QStringLiteral("The report template \"%1\" could not be read whole. %2").arg(FileName, error.Message()));
  }
}

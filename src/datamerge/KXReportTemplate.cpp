#include "datamerge/KXReportTemplate.h"

#include "platform/Exceptions.h"
#include "platform/FileReplacement.h"
#include "platform/LegacyCodePage.h"
#include "platform/Units.h"
#include "printengine/KXPPageSetup.h"

#include <QFile>
#include <QLocale>
#include <QSizeF>
#include <QStringList>

#include <array>
#include <limits>
#include <optional>
#include <variant>

namespace {

const QString HeaderLine = QStringLiteral("# Quorvel Vanta Mark 7 Report Template File");
constexpr qsizetype MaxValueLength = 255;

const std::array<QString, 10> PaperNames{"A3", "A4", "A5", "A6", "B4", "B5", "C5", "Legal", "Letter", "Custom"};

// A setting of a record, by the type its value has in the file.
template <typename R>
using TMember = std::variant<QString R::*, int R::*, long double R::*, bool R::*, TAlignment R::*, TFontStyles R::*,
                             TKXPPaperSize R::*, TKXPOrientation R::*>;

// The numbers a setting's value may hold; another number is damage.
struct TLimits {
  long double Lowest;
  long double Highest;
};
constexpr TLimits AnyInteger{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
constexpr TLimits LengthLimits{0, MaxReportLengthMM};
constexpr TLimits FontSizeLimits{MinReportFontSize, MaxReportFontSize};

template <typename R> struct TKeyedSetting {
  const char* Key;
  TMember<R> Member;
  // For the settings held as numbers: integers and lengths.
  TLimits Limits = AnyInteger;
};

using TPageSetting = TKeyedSetting<TKXPreviewInfo>;
using TColumnSetting = TKeyedSetting<TKXColumnInfo>;

// The page lines in the order they are written; the gap before the column
// header row stands twice, as the files have always carried it.
const TPageSetting PageSettings[] = {
    {"PaperSize", &TKXPreviewInfo::PaperSize},
    {"Orientation", &TKXPreviewInfo::Orientation},
    {"Title", &TKXPreviewInfo::Title},
    {"RowHeight", &TKXPreviewInfo::RowHeight, LengthLimits},
    {"LeftMargin", &TKXPreviewInfo::LeftMargin, LengthLimits},
    {"TopMargin", &TKXPreviewInfo::TopMargin, LengthLimits},
    {"RightMargin", &TKXPreviewInfo::RightMargin, LengthLimits},
    {"BottomMargin", &TKXPreviewInfo::BottomMargin, LengthLimits},
    {"ColumnHeaderFontName", &TKXPreviewInfo::ColumnHeaderFontName},
    {"ColumnHeaderFontSize", &TKXPreviewInfo::ColumnHeaderFontSize, FontSizeLimits},
    {"ColumnHeaderFontColor", &TKXPreviewInfo::ColumnHeaderFontColor},
    {"ColumnHeaderFontStyle", &TKXPreviewInfo::ColumnHeaderFontStyle},
    {"HeaderDistance", &TKXPreviewInfo::HeaderDistance, LengthLimits},
    {"HeaderVisible", &TKXPreviewInfo::HeaderVisible},
    {"HeaderAlignment", &TKXPreviewInfo::HeaderAlignment},
    {"HeaderCaption", &TKXPreviewInfo::HeaderCaption},
    {"HeaderShowLine", &TKXPreviewInfo::HeaderShowLine},
    {"HeaderFontName", &TKXPreviewInfo::HeaderFontName},
    {"HeaderFontSize", &TKXPreviewInfo::HeaderFontSize, FontSizeLimits},
    {"HeaderFontColor", &TKXPreviewInfo::HeaderFontColor},
    {"HeaderFontStyle", &TKXPreviewInfo::HeaderFontStyle},
    {"HeaderDistance", &TKXPreviewInfo::HeaderDistance, LengthLimits},
    {"FooterVisible", &TKXPreviewInfo::FooterVisible},
    {"FooterAlignment", &TKXPreviewInfo::FooterAlignment},
    {"FooterCaption", &TKXPreviewInfo::FooterCaption},
    {"FooterShowLine", &TKXPreviewInfo::FooterShowLine},
    {"FooterFontName", &TKXPreviewInfo::FooterFontName},
    {"FooterFontSize", &TKXPreviewInfo::FooterFontSize, FontSizeLimits},
    {"FooterFontColor", &TKXPreviewInfo::FooterFontColor},
    {"FooterFontStyle", &TKXPreviewInfo::FooterFontStyle},
    {"OddEvenBackColor", &TKXPreviewInfo::isOddEvenBackColor},
};

const TColumnSetting ColumnSettings[] = {
    {"FieldName", &TKXColumnInfo::FieldName},
    {"ColumnHeaderName", &TKXColumnInfo::ColumnHeaderName},
    {"ColumnHeaderAlignment", &TKXColumnInfo::ColumnHeaderAlignment},
    {"ColumnWidth", &TKXColumnInfo::ColumnWidth, LengthLimits},
    {"ColumnMargin", &TKXColumnInfo::ColumnMargin, LengthLimits},
    {"Alignment", &TKXColumnInfo::Alignment},
    {"FontName", &TKXColumnInfo::FontName},
    {"FontSize", &TKXColumnInfo::FontSize, FontSizeLimits},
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

int IntegerValue(const QString& Text, TLimits Limits = AnyInteger)
{
  bool ok = false;
  const int value = Text.toInt(&ok);
  if (!ok || value < Limits.Lowest || value > Limits.Highest)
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
// "inf" and "nan" read as numbers but are no length; the comparisons refuse them.
long double DecimalValue(const QString& Text, TLimits Limits)
{
  bool ok = false;
  const double value = QLocale::c().toDouble(QString(Text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
  if (!ok || !(value >= Limits.Lowest && value <= Limits.Highest))
    throw TBadValue();
  return value;
}

void ReadValue(QString& Field, const QString& Text)
{
  Field = Text;
}
void ReadValue(int& Field, const QString& Text, TLimits Limits)
{
  Field = IntegerValue(Text, Limits);
}
void ReadValue(long double& Field, const QString& Text, TLimits Limits)
{
  Field = DecimalValue(Text, Limits);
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

// A setting held other than as a number has limits of its own.
template <typename T> void ReadValue(T& Field, const QString& Text, TLimits)
{
  ReadValue(Field, Text);
}

// Applies Key to Record when one of Settings names it; other keys are ignored.
template <typename R, size_t N>
void ApplyKey(R& Record, const TKeyedSetting<R> (&Settings)[N], const QString& Key, const QString& Value)
{
  for (const TKeyedSetting<R>& setting : Settings) {
    if (QLatin1String(setting.Key).compare(Key, Qt::CaseInsensitive) != 0)
      continue;
    std::visit([&Record, &Value, &setting](auto Field) { ReadValue(Record.*Field, Value, setting.Limits); },
               setting.Member);
    return;
  }
}

// A caption may be empty on purpose: its empty value is kept, not skipped.
bool EmptyValueKept(const QString& Key)
{
  return Key == QLatin1String("HEADERCAPTION") || Key == QLatin1String("FOOTERCAPTION");
}

// Every template begins with the header line; a file without it (another
// kind of file, another encoding, lines not ended by line feeds) is refused
// rather than read as an empty template.
void CheckHeaderLine(QString Line)
{
  if (Line.startsWith(QChar(0xFEFF)))
    Line.remove(0, 1);
  if (Line.trimmed() != HeaderLine)
    throw EConvertError(QStringLiteral("It is no report template: its first line is not \"%1\".").arg(HeaderLine));
}

void AddColumn(TKXColumnList& Columns, const QString& FieldName, qsizetype LineNo)
{
  if (Columns.size() >= static_cast<size_t>(MaxReportColumns))
    throw EConvertError(
        QStringLiteral("Line %1: a report holds at most %2 columns.").arg(LineNo).arg(MaxReportColumns));
  Columns.push_back(SetColumnDefaults(FieldName));
}

// The paper's width and height in millimetres as the page is turned; none
// for a custom paper, whose size the template does not carry.
std::optional<QSizeF> PaperMM(const TKXPreviewInfo& Info)
{
  if (Info.PaperSize == Custom)
    return std::nullopt;
  const TKXPPaperDimensions Paper = PaperDimensions(Info.PaperSize, 0, 0);
  const long double Scale = Paper.Units == KXPInches ? MMPerInch : 1;
  const QSizeF Portrait(static_cast<double>(Paper.Width * Scale), static_cast<double>(Paper.Height * Scale));
  return Info.Orientation == KXPLandscape ? Portrait.transposed() : Portrait;
}

// Rows have a height and the margins leave room for them on the paper:
// a template that breaks this would print nothing useful.
void CheckRoomOnPaper(const TKXPreviewInfo& Info)
{
  if (!(Info.RowHeight > 0))
    throw EConvertError(QStringLiteral("The row height must be more than 0 mm."));
  const std::optional<QSizeF> Paper = PaperMM(Info);
  if (!Paper)
    return;
  if (Info.LeftMargin + Info.RightMargin >= Paper->width())
    throw EConvertError(QStringLiteral("The left and right margins leave no room on the %1 mm wide paper.")
                            .arg(DecimalText(Paper->width())));
  if (Info.TopMargin + Info.BottomMargin + Info.RowHeight > Paper->height())
    throw EConvertError(QStringLiteral("The top and bottom margins leave no room for a row on the %1 mm high paper.")
                            .arg(DecimalText(Paper->height())));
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
  // Templates go out in the legacy code page, as every earlier version wrote
  // them. A name it cannot hold ("café" under the Korean code page) would
  // come back as "caf?" and its column print nothing, so such a template goes
  // out whole in UTF-8 behind the byte order mark, which the reader knows; so
  // does one whose legacy bytes the reader would take for UTF-8.
  try {
    const QByteArray Legacy = EncodeAnsi(text);
    if (DecodeUtf8OrAnsi(Legacy) == text)
      return Legacy;
  } catch (const EConvertError&) {
  }
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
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
    if (i == 0) {
      CheckHeaderLine(line);
      continue;
    }
    const TKXTemplateLine parsed = ParseTemplateLine(line);
    if (!parsed.Valid)
      continue;
    try {
      if (parsed.Key == QLatin1String("FIELDNAME"))
        AddColumn(Columns, parsed.Value, i + 1);
      else if (!Columns.empty())
        ApplyKey(Columns.back(), ColumnSettings, parsed.Key, parsed.Value);
      else
        ApplyKey(Info, PageSettings, parsed.Key, parsed.Value);
    } catch (const TBadValue&) {
      throw EConvertError(
          QStringLiteral("Line %1: \"%2\" is not a valid value of %3.").arg(i + 1).arg(parsed.Value, parsed.Key));
    }
  }
  CheckRoomOnPaper(Info);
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
        QStringLiteral("The report template \"%1\" could not be read. %2").arg(FileName, error.Message()));
  }
}

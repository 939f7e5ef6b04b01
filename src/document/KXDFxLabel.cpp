#include "document/KXDFxLabel.h"

#include "common/KXLanguageResource.h"
#include "document/KXDDrawingHelpers.h"
#include "document/KXDTextBinding.h"
#include "document/KXDTextDialogs.h"
#include "printengine/KXPPreview.h"

#include <array>

namespace {

QString SerialText(int32_t No, int Width)
{
  const qint64 Value = No;
  const QString Digits = ZeroPadded(QString::number(Value < 0 ? -Value : Value), Width);
  return Value < 0 ? QLatin1Char('-') + Digits : Digits;
}

// Negative numbers show as their 32-bit two's complement.
QString HexSerialText(int32_t No, int Width)
{
  return ZeroPadded(QString::number(static_cast<uint32_t>(No), 16).toUpper(), Width);
}

QString TwoDigits(int Value)
{
  return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0'));
}

// The separator the locale puts between hours and minutes.
QString TimeSeparator(const QLocale& Locale)
{
  const QString Format = Locale.timeFormat(QLocale::ShortFormat);
  for (qsizetype i = 0; i < Format.size(); ++i) {
    const QChar c = Format.at(i);
    if ((c == QLatin1Char('h') || c == QLatin1Char('H')) && i + 1 < Format.size() && !Format.at(i + 1).isLetter() &&
        !Format.at(i + 1).isSpace())
      return Format.at(i + 1);
  }
  return QStringLiteral(":");
}

QString OrdinalSuffix(int Day)
{
  switch (Day) {
  case 1:
  case 21:
  case 31:
    return QStringLiteral("st");
  case 2:
  case 22:
    return QStringLiteral("nd");
  case 3:
  case 23:
    return QStringLiteral("rd");
  default:
    return QStringLiteral("th");
  }
}

// Weekday, month, day with its ordinal and year in English, whatever the
// locale; nothing for a date that is not one.
QString EnglishLongDate(const QDate& Date)
{
  if (!Date.isValid())
    return QString();
  static const std::array<const char*, 7> Weekdays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static const std::array<const char*, 12> Months = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
  return QStringLiteral("%1, %2 %3%4, %5")
      .arg(QLatin1String(Weekdays.at(Date.dayOfWeek() - 1)), QLatin1String(Months.at(Date.month() - 1)))
      .arg(Date.day())
      .arg(OrdinalSuffix(Date.day()))
      .arg(Date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace

TKXFxLabel::TKXFxLabel(TKXDesignSurface& AOwner)
    : TKXCustomLabel(AOwner), FClock([] { return QDateTime::currentDateTime(); })
{
  SetObjectType(TObjectType::otFxLabel);
  SetObjectName(LanguageText(16));
  SetInitialCaption(QString());
  SetInitialAlignment(taCenter);
}

QString TokenizeFx(const QString& AText, int32_t ANo, int NumberWidth, const QDateTime& Now, const QLocale& Locale)
{
  const QDate Date = Now.date();
  const QTime Time = Now.time();
  const QString Separator = TimeSeparator(Locale);
  const QString Hours = TwoDigits(Time.hour());
  const QString Minutes = TwoDigits(Time.minute());
  const int Hour12 = Time.hour() % 12 == 0 ? 12 : Time.hour() % 12;
  // Serial tokens first, then dates, then times; no replacement holds a brace.
  const std::array<std::pair<const char*, QString>, 9> Tokens = {{
      {"{SERIALNO}", SerialText(ANo, NumberWidth)},
      {"{HEX-SERIALNO}", HexSerialText(ANo, NumberWidth)},
      {"{DATE:1}", Date.toString(QStringLiteral("yy-MM-dd"))},
      {"{DATE:2}", Date.toString(QStringLiteral("yyyy-MM-dd"))},
      {"{DATE:3}", Locale.toString(Date, QLocale::LongFormat)},
      {"{DATE:4}", EnglishLongDate(Date)},
      {"{TIME:1}", Hours + Separator + Minutes},
      {"{TIME:2}", QLatin1String(Time.hour() < 12 ? "AM " : "PM ") + TwoDigits(Hour12) + Separator + Minutes},
      {"{TIME:3}", Hours + Separator + Minutes + Separator + TwoDigits(Time.second())},
  }};
  QString Result = AText;
  for (const auto& [Token, Replacement] : Tokens)
    Result.replace(QLatin1String(Token), Replacement);
  return Result;
}

QString TKXFxLabel::Tokenize(const QString& AText, int32_t ANo) const
{
  return TokenizeFx(AText, ANo, FNumberWidth, FClock(), FLocale);
}

void TKXFxLabel::StepIt()
{
  FCurrentNo = static_cast<int32_t>(static_cast<uint32_t>(FCurrentNo) + static_cast<uint32_t>(FStepNo));
}

void TKXFxLabel::StartPrint()
{
  FCurrentNo = FStartNo;
}

bool TKXFxLabel::ShowPropertyEditor(int)
{
  TKXTextDialogs* Dialogs = Designer().TextDialogs();
  if (Dialogs == nullptr)
    return false;
  TKXFxLabelDialogFields Fields;
  static_cast<TKXLabelDialogFields&>(Fields) = LabelDialogFields();
  Fields.StartNo = FStartNo;
  Fields.EndNo = FEndNo;
  Fields.StepNo = FStepNo;
  Fields.TokenStr = FTokenStr;
  Fields.NumberWidth = FNumberWidth;
  Fields.FxRepeat = FFxLabelRepeatNo == 0 ? 1 : FFxLabelRepeatNo;
  // A cancelled dialog leaves the repetition as it was.
  if (!Dialogs->ShowFxLabelInfo(Fields))
    return false;
  FStartNo = Fields.StartNo;
  FEndNo = Fields.EndNo;
  FStepNo = Fields.StepNo;
  FTokenStr = Fields.TokenStr;
  FNumberWidth = Fields.NumberWidth;
  FFxLabelRepeat = Fields.FxRepeat > 1;
  FFxLabelRepeatNo = Fields.FxRepeat;
  SetCaption(Tokenize(FTokenStr, FStartNo));
  Designer().SetFxLabelRepeat({FFxLabelRepeat, FFxLabelRepeatNo, FStepNo, FStartNo});
  ApplyLabelDialogFields(Fields);
  return true;
}

void TKXFxLabel::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                       long double ClipAdjY)
{
  // The page's own ink shows the text as the dialog or the record last set
  // it; only paper takes and advances the current number.
  if (&Preview == &Designer().InkRecorder()) {
    PrintText(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY, Caption());
    return;
  }
  PrintText(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY, Tokenize(FTokenStr, FCurrentNo));
  if (FAutoStep)
    StepIt();
}

namespace {

std::unique_ptr<TKXGraphic> FxLabelFromRecord(const TFxLabelRecord& Record, TRecordReadContext& Context)
{
  auto Label = std::make_unique<TKXFxLabel>(Context.Surface);
  Label->BeginRecordRead();
  ApplyTextAttributes(*Label, Record.Attributes, TStoredAutoSize::AsStored);
  ApplyLineWrap(*Label, Record.Wrap);
  ApplyDesignFont(*Label, Record.Font);
  Label->SetTokenStr(Record.TokenStr);
  Label->SetStartNo(Record.StartNo);
  Label->SetEndNo(Record.EndNo);
  Label->SetStepNo(Record.StepNo);
  Label->SetNumberWidth(Record.NumberWidth);
  Label->SetPaddingZero(Record.PaddingZero != 0);
  Label->SetCaption(Label->Tokenize(Record.TokenStr, Record.StartNo));
  Label->SetKXFontStyle(static_cast<TKXFontStyle>(Record.KXFontStyle));
  FinishTextObject(*Label, Record.Common, Context);
  return Label;
}

std::unique_ptr<TKXGraphic> ReadOld6FxLabel(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  TFxLabelRecord Record;
  ReadOld6FxLabelRecord(Reader, Context.Stream, Record);
  return FxLabelFromRecord(Record, Context);
}

void WriteFxLabelRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Label = dynamic_cast<const TKXFxLabel&>(Object);
  TFxLabelRecord Record;
  Record.Common = CommonPartOf(Label);
  Record.Attributes = TextAttributesOf(Label);
  Record.Wrap = LineWrapOf(Label);
  Record.Font = DesignFontOf(Label);
  Record.TokenStr = Label.TokenStr();
  Record.StartNo = Label.StartNo();
  Record.EndNo = Label.EndNo();
  Record.StepNo = Label.StepNo();
  Record.NumberWidth = Label.NumberWidth();
  Record.PaddingZero = static_cast<uint8_t>(Label.PaddingZero());
  Record.KXFontStyle = static_cast<uint8_t>(Label.KXFontStyle());
  Record.Write(Writer, {});
}

} // namespace

const TKXRecordBinding& FxLabelRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::otFxLabel,
                                    ReadBoundRecord<TFxLabelRecord, FxLabelFromRecord>,
                                    WriteFxLabelRecord,
                                    ReadOld6FxLabel,
                                    {},
                                    nullptr};
  return Row;
}

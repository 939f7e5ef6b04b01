/*
 * Turns a fixed text, a field's value or a running serial number into an encoded linear barcode,
 * draws it on the page or on paper, and converts it to and from the stored records of three file
 * generations. The text and settings feed UpdateBarcode, which keeps the encoded symbol for Print
 * to place with angle, colours and font. A serial print run begins with StartPrint, because Print
 * draws the current number and then steps it on. Current and version-6 records both become objects
 * through BarcodeFromRecord, version-5 ones through Old5Barcode.
 */
#include "document/KXDBarcode.h"

#include "common/KXBarcodeService.h"
#include "common/KXLanguageResource.h"
#include "document/KXDDrawingHelpers.h"
#include "document/KXDRecordBinding.h"
#include "platform/BarcodeEncoder.h"
#include "printengine/KXPFontStyles.h"
#include "printengine/KXPPreview.h"

#include <array>

namespace {

// The sample a new barcode opens its dialog with.
const QString NewBarcodeText = QStringLiteral("9771210107001");

} // namespace

// With padding, prefix "A", number 7, suffix "-X" and width 4 give "A0007-X": the width counts the
// number alone.
QString BarcodeSerialText(const QString& Prefix, long double Number, const QString& Suffix, bool PaddingZero, int Width)
{
  // Fifteen significant digits hide the rounding of binary fractions, so that 0.1 + 0.2 gives
  // "0.3"; whole numbers of up to 15 digits come out without an exponent.
  QString number = QString::number(static_cast<double>(Number), 'g', 15);
  if (PaddingZero)
    number = ZeroPadded(number, Width);
  return Prefix + number + Suffix;
}

TKXBarcode::TKXBarcode(TKXDesignSurface& AOwner) : TKXSymbolGraphic(AOwner), FbcFont(QStringLiteral("Arial"), 16)
{
  SetObjectType(TObjectType::otBarcode);
  SetObjectName(LanguageText(28));
  // Only the brush style is changed to clear; the colour is kept.
  SetBrush({Brush().Color, bsClear});
}

// Symbology, text and the two flags are all that enters the encoding. Angle, colours and font are
// handed to the canvas in Print, so changing those needs no new encoding.
void TKXBarcode::UpdateBarcode()
{
  TakeEncoding(EncodeLinearBarcode(FbcType, FbcBarCode, {FbcDispBarCode, FbcStartStopLines}));
}

// A field barcode shows "x" until records are open.
QString TKXBarcode::NoRecordsContent() const
{
  return QStringLiteral("x");
}

QString TKXBarcode::FieldContent(const TDbRecord& Record)
{
  return Field().Value(Record);
}

QString TKXBarcode::SerialText(long double Number) const
{
  return BarcodeSerialText(FPrefixStr, Number, FSuffixStr, FPaddingZero, FNumberWidth);
}

// Sets the text only and leaves FCurrentNo alone; a fixed or field barcode keeps its text.
void TKXBarcode::InitializeSerial()
{
  if (DataGubun() == TKXDataGubun::dgSerial)
    SetbcBarCode(SerialText(FStartNo));
}

void TKXBarcode::SetCurrentNoForLabel(int Number)
{
  // Counted from the start number and not from the current one, so labels may be asked for in any
  // order: start 100 and step 5 give label 3 the number 100 + 2 * 5 = 110.
  FCurrentNo = FStartNo + (Number - 1) * FStepNo;
}

// Print leaves FCurrentNo one step past the last label, so without this a second run would go on
// where the first one ended.
void TKXBarcode::StartPrint()
{
  FCurrentNo = FStartNo;
}

// Copies parts of another barcode's font, chosen by the bits of cmd: 1 the family, 2 the size, 4
// the styles, so 5 takes family and styles but keeps the size. An object of another kind changes
// nothing and still answers true.
bool TKXBarcode::SetProperty(const TKXGraphic* obj, int cmd)
{
  const auto* other = dynamic_cast<const TKXBarcode*>(obj);
  if (!other)
    return true;
  QFont font = FbcFont;
  if (cmd & 1)
    font.setFamily(other->FbcFont.family());
  if (cmd & 2)
    font.setPointSizeF(other->FbcFont.pointSizeF());
  if (cmd & 4)
    font = WithFontStyles(font, FontStylesOf(other->FbcFont));
  // Set once, after all the bits are applied, so that the symbol is restyled a single time.
  SetbcFont(font);
  return true;
}

// Mode 2 edits the barcode as it stands, while mode 1 sets up a new one. The settings are copied
// into the dialog, and copied back only when it is accepted.
bool TKXBarcode::ShowPropertyEditor(int mode)
{
  TKXBarcodeService* dialog = Designer().fmBarCode();
  if (!dialog) {
    // Without the page's dialog a new barcode takes the dialog's first choice.
    if (mode == 1) {
      // The fields are written directly, past their setters, so that the half-made settings are
      // not rendered; the text follows through its setter.
      FbcDispBarCode = true;
      FbcBackgroundColor = clWhite;
      FbcLinesColor = clBlack;
      SetbcBarCode(NewBarcodeText);
    }
    return true;
  }
  TKXBarcodeDialogFields& fields = dialog->Fields();
  // Numbering, content kind and field name go to the dialog in every mode; the looks of the symbol
  // only in mode 2.
  fields.edPrefix = FPrefixStr;
  fields.edSuffix = FSuffixStr;
  fields.seStartNo = FStartNo;
  fields.seEndNo = FEndNo;
  fields.seStepNo = FStepNo;
  fields.cbPaddingZero = FPaddingZero;
  fields.seNumberWidth = FNumberWidth;
  fields.ContentKind = static_cast<int>(DataGubun());
  fields.cbFields = DataField();
  TKXBarcodeSymbol& component = dialog->eaBarCode();
  component.BarcodeType = FbcType;
  if (mode == 2) {
    component.Text = FbcBarCode;
    component.ShowLabels = FbcDispBarCode;
    component.Transparent = FbcTransparent;
    component.BackgroundColor = FbcBackgroundColor;
    component.LinesColor = FbcLinesColor;
    component.Angle = FbcAngle;
    component.StartStopLines = FbcStartStopLines;
    component.Font = FbcFont;
  } else {
    // The sample suits symbology 1, EAN-13, which a new barcode starts with: its first twelve
    // digits weigh 18 + 3 * 17 = 69, so the check digit is 1.
    component.Text = NewBarcodeText;
  }
  // The lookup holds its own copy of the current record, so the dialog can ask for any field's
  // value by name without coming back to this object.
  dialog->SetFieldList(
      Field().DataSetState(), Field().FieldNames(), DataField(), static_cast<int>(DataGubun()),
      [Record = Field().CurrentRecord()](const QString& Name) { return TKXBoundField::ValueOf(Record, Name); });
  // Up to here only the dialog has been filled, so Cancel leaves the barcode's settings as they
  // were.
  if (!dialog->ShowModal())
    return false;
  FbcType = component.BarcodeType;
  FbcDispBarCode = component.ShowLabels;
  FbcTransparent = component.Transparent;
  FbcBackgroundColor = component.BackgroundColor;
  FbcLinesColor = component.LinesColor;
  FbcAngle = component.Angle;
  FbcStartStopLines = component.StartStopLines;
  FbcFont = component.Font;
  // The kind is set first, because the tests below read it back through DataGubun.
  SetDataGubun(static_cast<TKXDataGubun>(fields.ContentKind));
  // Numbering is taken over for a serial barcode only; with another kind the earlier numbering
  // stays in the object.
  if (DataGubun() == TKXDataGubun::dgSerial) {
    FPrefixStr = fields.edPrefix;
    FSuffixStr = fields.edSuffix;
    FStartNo = fields.seStartNo;
    FEndNo = fields.seEndNo;
    FStepNo = fields.seStepNo;
    FPaddingZero = fields.cbPaddingZero;
    FNumberWidth = fields.seNumberWidth;
  }
  // A field barcode takes its text from the records, so the dialog's text is used for the other
  // kinds only.
  if (DataGubun() == TKXDataGubun::dgField)
    SetDataField(fields.cbFields);
  else
    SetbcBarCode(component.Text);
  Designer().SetModified(true);
  return true;
}

void TKXBarcode::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                       long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  // The page shows the symbol as it stands; only a print run numbers labels.
  const bool printRun = &Preview != &Designer().InkRecorder();
  const bool serial = printRun && DataGubun() == TKXDataGubun::dgSerial;
  // This replaces the object's own text, which stays at the last printed number until
  // InitializeSerial or another writer sets it again.
  if (serial)
    SetbcBarCode(SerialText(FCurrentNo));
  const TPrintPlace place = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  // Symbol is null when the content was refused. The page then shows the crossed box and is done.
  if (!Symbol() && !printRun) {
    RecordCrossedBox(Preview.Canvas(), place);
    return;
  }
  // Within one turn, so that a damaged design's angle is never negated or
  // taken for upright when it stands across.
  const int Degrees = (FbcAngle % 360 + 360) % 360;
  Preview.Canvas().Barcode(place.X, place.Y, place.X2, place.Y2, Symbol(),
                           {Degrees, FbcLinesColor, FbcBackgroundColor, FbcTransparent, FbcFont}, KXPMillimeters,
                           place.OuterClip, place.InnerClip);
  // Stepping comes after drawing, so that the first label carries the start number: start 1 and
  // step 2 print 1, 3, 5. With FAutoStep off the caller must move the number on between labels.
  if (serial && FAutoStep)
    StepIt();
}

// What the page shows of content its symbology refuses: a crossed box,
// which paper never gets.
void TKXBarcode::RecordCrossedBox(TKXPCanvas& Canvas, const TPrintPlace& Place)
{
  // The brush is clear so that only the outline and the two diagonals are drawn, each kept to the
  // same clips as the symbol would be.
  Canvas.Brush() = TKXPBrush{clWhite, bsClear};
  Canvas.Pen() = TKXPPen{clRed, psSolid, 1};
  Canvas.Rectangle(Place.X, Place.Y, Place.X2, Place.Y2, KXPMillimeters, Place.OuterClip, Place.InnerClip);
  Canvas.Line(Place.X, Place.Y, Place.X2, Place.Y2, KXPMillimeters, Place.OuterClip, Place.InnerClip);
  Canvas.Line(Place.X, Place.Y2, Place.X2, Place.Y, KXPMillimeters, Place.OuterClip, Place.InnerClip);
}

namespace {

// Takes a snapshot of what is stored. The current number and FAutoStep are not in the record, so
// an object read back starts with the defaults of a new one.
TBarcodeRecord BarcodeRecordOf(const TKXBarcode& Barcode)
{
  TBarcodeRecord Record;
  Record.Common = CommonPartOf(Barcode);
  Record.DataGubun = static_cast<uint8_t>(Barcode.DataGubun());
  Record.DataField = Barcode.DataField();
  Record.bcType = static_cast<uint8_t>(Barcode.bcType());
  Record.bcBarCode = Barcode.bcBarCode();
  Record.bcDispBarCode = Barcode.bcDispBarCode();
  Record.bcTransparent = Barcode.bcTransparent();
  Record.bcBackgroundColor = static_cast<uint32_t>(Barcode.bcBackgroundColor());
  Record.bcLinesColor = static_cast<uint32_t>(Barcode.bcLinesColor());
  // A QFont holds no colour, so the text colour is stored inside the font record and has to be set
  // separately on reading.
  Record.bcFont = StoredFontOf(Barcode.bcFont(), Barcode.bcFontColor());
  Record.StartNo = Barcode.StartNo();
  Record.EndNo = Barcode.EndNo();
  Record.StepNo = Barcode.StepNo();
  Record.PrefixStr = Barcode.PrefixStr();
  Record.SuffixStr = Barcode.SuffixStr();
  Record.NumberWidth = Barcode.NumberWidth();
  Record.PaddingZero = Barcode.PaddingZero();
  Record.bcAngle = Barcode.bcAngle();
  Record.bcStartStopLines = Barcode.bcStartStopLines();
  return Record;
}

// Builds the object through its setters, for current records and for version-6 ones already
// brought into the current form. A field added to the record needs a line here and one in
// BarcodeRecordOf.
std::unique_ptr<TKXGraphic> BarcodeFromRecord(const TBarcodeRecord& Record, TRecordReadContext& Context)
{
  auto Barcode = std::make_unique<TKXBarcode>(Context.Surface);
  ApplyCommonPart(*Barcode, Record.Common, Context);
  Barcode->SetDataGubun(static_cast<TKXDataGubun>(Record.DataGubun));
  Barcode->SetDataField(Record.DataField);
  Barcode->SetbcType(Record.bcType);
  Barcode->SetbcBarCode(Record.bcBarCode);
  // Flags are stored as bytes, and any value but zero counts as set.
  Barcode->SetbcDispBarCode(Record.bcDispBarCode != 0);
  Barcode->SetbcTransparent(Record.bcTransparent != 0);
  Barcode->SetbcBackgroundColor(static_cast<TColor>(Record.bcBackgroundColor));
  Barcode->SetbcLinesColor(static_cast<TColor>(Record.bcLinesColor));
  Barcode->SetbcFont(FontOfStored(Record.bcFont, Barcode->bcFont()));
  Barcode->SetbcFontColor(static_cast<TColor>(Record.bcFont.Color));
  Barcode->SetStartNo(Record.StartNo);
  Barcode->SetEndNo(Record.EndNo);
  Barcode->SetStepNo(Record.StepNo);
  Barcode->SetPrefixStr(Record.PrefixStr);
  Barcode->SetSuffixStr(Record.SuffixStr);
  Barcode->SetNumberWidth(Record.NumberWidth);
  Barcode->SetPaddingZero(Record.PaddingZero != 0);
  Barcode->SetbcAngle(Record.bcAngle);
  Barcode->SetbcStartStopLines(Record.bcStartStopLines != 0);
  // Encodes once more now that every setting is in place, since the setters above may have
  // rendered with only some of them.
  Barcode->UpdateBarcode();
  Barcode->AfterRead();
  return Barcode;
}

// The symbology list of the barcode, in its stored order.
enum TTypBarCode : uint8_t {
  // The ordinals are what bcType stores, from 0 here to 31 for bcPZN. A new symbology must go at
  // the end, as inserting or moving one would change the meaning of stored designs.
  bcEan8,
  bcEan13,
  bcCodabar,
  bcCode39Standard,
  bcCode39Full,
  bcCode93Standard,
  bcCode93Full,
  bcCode128,
  bcABCCodabar,
  bc25Datalogic,
  bc25Interleaved,
  bc25Matrix,
  bc25Industrial,
  bc25IATA,
  bc25Invert,
  bcITF,
  bcISBN,
  bcISSN,
  bcISMN,
  bcUPCA,
  bcUPCE0,
  bcUPCE1,
  bcUPCShipping,
  bcJAN8,
  bcJAN13,
  bcMSIPlessey,
  bcPostNet,
  bcOPC,
  bcEan128,
  bc25Coop,
  bcCode11,
  bcPZN
};

// The symbology numbers of version-5 files, 0 to 38; a number beyond them
// keeps a new barcode's symbology.
int Old5BarcodeType(int32_t Symbology, int Default)
{
  // The position is the version-5 number, and several numbers share one symbology: 9 gives
  // bcCode128, 6 and 7 both give bcITF. An entry left out would shift the later ones and leave the
  // last as bcEan8, whose value is 0.
  static constexpr std::array<TTypBarCode, 39> Types{
      bcEan13,      bcEan8,           bcEan13,      bcEan13,      bcUPCA,           bcUPCE0,  bcITF,
      bcITF,        bcCode39Standard, bcCode128,    bcEan128,     bc25Interleaved,  bc25Coop, bcCode39Full,
      bcCode39Full, bcCode11,         bcCodabar,    bcMSIPlessey, bcCode39Standard, bcUPCA,   bcUPCA,
      bcEan8,       bcEan8,           bcUPCE0,      bcUPCE0,      bcEan13,          bcEan13,  bcEan13,
      bcPostNet,    bcPostNet,        bcPostNet,    bcEan13,      bcEan13,          bcEan13,  bcEan13,
      bcEan13,      bcCode93Standard, bcCode93Full, bcISBN};
  // The number comes from a file, so both ends are checked before the cast; -1 would otherwise
  // become a huge index.
  if (Symbology < 0 || Symbology >= static_cast<int32_t>(Types.size()))
    return Default;
  return Types[static_cast<size_t>(Symbology)];
}

constexpr int32_t OldHiddenText = 0;

// What version-5 field and fixed barcodes share: place, content, font and
// symbol. The content comes first, so that a stored text is kept until
// records are open.
std::unique_ptr<TKXBarcode> Old5Barcode(const TOldFont& Font, const TOldBarcodeSymbol& Symbol, const TOldBox& Box,
                                        TKXDataGubun DataGubun, const QString& FieldName, TKXDesignSurface& Surface)
{
  auto Barcode = std::make_unique<TKXBarcode>(Surface);
  ApplyOldBox(*Barcode, Box);
  Barcode->SetDataGubun(DataGubun);
  Barcode->SetDataField(FieldName);
  const TDesignFont Stored =
      DesignFontOfOld(Font, static_cast<uint32_t>(Barcode->bcFontColor()), FontStylesOf(Barcode->bcFont()));
  Barcode->SetbcFont(FontOfStored(Stored, Barcode->bcFont()));
  // The object is new, so an unknown number leaves it at EAN-13.
  Barcode->SetbcType(Old5BarcodeType(Symbol.Symbology, Barcode->bcType()));
  Barcode->SetbcDispBarCode(Symbol.HideText == OldHiddenText);
  Barcode->SetbcLinesColor(static_cast<TColor>(Symbol.LinesColor));
  Barcode->SetbcBackgroundColor(static_cast<TColor>(Symbol.BackgroundColor));
  Barcode->SetbcBarCode(Symbol.BarcodeText);
  Barcode->AfterRead();
  return Barcode;
}

std::vector<std::unique_ptr<TKXGraphic>> MakeOld5Barcode(TLittleEndianReader& Reader, TOldRecordKind,
                                                         const TOldBox& Box, TKXDesignSurface& Surface)
{
  TOldBarcodeRecord Record;
  Record.Read(Reader);
  auto Barcode = Old5Barcode(Record.Font, Record.Symbol, Box, TKXDataGubun::dgFixed, {}, Surface);
  // The file supplies the brush colour only; the style stays as the object has it.
  Barcode->SetBrush({static_cast<TColor>(Record.BrushColor), Barcode->Brush().Style});
  return OneObject(std::move(Barcode));
}

void WriteBarcodeRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  // The cast to a reference throws std::bad_cast for an object of another kind, so nothing is
  // written for it.
  BarcodeRecordOf(dynamic_cast<const TKXBarcode&>(Object)).Write(Writer, {});
}

// The fields older layouts lack keep a new barcode's settings.
std::unique_ptr<TKXGraphic> ReadOld6Barcode(TLittleEndianReader& Reader, TRecordReadContext& Context)
{
  // The temporary barcode lives for this statement only; its settings stay behind in the record
  // for the older layout to overwrite.
  TBarcodeRecord Record = BarcodeRecordOf(TKXBarcode(Context.Surface));
  ReadOld6BarcodeRecord(Reader, Context.Stream, Record);
  return BarcodeFromRecord(Record, Context);
}

} // namespace

// Differs from the fixed version-5 barcode in its kind and field name; the text stored in the
// symbol is set as well.
std::unique_ptr<TKXGraphic> Old5FieldBarcode(const TOldFieldRecord& Record, const TOldBox& Box,
                                             TKXDesignSurface& Surface)
{
  return Old5Barcode(Record.Font, Record.Symbol, Box, TKXDataGubun::dgField, Record.FieldName, Surface);
}

const TKXRecordBinding& BarcodeRecordBinding()
{
  // Built on the first call and kept for the rest of the program, so callers may hold on to the
  // reference.
  static const TKXRecordBinding Row{TObjectType::otBarcode,
                                    ReadBoundRecord<TBarcodeRecord, BarcodeFromRecord>,
                                    WriteBarcodeRecord,
                                    ReadOld6Barcode,
                                    {okBarcode},
                                    MakeOld5Barcode};
  return Row;
}

#include "document/KXD2DBarcode.h"

#include "common/KXLanguageResource.h"
#include "common/uCommonMessages.h"
#include "document/KXD2DBarcodeDialogs.h"
#include "document/KXDRecordBinding.h"
#include "printengine/KXPPreview.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const QString TypeNames[] = {QStringLiteral("bcQRCode"), QStringLiteral("bcDataMatrix"), QStringLiteral("bcPDF417")};

// The names at the chosen positions of Names; none where a position is outside it.
T2DFieldChoice ChoiceAt(const QStringList& Names, const std::array<int, 12>& Positions)
{
  T2DFieldChoice Chosen;
  for (std::size_t List = 0; List < Chosen.size(); ++List) {
    const int Index = Positions.at(List);
    if (Index >= 0 && Index < Names.size())
      Chosen.at(List) = Names.at(Index);
  }
  return Chosen;
}

// The positions of the chosen names in Names; -1 where Names lacks one.
std::array<int, 12> PositionsIn(const QStringList& Names, const T2DFieldChoice& Chosen)
{
  std::array<int, 12> Positions{};
  for (std::size_t List = 0; List < Chosen.size(); ++List)
    Positions.at(List) = Chosen.at(List).isEmpty() ? -1 : static_cast<int>(Names.indexOf(Chosen.at(List)));
  return Positions;
}

} // namespace

TKX2DBarcode::TKX2DBarcode(TKXDesignSurface& AOwner) : TKXSymbolGraphic(AOwner)
{
  SetObjectType(TObjectType::ot2DBarcode);
  SetObjectName(LanguageText(166));
  SetBrush({Brush().Color, bsClear});
  FbcBackgroundColor = clWhite;
}

int TKX2DBarcode::SetBcType(const QString& Value)
{
  for (int index = 0; index < 3; ++index)
    if (TypeNames[index] == Value)
      return index;
  return 0;
}

QString TKX2DBarcode::GetBcType(int Index)
{
  return Index >= 0 && Index < 3 ? TypeNames[Index] : TypeNames[0];
}

void TKX2DBarcode::UpdateBarcode()
{
  TakeEncoding(FbcBarCode.isEmpty() ? TBarcodeEncoding{}
                                    : Encode2DBarcode(static_cast<T2DSymbology>(SetBcType(FbcType)), FbcBarCode));
}

void TKX2DBarcode::SetmarrRecCbIndex(const std::array<int, 12>& Value)
{
  FmarrRecCbIndex = Value;
  FChosenFields.reset();
}

T2DFieldChoice TKX2DBarcode::ChosenFieldsIn(const QStringList& Names)
{
  if (!FChosenFields)
    FChosenFields = ChoiceAt(Names, FmarrRecCbIndex);
  return *FChosenFields;
}

QStringList TKX2DBarcode::MissingParts(const QStringList& Names, const T2DFieldChoice& Chosen) const
{
  const QString Design = Designer().DesignName();
  const QString List =
      Design.isEmpty() ? QStringLiteral("the data list") : QStringLiteral("the data list of '%1'").arg(Design);
  QStringList Missing;
  for (std::size_t Part = 0; Part < Chosen.size(); ++Part) {
    if (!PageReadsList(FbcActivePage, Part))
      continue;
    const QString& Name = Chosen.at(Part);
    const int Position = FmarrRecCbIndex.at(Part);
    if (Name.isEmpty() && Position >= 0)
      Missing << QStringLiteral("Field %1 not found: %2 has %3 fields.").arg(Position + 1).arg(List).arg(Names.size());
    else if (!Name.isEmpty() && !Names.contains(Name))
      Missing << QStringLiteral("Field '%1' not found in %2.").arg(Name, List);
  }
  return Missing;
}

void TKX2DBarcode::ReportMissingFields(const QStringList& Missing)
{
  // Copies of the page laid out for a print on other threads hold the same
  // parts; the page itself tells the user.
  if (QThread::currentThread() != QCoreApplication::instance()->thread())
    return;
  if (!Missing.isEmpty() && Missing != FReportedMissing) {
    const QString Text = Missing.join(QLatin1Char('\n')) +
                         QStringLiteral("\n%1 leaves these parts empty and keeps them chosen for a list that has them.")
                             .arg(ObjectName());
    // A record's move reaches here from inside the records' own notice, which
    // a question's loop must not outlast: the box shows from the event loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [Text] { ErrorBox(Text); }, Qt::QueuedConnection);
  }
  FReportedMissing = Missing;
}

// One blank encodes while no records are open.
QString TKX2DBarcode::NoRecordsContent() const
{
  return QStringLiteral(" ");
}

// A chosen field the records lack counts as empty.
QString TKX2DBarcode::FieldContent(const TDbRecord& Record)
{
  const QStringList Names = Field().FieldNames();
  const T2DFieldChoice Chosen = ChosenFieldsIn(Names);
  ReportMissingFields(MissingParts(Names, Chosen));
  return RecordContent(FbcActivePage, FbcActiveKind, Chosen, [&](const QString& Name) {
    return Names.contains(Name) ? TKXBoundField::ValueOf(Record, Name) : QString();
  });
}

bool TKX2DBarcode::ShowPropertyEditor(int mode)
{
  TKX2DBarcodeDialogs* Dialogs = Designer().Barcode2DDialogs();
  if (Dialogs == nullptr)
    return mode != 1;
  TKX2DBarcodeDialogFields Fields;
  Fields.Caption = LanguageText(200) + LanguageText(15);
  Fields.FieldNames = Field().FieldNames();
  Fields.RecordText = [Record = Field().CurrentRecord()](const QString& Name) {
    return TKXBoundField::ValueOf(Record, Name);
  };
  if (mode != 1) {
    Fields.TypeIndex = SetBcType(FbcType);
    Fields.Kind = FbcActiveKind;
    Fields.ActivePage = FbcActivePage;
    Fields.FieldChk = FmbFieldChk;
    // The stored content counts as built, so that OK keeps colour or
    // rotation edits without building it again.
    Fields.Content = FbcBarCode;
    Fields.Transparent = FbcTransparent;
    Fields.BackgroundColor = FbcBackgroundColor;
    Fields.LinesColor = FbcLinesColor;
    Fields.Angle = FbcAngle;
    // The lists show the chosen fields where the open records have them.
    Fields.RecCbIndex = Fields.FieldNames.isEmpty() ? FmarrRecCbIndex
                                                    : PositionsIn(Fields.FieldNames, ChosenFieldsIn(Fields.FieldNames));
  }
  const std::array<int, 12> Shown = Fields.RecCbIndex;
  if (!Dialogs->Show2DBarcodeInfo(Fields) || Fields.Content.isEmpty())
    return false;
  FbcType = GetBcType(Fields.TypeIndex);
  FbcTransparent = Fields.Transparent;
  FbcBackgroundColor = Fields.BackgroundColor;
  FbcLinesColor = Fields.LinesColor;
  FbcAngle = Fields.Angle;
  FbcActivePage = Fields.ActivePage;
  FbcActiveKind = Fields.Kind;
  FmbFieldChk = Fields.FieldChk;
  if (FmbFieldChk) {
    SetDataGubun(TKXDataGubun::dgField);
    TakeChosenFields(Fields.FieldNames, Shown, Fields.RecCbIndex);
    SetDataField(LeadField(FbcActivePage, *FChosenFields));
  } else {
    SetDataGubun(TKXDataGubun::dgFixed);
    SetbcBarCode(Fields.Content);
  }
  Designer().SetModified(true);
  return true;
}

// The lists show only the fields the open records have: a part whose field
// they lack was shown unchosen and, given back so, keeps its field. A part
// that had none takes the list's answer, unchosen included.
void TKX2DBarcode::TakeChosenFields(const QStringList& Names, const std::array<int, 12>& Shown,
                                    const std::array<int, 12>& Chosen)
{
  const T2DFieldChoice Before = FChosenFields.value_or(T2DFieldChoice{});
  T2DFieldChoice Named = ChoiceAt(Names, Chosen);
  for (std::size_t List = 0; List < Chosen.size(); ++List) {
    const bool KeptUnshown = Chosen.at(List) < 0 && Shown.at(List) < 0 && FmarrRecCbIndex.at(List) >= 0;
    if (KeptUnshown)
      Named.at(List) = Before.at(List);
    else
      FmarrRecCbIndex.at(List) = Chosen.at(List);
  }
  FChosenFields = Named;
}

void TKX2DBarcode::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                         long double ClipAdjY)
{
  TKXGraphic::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  const TPrintPlace place = PrintPlace(OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  // A stored index beyond the list turns as far as it says, without
  // multiplying a number that a damaged design may hold at any size.
  const int Quarters = (FbcAngle % 4 + 4) % 4;
  Preview.Canvas().Barcode(place.X, place.Y, place.X2, place.Y2, Symbol(),
                           {Quarters * 90, FbcLinesColor, FbcBackgroundColor, FbcTransparent, {}}, KXPMillimeters,
                           place.OuterClip, place.InnerClip);
}

namespace {

std::unique_ptr<TKXGraphic> Barcode2DFromRecord(const T2DBarcodeRecord& Record, TRecordReadContext& Context)
{
  auto Barcode = std::make_unique<TKX2DBarcode>(Context.Surface);
  ApplyCommonPart(*Barcode, Record.Common, Context);
  Barcode->SetDataGubun(static_cast<TKXDataGubun>(Record.DataGubun));
  Barcode->SetDataField(Record.DataField);
  Barcode->SetbcType(Record.bcType);
  Barcode->SetbcBarCode(Record.bcBarCode);
  Barcode->SetbcTransparent(Record.bcTransparent != 0);
  Barcode->SetbcBackgroundColor(static_cast<TColor>(Record.bcBackgroundColor));
  Barcode->SetbcLinesColor(static_cast<TColor>(Record.bcLinesColor));
  Barcode->SetbcAngle(Record.bcAngle);
  Barcode->SetbcActivePage(Record.bcActivePage);
  Barcode->SetbcActiveKind(Record.bcActiveKind);
  Barcode->SetmarrRecCbIndex(Record.marrRecCbIndex);
  Barcode->SetmbFieldChk(Record.mbFieldChk != 0);
  Barcode->UpdateBarcode();
  Barcode->AfterRead();
  return Barcode;
}

void WriteBarcode2DRecord(TLittleEndianWriter& Writer, const TKXGraphic& Object)
{
  const auto& Barcode = dynamic_cast<const TKX2DBarcode&>(Object);
  T2DBarcodeRecord Record;
  Record.Common = CommonPartOf(Barcode);
  Record.DataGubun = static_cast<uint8_t>(Barcode.DataGubun());
  Record.DataField = Barcode.DataField();
  Record.bcType = Barcode.bcType();
  Record.bcBarCode = Barcode.bcBarCode();
  Record.bcTransparent = Barcode.bcTransparent();
  Record.bcBackgroundColor = static_cast<uint32_t>(Barcode.bcBackgroundColor());
  Record.bcLinesColor = static_cast<uint32_t>(Barcode.bcLinesColor());
  Record.bcAngle = Barcode.bcAngle();
  Record.bcActivePage = Barcode.bcActivePage();
  Record.bcActiveKind = Barcode.bcActiveKind();
  Record.marrRecCbIndex = Barcode.marrRecCbIndex();
  Record.mbFieldChk = Barcode.mbFieldChk();
  Record.Write(Writer, {});
}

} // namespace

const TKXRecordBinding& Barcode2DRecordBinding()
{
  static const TKXRecordBinding Row{TObjectType::ot2DBarcode,
                                    ReadBoundRecord<T2DBarcodeRecord, Barcode2DFromRecord>,
                                    WriteBarcode2DRecord,
                                    nullptr,
                                    {},
                                    nullptr};
  return Row;
}

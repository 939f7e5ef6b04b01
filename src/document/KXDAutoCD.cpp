/*
 * Fills a text object with a track list read through a dialog and sizes its box to the lines.
 * ReadTrackList replaces the text of an existing object and keeps its top-left corner, while
 * PlaceAsNewList also moves the box to its starting place on the label. Both size the box before
 * they strip the word-wrap text and adjust the bounds. The folder choice from the dialog is kept
 * in the registry, apart from the design.
 */
#include "document/KXDAutoCD.h"

#include "common/KXLanguageResource.h"
#include "document/KXDTextBinding.h"
#include "document/KXDTrackListDialog.h"
#include "platform/Registry.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextMetrics.h"

#include <algorithm>

namespace {

// The dialog reads the folder from where the object writes it.
const QString MP3SettingsKey = QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG");
const QString MP3PathValue = QStringLiteral("MP3Path");
const QString MP3PathSaveValue = QStringLiteral("MP3PathSave");

// Room between the hole's edge and the list, in millimetres.
constexpr long double HoleGapMM = 2;

} // namespace

TKXAutoCD::TKXAutoCD(TKXDesignSurface& AOwner) : TKXCustomLabel(AOwner)
{
  SetObjectType(TObjectType::otAutoCD);
  SetObjectName(LanguageText(32));
}

bool TKXAutoCD::ShowPropertyEditor(int mode)
{
  switch (mode) {
  case 1:
  case 2:
    return ReadTrackList();
  case 3:
    // In-place editing marks the design modified here and still returns false; true comes only
    // from a track list that was read in.
    if (BeginInPlaceEditing(true, true))
      Designer().SetModified(true);
    return false;
  default:
    return false;
  }
}

void TKXAutoCD::Print(TKXPPreview& Preview, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                      long double ClipAdjY)
{
  // The base class has to print first, because the call after it applies to the last object
  // recorded on the canvas.
  TKXCustomLabel::Print(Preview, OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
  Preview.Canvas().KeepLastObjectToItsLabel(TKXPLabelKeeping::OutlineAndHole);
}

bool TKXAutoCD::ReadTrackList()
{
  TKXTrackListDialog* Dialog = Designer().TrackListDialog();
  if (Dialog == nullptr)
    return false;
  TKXTrackListFields Fields;
  Fields.Caption = ObjectName() + LanguageText(15);
  if (!Dialog->ShowReadMP3(Fields))
    return false;
  // From here on the dialog was closed with OK: the design counts as modified and the folder
  // choice is stored even when no lines came back and the old text stays.
  Designer().SetModified(true);
  WriteMP3PathSetting(Fields.SaveFolder, Fields.Folder);
  QString Text;
  for (const QString& Line : Fields.Lines)
    Text += Line + QStringLiteral("\r\n");
  if (Text.isEmpty())
    return false;
  // Font, wrapping and caption must all be set before FitBoxToLines, which measures the text with
  // them.
  SetTransparent(true);
  SetAlignment(taLeftJustify);
  SetLayout(tlTop);
  SetAutoSize(false);
  SetWordWrapGubun(true);
  SetWordWrapBase(1);
  SetFont(Fields.Font);
  SetFontColor(clBlack);
  SetCaption(Text);
  FitBoxToLines();
  StripWordWrapText();
  AdjustBounds();
  Invalidate();
  Designer().UpdateSelectedObject(this);
  return true;
}

void TKXAutoCD::PlaceAsNewList()
{
  FitBoxToLines();
  PlaceBelowHole();
  StripWordWrapText();
  AdjustBounds();
  Invalidate();
}

void TKXAutoCD::FitBoxToLines()
{
  const int Ppi = ScreenPixelsPerInch();
  const TKXPFont Font = PrintFont();
  const TKXPTextMetrics Metrics(Font, Ppi);
  // The CR LF after the last track leaves an empty last piece here; its width cannot raise the
  // maximum.
  const QStringList Lines = Caption().split(QStringLiteral("\r\n"));
  int WidthPx = 0;
  for (const QString& Line : Lines)
    WidthPx = std::max(WidthPx, Metrics.TextWidth(Line));
  // One pixel more, so that rounding to hundredths of a millimetre never
  // makes the longest line one pixel too wide for its box.
  const long double WidthMM = PixelsToMM(WidthPx + 1, Ppi);
  const TKXPTextBlock Block =
      LayoutTextBlock(Caption(), Font, WordWrapGubun(), 0, MMToHundredths(WidthMM), RowDist(), WordWrapBase(), Ppi);
  SetObjectBounds(ObjectLeftMM(), ObjectTopMM(), WidthMM, PixelsToMM(std::max(0, Block.Height()), Ppi));
}

void TKXAutoCD::PlaceBelowHole()
{
  const TKXLabelSize Label = Designer().LabelSize();
  const TKXLabelClipShape Shape = Designer().LabelClipShape();
  // Uses the width FitBoxToLines has set. A list wider than the label starts at its left edge: 130
  // mm on a 120 mm label would give -5 and is held at 0.
  const long double Left = std::max<long double>(0, (Label.Width - ObjectWidthMM()) / 2);
  // A label without an inner shape leaves the list at its present height. With a hole from 41 mm
  // down and 36 mm high, the list starts at 79.
  const long double Top = Shape.InnerType == ctNone ? ObjectTopMM() : Shape.HoleTop + Shape.HoleHeight + HoleGapMM;
  SetObjectBounds(Left, Top, ObjectWidthMM(), ObjectHeightMM());
}

TMP3PathSetting ReadMP3PathSetting()
{
  TRegistry Registry(TRegistryRoot::LocalMachine);
  TMP3PathSetting Setting;
  // The save flag decides whether a setting exists; without it the defaults are returned and the
  // path is not read.
  if (!Registry.OpenKeyReadOnly(MP3SettingsKey) || !Registry.ValueExists(MP3PathSaveValue))
    return Setting;
  Setting.Stored = true;
  Setting.Save = Registry.ReadBool(MP3PathSaveValue);
  Setting.Path = Registry.ReadString(MP3PathValue);
  return Setting;
}

void WriteMP3PathSetting(bool Save, const QString& Folder)
{
  TRegistry Registry(TRegistryRoot::LocalMachine);
  if (!Registry.OpenKey(MP3SettingsKey, true))
    return;
  // Choosing not to save clears the stored folder but still writes the flag, so the next read
  // finds a stored setting with Save false.
  Registry.WriteString(MP3PathValue, Save ? Folder : QString());
  Registry.WriteBool(MP3PathSaveValue, Save);
}

const TKXRecordBinding& AutoCDRecordBinding()
{
  static const TKXRecordBinding Row = TextKindRecordBinding<TKXAutoCD, TTextRecordKind::AutoCD>(TObjectType::otAutoCD);
  return Row;
}

/*
 * Turns a click on a drawing tool into a new object on the current design page. One table ties
 * each Tag to an object kind and its controls; DrawToolSelected looks the row up, sets the kind on
 * the surface, works out a default rectangle and has AddNewKXObjects fill it. A tool change that
 * starts on the surface comes in through KXDesignerAfterDrawObjectTypeChange and takes the same
 * path with FToolTakenBySurface false, so the kind is not set a second time. The vertical string
 * and special character commands stand outside the table and work on the designer directly.
 */
#include "shell/KXDrawingTools.h"

#include "common/UDataManagement.h"
#include "common/uCommon.h"
#include "common/uCommonMessages.h"
#include "designer/page/KXDPageModel.h"
#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDAutoCD.h"
#include "document/KXDImage.h"
#include "document/KXDLabel.h"
#include "document/KXDObjectFactory.h"
#include "editors/KXPictureFit.h"
#include "editors/UJSpecialCharacter.h"
#include "printengine/KXPTextMetrics.h"
#include "shell/KXCommandHost.h"
#include "shell/uMainRibbon.h"
#include "shell/uMainSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

namespace {

using ot = TObjectType;

// The tool controls by Tag: the kind each selects and whether the surface's
// own tool changes are shown on it.
struct TDrawTool {
  int Tag;
  ot Kind;
  // The first entry acts as the sender when the surface changes its tool. The second may be null,
  // as in the rows of Tags 0 and 80, and the loops over the controls skip it.
  QObject* Controls[2];
  bool Mirrored;
};

// Two rows carry otNone: Tag 0 never touches the surface's kind, while Tag 80 sets it to otNone.
// Tags must stay unique, since ToolOfTag stops at the first match.
std::vector<TDrawTool> DrawTools(const TMainControls& C)
{
  return {
      {0, ot::otNone, {C.lbtnSelect, nullptr}, false},
      {80, ot::otNone, {C.btnNoSelectCmd, nullptr}, true},
      {81, ot::otData, {C.btnData, C.lbtnData}, true},
      {82, ot::otLabel, {C.btnLabel, C.lbtnLabel}, true},
      {83, ot::otFxLabel, {C.btnFxLabel, C.lbtnFxLabel}, true},
      {84, ot::otBarcode, {C.btnBarcode, C.lbtnBarCode}, true},
      {85, ot::otZipBarcode, {C.btnZipBarCode, C.lbtnZipBarCode}, true},
      {86, ot::otLine, {C.btnLine, C.miLine}, true},
      {87, ot::otArrow, {C.btnArrow, C.miArrow}, true},
      {88, ot::otRect, {C.btnRect, C.miRect}, true},
      {89, ot::otRoundRect, {C.btnRoundRect, C.miRoundRect}, true},
      {90, ot::otEllipse, {C.btnCircle, C.miElipse}, true},
      {91, ot::otTable, {C.btnTable, C.lbtnTable}, false},
      {92, ot::otGradRect, {C.btnGradRect, C.lbtnGradRect}, true},
      {93, ot::otWordArt, {C.btnWordArt, C.lbtnWordArt}, true},
      {94, ot::otClipArtN, {C.btnClipArt, C.lbtnClipArt}, false},
      {95, ot::otImageData, {C.btnImageData, C.lbtnImageData}, true},
      {137, ot::otImage, {C.btnImage, C.lbtnImage}, true},
      {138, ot::otAutoCD, {C.btnMp3, C.lbtnMP3}, true},
      {142, ot::ot2DBarcode, {C.btn2DBarCode, C.lbtn2DBarcode}, true},
      {300, ot::otRichLabel, {C.btnRichLabelCmd, C.lbtnRichLabel}, true},
  };
}

bool IsOneOf(ot Kind, std::initializer_list<ot> Kinds)
{
  return std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end();
}

const QString VerticalStringName = QStringLiteral("Vertical string");
// The text every new vertical string starts with, one letter a line.
const QString VerticalStringText = QStringLiteral("I\rn\rp\ru\rt\r \rT\re\rx\rt");

std::optional<TDrawTool> ToolOfTag(const TMainControls& C, int Tag)
{
  for (const TDrawTool& Tool : DrawTools(C)) {
    if (Tool.Tag == Tag)
      return Tool;
  }
  return std::nullopt;
}

// For otNone this gives the row of Tag 80, as Tag 0 is not mirrored. Tables and clip art have no
// mirrored row and give nothing.
std::optional<TDrawTool> MirroredToolOf(const TMainControls& C, ot Kind)
{
  for (const TDrawTool& Tool : DrawTools(C)) {
    if (Tool.Mirrored && Tool.Kind == Kind)
      return Tool;
  }
  return std::nullopt;
}

// Clip art comes from the local library when the catalogue lists it and its
// folder is there.
bool HasLocalClipArt(const QString& KX9Dir)
{
  // Tested from left to right: the data module must exist before its connection is used, and the
  // table is looked for only on an open connection.
  return frmDM != nullptr && frmDM->connQuorvel.Connected() &&
         frmDM->connQuorvel.TableExists(QStringLiteral("TA500")) &&
         QDir(QDir(KX9Dir).filePath(QStringLiteral("LocalClipArt"))).exists();
}

// Must equal the Tag of the otClipArtN row in DrawTools, or DrawToolSelected would skip its check
// for a clip art source.
constexpr int ClipArtToolTag = 94;

} // namespace

// The host's window becomes the Qt parent and so destroys this object. Host and Controls are kept
// as references and must outlive it.
TKXDrawingTools::TKXDrawingTools(TKXDrawingToolsHost& Host, TMainControls& Controls, QAction& SpecialCharacter)
    : QObject(Host.Window()), FHost(Host), FControls(Controls)
{
  for (const TDrawTool& Tool : DrawTools(FControls)) {
    for (QObject* Control : Tool.Controls) {
      if (Control == nullptr)
        continue;
      // DrawToolSelected reads this property back to find the row, so a control works as a tool
      // only once it is set here.
      Control->setProperty("Tag", Tool.Tag);
      Control->setProperty("Kind", static_cast<int>(Tool.Kind));
      if (auto* Command = qobject_cast<QAction*>(Control))
        connect(Command, &QAction::triggered, this, [this, Command] { DrawToolSelected(Command); });
      else if (auto* Button = qobject_cast<QAbstractButton*>(Control))
        connect(Button, &QAbstractButton::clicked, this, [this, Button] { DrawToolSelected(Button); });
    }
  }
  // The vertical-string tool makes a label; it has no Tag of its own.
  for (QObject* Control : std::initializer_list<QObject*>{FControls.btnHeightLabel, FControls.lbtnHeightLabel})
    Control->setProperty("Kind", static_cast<int>(ot::otLabel));
  connect(FControls.btnHeightLabel, &QAbstractButton::clicked, this, [this] { btnHeightLabelClick(); });
  connect(FControls.lbtnHeightLabel, &QAction::triggered, this, [this] { btnHeightLabelClick(); });
  connect(&SpecialCharacter, &QAction::triggered, this, &TKXDrawingTools::lbtnSpecialCharacterClick);
}

// Finds out by asking the factory for an object of this kind on the current page; without a
// designer no kind is available.
bool TKXDrawingTools::ObjectKindAvailable(TObjectType Kind) const
{
  TKXDesigner* Designer = FHost.CurrentDesigner();
  return Designer != nullptr && NewDesignObject(Kind, Designer->Page()) != nullptr;
}

void TKXDrawingTools::ShowDrawTool(TObjectType Kind)
{
  for (const TDrawTool& Tool : DrawTools(FControls)) {
    for (QObject* Control : Tool.Controls) {
      if (Control == nullptr)
        continue;
      // The control of Tag 0 is never shown pressed; with otNone only the one of Tag 80 is.
      const bool Down = Tool.Tag != 0 && Tool.Kind == Kind;
      // setChecked emits neither triggered nor clicked, so showing the state here does not start
      // DrawToolSelected again.
      if (auto* Command = qobject_cast<QAction*>(Control))
        Command->setChecked(Down);
      else if (auto* Button = qobject_cast<QAbstractButton*>(Control))
        Button->setChecked(Down);
    }
  }
}

// Serves both the user's click and a tool change mirrored from the surface. In the mirrored case
// FToolTakenBySurface is false, which skips the clip art check and the setting of the kind, but
// the object is still made.
void TKXDrawingTools::DrawToolSelected(QObject* Sender)
{
  TKXDesigner* Designer = FHost.CurrentDesigner();
  if (Designer == nullptr || Sender == nullptr)
    return;
  // Focus taken from an open in-place editor would end its typing.
  if (Designer->isVisible() && !Designer->PropertyEditing())
    Designer->setFocus();
  // A sender without a Tag property reads as 0 and finds the plain selection row.
  const std::optional<TDrawTool> Tool = ToolOfTag(FControls, Sender->property("Tag").toInt());
  // Runs before the kind is set, so giving up here leaves the surface with the tool it had. The
  // connection is tested only when there is no local library.
  if (FToolTakenBySurface && Tool && Tool->Tag == ClipArtToolTag) {
    const bool Local = HasLocalClipArt(FHost.MainSettings().KX9Dir);
    Designer->Page().SetLocalClipArt(Local);
    if (!Local && !CheckInternetConnection()) {
      ShowCatalogMessage(3, FHost.Window());
      return;
    }
  }
  if (FToolTakenBySurface && Tool && Tool->Tag != 0)
    Designer->SetDrawObjectType(Tool->Kind);

  // Read back from the surface instead of from Tool, because a mirrored call and Tag 0 set no kind
  // of their own and go by the one already there.
  const TObjectType Kind = Designer->DrawObjectType();
  if (Kind != ot::otNone) {
    // Default sizes are millimetres whatever the ruler shows.
    const TObjectSize Size = DefaultObjectSize[static_cast<size_t>(Kind)];
    int W = Designer->MM2PixelAtZoom(Designer->Zoom(), Size.Width);
    const int H = Designer->MM2PixelAtZoom(Designer->Zoom(), Size.Height);
    // Centred across the surface in pixels: at a width of 800 and W of 200, X is 300.
    int X = (Designer->width() - W) / 2;
    // A text never starts wider than its label (a narrow or turned one).
    const TRect Outline = Designer->Sheet().PaintBox().Bounds();
    // Leaves 5 pixels free on either side: an outline 150 wide starting at 325 cuts W from 200 to
    // 140 and moves X to 330. The test for more than 10 keeps the reduced width above zero.
    if (IsOneOf(Kind, {ot::otLabel, ot::otFxLabel, ot::otRichLabel, ot::otData, ot::otDF}) && Outline.Width() > 10 &&
        W > Outline.Width() - 10) {
      W = Outline.Width() - 10;
      X = Outline.Left + 5;
    }
    const int Y = Designer->Sheet().PaintBox().Bounds().Top + 5;
    AddNewKXObjects(X, Y, Y + H, X + W);
  }
  Designer->SetClipping(FHost.MainSettings().ClippingScreenEnabled);
  // Asked anew, since AddNewKXObjects may have put the surface back to otNone in the meantime.
  ShowDrawTool(Designer->DrawObjectType());
}

// Bottom comes before Right here, unlike in the rectangles built below, so callers must mind the
// order. When nothing was made the tool falls back to otNone at once; after a success
// ReturnToSelectionTool decides, and outside single draw mode the tool stays chosen.
void TKXDrawingTools::AddNewKXObjects(int X, int Y, int Bottom, int Right)
{
  TKXDesigner* Designer = FHost.CurrentDesigner();
  if (Designer == nullptr)
    return;
  const TObjectType Kind = Designer->DrawObjectType();
  if (Kind == ot::otClipArtN || Kind == ot::otImage) {
    // Clip art and images may bring several objects from one call, while the other kinds below
    // make exactly one or none.
    const std::vector<TKXGraphic*> Pictures = Designer->Creation().AddManyObject(Kind, {X, Y, Right, Bottom});
    if (Pictures.empty()) {
      Designer->SetDrawObjectType(ot::otNone);
      return;
    }
    // Clip art stays as it was placed; only images go on to be fitted.
    for (TKXGraphic* Object : Pictures) {
      if (Kind != ot::otImage)
        continue;
      // Pictures on a mixed sheet keep their size.
      if (Designer->Page().Stock().SheetInfo.MixLBLCnt > 0)
        break;
      // A picture with an ImageAlign other than 0 keeps the bounds it was made with.
      auto* Picture = dynamic_cast<TKXImage*>(Object);
      if (Picture != nullptr && Picture->ImageAlign() == 0)
        FitNewPictureToLabel(*Picture);
    }
    ReturnToSelectionTool(*Designer);
    return;
  }
  TKXGraphic* Made = Designer->Creation().AddObject(Kind, {X, Y, Right, Bottom});
  if (Made == nullptr) {
    Designer->SetDrawObjectType(ot::otNone);
    return;
  }
  auto* Text = dynamic_cast<TKXCustomLabel*>(Made);
  // A track list keeps the monospaced font its columns were laid out in.
  if (Text != nullptr && IsOneOf(Kind, {ot::otLabel, ot::otData, ot::otDF, ot::otRichLabel})) {
    StartNewText(*Designer, *Text);
    TMainRibbon::ShowInBoxes(FControls.cbFontSize, QString::number(FHost.MainSettings().mnUseFontSize));
  }
  // Placed before its editor opens, so the user edits the list where it will stand.
  if (auto* TrackList = dynamic_cast<TKXAutoCD*>(Made)) {
    TrackList->PlaceAsNewList();
    Designer->UpdateSelectedObject(TrackList);
  }
  // Comes after font and placement are set, and before the test for an empty rich text below,
  // which needs the caption as the editing left it.
  if (IsOneOf(Kind, {ot::otLabel, ot::otAutoCD, ot::otDF, ot::otTableEx, ot::otRichLabel}))
    Made->ShowPropertyEditor(3);
  if (auto* Picture = dynamic_cast<TKXImage*>(Made);
      Picture != nullptr && Kind == ot::otImageData && Picture->ImageAlign() == 0)
    FitNewPictureToLabel(*Picture);
  // A symbol cut by the label's edge would not scan.
  if (Kind == ot::ot2DBarcode)
    KeepInsideLabel(*Made);
  // A rich text left without text has nothing to show or print.
  if (Kind == ot::otRichLabel && Text != nullptr && Text->Caption().isEmpty())
    Designer->RemoveSelectedObject();
  // Works on the designer alone, as an empty rich text may already have been removed and Made must
  // not be used any more.
  ReturnToSelectionTool(*Designer);
}

// Gives the text a fixed box that wraps. An empty font name or a size of 0 or less in the settings
// leaves the object's own value in place.
void TKXDrawingTools::StartNewText(TKXDesigner& Designer, TKXCustomLabel& Text) const
{
  Text.SetAutoSize(false);
  Text.SetWordWrap(true);
  if (!FHost.MainSettings().mstrUseFont.isEmpty())
    Text.SetFontName(FHost.MainSettings().mstrUseFont);
  if (FHost.MainSettings().mnUseFontSize > 0)
    Text.SetFontSize(FHost.MainSettings().mnUseFontSize);
  Designer.UpdateSelectedObject(&Text);
}

// Outside single draw mode the tool stays active for the next object. When the kind is already
// otNone nothing is set, so no further tool change is set off.
void TKXDrawingTools::ReturnToSelectionTool(TKXDesigner& Designer)
{
  if (Designer.SingleDrawMode() && Designer.DrawObjectType() != ot::otNone) {
    Designer.SetDrawObjectType(ot::otNone);
    Designer.unsetCursor();
  }
}

void TKXDrawingTools::btnHeightLabelClick()
{
  TKXDesigner* Designer = FHost.CurrentDesigner();
  if (Designer == nullptr)
    return;
  // The label is made directly: choosing the tool on the surface first would
  // mirror it onto the Horizontal string button, which inserts a label of its own.
  const int OutlineTop = Designer->Sheet().PaintBox().Bounds().Top;
  // A provisional box 16 pixels wide, centred: on a surface 800 wide it runs from 392 to 408.
  // SetBounds replaces its size once the font is known.
  const int Left = (Designer->width() - 16) / 2;
  auto* Text = dynamic_cast<TKXCustomLabel*>(
      Designer->Creation().AddObject(ot::otLabel, {Left, OutlineTop + 5, Left + 16, OutlineTop + 122}));
  if (Text == nullptr) {
    ReturnToSelectionTool(*Designer);
    return;
  }
  Text->SetAutoSize(false);
  Text->SetWordWrap(true);
  // Only the font name comes from the settings here, not the size. It has to be set before the
  // metrics below are taken from PrintFont.
  if (!FHost.MainSettings().mstrUseFont.isEmpty())
    Text->SetFontName(FHost.MainSettings().mstrUseFont);
  Text->SetCaption(VerticalStringText);
  // Its menu item and dialog name it for what it is, not as the plain text it is made of.
  Text->SetObjectName(VerticalStringName);
  // One letter wide and ten lines high, as the screen measures the font.
  const TKXPTextMetrics Metrics(Text->PrintFont(), Designer->PixelsPerInch());
  // The factor 10 is the number of characters in VerticalStringText, the space included, and the
  // width is that of its first letter plus 10 pixels. A changed text needs both looked at again.
  Text->SetBounds(Text->Left(), Text->Top(), Metrics.TextWidth(VerticalStringText.left(1)) + 10,
                  Metrics.TextHeight() * 10);
  Text->SetAlignment(taCenter);
  Text->SetLayout(tlCenter);
  Designer->UpdateSelectedObject(Text);
  ReturnToSelectionTool(*Designer);
}

void TKXDrawingTools::FitNewPictureToLabel(TKXImage& Picture)
{
  TKXDesigner* Designer = FHost.CurrentDesigner();
  if (Designer == nullptr)
    return;
  // KeepInsideLabel stands to the left of the or below, so it runs even when this step has already
  // changed the picture.
  bool Changed = FitPictureToLabel(Picture, Designer->Zoom(), Designer->LabelWidth());
  // Narrowed to the label, a tall picture or one placed near the label's far
  // edges still runs past it.
  Changed = KeepInsideLabel(Picture) || Changed;
  if (Changed)
    Designer->SetModified(true);
}

// Shrinks the object in proportion and then shifts it, all in millimetres; the result tells
// whether anything changed. On a label of 100 by 50, an object of 120 by 100 at left 10, top 5 is
// scaled by 0.5 to 60 by 50, keeps its left of 10 and moves to top 0.
bool TKXDrawingTools::KeepInsideLabel(TKXGraphic& Object)
{
  TKXDesigner* Designer = FHost.CurrentDesigner();
  if (Designer == nullptr)
    return false;
  const TKXLabelSize Label = Designer->Page().LabelSize();
  long double Width = Object.ObjectWidthMM();
  long double Height = Object.ObjectHeightMM();
  // Sizes of zero would divide by zero in the scale, so such an object or label is left alone.
  if (Label.Width <= 0 || Label.Height <= 0 || Width <= 0 || Height <= 0)
    return false;
  // The 1.0 in the list keeps a small object from being enlarged to fill the label.
  const long double Scale = std::min({1.0L, Label.Width / Width, Label.Height / Height});
  Width *= Scale;
  Height *= Scale;
  // Clamped after scaling, because the room left for the position depends on the reduced size.
  const long double Left = std::clamp(Object.ObjectLeftMM(), 0.0L, Label.Width - Width);
  const long double Top = std::clamp(Object.ObjectTopMM(), 0.0L, Label.Height - Height);
  // Exact comparison is enough: a scale of 1 and a clamp within range give back the same values,
  // so an object that already fits is not marked as updated.
  if (Left == Object.ObjectLeftMM() && Top == Object.ObjectTopMM() && Width == Object.ObjectWidthMM() &&
      Height == Object.ObjectHeightMM())
    return false;
  Object.SetObjectBounds(Left, Top, Width, Height);
  Designer->UpdateSelectedObject(&Object);
  return true;
}

// Passes the row's first control on as if it had been clicked. A kind without a mirrored row
// changes nothing.
void TKXDrawingTools::KXDesignerAfterDrawObjectTypeChange(TKXDesigner*, TObjectType ObjectType)
{
  FToolTakenBySurface = false;
  if (const std::optional<TDrawTool> Tool = MirroredToolOf(FControls, ObjectType))
    DrawToolSelected(Tool->Controls[0]);
  // Set back after the call and not inside it, so the early returns of DrawToolSelected cannot
  // leave user clicks without effect.
  FToolTakenBySurface = true;
}

// Needs exactly one selected object, and that a plain label; nothing selected, several selected
// and the wrong kind each show their own message.
void TKXDrawingTools::lbtnSpecialCharacterClick()
{
  TKXDesigner* Designer = FHost.CurrentDesigner();
  if (Designer == nullptr)
    return;
  const std::vector<TObjectOrGroup>& Selected = Designer->SelectedObjects();
  if (Selected.empty()) {
    ShowCatalogMessage(15, FHost.Window());
    return;
  }
  if (Selected.size() > 1) {
    ShowCatalogMessage(73, FHost.Window());
    return;
  }
  // Gives null when the selected entry is a group, which then ends in the same message as an
  // object of the wrong kind.
  TKXGraphic* const* Object = std::get_if<TKXGraphic*>(&Selected.front());
  auto* Text = Object != nullptr ? dynamic_cast<TKXCustomLabel*>(*Object) : nullptr;
  // The cast alone is not enough, since other text kinds are TKXCustomLabel as well; only otLabel
  // is accepted.
  if (Text == nullptr || Text->ObjectType() != TObjectType::otLabel) {
    ShowCatalogMessage(74, FHost.Window());
    return;
  }
  // Typing in place ends first, so the window adds to the text the page holds.
  Text->ShowPropertyEditor(4);
  Designer->UpdateSelectedObject(Text);
  Designer->setFocus();
  // Selects the label afresh as the only object before the window opens. Text was taken out
  // beforehand, and Selected is not read again once the selection is cleared.
  Designer->UnselectAll();
  Designer->AddSelectedObject(Text);
  TfrmJSpecialCharacter Window(FHost.Window());
  Window.ShowSpeicalFontInput(Designer, Text);
}

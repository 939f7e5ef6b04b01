/*
 * Ties the insertion commands and buttons to the design surface through one table of tags, kinds
 * and control names. Wiring stamps each listed control with its row's Tag and Kind and sends its
 * click to DrawToolSelected, which sets the surface's tool, places an object of that kind and then
 * checks the matching controls. A tool change reported by the surface enters through
 * KXDesignerAfterDrawObjectTypeChange and takes the same path, with mbChangeDesignerDrawObjectType
 * lowered so that the kind is not set a second time.
 */
#include "shell/uMain.h"

#include "designer/KXDPaintBox.h"
#include "designer/KXDesigner.h"
#include "document/KXDObjectFactory.h"

#include <QAbstractButton>
#include <QAction>

namespace {

using ot = TObjectType;

// The tool controls by Tag: the kind each selects and whether the surface's
// own tool changes are shown on it.
struct TDrawTool {
  // Unique in the table. 0 is also what a control without the property reads as, and that row
  // leaves the tool alone.
  int Tag;
  ot Kind;
  // The second name may be null, the first may not: a mirrored change is passed on as a click of
  // Controls[0].
  const char* Controls[2];
  bool Mirrored;
};

const TDrawTool DrawTools[] = {
    {0, ot::otNone, {"lbtnSelect", nullptr}, false},
    {80, ot::otNone, {"btnNoSelectCmd", nullptr}, true},
    {81, ot::otData, {"btnData", "lbtnData"}, true},
    {82, ot::otLabel, {"btnLabel", "lbtnLabel"}, true},
    {83, ot::otFxLabel, {"btnFxLabel", "lbtnFxLabel"}, true},
    {84, ot::otBarcode, {"btnBarcode", "lbtnBarCode"}, true},
    {85, ot::otZipBarcode, {"btnZipBarCode", "lbtnZipBarCode"}, true},
    {86, ot::otLine, {"btnLine", "miLine"}, true},
    {87, ot::otArrow, {"btnArrow", "miArrow"}, true},
    {88, ot::otRect, {"btnRect", "miRect"}, true},
    {89, ot::otRoundRect, {"btnRoundRect", "miRoundRect"}, true},
    {90, ot::otEllipse, {"btnCircle", "miElipse"}, true},
    {91, ot::otTable, {"btnTable", "lbtnTable"}, false},
    {92, ot::otGradRect, {"btnGradRect", "lbtnGradRect"}, true},
    {93, ot::otWordArt, {"btnWordArt", "lbtnWordArt"}, true},
    {94, ot::otClipArtN, {"btnClipArt", "lbtnClipArt"}, false},
    {95, ot::otImageData, {"btnImageData", "lbtnImageData"}, true},
    {137, ot::otImage, {"btnImage", "lbtnImage"}, true},
    {138, ot::otAutoCD, {"btnMp3", "lbtnMP3"}, true},
    {142, ot::ot2DBarcode, {"btn2DBarCode", "lbtn2DBarcode"}, true},
    {300, ot::otRichLabel, {"btnRichLabelCmd", "lbtnRichLabel"}, true},
};

// The vertical-string tool makes a label; it has no Tag of its own.
const char* const VerticalStringTools[] = {"btnHeightLabel", "lbtnHeightLabel"};

const TDrawTool* ToolOfTag(int Tag)
{
  for (const TDrawTool& Tool : DrawTools) {
    if (Tool.Tag == Tag)
      return &Tool;
  }
  return nullptr;
}

// otNone stands in two rows, and the flag decides between them: tag 0 is not mirrored, so the
// answer is tag 80. otTable gives null, as its row is not mirrored.
const TDrawTool* MirroredToolOf(ot Kind)
{
  for (const TDrawTool& Tool : DrawTools) {
    if (Tool.Mirrored && Tool.Kind == Kind)
      return &Tool;
  }
  return nullptr;
}

} // namespace

// Needs the named controls to exist already, since the lookups are used without a null test.
void TfrmMain::WireDrawingTools()
{
  for (const TDrawTool& Tool : DrawTools) {
    for (const char* Name : Tool.Controls) {
      if (Name == nullptr)
        continue;
      QObject* Control = findChild<QObject*>(QString::fromLatin1(Name));
      Control->setProperty("Tag", Tool.Tag);
      Control->setProperty("Kind", static_cast<int>(Tool.Kind));
      if (auto* Command = qobject_cast<QAction*>(Control))
        connect(Command, &QAction::triggered, this, [this, Command] { DrawToolSelected(Command); });
      else if (auto* Button = qobject_cast<QAbstractButton*>(Control))
        connect(Button, &QAbstractButton::clicked, this, [this, Button] { DrawToolSelected(Button); });
    }
  }
  for (const char* Name : VerticalStringTools)
    findChild<QObject*>(QString::fromLatin1(Name))->setProperty("Kind", static_cast<int>(ot::otLabel));
}

bool TfrmMain::ObjectKindAvailable(TObjectType Kind) const
{
  TKXDesigner* Designer = CurrentDesigner();
  return Designer != nullptr && NewDesignObject(Kind, Designer->Page()) != nullptr;
}

// setChecked sends neither triggered nor clicked, so showing a tool does not select it again. For
// otLabel, btnLabel and lbtnLabel go down and the other listed controls come up.
void TfrmMain::ShowDrawTool(TObjectType Kind)
{
  for (const TDrawTool& Tool : DrawTools) {
    for (const char* Name : Tool.Controls) {
      if (Name == nullptr)
        continue;
      const bool Down = Tool.Tag != 0 && Tool.Kind == Kind;
      QObject* Control = findChild<QObject*>(QString::fromLatin1(Name));
      if (auto* Command = qobject_cast<QAction*>(Control))
        Command->setChecked(Down);
      else if (auto* Button = qobject_cast<QAbstractButton*>(Control))
        Button->setChecked(Down);
    }
  }
}

void TfrmMain::DrawToolSelected(QObject* Sender)
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr || Sender == nullptr)
    return;
  if (Designer->isVisible())
    Designer->setFocus();
  const TDrawTool* Tool = ToolOfTag(Sender->property("Tag").toInt());
  if (mbChangeDesignerDrawObjectType && Tool != nullptr && Tool->Tag != 0)
    Designer->SetDrawObjectType(Tool->Kind);

  // Read back from the surface, because tag 0 and mirrored changes did not set the tool above.
  const TObjectType Kind = Designer->DrawObjectType();
  if (Kind != ot::otNone) {
    // Default sizes are millimetres whatever the ruler shows.
    const TObjectSize Size = DefaultObjectSize[static_cast<size_t>(Kind)];
    // The new object is centred across the surface: with a width of 800 and W of 200, X is 300 and
    // the right edge 500. Bottom is passed before right below.
    const int W = Designer->MM2PixelAtZoom(Designer->Zoom(), Size.Width);
    const int H = Designer->MM2PixelAtZoom(Designer->Zoom(), Size.Height);
    const int X = (Designer->width() - W) / 2;
    const int Y = Designer->Sheet().PaintBox().Bounds().Top + 5;
    AddNewKXObjects(X, Y, Y + H, X + W);
  }
  Designer->SetClipping(Settings.ClippingScreenEnabled);
  ShowDrawTool(Designer->DrawObjectType());
}

void TfrmMain::AddNewKXObjects(int X, int Y, int Bottom, int Right)
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr)
    return;
  const TObjectType Kind = Designer->DrawObjectType();
  // Coordinates are surface pixels. If no object could be added, the tool is dropped so that it
  // does not stay armed.
  if (Designer->AddObject(Kind, {X, Y, Right, Bottom}) == nullptr) {
    Designer->SetDrawObjectType(ot::otNone);
    return;
  }
  // In single draw mode one object uses up the tool; otherwise it stays chosen for the next.
  if (Designer->SingleDrawMode() && Designer->DrawObjectType() != ot::otNone) {
    Designer->SetDrawObjectType(ot::otNone);
    Designer->unsetCursor();
  }
}

void TfrmMain::KXDesignerAfterDrawObjectTypeChange(TKXDesigner*, TObjectType ObjectType)
{
  mbChangeDesignerDrawObjectType = false;
  if (const TDrawTool* Tool = MirroredToolOf(ObjectType))
    DrawToolSelected(findChild<QObject*>(QString::fromLatin1(Tool->Controls[0])));
  mbChangeDesignerDrawObjectType = true;
}

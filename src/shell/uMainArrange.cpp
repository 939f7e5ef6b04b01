#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDSurface.h"
#include "shell/uMain.h"
#include "shell/uMainPositionBox.h"

#include <QPushButton>

namespace {

// The object tab's alignment buttons carry tags 95 to 102 for the surface's
// alignment codes in this order.
constexpr int FirstAlignTag = 95;
constexpr int AlignCodes[] = {11, 12, 13, 14, 21, 22, 23, 24};

enum TArrangement { BringToFront = 1, SendToBack, Bind, Release, Lock, AdjustCenter, SameLabel };

// The millimetres a position box holds, counted from OriginMM; the object's
// own OwnMM, untouched by rounding, while the box still shows it.
long double TypedLengthMM(const TPositionBox& Box, long double OwnMM, TRulerUnit Unit)
{
  if (Box.cleanText() == CutPositionText(MMToRulerUnit(OwnMM, Unit)))
    return OwnMM;
  return RulerUnitToMM(Box.value(), Unit);
}

int TagOf(const QObject* Sender)
{
  return Sender != nullptr ? Sender->property("Tag").toInt() : 0;
}

} // namespace

void TfrmMain::WireArrangeCommands()
{
  const TMainControls& C = FControls;
  for (QPushButton* Button : C.AlignButtons)
    connect(Button, &QPushButton::clicked, this, [this, Button] { btnObjHorzLeftClick(Button); });
  for (QPushButton* Button : {C.btnBringToFront, C.btnSendToBack, C.btnObjBind, C.btnObjRelease, C.btnObjLock,
                              C.btnObjAdjustCenter, C.btnObjSameLabel})
    connect(Button, &QPushButton::clicked, this, [this, Button] { btnBringToFrontClick(Button); });
  for (TPositionBox* Box : {C.seLeft, C.seTop, C.seWidth, C.seHeight})
    connect(Box, &TPositionBox::editingFinished, this, &TfrmMain::sePositionChange);
}

void TfrmMain::btnObjHorzLeftClick(QObject* Sender)
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr)
    return;
  const int Tag = TagOf(Sender);
  const int Index = Tag - FirstAlignTag;
  const bool IsButton = Index >= 0 && Index < static_cast<int>(std::size(AlignCodes));
  Designer->SelectedObjectAlign(IsButton ? AlignCodes[Index] : Tag);
  ShowArrangedSelection(*Designer);
}

void TfrmMain::btnBringToFrontClick(QObject* Sender)
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr)
    return;
  switch (TagOf(Sender)) {
  case BringToFront:
    Designer->OBJBringToFront();
    break;
  case SendToBack:
    Designer->OBJSendToBack();
    break;
  case Bind:
    Designer->BindGroup();
    break;
  case Release:
    Designer->ReleaseGroup();
    break;
  case Lock:
    Designer->ObjectLock(FControls.btnObjLock->isChecked());
    break;
  case AdjustCenter:
    Designer->SetPositionToLabelCenter(nullptr);
    break;
  case SameLabel:
    Designer->SetEqualToLabelSize(nullptr);
    break;
  default:
    return;
  }
  ShowArrangedSelection(*Designer);
}

void TfrmMain::ShowArrangedSelection(TKXDesigner& Designer)
{
  for (TKXGraphic* Object : Designer.AllSelectedObjects())
    Designer.UpdateSelectedObject(Object);
  KXDesignerAfterSelectedChange(&Designer, Designer.SelectedObjects(),
                                static_cast<int>(Designer.SelectedObjects().size()));
  Designer.viewport()->update();
}

void TfrmMain::sePositionChange()
{
  TKXDesigner* Designer = CurrentDesigner();
  if (Designer == nullptr || Designer->SelectedObjects().size() != 1)
    return;
  TKXGraphic* Object = AsObject(Designer->SelectedObjects().front());
  if (Object == nullptr || Object->Lock())
    return;
  // X and Y count from the label's corner, as the rulers do. A box still
  // showing the object's own length keeps the exact stored length, so leaving
  // a box without typing neither snaps the object to two decimals nor records
  // a step.
  const TRulerUnit Unit = Designer->RulerUnit();
  const TMainControls& C = FControls;
  const long double LeftMM = TypedLengthMM(*C.seLeft, Object->ObjectLeftMM(), Unit);
  const long double TopMM = TypedLengthMM(*C.seTop, Object->ObjectTopMM(), Unit);
  const long double WidthMM = TypedLengthMM(*C.seWidth, Object->ObjectWidthMM(), Unit);
  const long double HeightMM = TypedLengthMM(*C.seHeight, Object->ObjectHeightMM(), Unit);
  if (WidthMM <= 0 || HeightMM <= 0)
    return;
  if (LeftMM == Object->ObjectLeftMM() && TopMM == Object->ObjectTopMM() && WidthMM == Object->ObjectWidthMM() &&
      HeightMM == Object->ObjectHeightMM())
    return;
  Designer->Page().Edits().SetObjectBox(*Object, LeftMM, TopMM, WidthMM, HeightMM);
  ShowArrangedSelection(*Designer);
}

void TfrmMain::ShowObjectPosition(const TKXDesigner& Designer, const TKXGraphic& Object)
{
  const TRulerUnit Unit = Designer.RulerUnit();
  SetObjectPosition(MMToRulerUnit(Object.ObjectLeftMM(), Unit), MMToRulerUnit(Object.ObjectTopMM(), Unit),
                    Object.ObjectWidth(), Object.ObjectHeight());
}

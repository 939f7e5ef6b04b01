/*
 * Carries out what the user does with labels in the strip: selecting, dragging, cutting, copying,
 * pasting and clearing them. The mouse handlers turn a press, move and release into SelectLabel,
 * DropLabel or the popup menu, whose commands work on the right-clicked label or the marked ones.
 * Label content lives in the page's label files while the current label is also on the design
 * surface. Operations that touch the files therefore store the surface first, change the files,
 * and reload the surface if the current label was affected. Skipping the store loses edits, and
 * skipping the reload leaves old content showing.
 */
#include "designer/view/KXDPvLabel.h"

#include "common/KXLanguageResource.h"
#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDesigner.h"
#include "platform/MessagePresenter.h"
#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>

#include <set>

namespace {

// Numbers of the questions in the language resource, passed to AskOverwrite.
constexpr int OverwriteLabelText = 34;
constexpr int OverwriteLabelsText = 35;
constexpr int DeleteText = 36;
constexpr int CurrentVersion = 430;

// Separate bits, so a menu state is their sum: a filled label gives 1 + 4 + 8 = 13, and 15 when
// pasting is possible too.
constexpr int CutItem = 1;
constexpr int PasteItem = 2;
constexpr int CopyItem = 4;
constexpr int ClearItem = 8;

} // namespace

// Any answer but Yes, closing the box included, counts as a refusal. Delete asks its question
// through this as well.
bool TKXPvLabel::AskOverwrite(int Text) const
{
  return PresentMessage(window(), LanguageText(3), LanguageText(Text), TMessageIcon::Question,
                        TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

void TKXPvLabel::SelectLabel(int LabelNo)
{
  // Being the current label is not enough to stop here: the surface may be on another layer, and
  // selecting the label then brings it back to layer 10001.
  if (!FDesigner || (LabelNo == FDesigner->Page().CurrentLabel() && FDesigner->CurrentLayer() == 10001))
    return;
  FDesigner->Page().UseStreamVersion(CurrentVersion);
  // The store acts on whichever label is current, so it must come before the switch. If it fails,
  // the old label stays current with its edits on the surface.
  if (!FDesigner->Page().LabelFiles().CurrentLabelToTempClipFile())
    return;
  FollowToLabel(LabelNo);
  FireLabelChange(LabelNo);
  update();
}

void TKXPvLabel::SelectCommonLabel()
{
  // The master layer is label 0 with layer 1; the labels' own objects go on layer 10001.
  if (!FDesigner || (FDesigner->Page().CurrentLabel() == 0 && FDesigner->CurrentLayer() == 1))
    return;
  FireLabelChange(0);
  FDesigner->Page().UseStreamVersion(CurrentVersion);
  if (!FDesigner->Page().LabelFiles().CurrentLabelToTempClipFile())
    return;
  FDesigner->Page().SetCurrentLabel(0);
  FDesigner->SetCurrentLayer(1);
  FDesigner->Page().LabelFiles().CurrentLabelFromTempClipFile(true, FDesigner->Page().IncludeMaster());
  update();
}

// The number and layer are set before the load, which takes no label and reads the current one.
// The surface is replaced without being stored, so callers must have stored it already. FDesigner
// must be set.
void TKXPvLabel::FollowToLabel(int P)
{
  FDesigner->Page().SetCurrentLabel(P);
  FDesigner->SetCurrentLayer(10001);
  if (FSheetInfo.MixLBLCnt > 0)
    FDesigner->SetMixLblNo(P);
  FDesigner->Page().LabelFiles().CurrentLabelFromTempClipFile(true, FDesigner->Page().IncludeMaster());
}

void TKXPvLabel::ReloadCurrentLabel()
{
  FDesigner->Page().LabelFiles().CurrentLabelFromTempClipFile(true, FDesigner->Page().IncludeMaster());
  SyncFromDesigner();
}

bool TKXPvLabel::MultiCopyCutCheck() const
{
  return std::count(mbaryCCSelected.begin(), mbaryCCSelected.end(), true) >= 2;
}

void TKXPvLabel::ClearMultiSelected(int nMode)
{
  if (nMode == 1)
    std::fill(mbarySelects.begin(), mbarySelects.end(), false);
  else if (nMode == 2)
    std::fill(mbaryCCSelected.begin(), mbaryCCSelected.end(), false);
}

// With labels 2 and 5 marked and Target 7, label 2 goes to 7 and 5 to 8. On a sheet of 7 labels
// only 2 finds a place and 5 is left alone, which still counts as success. For a stFree stock
// LabelCount is 0 and nothing moves.
bool TKXPvLabel::MoveMarkedLabels(const std::vector<bool>& Flags, int Target, bool isCopy, std::set<int>& Touched)
{
  const int Last = std::min(LabelCount(), static_cast<int>(Flags.size()));
  int To = Target;
  for (int Label = 1; Label <= Last && To <= LabelCount(); ++Label) {
    if (!Flags[static_cast<size_t>(Label - 1)])
      continue;
    if (!MoveOneLabel(Label, To, isCopy, Touched))
      return false;
    ++To;
  }
  return true;
}

bool TKXPvLabel::MoveOneLabel(int Source, int Target, bool isCopy, std::set<int>& Touched)
{
  // Noted before the move, so that a caller reloads an affected current label even when the move
  // fails. A copy leaves its source as it was, so only a move adds Source.
  Touched.insert(Target);
  if (!isCopy)
    Touched.insert(Source);
  return FDesigner->Page().LabelFiles().MoveLabel(Source, Target, isCopy);
}

void TKXPvLabel::DropLabel(int S, int P, bool isCopy)
{
  if (HasContent(P) && !AskOverwrite(OverwriteLabelText)) {
    update();
    return;
  }
  FDesigner->Page().UseStreamVersion(CurrentVersion);
  // The files must hold what the surface shows before they are copied or
  // moved; the surface is then rebuilt from them.
  if (!FDesigner->Page().LabelFiles().CurrentLabelToTempClipFile())
    return;
  const int Current = FDesigner->Page().CurrentLabel();
  std::set<int> Touched;
  bool Moved = false;
  // Mixed shapes go one at a time, whatever is marked.
  if (FSheetInfo.MixLBLCnt > 0 || !MultiSelectedCheck()) {
    Moved = MoveOneLabel(S, P, isCopy, Touched);
    if (S >= 1 && S <= static_cast<int>(mbarySelects.size()))
      mbarySelects[static_cast<size_t>(S - 1)] = false;
  } else {
    // The marks are copied first because ClearMultiSelected empties the flags the move still has
    // to go through.
    std::vector<bool> Selected = mbarySelects;
    ClearMultiSelected(1);
    Moved = MoveMarkedLabels(Selected, P, isCopy, Touched);
  }
  // The edit follows a dragged current label; a current label written over
  // or moved away shows what its file now holds.
  if (S == Current && Moved) {
    // SelectLabel would not do here: it stores the surface first, which still shows S as the
    // current label, and would write the moved content back into the label it just left.
    FollowToLabel(P);
    FDesigner->LabelImages().CurrentLabelToLabelImage();
    SyncFromDesigner();
  } else if (Touched.contains(Current)) {
    ReloadCurrentLabel();
  }
  update();
}

void TKXPvLabel::RememberSource(bool isCut)
{
  if (!FDesigner)
    return;
  // One source replaces the other: a cut forgets the copy source and a copy the cut source, with
  // -1 for none.
  fCutLabelNo = isCut ? fRightClickedLabelNo : -1;
  fCopyLabelNo = isCut ? -1 : fRightClickedLabelNo;
  const bool Multi = MultiSelectedCheck();
  fbMultiCut = isCut && Multi;
  fbMultiCopy = !isCut && Multi;
  mbaryCCSelected.assign(static_cast<size_t>(std::max(0, LabelCount())), false);
  if (Multi) {
    // The marks are taken over into flags of their own, so later clicks can change the selection
    // without changing what Paste will take. The shorter length is used because the selection may
    // have been sized for another stock.
    std::copy_n(mbarySelects.begin(), std::min(mbarySelects.size(), mbaryCCSelected.size()), mbaryCCSelected.begin());
    ClearMultiSelected(1);
  } else if (!isCut) {
    fbJustCopy = true;
    fbJustCut = false;
  }
}

void TKXPvLabel::ForgetCutAndCopy()
{
  fCutLabelNo = -1;
  fCopyLabelNo = -1;
  fbMultiCut = false;
  fbMultiCopy = false;
  fbJustCopy = false;
  fbJustCut = false;
  mbaryCCSelected.clear();
}

void TKXPvLabel::Cut()
{
  RememberSource(true);
}

void TKXPvLabel::Copy()
{
  RememberSource(false);
}

void TKXPvLabel::Paste()
{
  // Label 0 and -1 are no targets, so nothing is pasted into the master layer from here.
  const int T = fRightClickedLabelNo;
  if (!FDesigner || T < 1)
    return;
  FDesigner->Page().LabelFiles().EndPasteFromOtherPage();
  const bool OtherPage = fbJustCopy;
  // A label from another page arrives through the reload of the label it goes to.
  if (OtherPage && FDesigner->Page().CurrentLabel() != T)
    SelectLabel(T);
  // The files must hold what the surface shows before they are copied, moved or read back.
  if ((!HasContent(T) || AskOverwrite(OverwriteLabelText)) &&
      FDesigner->Page().LabelFiles().CurrentLabelToTempClipFile()) {
    const int Current = FDesigner->Page().CurrentLabel();
    // T is listed from the start because content from another page does not pass through
    // MoveOneLabel, and the reload below must still happen for it.
    std::set<int> Touched{T};
    if (fCutLabelNo == -1 && fCopyLabelNo != -1) {
      // The marks can be cleared after they were remembered, so they are counted again; with fewer
      // than two left, the one remembered label is used.
      if (fbMultiCopy && MultiCopyCutCheck())
        MoveMarkedLabels(mbaryCCSelected, T, true, Touched);
      else
        MoveOneLabel(fCopyLabelNo, T, true, Touched);
    } else if (fCutLabelNo != -1) {
      if (fbMultiCut && MultiCopyCutCheck())
        MoveMarkedLabels(mbaryCCSelected, T, false, Touched);
      else
        MoveOneLabel(fCutLabelNo, T, false, Touched);
      // A further paste copies the pasted label.
      fCutLabelNo = -1;
      // After a cut from 2 to 5, label 5 is the copy source, and pasting on 7 copies 5 there.
      // Label 2 no longer has the content.
      fbMultiCut = false;
      fCopyLabelNo = T;
    }
    if (OtherPage) {
      // This content reaches the surface through the reload below, which is why T was made the
      // current label earlier.
      FDesigner->Page().LabelFiles().PasteFromOtherPage(mnOldPageNo, mstrLabelCopyPath);
      FDesigner->Page().MarkLabelContent(T, false);
    }
    if (Touched.contains(Current))
      ReloadCurrentLabel();
  }
  // Writes the pasted content from the surface to the label's file. The test guards against T not
  // having become current, when another label would be stored.
  if (OtherPage && FDesigner->Page().CurrentLabel() == T)
    FDesigner->Page().LabelFiles().CurrentLabelToTempClipFile();
  FDesigner->Page().LabelFiles().EndPasteFromOtherPage();
  update();
}

void TKXPvLabel::PasteAll()
{
  CopySourceToAllLabels(true);
}

void TKXPvLabel::ApplyAll(bool Ask)
{
  if (!FDesigner)
    return;
  // Copy takes its source from the right-clicked label, so the current label is put in that place
  // first. On the master layer this is 0, and CopySourceToAllLabels then copies nothing.
  fRightClickedLabelNo = FDesigner->Page().CurrentLabel();
  Copy();
  CopySourceToAllLabels(Ask);
}

void TKXPvLabel::CopySourceToAllLabels(bool Ask)
{
  if (!FDesigner)
    return;
  const int Source = fCopyLabelNo;
  const int N = LabelCount();
  if (Ask) {
    bool OtherContent = false;
    for (int Label = 1; Label <= N && !OtherContent; ++Label)
      OtherContent = Label != Source && HasContent(Label);
    if (OtherContent && !AskOverwrite(OverwriteLabelsText))
      return;
  }
  // Neither a missing source, -1, nor the master layer, 0, can be spread over the labels.
  if (Source < 1)
    return;
  FDesigner->Page().UseStreamVersion(CurrentVersion);
  // Labels only: the master layer keeps its own objects, which would
  // otherwise print twice on every label.
  std::vector<int> Replaced;
  // With 6 labels and source 2 the list is 1, 3, 4, 5, 6. The source is left out, so it is not
  // replaced by itself.
  for (int Target = 1; Target <= N; ++Target)
    if (Target != Source)
      Replaced.push_back(Target);
  if (FDesigner->Page().Edits().ReplaceLabels(Source, Replaced))
    SyncFromDesigner();
  update();
}

bool TKXPvLabel::ApplyPageAll(int LabelNo, const QString& TempPath, const QString& Source, const QString& Target)
{
  // Label 7 of a page named P gives P_007.$$$. TempPath is joined on as it stands, so it must end
  // with a separator.
  const auto FileOf = [&](const QString& Page) {
    return TempPath + Page + QStringLiteral("_%1.$$$").arg(LabelNo, 3, 10, QLatin1Char('0'));
  };
  // Page names are plain names: a copy never reaches outside the temp folder.
  if (Source.contains(QLatin1Char('/')) || Target.contains(QLatin1Char('/')))
    return false;
  const QString From = FileOf(Source);
  const QString To = FileOf(Target);
  // A label without a file is no failure: the answer is true and Target's file, if there is one,
  // stays as it was.
  if (!QFileInfo::exists(From))
    return true;
  if (!CopyWholeFile(From, To)) {
    ReportUnwrittenLabelFile(window(), To);
    return false;
  }
  return true;
}

void TKXPvLabel::Delete()
{
  if (!FDesigner || fRightClickedLabelNo < 1)
    return;
  if (!fbIsCutDel && !AskOverwrite(DeleteText))
    return;
  // The master layer's objects on the surface are kept through the reload.
  if (!FDesigner->Page().LabelFiles().CurrentLabelToTempClipFile())
    return;
  // Clearing is done by dropping the label's content mark. Numbers outside the page's slots are
  // passed over.
  const auto Clear = [this](int Label) {
    if (Label >= 1 && Label < FDesigner->Page().LabelSlots())
      FDesigner->Page().MarkLabelContent(Label, false);
  };
  if (!MultiSelectedCheck()) {
    Clear(fRightClickedLabelNo);
  } else {
    for (int Label = 1; Label <= std::min(LabelCount(), static_cast<int>(mbarySelects.size())); ++Label)
      if (mbarySelects[static_cast<size_t>(Label - 1)])
        Clear(Label);
    ClearMultiSelected(1);
  }
  FDesigner->SetModified(true);
  // The surface still shows the objects of a current label that was just cleared, so it is
  // rebuilt.
  if (!FDesigner->Page().LabelHasContent(FDesigner->Page().CurrentLabel()))
    ReloadCurrentLabel();
  update();
}

void TKXPvLabel::RightClickOn(int P)
{
  fPopupMenuState = 0;
  fRightClickedLabelNo = P;
  // Selecting comes first, so that HasContent judges P by the surface once it is the current
  // label.
  SelectLabel(P);
  if (HasContent(P))
    fPopupMenuState = CutItem | CopyItem | ClearItem;
  // A source emptied since it was remembered is dropped here, so that Paste is not offered for it.
  if (fCutLabelNo != -1 && !HasContent(fCutLabelNo)) {
    fCutLabelNo = -1;
    fbMultiCut = false;
  }
  if (fCopyLabelNo != -1 && !HasContent(fCopyLabelNo)) {
    fCopyLabelNo = -1;
    fbMultiCopy = false;
  }
  const bool Source = fCutLabelNo != -1 || fCopyLabelNo != -1;
  if (Source && P != fCutLabelNo && P != fCopyLabelNo)
    fPopupMenuState += PasteItem;
}

void TKXPvLabel::mousePressEvent(QMouseEvent* Event)
{
  const QPoint At = Event->position().toPoint();
  const int Label = LabelNoAt(At.x(), At.y());
  StartLabelNo = Label;
  if (Event->button() == Qt::LeftButton) {
    MovingLabelNo = Label;
    // Shift and Ctrl keep the earlier marks, so the pressed label is added to them; a plain press
    // starts over with this label alone.
    if (!(Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
      ClearMultiSelected(1);
    if (Label >= 1 && Label <= static_cast<int>(mbarySelects.size()))
      mbarySelects[static_cast<size_t>(Label - 1)] = true;
  } else if (Event->button() == Qt::RightButton && !MultiSelectedCheck()) {
    // A right click keeps a selection of two or more, since the menu works on it, but drops a
    // single mark so that the menu acts on the label under the pointer.
    ClearMultiSelected(1);
  }
  mnLabelNo = Label;
  SyncFromDesigner();
}

void TKXPvLabel::mouseMoveEvent(QMouseEvent* Event)
{
  // Only a label with content can be dragged. On an empty one MovingState stays -1, which lets the
  // release treat the gesture as selecting.
  if (!(Event->buttons() & Qt::LeftButton) || StartLabelNo <= 0 || !HasContent(StartLabelNo))
    return;
  MovingState = (Event->modifiers() & Qt::ControlModifier) ? 2 : 1;
  const QPoint At = Event->position().toPoint();
  const int P = LabelNoAt(At.x(), At.y());
  // Between labels the last target is kept, and a repaint is asked for only when the target
  // changes.
  if (P > 0 && P != MovingLabelNo) {
    MovingLabelNo = P;
    update();
  }
}

void TKXPvLabel::mouseReleaseEvent(QMouseEvent* Event)
{
  const QPoint At = Event->position().toPoint();
  const int P = LabelNoAt(At.x(), At.y());
  const bool Regular = FSheetInfo.MixLBLCnt <= 0;
  const bool LeftClick = Event->button() == Qt::LeftButton && FDesigner && MovingState < 1;
  // True for a left press and release on different labels with no drag under way. A release on the
  // label pressed is handled further down by SelectLabel.
  const bool Marked = FAcceptLabelChange && Regular && LeftClick && P != StartLabelNo && P >= 1;
  if (Marked && (Event->modifiers() & Qt::ControlModifier)) {
    if (P <= static_cast<int>(mbarySelects.size()))
      mbarySelects[static_cast<size_t>(P - 1)] = true;
    SelectLabel(P);
  } else if (Marked && (Event->modifiers() & Qt::ShiftModifier)) {
    // The range is worked out before SelectLabel makes P current. With label 3 current and a
    // release on 7, labels 3 to 7 are marked; from the master layer, 0, the range starts at 1.
    const int From = std::max(1, std::min(FDesigner->Page().CurrentLabel(), P));
    const int To = std::max(FDesigner->Page().CurrentLabel(), P);
    for (int Label = From; Label <= To && Label <= static_cast<int>(mbarySelects.size()); ++Label)
      mbarySelects[static_cast<size_t>(Label - 1)] = true;
    SelectLabel(P);
  }
  bool ShowMenu = false;
  if (FAcceptLabelChange && FDesigner) {
    if (Event->button() == Qt::LeftButton && P >= 1) {
      if (P == StartLabelNo)
        SelectLabel(P);
      else if (StartLabelNo >= 1 && (MovingState == 1 || MovingState == 2))
        DropLabel(StartLabelNo, P, MovingState == 2);
      FireLabelChange(P);
    } else if (Event->button() == Qt::RightButton) {
      fPopupMenuState = 0;
      // The menu opens only when the right button went down and up on the same label.
      if (P == StartLabelNo && P >= 1) {
        RightClickOn(P);
        ShowMenu = true;
      }
    }
  }
  update();
  // The drag is ended after DropLabel, whose question thus appears with the target still marked.
  // The repaint asked for above comes later and no longer shows a drag.
  StartLabelNo = -1;
  MovingState = -1;
  MovingLabelNo = -1;
  if (FDesigner)
    FDesigner->setFocus();
  if (ShowMenu && FPopupMenu)
    FPopupMenu->popup(mapToGlobal(At));
}

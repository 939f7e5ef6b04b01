#include "shell/uMain.h"

#include "common/UDataManagement.h"
#include "designer/page/KXDGroups.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDLabel.h"
#include "platform/Units.h"
#include "shell/KXDrawingTools.h"
#include "shell/KXPageCommands.h"
#include "shell/uMainPositionBox.h"
#include "shell/uMainRibbon.h"
#include "shell/uMainTitle.h"
#include "shell/uSelectSheet.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

const QString ProgramTitle = QStringLiteral("Quorvel Vanta Mark 9");

using ot = TObjectType;

using Controls = std::vector<QObject*>;

// The commands that draw objects, enabled exactly while a document is open
// (and while their kind of object can be made).
Controls DocumentDrawingTools(const TMainControls& C)
{
  return {C.btnLabel,        C.lbtnLabel,     C.btnFxLabel,    C.btnRect,        C.lbtn2DBarcode, C.btn2DBarCode,
          C.btnBarcode,      C.lbtnBarCode,   C.btnZipBarCode, C.lbtnZipBarCode, C.btnWordArt,    C.lbtnWordArt,
          C.btnGradRect,     C.lbtnGradRect,  C.btnImage,      C.lbtnImage,      C.btnMp3,        C.lbtnMP3,
          C.btnRichLabelCmd, C.lbtnRichLabel, C.miRect,        C.miRoundRect,    C.miElipse,      C.miLine,
          C.miArrow,         C.btnClipArt,    C.btnRoundRect,  C.btnCircle,      C.btnLine,       C.btnArrow};
}

// Drawing tools outside that list: they follow only whether their kind can be made.
Controls KindOnlyDrawingTools(const TMainControls& C)
{
  return {C.lbtnFxLabel, C.btnTable, C.lbtnTable, C.btnImageData, C.lbtnImageData, C.btnHeightLabel, C.lbtnHeightLabel};
}

Controls FontCommands(const TMainControls& C)
{
  return {C.cbFont,       C.cbFontSize,   C.btnBold,    C.btnItalic,     C.btnUnderLine,
          C.btnFontColor, C.btnStrikeOut, C.btnBGColor, C.btnFontSizeIn, C.btnFontSizeOut};
}

Controls PictureCommands(const TMainControls& C)
{
  return {C.btnImageEdit, C.lbtnImageEdit, C.btnImageInfo, C.lbtnImageInfo, C.btn90CW,  C.lbtn90CW,
          C.btn90CRW,     C.lbtn90CRW,     C.btnHFlip,     C.lbtnHFlip,     C.btnVFlip, C.lbtnVFlip};
}

std::vector<TPositionBox*> PositionBoxes(const TMainControls& C)
{
  return {C.seLeft, C.seTop, C.seWidth, C.seHeight};
}

bool IsOneOf(ot Kind, std::initializer_list<ot> Kinds)
{
  return std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end();
}

bool IsShapeKind(ot Kind)
{
  return IsOneOf(Kind, {ot::otRect, ot::otEllipse, ot::otRoundRect});
}

bool IsFontKind(ot Kind)
{
  return IsOneOf(Kind, {ot::otLabel, ot::otLine, ot::otArrow, ot::otRect, ot::otEllipse, ot::otData, ot::otBarcode,
                        ot::otWordArt, ot::otFxLabel, ot::otRoundRect, ot::otGradRect, ot::otTable, ot::ot2DBarcode,
                        ot::otDF, ot::otAutoCD, ot::otRichLabel});
}

bool HasNoFontCommands(ot Kind)
{
  return IsOneOf(Kind, {ot::otLine, ot::otArrow, ot::otRect, ot::otEllipse, ot::otRoundRect, ot::otGradRect,
                        ot::otTable, ot::ot2DBarcode, ot::otAutoCD});
}

bool ShowsObjectFont(ot Kind)
{
  return IsOneOf(Kind,
                 {ot::otLabel, ot::otData, ot::otWordArt, ot::otFxLabel, ot::otDF, ot::otAutoCD, ot::otRichLabel});
}

bool IsPictureKind(ot Kind)
{
  return IsOneOf(Kind, {ot::otImage, ot::otImageData, ot::otClipArtN});
}

bool IsGroupEntry(const std::vector<TObjectOrGroup>& Objects)
{
  return !Objects.empty() && AsGroup(Objects.front()) != nullptr;
}

// A nominal label length from the catalogue, as the stock-selection page keeps it.
bool NominalLength(const QString& Text, long double& MM)
{
  bool Ok = false;
  MM = QLocale::c().toDouble(Text.trimmed(), &Ok);
  return Ok;
}

// "Inch" when the catalogue shows the sheet in inches, else "mm".
QString DisplayUnitOf(const QString& SheetCode)
{
  if (frmDM == nullptr || !frmDM->connQuorvel.Connected())
    return QStringLiteral("mm");
  QSqlQuery Query = frmDM->connQuorvel.Select(QStringLiteral("SELECT SHET_CODE, DISP_UNIT FROM TA100 "));
  while (Query.next()) {
    if (Query.value(0).toString() == SheetCode)
      return Query.value(1).toString() == QLatin1String("INCH") ? QStringLiteral("Inch") : QStringLiteral("mm");
  }
  return QStringLiteral("mm");
}

} // namespace

void ShowDesignInTitle(TfrmMain& Window)
{
  const TKXDesignDocument& Document = Window.Document();
  const QString Shown = Document.IsOpen() ? QFileInfo(Document.ShownFileName()).fileName() : QString();
  Window.setWindowTitle(Shown.isEmpty() ? ProgramTitle : QStringLiteral("[%1][*] - %2").arg(Shown, ProgramTitle));
  Window.setWindowModified(!Shown.isEmpty() && Window.AnyPageModified());
}

void TfrmMain::SetFileMenuEnabled()
{
  const bool DocumentOpen = FDocument.IsOpen();
  const bool SomePageModified = AnyPageModified();
  const int UsedPages = FDocument.Count();
  SetEnabledWhenDifferent({FControls.btnFileSave, FControls.lbtnSave}, DocumentOpen && SomePageModified);
  ShowDesignInTitle(*this);

  const TKXDesigner* Current = CurrentDesigner();
  const bool CurrentUsed = Current != nullptr;
  const bool CurrentMixed = CurrentUsed && Current->Page().Stock().SheetInfo.MixLBLCnt > 0;
  SetEnabledWhenDifferent(FControls.btnChangeSheet, DocumentOpen && !(CurrentUsed && (CurrentMixed || UsedPages > 1)));
  SetEnabledWhenDifferent(FControls.btnLandScape, DocumentOpen && !CurrentMixed);
  SetEnabledWhenDifferent(FControls.lbtnPrint, DocumentOpen);
  if (DocumentOpen)
    DrawToolSelected(FControls.btnNoSelectCmd);

  SetLoadFieldEnabled();
  const auto KindOf = [](const QObject* Tool) { return static_cast<TObjectType>(Tool->property("Kind").toInt()); };
  for (QObject* Tool : DocumentDrawingTools(FControls))
    SetEnabledWhenDifferent(Tool, DocumentOpen && FDrawingTools->ObjectKindAvailable(KindOf(Tool)));
  for (QObject* Tool : KindOnlyDrawingTools(FControls))
    SetEnabledWhenDifferent(Tool, FDrawingTools->ObjectKindAvailable(KindOf(Tool)));
  if (CurrentUsed)
    ShowLabelInfo();
}

void TfrmMain::SetEditMenuEnabled(bool bFlag)
{
  SetEnabledWhenDifferent({FControls.btnCut, FControls.btnCopy, FControls.btnDelete}, bFlag);
  // Paste and Undo follow what there is to paste and to take back.
  ShowEditCommandState();
}

void TfrmMain::SetFontAttribMenuEnabled(bool bFlag)
{
  for (QObject* Command : FontCommands(FControls))
    SetEnabledWhenDifferent(Command, bFlag);
}

void TfrmMain::SetAlignMenuEnabled(int ObjCount)
{
  for (QPushButton* Button : FControls.AlignButtons)
    SetEnabledWhenDifferent(Button, ObjCount > 1);
}

void TfrmMain::DisableSelectionCommands()
{
  const TMainControls& C = FControls;
  for (QObject* Command : PictureCommands(C))
    SetEnabledWhenDifferent(Command, false);
  SetEnabledWhenDifferent({C.lbtnHomeImage,     C.btnBringToFront,   C.btnSendToBack,      C.btnObjBind,
                           C.btnObjRelease,     C.btnObjLock,        C.btnObjAdjustCenter, C.btnObjSameLabel,
                           C.btnHArLeft,        C.btnHArCenter,      C.btnHArRight,        C.btnVArTop,
                           C.btnVArCenter,      C.btnVArBottom,      C.btnLineGapReduce,   C.btnFontLineGapReduce,
                           C.eiFigureFillColor, C.eiFigureDrawColor, C.seFigureDrawWidth,  C.cbFigureTransfer},
                          false);
  SetAlignMenuEnabled(0);
  SetObjectPositionEnabled(false);
}

void TfrmMain::SetEnabledLabelPaper(bool bFlag)
{
  for (QPushButton* Button : FControls.PageButtons())
    SetEnabledWhenDifferent(Button, bFlag);
  // Paste Page has something to paste only after Copy Page.
  SetEnabledWhenDifferent(FControls.btnPastePage, bFlag && FPageCommands->PageCopied());
  FControls.pnPreImg->setVisible(!bFlag);
}

void TfrmMain::SetObjectPositionEnabled(bool bValue)
{
  for (TPositionBox* Box : PositionBoxes(FControls))
    Box->setEnabled(bValue);
}

void TfrmMain::SetObjectPosition(long double eL, long double eT, long double eW, long double eH)
{
  // The boxes name the unit the rulers measure in.
  const TKXDesigner* Current = CurrentDesigner();
  const QString Unit =
      Current != nullptr && Current->RulerUnit() == TRulerUnit::ruInch ? QStringLiteral(" in") : QStringLiteral(" mm");
  for (TPositionBox* Box : PositionBoxes(FControls))
    if (Box->suffix() != Unit)
      Box->setSuffix(Unit);
  FControls.seLeft->ShowLength(eL);
  FControls.seTop->ShowLength(eT);
  FControls.seWidth->ShowLength(eW);
  FControls.seHeight->ShowLength(eH);
}

void TfrmMain::KXDesignerAfterSelectedChange(TKXDesigner*, const std::vector<TObjectOrGroup>& Objects, int Count)
{
  TKXDesigner* Current = CurrentDesigner();
  const int n = Current != nullptr ? static_cast<int>(Current->SelectedObjects().size()) : 0;
  // The first entry when it is a design object; none for a group.
  const TKXGraphic* First = Objects.empty() ? nullptr : AsObject(Objects.front());

  const TMainControls& C = FControls;
  ShowShapeBoxes(Objects, n);

  if (Count > 0 && First != nullptr) {
    SetEnabledWhenDifferent({C.btnCut, C.btnCopy, C.btnDelete, C.btnBringToFront, C.btnSendToBack, C.btnObjAdjustCenter,
                             C.btnObjSameLabel, C.btnObjLock},
                            true);
    const bool AnyPicture = std::any_of(Objects.begin(), Objects.end(), [](const TObjectOrGroup& Entry) {
      return AsObject(Entry) != nullptr && IsPictureKind(AsObject(Entry)->ObjectType());
    });
    SetEnabledWhenDifferent(C.lbtnHomeImage, AnyPicture);
    for (QObject* Command : PictureCommands(C))
      SetEnabledWhenDifferent(Command, AnyPicture);
    SetAlignMenuEnabled(Count);
    C.btnObjLock->setChecked(First->Lock());
    SetObjectPositionEnabled(Count == 1);
    if (Count == 1 && Current != nullptr)
      ShowObjectPosition(*Current, *First);
    else
      SetObjectPosition(0, 0, 0, 0);

    const TObjectType Kind = First->ObjectType();
    if (IsFontKind(Kind)) {
      ShowSelectionFont(*First);
      SetFontAttribMenuEnabled(true);
      SetEnabledWhenDifferent(
          {C.cbFont, C.cbFontSize, C.btnFontSizeIn, C.btnFontSizeOut, C.btnLineGapReduce, C.btnFontLineGapReduce},
          true);
      if (HasNoFontCommands(Kind)) {
        SetEnabledWhenDifferent({C.cbFont, C.cbFontSize, C.btnFontSizeIn, C.btnFontSizeOut, C.btnBold, C.btnItalic,
                                 C.btnUnderLine, C.btnStrikeOut, C.btnFontColor, C.btnHArLeft, C.btnHArCenter,
                                 C.btnHArRight, C.btnVArTop, C.btnVArCenter, C.btnVArBottom, C.btnLineGapReduce,
                                 C.btnFontLineGapReduce, C.btnBGColor},
                                false);
      } else if (Kind == ot::otRichLabel) {
        SetEnabledWhenDifferent({C.cbFont, C.cbFontSize, C.btnFontSizeIn, C.btnFontSizeOut, C.btnBold, C.btnItalic,
                                 C.btnUnderLine, C.btnStrikeOut, C.btnFontColor},
                                false);
        SetEnabledWhenDifferent({C.btnHArLeft, C.btnHArCenter, C.btnHArRight}, false);
        SetEnabledWhenDifferent({C.btnVArTop, C.btnVArCenter, C.btnVArBottom}, true);
      } else {
        SetEnabledWhenDifferent({C.btnHArLeft, C.btnHArCenter, C.btnHArRight}, true);
        SetEnabledWhenDifferent({C.btnVArTop, C.btnVArCenter, C.btnVArBottom}, true);
        if (const auto* Text = dynamic_cast<const TKXCustomLabel*>(First))
          PaintColorBars(Text->FontColor(), Text->Color());
      }
      SetEnabledWhenDifferent(C.btnObjBind, Count > 1);
      SetEnabledWhenDifferent(C.btnObjRelease, IsGroupEntry(Objects));
    } else {
      SetEnabledWhenDifferent({C.cbFont, C.cbFontSize, C.btnBold, C.btnItalic, C.btnUnderLine, C.btnFontColor,
                               C.btnHArLeft, C.btnHArCenter, C.btnHArRight, C.btnFontSizeIn, C.btnFontSizeOut,
                               C.btnBringToFront, C.btnSendToBack, C.btnObjAdjustCenter, C.btnObjSameLabel},
                              false);
      SetObjectPositionEnabled(false);
      SetObjectPosition(0, 0, 0, 0);
      SetAlignMenuEnabled(0);
    }
  } else {
    // Without a first object the picture commands have no picture to work on.
    SetEnabledWhenDifferent(C.lbtnHomeImage, false);
    for (QObject* Command : PictureCommands(C))
      SetEnabledWhenDifferent(Command, false);
  }
  if (Count > 0 && First == nullptr) {
    SetFontAttribMenuEnabled(false);
  } else if (Count == 0) {
    SetEnabledWhenDifferent({C.btnBringToFront, C.btnSendToBack, C.btnObjLock, C.btnObjAdjustCenter, C.btnObjSameLabel,
                             C.btnObjRelease, C.btnCut, C.btnCopy, C.btnDelete},
                            false);
  }

  ShowSelectionParagraph(Count > 0 ? First : nullptr);
  if (Count >= 2)
    SetAlignMenuEnabled(Count);
  SetEnabledWhenDifferent(C.btnObjBind, Count >= 2);
  if (!Objects.empty())
    SetEnabledWhenDifferent(C.btnObjRelease, IsGroupEntry(Objects));
  ShowEditCommandState();
  if (Current != nullptr)
    Current->viewport()->update();
}

void TfrmMain::ShowShapeBoxes(const std::vector<TObjectOrGroup>& Objects, int n)
{
  const auto EnableBoxes = [this](bool Enabled) {
    SetEnabledWhenDifferent({FControls.eiFigureFillColor, FControls.eiFigureDrawColor, FControls.seFigureDrawWidth,
                             FControls.cbFigureTransfer},
                            Enabled);
  };
  if (n == 0) {
    EnableBoxes(false);
    return;
  }
  for (const TObjectOrGroup& Item : Objects) {
    const TKXGraphic* Entry = AsObject(Item);
    if (Entry == nullptr || !IsShapeKind(Entry->ObjectType())) {
      EnableBoxes(false);
      return;
    }
    if (n != 1)
      continue;
    EnableBoxes(true);
    FControls.cbFigureTransfer->setChecked(Entry->Brush().Style == bsClear);
    FControls.eiFigureFillColor->setData(TColorToQColor(Entry->Brush().Color));
    FControls.eiFigureDrawColor->setData(TColorToQColor(Entry->Pen().Color));
    TMainRibbon::ShowColorInBoxes(FControls.eiFigureFillColor, Entry->Brush().Color);
    TMainRibbon::ShowColorInBoxes(FControls.eiFigureDrawColor, Entry->Pen().Color);
    // Cut, not rounded, to the box's one decimal.
    TMainRibbon::ShowWidthInBoxes(FControls.seFigureDrawWidth,
                                  std::trunc(static_cast<double>(Entry->PenWidthMM()) * 10) / 10);
  }
}

void TfrmMain::ShowSelectionFont(const TKXGraphic& First)
{
  if (!ShowsObjectFont(First.ObjectType()))
    return;
  const QFont& Font = First.Font();
  TMainRibbon::ShowInBoxes(FControls.cbFont, Font.family());
  TMainRibbon::ShowInBoxes(FControls.cbFontSize, QString::number(Font.pointSize()));
  FControls.btnBold->setChecked(Font.bold());
  FControls.btnItalic->setChecked(Font.italic());
  FControls.btnUnderLine->setChecked(Font.underline());
  FControls.btnStrikeOut->setChecked(Font.strikeOut());
}

void TfrmMain::ShowSelectionParagraph(const TKXGraphic* First)
{
  const auto* Text = dynamic_cast<const TKXCustomLabel*>(First);
  const TMainControls& C = FControls;
  const auto Press = [](QAction* Button, bool Down) {
    if (Button->isChecked() != Down)
      Button->setChecked(Down);
  };
  Press(C.btnHArLeft, Text != nullptr && Text->Alignment() == taLeftJustify);
  Press(C.btnHArCenter, Text != nullptr && Text->Alignment() == taCenter);
  Press(C.btnHArRight, Text != nullptr && Text->Alignment() == taRightJustify);
  Press(C.btnVArTop, Text != nullptr && Text->Layout() == tlTop);
  Press(C.btnVArCenter, Text != nullptr && Text->Layout() == tlCenter);
  Press(C.btnVArBottom, Text != nullptr && Text->Layout() == tlBottom);
}

void TfrmMain::ShowLabelInfo()
{
  TKXDesigner* Current = CurrentDesigner();
  if (Current == nullptr)
    return;
  const TKXSheetInfo& Stock = Current->Page().Stock().SheetInfo;
  if (Stock.SheetCode.isEmpty())
    return;
  const QString Unit = DisplayUnitOf(Stock.SheetCode);
  if (!Current->Sheet().Visible()) {
    FLabelInfo->setText(QStringLiteral(" "));
    return;
  }
  long double LabelWidth = Current->LabelWidth();
  long double LabelHeight = Current->LabelHeight();
  long double NominalWidth = 0;
  long double NominalHeight = 0;
  const bool HasWidth = NominalLength(mstrLblWidth, NominalWidth);
  const bool HasHeight = NominalLength(mstrLblHeight, NominalHeight);
  if (HasWidth != HasHeight)
    return;
  if (HasWidth) {
    LabelWidth = NominalWidth;
    LabelHeight = NominalHeight;
  }
  const bool InInches = Unit == QLatin1String("Inch");
  const auto Shown = [InInches](long double MM) { return InInches ? MMToInches(MM) : MM; };
  const QString Grid = QString::number(Stock.LabelCols) + QStringLiteral(" x ") + QString::number(Stock.LabelRows) +
                       QStringLiteral(" = ") + QString::number(Stock.LabelCols * Stock.LabelRows);
  const QString Text = Stock.LabelDescription + QStringLiteral(": ") + Current->Page().Stock().CodeName +
                       QStringLiteral(" (") + Stock.SheetCode + QStringLiteral(" [") +
                       FormatNumberN(Shown(Stock.SheetWidth), 1) + QStringLiteral(" x ") +
                       FormatNumberN(Shown(Stock.SheetHeight), 1) + QLatin1Char(' ') + Unit +
                       QStringLiteral("], Size: ") + FormatNumberN(Shown(LabelWidth), 2) + QStringLiteral(" x ") +
                       FormatNumberN(Shown(LabelHeight), 2) + QLatin1Char(' ') + Unit + QStringLiteral(",  ") +
                       Stock.LabelGubun + QStringLiteral(": ") + Grid + QLatin1Char(')');
  FLabelInfo->setText(QLatin1Char(' ') + Text);
}

#include "shell/uMain.h"

#include "common/UDataManagement.h"
#include "designer/KXDGroups.h"
#include "designer/KXDesigner.h"
#include "platform/Units.h"
#include "shell/uMainPositionBox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>

#include <algorithm>
#include <initializer_list>

namespace {

using ot = TObjectType;

// The commands that draw objects, enabled exactly while a document is open
// (and while their kind of object can be made).
const char* const DocumentDrawingTools[] = {
    "btnLabel",        "lbtnLabel",     "btnFxLabel",    "btnRect",        "lbtn2DBarcode", "btn2DBarCode",
    "btnBarcode",      "lbtnBarCode",   "btnZipBarCode", "lbtnZipBarCode", "btnWordArt",    "lbtnWordArt",
    "btnGradRect",     "lbtnGradRect",  "btnImage",      "lbtnImage",      "btnMp3",        "lbtnMP3",
    "btnRichLabelCmd", "lbtnRichLabel", "miRect",        "miRoundRect",    "miElipse",      "miLine",
    "miArrow",         "btnClipArt",    "btnRoundRect",  "btnCircle",      "btnLine",       "btnArrow"};

// Drawing tools outside that list: they follow only whether their kind can be made.
const char* const KindOnlyDrawingTools[] = {"lbtnFxLabel",   "btnTable",       "lbtnTable",      "btnImageData",
                                            "lbtnImageData", "btnHeightLabel", "lbtnHeightLabel"};

const char* const EditCommands[] = {"lbtnPaste", "btnCut", "btnCopy", "btnDelete"};

const char* const FontCommands[] = {"cbFont",       "cbFontSize",   "btnBold",    "btnItalic",     "btnUnderLine",
                                    "btnFontColor", "btnStrikeOut", "btnBGColor", "btnFontSizeIn", "btnFontSizeOut"};

const char* const PictureCommands[] = {"btnImageEdit", "lbtnImageEdit", "btnImageInfo", "lbtnImageInfo",
                                       "btn90CW",      "lbtn90CW",      "btn90CRW",     "lbtn90CRW",
                                       "btnHFlip",     "lbtnHFlip",     "btnVFlip",     "lbtnVFlip"};

const char* const PositionBoxes[] = {"seLeft", "seTop", "seWidth", "seHeight"};

const char* const HorizontalAlignment[] = {"btnHArLeft", "btnHArCenter", "btnHArRight"};
const char* const VerticalAlignment[] = {"btnVArTop", "btnVArCenter", "btnVArBottom"};

bool IsOneOf(ot Kind, std::initializer_list<ot> Kinds)
{
  return std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end();
}

bool IsShapeKind(ot Kind)
{
  return IsOneOf(Kind, {ot::otRect, ot::otEllipse, ot::otRoundRect});
}

bool IsCentringTextKind(ot Kind)
{
  return IsOneOf(Kind, {ot::otLabel, ot::otWordArt, ot::otFxLabel});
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

// Delphi's %n: fixed decimals with thousands separators.
QString GroupedNumber(long double Value, int Decimals)
{
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<double>(Value), 'f', Decimals);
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

void TfrmMain::SetFileMenuEnabled()
{
  const bool DocumentOpen = !mstrCurrentKVFFile.isEmpty();
  const bool SomePageModified = AnyPageModified();
  const auto UsedPages = std::count_if(Pages.begin(), Pages.end(),
                                       [](const TKXDesignPage& Page) { return Page.kxChkArray && Page.kxDesigner; });
  // The flag says whether a used page is modified, whatever the buttons showed before.
  mbModifyFlag = SomePageModified;
  for (const QString& Save : {QStringLiteral("btnFileSave"), QStringLiteral("lbtnSave")})
    SetEnabledWhenDifferent(Save, DocumentOpen && SomePageModified);

  TKXDesigner* Current = CurrentDesigner();
  const bool CurrentUsed = Current != nullptr && Pages[static_cast<size_t>(mnCurrDesigner)].kxChkArray;
  const bool CurrentMixed = CurrentUsed && Current->SheetInfo.MixLBLCnt > 0;
  SetEnabledWhenDifferent(QStringLiteral("btnChangeSheet"),
                          DocumentOpen && !(CurrentUsed && (CurrentMixed || UsedPages > 1)));
  SetEnabledWhenDifferent(QStringLiteral("btnLandScape"), DocumentOpen && !CurrentMixed);
  SetEnabledWhenDifferent(QStringLiteral("lbtnPrint"), DocumentOpen);
  if (DocumentOpen)
    DrawToolSelected(findChild<QObject*>(QStringLiteral("btnNoSelectCmd")));

  // The merge data set does not exist yet, so the load-field tools stay off.
  SetEnabledWhenDifferent(QStringLiteral("btnData"), false);
  SetEnabledWhenDifferent(QStringLiteral("lbtnData"), false);
  const auto KindOf = [this](const char* Tool) {
    return static_cast<TObjectType>(findChild<QObject*>(QString::fromLatin1(Tool))->property("Kind").toInt());
  };
  for (const char* Tool : DocumentDrawingTools)
    SetEnabledWhenDifferent(QString::fromLatin1(Tool), DocumentOpen && ObjectKindAvailable(KindOf(Tool)));
  for (const char* Tool : KindOnlyDrawingTools)
    SetEnabledWhenDifferent(QString::fromLatin1(Tool), ObjectKindAvailable(KindOf(Tool)));
  if (CurrentUsed)
    ShowLabelInfo();
}

void TfrmMain::SetEditMenuEnabled(bool bFlag)
{
  for (const char* Command : EditCommands)
    SetEnabledWhenDifferent(QString::fromLatin1(Command), bFlag);
}

void TfrmMain::SetFontAttribMenuEnabled(bool bFlag)
{
  for (const char* Command : FontCommands)
    SetEnabledWhenDifferent(QString::fromLatin1(Command), bFlag);
}

void TfrmMain::SetAlignMenuEnabled(int ObjCount)
{
  QWidget* ObjectTab = findChild<QWidget*>(QStringLiteral("tsObjEdit"));
  for (QPushButton* Button : ObjectTab->findChildren<QPushButton*>()) {
    const int Tag = Button->property("Tag").toInt();
    if (Tag >= 95 && Tag <= 102)
      Button->setEnabled(ObjCount > 1);
  }
}

void TfrmMain::DisableSelectionCommands()
{
  for (const char* Command : PictureCommands)
    SetEnabledWhenDifferent(QString::fromLatin1(Command), false);
  for (const char* Command : {"lbtnHomeImage", "btnBringToFront", "btnSendToBack", "btnObjBind", "btnObjRelease",
                              "btnObjLock", "btnObjAdjustCenter", "btnObjSameLabel", "btnHArLeft", "btnHArCenter",
                              "btnHArRight", "btnVArTop", "btnVArCenter", "btnVArBottom", "btnLineGapReduce",
                              "btnFontLineGapReduce", "eiFigureFillColor", "eiFigureDrawColor", "cbFigureTransfer"})
    SetEnabledWhenDifferent(QString::fromLatin1(Command), false);
  SetAlignMenuEnabled(0);
  SetObjectPositionEnabled(false);
}

void TfrmMain::SetEnabledLabelPaper(bool bFlag)
{
  QWidget* PaperTab = findChild<QWidget*>(QStringLiteral("tsLabelPaper"));
  for (QPushButton* Button : PaperTab->findChildren<QPushButton*>())
    Button->setEnabled(bFlag);
  findChild<QWidget*>(QStringLiteral("pnPreImg"))->setVisible(!bFlag);
}

void TfrmMain::SetObjectPositionEnabled(bool bValue)
{
  for (const char* Box : PositionBoxes)
    findChild<QWidget*>(QString::fromLatin1(Box))->setEnabled(bValue);
}

void TfrmMain::SetObjectPosition(long double eL, long double eT, long double eW, long double eH)
{
  const long double Values[] = {eL, eT, eW, eH};
  for (int Index = 0; Index < 4; ++Index)
    findChild<TPositionBox*>(QString::fromLatin1(PositionBoxes[Index]))->ShowLength(Values[Index]);
}

void TfrmMain::KXDesignerAfterSelectedChange(TKXDesigner*, const std::vector<TObjectOrGroup>& Objects, int Count)
{
  TKXDesigner* Current = CurrentDesigner();
  const int n = Current != nullptr ? static_cast<int>(Current->SelectedObjects().size()) : 0;
  // The first entry when it is a design object; none for a group.
  const TKXGraphic* First = Objects.empty() ? nullptr : AsObject(Objects.front());

  SetEnabledWhenDifferent(QStringLiteral("miLabelExtendVHCenter"),
                          n == 1 && First != nullptr && IsCentringTextKind(First->ObjectType()));
  ShowShapeBoxes(Objects, n);

  if (Count > 0 && First != nullptr) {
    for (const char* Command : {"btnCut", "btnCopy", "btnDelete", "btnBringToFront", "btnSendToBack",
                                "btnObjAdjustCenter", "btnObjSameLabel", "lbtnPaste", "btnObjLock"})
      SetEnabledWhenDifferent(QString::fromLatin1(Command), true);
    const bool AnyPicture = std::any_of(Objects.begin(), Objects.end(), [](const TObjectOrGroup& Entry) {
      return AsObject(Entry) != nullptr && IsPictureKind(AsObject(Entry)->ObjectType());
    });
    SetEnabledWhenDifferent(QStringLiteral("lbtnHomeImage"), AnyPicture);
    for (const char* Command : PictureCommands)
      SetEnabledWhenDifferent(QString::fromLatin1(Command), AnyPicture);
    SetAlignMenuEnabled(Count);
    SetObjectPositionEnabled(Count == 1);
    if (Count == 1)
      SetObjectPosition(First->ObjectLeft(), First->ObjectTop(), First->ObjectWidth(), First->ObjectHeight());
    else
      SetObjectPosition(0, 0, 0, 0);

    const TObjectType Kind = First->ObjectType();
    if (IsFontKind(Kind)) {
      ShowSelectionFont(*First);
      SetFontAttribMenuEnabled(true);
      for (const char* Command :
           {"cbFont", "cbFontSize", "btnFontSizeIn", "btnFontSizeOut", "btnLineGapReduce", "btnFontLineGapReduce"})
        SetEnabledWhenDifferent(QString::fromLatin1(Command), true);
      if (HasNoFontCommands(Kind)) {
        for (const char* Command :
             {"cbFont", "cbFontSize", "btnFontSizeIn", "btnFontSizeOut", "btnBold", "btnItalic", "btnUnderLine",
              "btnStrikeOut", "btnFontColor", "btnHArLeft", "btnHArCenter", "btnHArRight", "btnVArTop", "btnVArCenter",
              "btnVArBottom", "btnLineGapReduce", "btnFontLineGapReduce", "btnBGColor"})
          SetEnabledWhenDifferent(QString::fromLatin1(Command), false);
      } else if (Kind == ot::otRichLabel) {
        for (const char* Command : {"cbFont", "cbFontSize", "btnFontSizeIn", "btnFontSizeOut", "btnBold", "btnItalic",
                                    "btnUnderLine", "btnStrikeOut", "btnFontColor"})
          SetEnabledWhenDifferent(QString::fromLatin1(Command), false);
        for (const char* Command : HorizontalAlignment)
          SetEnabledWhenDifferent(QString::fromLatin1(Command), false);
        for (const char* Command : VerticalAlignment)
          SetEnabledWhenDifferent(QString::fromLatin1(Command), true);
      } else {
        for (const char* Command : HorizontalAlignment)
          SetEnabledWhenDifferent(QString::fromLatin1(Command), true);
        for (const char* Command : VerticalAlignment)
          SetEnabledWhenDifferent(QString::fromLatin1(Command), true);
      }
      SetEnabledWhenDifferent(QStringLiteral("btnObjBind"), Count > 1);
      SetEnabledWhenDifferent(QStringLiteral("btnObjRelease"), IsGroupEntry(Objects));
    } else {
      for (const char* Command : {"cbFont", "cbFontSize", "btnBold", "btnItalic", "btnUnderLine", "btnFontColor",
                                  "btnHArLeft", "btnHArCenter", "btnHArRight", "btnFontSizeIn", "btnFontSizeOut",
                                  "btnBringToFront", "btnSendToBack", "btnObjAdjustCenter", "btnObjSameLabel"})
        SetEnabledWhenDifferent(QString::fromLatin1(Command), false);
      SetObjectPositionEnabled(false);
      SetObjectPosition(0, 0, 0, 0);
      SetAlignMenuEnabled(0);
    }
  } else if (Count > 0) {
    SetFontAttribMenuEnabled(false);
  } else {
    for (const char* Command : {"btnBringToFront", "btnSendToBack", "btnObjLock", "btnObjAdjustCenter",
                                "btnObjSameLabel", "btnObjRelease", "btnCut", "btnCopy", "btnDelete"})
      SetEnabledWhenDifferent(QString::fromLatin1(Command), false);
  }

  if (Count >= 2)
    SetAlignMenuEnabled(Count);
  SetEnabledWhenDifferent(QStringLiteral("btnObjBind"), Count >= 2);
  if (!Objects.empty())
    SetEnabledWhenDifferent(QStringLiteral("btnObjRelease"), IsGroupEntry(Objects));
  if (Current != nullptr)
    Current->viewport()->update();
}

void TfrmMain::ShowShapeBoxes(const std::vector<TObjectOrGroup>& Objects, int n)
{
  const auto EnableBoxes = [this](bool Enabled) {
    for (const char* Box : {"eiFigureFillColor", "eiFigureDrawColor", "cbFigureTransfer"})
      SetEnabledWhenDifferent(QString::fromLatin1(Box), Enabled);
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
    Action(QStringLiteral("cbFigureTransfer"))->setChecked(Entry->Brush().Style == bsClear);
    Action(QStringLiteral("eiFigureFillColor"))->setData(TColorToQColor(Entry->Brush().Color));
    Action(QStringLiteral("eiFigureDrawColor"))->setData(TColorToQColor(Entry->Pen().Color));
  }
}

void TfrmMain::ShowSelectionFont(const TKXGraphic& First)
{
  if (!ShowsObjectFont(First.ObjectType()))
    return;
  const QFont& Font = First.Font();
  for (auto* FontBox : findChildren<QComboBox*>(QStringLiteral("cbFont"))) {
    if (FontBox->currentText() != Font.family())
      FontBox->setCurrentText(Font.family());
  }
  const QString Size = QString::number(Font.pointSize());
  for (auto* SizeBox : findChildren<QComboBox*>(QStringLiteral("cbFontSize"))) {
    if (SizeBox->currentText() != Size)
      SizeBox->setCurrentText(Size);
  }
  const std::pair<const char*, bool> Styles[] = {{"btnBold", Font.bold()},
                                                 {"btnItalic", Font.italic()},
                                                 {"btnUnderLine", Font.underline()},
                                                 {"btnStrikeOut", Font.strikeOut()}};
  for (const auto& [Name, Down] : Styles)
    Action(QString::fromLatin1(Name))->setChecked(Down);
}

void TfrmMain::ShowLabelInfo()
{
  TKXDesigner* Current = CurrentDesigner();
  if (Current == nullptr)
    return;
  const TKXSheetInfo& Stock = Current->SheetInfo;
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
  const QString Text = Stock.LabelDescription + QStringLiteral(": ") + Current->Sheet().CodeName +
                       QStringLiteral(" (") + Stock.SheetCode + QStringLiteral(" [") +
                       GroupedNumber(Shown(Stock.SheetWidth), 1) + QStringLiteral(" x ") +
                       GroupedNumber(Shown(Stock.SheetHeight), 1) + QLatin1Char(' ') + Unit +
                       QStringLiteral("], Size: ") + GroupedNumber(Shown(LabelWidth), 2) + QStringLiteral(" x ") +
                       GroupedNumber(Shown(LabelHeight), 2) + QLatin1Char(' ') + Unit + QStringLiteral(",  ") +
                       Stock.LabelGubun + QStringLiteral(": ") + Grid + QLatin1Char(')');
  FLabelInfo->setText(QLatin1Char(' ') + Text);
}

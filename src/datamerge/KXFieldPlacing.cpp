#include "datamerge/KXFieldPlacing.h"

#include "datamerge/KXStockCopy.h"
#include "designer/page/KXDPageEdits.h"
#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDData.h"
#include "document/KXDObjectFactory.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPushButton* MoveButton(const char* Name, const char* Caption, QWidget* Parent)
{
  auto* Button = new QPushButton(QString::fromLatin1(Caption), Parent);
  Button->setObjectName(QLatin1String(Name));
  return Button;
}

} // namespace

TKXFieldPlacing::TKXFieldPlacing(QWidget* Parent)
    : QWidget(Parent), lstAllField(new QListWidget(this)), btnAddOne(MoveButton("btnAddOne", ">", this)),
      btnAddAll(MoveButton("btnAddAll", ">>", this)), btnDeleteOne(MoveButton("btnDeleteOne", "<", this)),
      btnDeleteAll(MoveButton("btnDeleteAll", "<<", this)), DesignerField(new TKXDesigner(this))
{
  lstAllField->setObjectName(QStringLiteral("lstAllField"));
  DesignerField->setObjectName(QStringLiteral("DesignerField"));
  // Like a page of the design, the surface takes a stock's size and orientation.
  DesignerField->Page().FollowStoredOrientation();
  DesignerField->SetSingleDrawMode(true);
  DesignerField->SetDrawObjectType(TObjectType::otNone);
  DesignerField->Sheet().SetVisible(false);
  DesignerField->setMinimumSize(320, 240);

  auto* Buttons = new QVBoxLayout;
  Buttons->addStretch();
  for (QPushButton* Button : {btnAddOne, btnAddAll, btnDeleteOne, btnDeleteAll})
    Buttons->addWidget(Button);
  Buttons->addStretch();
  auto* Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(lstAllField, 1);
  Layout->addLayout(Buttons);
  Layout->addWidget(DesignerField, 3);

  connect(lstAllField, &QListWidget::itemClicked, this, &TKXFieldPlacing::UpdateButtons);
  connect(lstAllField, &QListWidget::currentRowChanged, this, &TKXFieldPlacing::UpdateButtons);
  connect(lstAllField, &QListWidget::itemDoubleClicked, this, &TKXFieldPlacing::btnAddOneClick);
  connect(btnAddOne, &QPushButton::clicked, this, &TKXFieldPlacing::btnAddOneClick);
  connect(btnAddAll, &QPushButton::clicked, this, &TKXFieldPlacing::btnAddAllClick);
  connect(btnDeleteOne, &QPushButton::clicked, this, [this] {
    RemoveFieldObjects(false);
    UpdateButtons();
  });
  connect(btnDeleteAll, &QPushButton::clicked, this, [this] {
    RemoveFieldObjects(true);
    UpdateButtons();
  });
  DesignerField->Events().AfterSelectedChange = [this](TKXDesigner*, const std::vector<TObjectOrGroup>& Selected, int) {
    btnDeleteOne->setEnabled(!Selected.empty());
  };
  btnDeleteOne->setEnabled(false);
}

void TKXFieldPlacing::SetFields(const QStringList& Fields)
{
  lstAllField->clear();
  lstAllField->addItems(Fields);
  if (lstAllField->count() > 0)
    lstAllField->setCurrentRow(0);
  UpdateButtons();
}

void TKXFieldPlacing::UpdateButtons()
{
  btnAddOne->setEnabled(lstAllField->currentItem() != nullptr);
  btnAddAll->setEnabled(lstAllField->count() > 0);
  btnDeleteAll->setEnabled(HasPlacedFields());
  btnDeleteOne->setEnabled(!DesignerField->SelectedObjects().empty());
  emit ButtonsUpdated();
}

bool TKXFieldPlacing::HasPlacedFields() const
{
  return DesignerField->ObjectCount() > 0;
}

bool TKXFieldPlacing::GetNextFieldPosition(long double& XMM, long double& YMM) const
{
  // Fields are placed in label millimetres: one below the lowest, the first
  // a millimetre into the label's corner.
  const TKXSheet& Outline = DesignerField->Sheet();
  XMM = 0;
  YMM = 0;
  for (const auto& Object : DesignerField->Objects()) {
    if (Object->ObjectTopMM() > YMM) {
      XMM = Object->ObjectLeftMM();
      YMM = Object->ObjectTopMM() + Object->ObjectHeightMM();
    }
  }
  if (YMM != 0) {
    YMM += 1;
  } else {
    XMM = 1;
    YMM = 1;
  }
  // A field that would start beyond the label starts again at its corner.
  if (XMM > Outline.WidthMM())
    XMM = 0;
  if (YMM > Outline.HeightMM())
    YMM = 0;
  return Outline.Visible();
}

namespace {

bool IsAddressField(const QString& FieldName)
{
  return FieldName.contains(QLatin1String("Address"));
}

// Addresses are long: three times as wide and two lines high.
TObjectSize FieldSize(const QString& FieldName)
{
  const TObjectSize Size = DefaultObjectSize[static_cast<size_t>(TObjectType::otData)];
  return IsAddressField(FieldName) ? TObjectSize{Size.Width * 3, Size.Height * 2} : Size;
}

// Fields placed from First on, top down from TopMM, are stacked inside the
// label: where they would run past its foot, each is made lower, with a
// smaller font, in the same proportion.
void StackInsideTheLabel(TKXDesigner& Page, size_t First, long double TopMM)
{
  constexpr long double GapMM = 1;
  const auto& Objects = Page.Objects();
  const auto Count = static_cast<long double>(Objects.size() - First);
  long double HeightsMM = 0;
  for (size_t i = First; i < Objects.size(); ++i)
    HeightsMM += Objects[i]->ObjectHeightMM();
  const long double RoomMM = Page.Sheet().HeightMM() - TopMM - GapMM * Count;
  if (HeightsMM <= RoomMM)
    return;
  const long double Scale = std::max(RoomMM, GapMM) / HeightsMM;
  for (size_t i = First; i < Objects.size(); ++i) {
    TKXGraphic& Field = *Objects[i];
    const long double HeightMM = Field.ObjectHeightMM() * Scale;
    Field.SetObjectBounds(Field.ObjectLeftMM(), TopMM, Field.ObjectWidthMM(), HeightMM);
    if (auto* Text = dynamic_cast<TKXData*>(&Field))
      Text->SetFontSize(std::max(1, static_cast<int>(Text->FontSize() * Scale)));
    TopMM += HeightMM + GapMM;
  }
}

} // namespace

bool TKXFieldPlacing::AddFieldObject(const QString& FieldName)
{
  long double XMM = 0;
  long double YMM = 0;
  if (!GetNextFieldPosition(XMM, YMM))
    return false;
  std::unique_ptr<TKXGraphic> Object = DesignerField->Creation().CreateObject(TObjectType::otData);
  auto* Field = dynamic_cast<TKXData*>(Object.get());
  if (Field == nullptr)
    return false;
  Field->SetDataField(FieldName);
  Field->SetAutoSize(false);
  Field->SetWordWrap(false);
  Field->SetAlignment(FieldName.contains(QLatin1String("Name")) ? taRightJustify : taLeftJustify);
  const TObjectSize Size = FieldSize(FieldName);
  // A field runs no further than the label's right edge.
  const long double RoomMM = DesignerField->Sheet().WidthMM() - XMM - 1;
  Field->SetObjectBounds(XMM, YMM, RoomMM > 0 ? std::min<long double>(Size.Width, RoomMM) : Size.Width, Size.Height);
  DesignerField->AdoptObject(std::move(Object));
  DesignerField->SetModified(true);
  DesignerField->viewport()->update();
  return true;
}

bool TKXFieldPlacing::RemoveFieldObjects(bool All)
{
  if (All)
    DesignerField->SelectAll();
  if (DesignerField->SelectedObjects().empty())
    return false;
  if (!DesignerField->PropertyEditing()) {
    for (TKXGraphic* Object : DesignerField->AllSelectedObjects())
      if (const auto* Field = dynamic_cast<const TKXData*>(Object))
        lstAllField->addItem(Field->DataField());
  }
  DesignerField->RemoveSelectedObject();
  return true;
}

void TKXFieldPlacing::btnAddOneClick()
{
  const int Row = lstAllField->currentRow();
  if (Row < 0 || !AddFieldObject(lstAllField->item(Row)->text()))
    return;
  delete lstAllField->takeItem(Row);
  if (lstAllField->count() > 0)
    lstAllField->setCurrentRow(std::min(Row, lstAllField->count() - 1));
  UpdateButtons();
}

void TKXFieldPlacing::btnAddAllClick()
{
  long double XMM = 0;
  long double YMM = 0;
  if (lstAllField->count() == 0 || !GetNextFieldPosition(XMM, YMM))
    return;
  const size_t Before = DesignerField->Objects().size();
  // The first field that cannot be placed stops the rest.
  while (lstAllField->count() > 0 && AddFieldObject(lstAllField->item(0)->text()))
    delete lstAllField->takeItem(0);
  StackInsideTheLabel(*DesignerField, Before, YMM);
  UpdateButtons();
}

void TKXFieldPlacing::CopyStockFrom(const TKXDesigner& MainPage)
{
  CopyStock(MainPage.Page(), *DesignerField);
}

void TKXFieldPlacing::CopyToPage(TKXDesigner& MainPage) const
{
  if (!HasPlacedFields())
    return;
  // Object streams keep places on the label, so the fields land where they
  // stood on the label whatever the surfaces' sizes.
  MainPage.Page().Edits().PlaceObjectsOf(DesignerField->Page());
  MainPage.viewport()->update();
}

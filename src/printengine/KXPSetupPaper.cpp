#include "printengine/KXPSetupPaper.h"

#include <QChildEvent>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QPageSize>
#include <QRadioButton>

namespace {

// The page set-up's controls, by the names Qt gives them.
const char* const PaperSizeBox = "pageSizeCombo";
const char* const UnitBox = "unitCombo";
const char* const WidthBox = "pageWidth";
const char* const HeightBox = "pageHeight";
const char* const PortraitButton = "portrait";
const char* const LandscapeButton = "landscape";

int PaperIndex(const QComboBox& Sizes, const QPageSize& Paper)
{
  for (int Index = 0; Index < Sizes.count(); ++Index) {
    const QVariant Size = Sizes.itemData(Index);
    if (Size.canConvert<QPageSize>() && Size.value<QPageSize>().isEquivalentTo(Paper))
      return Index;
  }
  return -1;
}

// The size the printer's queue does not list is the one entry without a size.
int CustomIndex(const QComboBox& Sizes)
{
  for (int Index = 0; Index < Sizes.count(); ++Index)
    if (!Sizes.itemData(Index).isValid())
      return Index;
  return -1;
}

void Click(QRadioButton* Button)
{
  if (Button != nullptr && !Button->isChecked())
    Button->click();
}

} // namespace

TKXPSetupPaper::TKXPSetupPaper(QDialog& Dialog, const QPageLayout& Paper, bool Fixed)
    : QObject(&Dialog), FPaper(Paper), FFixed(Fixed)
{
  Dialog.installEventFilter(this);
}

bool TKXPSetupPaper::eventFilter(QObject* Watched, QEvent* Event)
{
  // A print dialog makes its properties dialog only when asked for it; that
  // dialog is not yet built when it is added, so each child is watched.
  if (Event->type() == QEvent::ChildAdded) {
    static_cast<QChildEvent*>(Event)->child()->installEventFilter(this);
  } else if (Event->type() == QEvent::Show && Watched->isWidgetType()) {
    ShowPaper(*static_cast<QWidget*>(Watched));
  }
  return QObject::eventFilter(Watched, Event);
}

void TKXPSetupPaper::ShowPaper(QWidget& SetUp) const
{
  auto* Sizes = SetUp.findChild<QComboBox*>(QLatin1String(PaperSizeBox));
  if (Sizes == nullptr)
    return;
  auto* Portrait = SetUp.findChild<QRadioButton*>(QLatin1String(PortraitButton));
  auto* Landscape = SetUp.findChild<QRadioButton*>(QLatin1String(LandscapeButton));
  auto* Width = SetUp.findChild<QDoubleSpinBox*>(QLatin1String(WidthBox));
  auto* Height = SetUp.findChild<QDoubleSpinBox*>(QLatin1String(HeightBox));
  // A size of its own is typed upright; the orientation turns it afterwards.
  Click(Portrait);
  const int Listed = PaperIndex(*Sizes, FPaper.pageSize());
  const int Custom = CustomIndex(*Sizes);
  if (Listed >= 0) {
    Sizes->setCurrentIndex(Listed);
  } else if (Custom >= 0 && Width != nullptr && Height != nullptr) {
    Sizes->setCurrentIndex(Custom);
    const auto* Units = SetUp.findChild<QComboBox*>(QLatin1String(UnitBox));
    const auto Unit = Units != nullptr ? Units->currentData().value<QPageLayout::Unit>() : QPageLayout::Millimeter;
    const QSizeF Upright = FPaper.pageSize().size(static_cast<QPageSize::Unit>(Unit));
    Width->setValue(Upright.width());
    Height->setValue(Upright.height());
  }
  if (FPaper.orientation() == QPageLayout::Landscape)
    Click(Landscape);
  if (!FFixed)
    return;
  for (QWidget* Control : std::initializer_list<QWidget*>{Sizes, Width, Height, Portrait, Landscape})
    if (Control != nullptr)
      Control->setEnabled(false);
}

#include "editors/uDevCommon.h"

#include "editors/KXColorGallery.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidgetAction>

namespace {

QIcon ColorGlyph(TColor Color)
{
  QPixmap Glyph(16, 16);
  Glyph.fill(TColorToQColor(Color));
  return Glyph;
}

} // namespace

TColorPickerController::TColorPickerController(QMenu* Menu, TColor ADefaultColor, const QString& ADefaultColorCaption)
    : QObject(Menu), FMenu(Menu), FGallery(new TKXColorGallery(Menu)),
      FDefaultButton(Menu->addAction(ADefaultColorCaption)), FOtherColors(nullptr), FDefaultColor(ADefaultColor),
      FColor(ADefaultColor)
{
  FDefaultButton->setObjectName(Menu->objectName() + QStringLiteral("Default"));
  FDefaultButton->setCheckable(true);
  FDefaultButton->setIcon(ColorGlyph(ADefaultColor));
  auto* GalleryItem = new QWidgetAction(Menu);
  FGallery->setObjectName(Menu->objectName() + QStringLiteral("Gallery"));
  GalleryItem->setDefaultWidget(FGallery);
  Menu->addAction(GalleryItem);
  FOtherColors = Menu->addAction(QStringLiteral("Other Colors..."));
  FOtherColors->setObjectName(Menu->objectName() + QStringLiteral("OtherColors"));
  connect(FDefaultButton, &QAction::triggered, this, &TColorPickerController::DefaultColorClick);
  connect(FGallery, &TKXColorGallery::ColorClicked, this, &TColorPickerController::GalleryItemClick);
  connect(FOtherColors, &QAction::triggered, this, &TColorPickerController::OtherColorsClick);
  DefaultColorClick();
}

void TColorPickerController::SetColor(TColor Value)
{
  FColor = Value;
  emit OnColorChanged(this);
}

void TColorPickerController::GalleryItemClick(TColor Chosen)
{
  FMenu->close();
  FDefaultButton->setChecked(false);
  FIsTrans = false;
  SetColor(Chosen);
}

void TColorPickerController::DefaultColorClick()
{
  FDefaultButton->setChecked(true);
  FGallery->Deselect();
  FIsTrans = true;
  SetColor(FDefaultColor);
}

void TColorPickerController::OtherColorsClick()
{
  QColorDialog Dialog(TColorToQColor(FColor), FMenu->parentWidget());
  Dialog.setObjectName(QStringLiteral("ColorDialog"));
  Dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (Dialog.exec() != QDialog::Accepted)
    return;
  const TColor Chosen = QColorToTColor(Dialog.selectedColor());
  FGallery->AddUserColor(Chosen);
  FDefaultButton->setChecked(false);
  FIsTrans = false;
  SetColor(Chosen);
}

QImage PaintColorBar(const QImage& Glyph, TColor Color)
{
  QImage Image = Glyph.convertToFormat(QImage::Format_ARGB32);
  QPainter Painter(&Image);
  Painter.setCompositionMode(QPainter::CompositionMode_Source);
  QColor Bar = TColorToQColor(Color);
  Bar.setAlpha(255);
  Painter.fillRect(QRect(1, 13, 14, 3), Bar);
  return Image;
}

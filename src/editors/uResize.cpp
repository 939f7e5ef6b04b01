/*
 * Keeps the boxes of a resize dialog in step: width and height in pixels, and the same two in
 * percent. A change in one pixel box sets the other through the change signals, so IsWidthChange
 * and IsHeightChange mark which side began and keep the answer from coming back. A percent is
 * turned into a width first and then takes the path of a typed width. The new size is resampled
 * and encoded in memory to show its file size. The source has to be set before the dialog is
 * shown, because showing fills the boxes from it.
 */
#include "editors/uResize.h"

#include "editors/KXImageOperations.h"
#include "platform/PictureLoader.h"
#include "platform/PictureWriter.h"
#include "platform/Rounding.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {

// A group of three rows: horizontal, vertical and file size, each a caption
// and its box.
QGroupBox* SizeGroup(QWidget* Owner, const QString& Name, const QString& Title, int FirstLabel,
                     const std::array<QWidget*, 3>& Boxes)
{
  auto* Group = new QGroupBox(Title, Owner);
  Group->setObjectName(Name);
  auto* Grid = new QGridLayout(Group);
  const QString Captions[] = {QStringLiteral("Horizontal :"), QStringLiteral("Vertical :"), QStringLiteral("Size :")};
  for (int Row = 0; Row < 3; ++Row) {
    auto* Caption = new QLabel(Captions[Row], Group);
    // The names count on from FirstLabel, so a group starting at 4 gets cxLabel4 to cxLabel6.
    // ShapeAsSizeDisplay finds captions and groups by these names.
    Caption->setObjectName(QStringLiteral("cxLabel%1").arg(FirstLabel + Row));
    Grid->addWidget(Caption, Row, 0);
    Grid->addWidget(Boxes[static_cast<size_t>(Row)], Row, 1);
  }
  return Group;
}

QSpinBox* PercentBox(QWidget* Owner, const QString& Name)
{
  auto* Box = new QSpinBox(Owner);
  Box->setObjectName(Name);
  // The full int range replaces the default of 0 to 99, which would cut 100 % down to 99.
  Box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  Box->setSuffix(QStringLiteral(" %"));
  return Box;
}

int WholeNumber(const QLineEdit* Box)
{
  // toInt gives 0 for empty text or a number beyond int, and the handlers take 0 as no size.
  return Box->text().trimmed().toInt();
}

} // namespace

TfrmResize::TfrmResize(QWidget* Owner)
    : QDialog(Owner), txtOriWidth(new QLabel(this)), txtOriHeight(new QLabel(this)), txtOriSize(new QLabel(this)),
      txtWidth(new QLineEdit(this)), txtHeight(new QLineEdit(this)),
      txtPerWidth(PercentBox(this, QStringLiteral("txtPerWidth"))),
      txtPerHeight(PercentBox(this, QStringLiteral("txtPerHeight"))), lbSize(new QLabel(this)),
      cbRate(new QCheckBox(QStringLiteral("Ratio"), this)), btnOk(new QPushButton(QStringLiteral("Confirm"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
  setObjectName(QStringLiteral("frmResize"));
  setWindowTitle(QStringLiteral("Image Size"));
  txtOriWidth->setObjectName(QStringLiteral("txtOriWidth"));
  txtOriHeight->setObjectName(QStringLiteral("txtOriHeight"));
  txtOriSize->setObjectName(QStringLiteral("txtOriSize"));
  txtWidth->setObjectName(QStringLiteral("txtWidth"));
  txtHeight->setObjectName(QStringLiteral("txtHeight"));
  lbSize->setObjectName(QStringLiteral("lbSize"));
  cbRate->setObjectName(QStringLiteral("cbRate"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Whole numbers only: a box can never hold text that fails to convert.
  for (QLineEdit* Box : {txtWidth, txtHeight})
    Box->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), Box));

  auto* NewWidth = new QWidget(this);
  auto* WidthRow = new QHBoxLayout(NewWidth);
  WidthRow->setContentsMargins(0, 0, 0, 0);
  WidthRow->addWidget(txtWidth);
  WidthRow->addWidget(txtPerWidth);
  auto* NewHeight = new QWidget(this);
  auto* HeightRow = new QHBoxLayout(NewHeight);
  HeightRow->setContentsMargins(0, 0, 0, 0);
  HeightRow->addWidget(txtHeight);
  HeightRow->addWidget(txtPerHeight);

  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(cbRate);
  Buttons->addStretch();
  Buttons->addWidget(btnOk);
  Buttons->addWidget(btnCancel);
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(SizeGroup(this, QStringLiteral("cxGroupBox1"), QStringLiteral("original image"), 1,
                              {txtOriWidth, txtOriHeight, txtOriSize}));
  Column->addWidget(
      SizeGroup(this, QStringLiteral("cxGroupBox2"), QStringLiteral("New Image"), 4, {NewWidth, NewHeight, lbSize}));
  Column->addLayout(Buttons);

  connect(txtWidth, &QLineEdit::textChanged, this, &TfrmResize::txtWidthChange);
  connect(txtHeight, &QLineEdit::textChanged, this, &TfrmResize::txtHeightChange);
  connect(txtPerWidth, &QSpinBox::valueChanged, this, &TfrmResize::txtPerWidthChange);
  // The height percent only passes its value on, and txtPerWidthChange does the work for both
  // boxes.
  connect(txtPerHeight, &QSpinBox::valueChanged, this, [this](int Percent) { txtPerWidth->setValue(Percent); });
  connect(cbRate, &QCheckBox::clicked, this, &TfrmResize::cbRateClick);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmResize::SetSource(const QImage& Image, TPictureFormat Format)
{
  viResize = Image;
  FFormat = Format;
  mnOriWidth = Image.width();
  mnOriHeight = Image.height();
}

int TfrmResize::NewWidth() const
{
  return WholeNumber(txtWidth);
}

int TfrmResize::NewHeight() const
{
  return WholeNumber(txtHeight);
}

void TfrmResize::ShapeAsSizeDisplay(int WidthPx, int HeightPx)
{
  FActivates = false;
  mnOriWidth = WidthPx;
  mnOriHeight = HeightPx;
  setWindowTitle(QStringLiteral("Check the current image field size"));
  auto* Original = findChild<QGroupBox*>(QStringLiteral("cxGroupBox1"));
  Original->setTitle(QStringLiteral("Image Size"));
  findChild<QLabel*>(QStringLiteral("cxLabel1"))->setText(QStringLiteral("Horizontal"));
  findChild<QLabel*>(QStringLiteral("cxLabel2"))->setText(QStringLiteral("Vertical"));
  for (QWidget* Hidden :
       std::initializer_list<QWidget*>{findChild<QGroupBox*>(QStringLiteral("cxGroupBox2")), btnOk, cbRate, txtOriSize,
                                       findChild<QLabel*>(QStringLiteral("cxLabel3"))})
    Hidden->hide();
  // Close sits in the group, below the two sizes.
  btnCancel->setText(QStringLiteral("Close"));
  // The cast holds because SizeGroup gives the group a grid layout. Its rows 0 to 2 are taken, so
  // the button goes into row 3.
  static_cast<QGridLayout*>(Original->layout())->addWidget(btnCancel, 3, 1, Qt::AlignRight);
  txtOriWidth->setText(QString::number(WidthPx));
  txtOriHeight->setText(QString::number(HeightPx));
  resize(Original->sizeHint().width() + 30, 197);
}

void TfrmResize::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  if (FActivates)
    FormActivate();
}

void TfrmResize::FormActivate()
{
  // Both blockers last until the end of the method, so they also cover the setText in cbRateClick.
  // Without them, filling the boxes would run the handlers and encode a preview.
  const QSignalBlocker WidthQuiet(txtWidth);
  const QSignalBlocker HeightQuiet(txtHeight);
  txtWidth->setText(QString::number(mnOriWidth));
  txtHeight->setText(QString::number(mnOriHeight));
  txtOriWidth->setText(QString::number(mnOriWidth));
  txtOriHeight->setText(QString::number(mnOriHeight));
  // The new size starts as the original one, so its file size is copied from txtOriSize, which has
  // to be filled before the dialog is shown.
  lbSize->setText(txtOriSize->text());
  cbRateClick();
}

void TfrmResize::txtWidthChange()
{
  if (txtWidth->text().isEmpty()) {
    // Setting 0 runs this handler again, and that inner call stops at the zero check.
    txtWidth->setText(QStringLiteral("0"));
    return;
  }
  const int Width = NewWidth();
  if (Width == 0 || mnOriWidth <= 0)
    return;
  if (!IsHeightChange) {
    // Set before the height is written, because setText calls txtHeightChange at once; seeing the
    // flag, it derives no width back.
    IsWidthChange = true;
    // With an original of 800 by 600, a width of 400 gives 600 * 400 / 800 = 300. The long double
    // keeps the product from overflowing int.
    const int Height = static_cast<int>(Round(static_cast<long double>(mnOriHeight) * Width / mnOriWidth));
    txtHeight->setText(QString::number(Height));
    if (cbRate->isChecked()) {
      // The percent box is silenced, or its handler would write the width again from the rounded
      // percent.
      const QSignalBlocker Quiet(txtPerWidth);
      txtPerWidth->setValue(static_cast<int>(Round(100 / (static_cast<long double>(mnOriWidth) / Width))));
    }
    RenderPreview(Width, Height);
  }
  IsHeightChange = false;
}

void TfrmResize::txtHeightChange()
{
  if (txtHeight->text().isEmpty()) {
    txtHeight->setText(QStringLiteral("0"));
    return;
  }
  const int Height = NewHeight();
  if (Height == 0 || mnOriHeight <= 0)
    return;
  if (!IsWidthChange) {
    IsHeightChange = true;
    // The mirror of txtWidthChange: for 800 by 600, a height of 150 gives a width of 200. The
    // percent boxes are not updated from here.
    const int Width = static_cast<int>(Round(static_cast<long double>(mnOriWidth) * Height / mnOriHeight));
    txtWidth->setText(QString::number(Width));
    RenderPreview(Width, Height);
  }
  IsWidthChange = false;
}

void TfrmResize::txtPerWidthChange()
{
  const int Percent = txtPerWidth->value();
  if (Percent == 0)
    return;
  txtWidth->setText(QString::number(Round(static_cast<long double>(mnOriWidth) * Percent / 100)));
  const QSignalBlocker Quiet(txtPerHeight);
  // Read again from the box, because txtWidthChange may have corrected it to the width really
  // reached: 40 % of 3 pixels rounds to 1 pixel, which is 33 %.
  txtPerHeight->setValue(txtPerWidth->value());
}

void TfrmResize::cbRateClick()
{
  const bool ByPercent = cbRate->isChecked();
  txtWidth->setEnabled(!ByPercent);
  txtHeight->setEnabled(!ByPercent);
  txtPerWidth->setEnabled(ByPercent);
  txtPerHeight->setEnabled(ByPercent);
  // Both modes start over from the original width; if that changes the text, the signal brings the
  // height along.
  txtWidth->setText(QString::number(mnOriWidth));
  if (ByPercent)
    txtPerWidth->setValue(100);
}

void TfrmResize::RenderPreview(int Width, int Height)
{
  // Sizes of 0 or below, or past what a picture may hold, have no preview.
  if (viResize.isNull() || Width <= 0 || Height <= 0 || static_cast<qint64>(Width) * Height > MaxPicturePixels)
    return;
  const QByteArray Bytes = EncodedPicture(ImageOperations::Resample(viResize, QSize(Width, Height)), FFormat);
  // Without encoded bytes there is nothing to measure, so the last size stays. The unit is 1024
  // bytes: 51200 bytes show as 50.
  if (!Bytes.isEmpty())
    lbSize->setText(QString::number(Round(Bytes.size() / 1024.0L)));
}

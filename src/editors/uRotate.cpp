/*
 * Shows a picture turned by an angle and lets the user choose that angle in whole degrees. The
 * text box is the one place where the angle is kept: the slider only writes into it, and the box's
 * change signal redraws the preview. Typing does not move the slider. Each redraw turns the
 * unrotated copy that SetPreviewImage keeps, so nothing is drawn until a picture has been set.
 */
#include "editors/uRotate.h"

#include "editors/KXImageOperations.h"
#include "editors/KXImageView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int PreviewWidthPx = 300;

} // namespace

TfrmRotate::TfrmRotate(QWidget* Owner)
    : QDialog(Owner), ievVect(new TKXImageView(this)), Edit1(new QLineEdit(this)),
      tbarSlider(new QSlider(Qt::Horizontal, this)), cbAnti(new QCheckBox(QStringLiteral("Antialiasing"), this)),
      btnOk(new QPushButton(QStringLiteral("Confirm"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
  setObjectName(QStringLiteral("frmRotate"));
  setWindowTitle(QStringLiteral("Ramdom"));
  ievVect->setObjectName(QStringLiteral("ievVect"));
  ievVect->SetTool(TSelectionTool::None);
  ievVect->setMinimumSize(PreviewWidthPx, PreviewWidthPx);
  ievVect->Fit();
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setText(QStringLiteral("0"));
  tbarSlider->setObjectName(QStringLiteral("tbarSlider"));
  tbarSlider->setRange(0, 360);
  tbarSlider->setTickPosition(QSlider::TicksBelow);
  tbarSlider->setTickInterval(45);
  cbAnti->setObjectName(QStringLiteral("cbAnti"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* Angle = new QHBoxLayout;
  Angle->addWidget(Edit1);
  Angle->addWidget(tbarSlider, 1);
  Angle->addWidget(cbAnti);
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(btnOk);
  Buttons->addWidget(btnCancel);
  auto* Column = new QVBoxLayout(this);
  Column->addWidget(ievVect, 1);
  Column->addLayout(Angle);
  Column->addLayout(Buttons);

  connect(Edit1, &QLineEdit::textChanged, this, &TfrmRotate::Edit1Change);
  connect(tbarSlider, &QSlider::valueChanged, this, &TfrmRotate::tbarSliderChange);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRotate::SetPreviewImage(const QImage& Image)
{
  // Only the width is limited: 1200 by 800 becomes 300 by 200, while a picture 300 wide or less
  // keeps its size whatever its height.
  FPreviewSource = Image.isNull() || Image.width() <= PreviewWidthPx
                       ? Image
                       : Image.scaledToWidth(PreviewWidthPx, Qt::SmoothTransformation);
  // Redraws at the angle already in the box, which a new picture does not reset.
  Edit1Change();
}

int TfrmRotate::Angle() const
{
  bool IsNumber = false;
  const int Degrees = Edit1->text().trimmed().toInt(&IsNumber);
  // Half-typed text such as a lone minus sign counts as 0 degrees. Numbers are not held to the
  // slider's range, so -90 or 450 pass through unchanged.
  return IsNumber ? Degrees : 0;
}

void TfrmRotate::Edit1Change()
{
  if (FPreviewSource.isNull())
    return;
  ievVect->SetImage(ImageOperations::Rotate(FPreviewSource, Angle(), false));
  ievVect->Fit();
}

void TfrmRotate::tbarSliderChange(int Position)
{
  Edit1->setText(QString::number(Position));
}

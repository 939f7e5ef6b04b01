#include "editors/uCW.h"

#include "common/KXLanguageResource.h"
#include "document/KXDArcText.h"
#include "document/KXDCustomWord.h"
#include "document/KXDWordArtDialogs.h"
#include "editors/KXDialogControls.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextMetrics.h"
#include "printengine/KXPTextObjects.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int SampleWidthPx = 143;
constexpr int SampleHeightPx = 149;
constexpr int SamplePpi = 96;
constexpr std::array<int, 4> ButtonDegrees{0, 90, 180, 270};

const QString SampleText = QStringLiteral("가나다AaBbCc");

} // namespace

TfrmCW::TfrmCW(QWidget* Parent)
    : QDialog(Parent), edText(Named(new QLineEdit(this), "edText")),
      radLine(Named(new QRadioButton(LanguageText(73), this), "radLine")),
      radCD(Named(new QRadioButton(LanguageText(74), this), "radCD")),
      radDg{Named(new QRadioButton(QStringLiteral("0°"), this), "radDg1"),
            Named(new QRadioButton(QStringLiteral("90°"), this), "radDg2"),
            Named(new QRadioButton(QStringLiteral("180°"), this), "radDg3"),
            Named(new QRadioButton(QStringLiteral("270°"), this), "radDg4")},
      Panel2(Named(new QFrame(this), "Panel2")), radCW(Named(new QRadioButton(LanguageText(77), Panel2), "radCW")),
      radCCW(Named(new QRadioButton(LanguageText(78), Panel2), "radCCW")),
      cbGuide(Named(new QCheckBox(LanguageText(79), this), "cbGuide")), imgPr(Named(new QLabel(this), "imgPr")),
      dlgFont(Named(new QFontDialog(this), "dlgFont")),
      btnFont(Named(new QPushButton(LanguageText(72), this), "btnFont")),
      btnOk(Named(new QPushButton(LanguageText(69), this), "btnOk")),
      btnCancel(Named(new QPushButton(LanguageText(70), this), "btnCancel"))
{
  setObjectName(QStringLiteral("frmCW"));
  imgPr->setFixedSize(SampleWidthPx, SampleHeightPx);
  auto* Kinds = new QButtonGroup(this);
  Kinds->addButton(radLine);
  Kinds->addButton(radCD);
  auto* Angles = new QButtonGroup(this);
  for (QRadioButton* Button : radDg)
    Angles->addButton(Button);
  auto* Directions = new QHBoxLayout(Panel2);
  Directions->addWidget(radCW);
  Directions->addWidget(radCCW);

  auto* Grid = new QGridLayout(this);
  Grid->addWidget(NewCaptionLabel("Label1", 43, this), 0, 0);
  Grid->addWidget(edText, 0, 1, 1, 4);
  Grid->addWidget(radLine, 1, 0, 1, 2);
  Grid->addWidget(radCD, 1, 2, 1, 2);
  Grid->addWidget(NewCaptionLabel("Label2", 75, this), 2, 0);
  for (int i = 0; i < static_cast<int>(radDg.size()); ++i)
    Grid->addWidget(radDg.at(i), 3, i);
  Grid->addWidget(NewCaptionLabel("Label3", 76, this), 4, 0);
  Grid->addWidget(Panel2, 5, 0, 1, 4);
  Grid->addWidget(cbGuide, 6, 0, 1, 2);
  Grid->addWidget(btnFont, 6, 2, 1, 2);
  Grid->addWidget(imgPr, 1, 4, 6, 1);
  Grid->addWidget(NewOkCancelButtons(this, btnOk, btnCancel), 7, 0, 1, 5);

  for (QRadioButton* Kind : {radLine, radCD})
    connect(Kind, &QRadioButton::clicked, this, [this] { KindChanged(); });
  for (int i = 0; i < static_cast<int>(radDg.size()); ++i)
    connect(radDg.at(i), &QRadioButton::clicked, this, [this, i] { AngleChosen(ButtonDegrees.at(i)); });
  for (QAbstractButton* Repaints : std::initializer_list<QAbstractButton*>{radCW, radCCW, cbGuide})
    connect(Repaints, &QAbstractButton::clicked, this, [this] { PaintSample(); });
  connect(btnFont, &QPushButton::clicked, this, [this] {
    ChooseFont(dlgFont, FFont);
    PaintSample();
  });
}

void TfrmCW::KindChanged()
{
  const bool Circle = radCD->isChecked();
  for (QWidget* Control : std::initializer_list<QWidget*>{cbGuide, radCW, radCCW, Panel2})
    Control->setEnabled(Circle);
  const int Angle = Circle ? mnArcAngle : mnStrAngle;
  // An angle no button stands for leaves every button unchecked.
  radDg.front()->group()->setExclusive(false);
  for (int i = 0; i < static_cast<int>(radDg.size()); ++i)
    radDg.at(i)->setChecked(ButtonDegrees.at(i) == Angle);
  radDg.front()->group()->setExclusive(true);
  PaintSample();
}

void TfrmCW::AngleChosen(int Degrees)
{
  (radCD->isChecked() ? mnArcAngle : mnStrAngle) = Degrees;
  PaintSample();
}

// The sample is drawn by the printable that prints the object, so it looks
// as the object will.
void TfrmCW::PaintSample()
{
  QPixmap Sample(imgPr->size());
  Sample.fill(Qt::white);
  QPainter Painter(&Sample);
  const bool Circle = radCD->isChecked();
  TKXPWordArtObject Text;
  Text.X2 = static_cast<int>(MMToHundredths(PixelsToMM(Sample.width(), SamplePpi)));
  Text.Y2 = static_cast<int>(MMToHundredths(PixelsToMM(Sample.height(), SamplePpi)));
  Text.Caption = SampleText;
  TFontStyles Styles;
  if (FFont.bold())
    Styles = Styles.With(fsBold);
  if (FFont.italic())
    Styles = Styles.With(fsItalic);
  Text.Font = TKXPFont{clBlack, FFont.family(), FFont.pointSize(), Styles};
  Text.WordartType = Circle ? wtArc : wtLine;
  Text.Angle = mnStrAngle;
  Text.RotateAngle = mnArcAngle;
  Text.ArcDirection = radCCW->isChecked() ? adCCW : adCW;
  if (Circle && cbGuide->isChecked())
    PaintArcGuide(Painter, Sample.rect(), mnArcAngle, TKXPTextMetrics(Text.Font, SamplePpi).TextHeight());
  const TKXPPreview Context;
  Text.Draw(Painter, SamplePpi, QPoint(0, 0), Context);
  PaintCornerBrackets(Painter, Sample.rect());
  Painter.end();
  imgPr->setPixmap(Sample);
}

void TfrmCW::Load(const TKXCustomWordDialogFields& Fields)
{
  setWindowTitle(Fields.Caption);
  edText->setText(Fields.Text);
  (Fields.CustomWordType == 1 ? radCD : radLine)->setChecked(true);
  FFont = Fields.Font;
  mnStrAngle = Fields.StrAngle;
  mnArcAngle = Fields.ArcAngle;
  (Fields.Clockwise ? radCW : radCCW)->setChecked(true);
  cbGuide->setChecked(Fields.ShowGuide);
  KindChanged();
}

void TfrmCW::Save(TKXCustomWordDialogFields& Fields) const
{
  Fields.Text = edText->text();
  if (radLine->isChecked())
    Fields.CustomWordType = 0;
  else if (radCD->isChecked())
    Fields.CustomWordType = 1;
  Fields.Font = FFont;
  Fields.StrAngle = mnStrAngle;
  Fields.ArcAngle = mnArcAngle;
  Fields.Clockwise = radCW->isChecked();
  Fields.ShowGuide = cbGuide->isChecked();
}

/*
 * A dialog for seven picture adjustments, numbered 54 to 60 in mnObjTag, shown as a before and an
 * after view. Each show sets the controls up for the current tag through FormActivate; slider
 * moves then go through SliderChange and Recomputed to ShowAfter, which stores the result and
 * refreshes the view and the histogram. Slider results are computed from FBefore, never from the
 * last result, so moves do not pile up. Equalization and the spectrum tool bypass the sliders and
 * call ShowAfter themselves. The tag and the before picture have to be set before the dialog is
 * shown.
 */
#include "editors/uImageColor.h"

#include "editors/KXImageSpectrum.h"
#include "editors/KXImageView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// One slider of a tool: its label, range and start.
struct TSliderSetup {
  const char16_t* Caption;
  int Minimum;
  int Maximum;
  // Has to lie between Minimum and Maximum, because QSlider clamps a value outside its range.
  int Start;
};

// A tool's caption and sliders, by mnObjTag from 54.
struct TToolSetup {
  const char16_t* Caption;
  std::array<TSliderSetup, 4> Sliders;
  // How many entries of Sliders are in use. FormActivate hides the remaining rows, so a tool with
  // 0 shows no sliders at all.
  int Count;
};

// The position is the tag less FirstTool, so the order is fixed: tag 59 gives index 5, the gamma
// entry. Gamma is held in tenths since sliders carry integers; its range 1 to 100 means 0.1 to
// 10.0 and its start 10 means 1.0, which leaves the picture as it is.
constexpr TToolSetup Tools[] = {
    {u"Contrast", {{{u"Contrast : ", -100, 100, 0}, {u"Light : ", -100, 100, 0}}}, 2},
    {u"Color, Chroma, Brightness, Luminance",
     {{{u"Color", -180, 180, 0},
       {u"Chroma", -100, 100, 0},
       {u"Brightness", -100, 100, 0},
       {u"Luminance", -100, 100, 0}}},
     4},
    {u"RGB", {{{u"Red", -255, 255, 0}, {u"Green", -255, 255, 0}, {u"Blue", -255, 255, 0}}}, 3},
    {u"Equalization", {}, 0},
    {u"High speed", {}, 0},
    {u"Gamma", {{{u"Gamma", 1, 100, 10}}}, 1},
    {u"Sharpness", {{{u"Width", 1, 50, 1}}}, 1},
};

constexpr int FirstTool = 54;
constexpr int Equalization = 57;
constexpr int Spectrum = 58;
constexpr int Gamma = 59;

// The grey and colour curves of a picture's levels, each only when ticked.
class THistogramBox : public QWidget {
public:
  // Owner is kept by reference and its check boxes are read at each paint, so they must exist by
  // then and outlive the painting.
  THistogramBox(QWidget* Parent, const TfrmImageColor& Owner) : QWidget(Parent), FOwner(Owner)
  {
    setMinimumSize(256, 100);
  }

  void SetCounts(const ImageOperations::THistogram& Counts)
  {
    FCounts = Counts;
    update();
  }

protected:
  // Draws a curve for each ticked box, with 256 levels spread over the width. Every curve is
  // scaled to its own highest count, so heights cannot be compared between colours. In a box 100
  // pixels high, the fullest level lands at y = 0, one with half that count at 49.5 and an empty
  // one at 99.
  void paintEvent(QPaintEvent*) override
  {
    QPainter Painter(this);
    Painter.fillRect(rect(), Qt::white);
    const struct {
      const std::array<int, 256>& Levels;
      QCheckBox* Shown;
      QColor Colour;
    } Curves[] = {{FCounts.Red, FOwner.cbRed, Qt::red},
                  {FCounts.Green, FOwner.cbGreen, Qt::darkGreen},
                  {FCounts.Blue, FOwner.cbBlue, Qt::blue},
                  {FCounts.Gray, FOwner.cbGray, Qt::black}};
    for (const auto& Curve : Curves) {
      if (!Curve.Shown->isChecked())
        continue;
      // The floor of 1 avoids dividing by zero when all counts are 0, as before the first
      // SetCounts.
      const int Highest = std::max(1, *std::max_element(Curve.Levels.begin(), Curve.Levels.end()));
      QPolygonF Line;
      for (int Level = 0; Level < 256; ++Level)
        Line << QPointF(Level * (width() - 1) / 255.0, height() - 1 - Curve.Levels[Level] * (height() - 1.0) / Highest);
      Painter.setPen(Curve.Colour);
      Painter.drawPolyline(Line);
    }
  }

private:
  const TfrmImageColor& FOwner;
  ImageOperations::THistogram FCounts;
};

QCheckBox* Tick(QWidget* Parent, const QString& Name, const QString& Caption)
{
  auto* Box = new QCheckBox(Caption, Parent);
  Box->setObjectName(Name);
  return Box;
}

} // namespace

// Tick receives pnEq as the parent, and members are initialised in the order the class declares
// them, so pnEq must be declared ahead of the check boxes.
TfrmImageColor::TfrmImageColor(QWidget* Owner)
    : QDialog(Owner), imgBefore(new TKXImageView(this)), imgAfter(new TKXImageView(this)),
      imgFFT(new TKXImageView(this)), btnClear(new QPushButton(QStringLiteral("Clear"), this)),
      btnReset(new QPushButton(QStringLiteral("Reset"), this)), pnEq(new QWidget(this)),
      cbRed(Tick(pnEq, QStringLiteral("cbRed"), QStringLiteral("Red"))),
      cbGreen(Tick(pnEq, QStringLiteral("cbGreen"), QStringLiteral("Green"))),
      cbBlue(Tick(pnEq, QStringLiteral("cbBlue"), QStringLiteral("Blue"))),
      cbGray(Tick(pnEq, QStringLiteral("cbGray"), QStringLiteral("Gray"))),
      cbEq(Tick(pnEq, QStringLiteral("cbEq"), QStringLiteral("Equipartition"))), lbEq(new QLabel(pnEq)),
      btnOk(new QPushButton(QStringLiteral("Confirm"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
  setObjectName(QStringLiteral("frmImageColor"));
  Histogram = new THistogramBox(this, *this);
  Histogram->setObjectName(QStringLiteral("Histogram"));
  imgBefore->setObjectName(QStringLiteral("imgBefore"));
  imgAfter->setObjectName(QStringLiteral("imgAfter"));
  imgFFT->setObjectName(QStringLiteral("imgFFT"));
  btnClear->setObjectName(QStringLiteral("btnClear"));
  btnReset->setObjectName(QStringLiteral("btnReset"));
  pnEq->setObjectName(QStringLiteral("pnEq"));
  lbEq->setObjectName(QStringLiteral("lbEq"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (TKXImageView* View : {imgBefore, imgAfter}) {
    View->SetTool(TSelectionTool::None);
    View->setMinimumSize(240, 180);
    View->Fit();
  }
  // Only the spectrum view lets the user mark an area; ClearSpectrumSelection reads that
  // selection.
  imgFFT->SetTool(TSelectionTool::Rectangle);
  imgFFT->setMinimumSize(240, 180);
  imgFFT->Fit();

  auto* Pictures = new QGridLayout;
  auto* BeforeCaption = new QLabel(QStringLiteral("original :"), this);
  auto* AfterCaption = new QLabel(QStringLiteral("Result :"), this);
  Pictures->addWidget(BeforeCaption, 0, 0);
  Pictures->addWidget(AfterCaption, 0, 1);
  Pictures->addWidget(imgBefore, 1, 0);
  Pictures->addWidget(imgAfter, 1, 1);
  Pictures->addWidget(imgFFT, 1, 2);

  auto* Sliders = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    const auto At = static_cast<size_t>(i);
    lb[At] = new QLabel(this);
    lb[At]->setObjectName(QStringLiteral("lb%1").arg(i + 1));
    tb[At] = new QSlider(Qt::Horizontal, this);
    tb[At]->setObjectName(QStringLiteral("tb%1").arg(i + 1));
    txt[At] = new QLineEdit(this);
    txt[At]->setObjectName(QStringLiteral("txt%1").arg(i + 1));
    txt[At]->setReadOnly(true);
    txt[At]->setMaximumWidth(60);
    Sliders->addWidget(lb[At], i, 0);
    Sliders->addWidget(tb[At], i, 1);
    Sliders->addWidget(txt[At], i, 2);
    // The tag passed on counts from 1, matching the names tb1 to tb4, while the arrays count from
    // 0.
    connect(tb[At], &QSlider::valueChanged, this, [this, i] { SliderChange(i + 1); });
  }

  auto* Ticks = new QHBoxLayout(pnEq);
  Ticks->addWidget(lbEq);
  for (QCheckBox* Box : {cbRed, cbGreen, cbBlue, cbGray, cbEq})
    Ticks->addWidget(Box);
  auto* HistogramGroup = new QGroupBox(QStringLiteral("Bar graph"), this);
  auto* HistogramFrame = new QVBoxLayout(HistogramGroup);
  // FormActivate shows or hides the whole group through Histogram->parentWidget(), so the group
  // box must stay the direct parent.
  Histogram->setParent(HistogramGroup);
  HistogramFrame->addWidget(Histogram);
  auto* Spectrum = new QHBoxLayout;
  Spectrum->addWidget(btnClear);
  Spectrum->addWidget(btnReset);
  Spectrum->addStretch();
  auto* Buttons = new QHBoxLayout;
  Buttons->addStretch();
  Buttons->addWidget(btnOk);
  Buttons->addWidget(btnCancel);
  auto* Column = new QVBoxLayout(this);
  Column->addLayout(Pictures, 1);
  Column->addLayout(Sliders);
  Column->addWidget(HistogramGroup);
  Column->addWidget(pnEq);
  Column->addLayout(Spectrum);
  Column->addLayout(Buttons);

  for (QCheckBox* Curve : {cbRed, cbGreen, cbBlue, cbGray})
    connect(Curve, &QCheckBox::toggled, this, [this] {
      // The ticks choose the curves to draw, and for gamma also the channels to correct, so that
      // tool needs a new result as well as a repaint.
      Histogram->update();
      if (mnObjTag == Gamma)
        SliderChange(1);
    });
  // Unticking goes back to the unchanged picture; nothing has to be undone because Equalize works
  // from FBefore.
  connect(cbEq, &QCheckBox::toggled, this,
          [this](bool Ticked) { ShowAfter(Ticked ? ImageOperations::Equalize(FBefore) : FBefore); });
  connect(btnClear, &QPushButton::clicked, this, &TfrmImageColor::ClearSpectrumSelection);
  connect(btnReset, &QPushButton::clicked, this, &TfrmImageColor::ResetSpectrum);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined in this source because destroying FSpectrum needs the complete TKXImageSpectrum type.
TfrmImageColor::~TfrmImageColor() = default;

// Leaves the after view alone; that follows when FormActivate runs on the next show.
void TfrmImageColor::SetBeforeImage(const QImage& Image)
{
  FBefore = ImageOperations::Editable(Image);
  imgBefore->SetImage(FBefore);
  imgBefore->Fit();
}

// Returns the last picture passed to ShowAfter, whether or not it was confirmed, so a caller has
// to check the dialog's result first.
QImage TfrmImageColor::AfterImage() const
{
  return FAfter;
}

void TfrmImageColor::showEvent(QShowEvent* Event)
{
  QDialog::showEvent(Event);
  FormActivate();
}

void TfrmImageColor::FormActivate()
{
  // Changing ranges, values and ticks below emits signals. With this off, SliderChange ignores
  // them, so no result is computed from half-prepared controls.
  dochange = false;
  // A tag outside 54 to 60 takes the nearest tool's caption and sliders: 40 gives index 0 and 99
  // gives index 6. mnObjTag itself stays unchanged, so Recomputed then finds no case for it.
  const int Index = std::clamp(mnObjTag - FirstTool, 0, static_cast<int>(std::size(Tools)) - 1);
  const TToolSetup& Tool = Tools[Index];
  setWindowTitle(QString::fromUtf16(Tool.Caption));
  H = S = V = L = R = G = B = 0;
  mnSharpX = 0;
  for (int i = 0; i < 4; ++i) {
    const auto At = static_cast<size_t>(i);
    const bool Used = i < Tool.Count;
    for (QWidget* Part : std::initializer_list<QWidget*>{lb[At], tb[At], txt[At]})
      Part->setVisible(Used);
    if (!Used)
      continue;
    const TSliderSetup& Slider = Tool.Sliders[At];
    lb[At]->setText(QString::fromUtf16(Slider.Caption));
    // The range goes first, since setValue would clamp the start to the range left by the previous
    // tool.
    tb[At]->setRange(Slider.Minimum, Slider.Maximum);
    tb[At]->setTickPosition(mnObjTag == Gamma ? QSlider::TicksBelow : QSlider::NoTicks);
    tb[At]->setTickInterval(mnObjTag == Gamma ? 10 : 1);
    tb[At]->setValue(Slider.Start);
    txt[At]->setText(QString::number(mnObjTag == Gamma ? Slider.Start / 10 : Slider.Start));
  }
  const bool ShowsHistogram = mnObjTag == Equalization;
  Histogram->parentWidget()->setVisible(ShowsHistogram);
  // The panel serves three tools: curve ticks for equalization, channel ticks for gamma and just
  // the label for the spectrum.
  pnEq->setVisible(ShowsHistogram || mnObjTag == Gamma || mnObjTag == Spectrum);
  cbGray->setVisible(ShowsHistogram);
  cbEq->setVisible(ShowsHistogram);
  for (QCheckBox* Curve : {cbRed, cbGreen, cbBlue})
    Curve->setVisible(ShowsHistogram || mnObjTag == Gamma);
  // Gamma starts with all three channels corrected, whereas equalization starts with the gray
  // curve alone.
  cbRed->setChecked(mnObjTag == Gamma);
  cbGreen->setChecked(mnObjTag == Gamma);
  cbBlue->setChecked(mnObjTag == Gamma);
  cbGray->setChecked(true);
  cbEq->setChecked(false);
  lbEq->setText(ShowsHistogram ? QStringLiteral("Equalization")
                               : (mnObjTag == Spectrum ? QStringLiteral("Dismiss selection") : QString()));
  lbEq->setVisible(!lbEq->text().isEmpty());
  imgFFT->setVisible(mnObjTag == Spectrum);
  btnClear->setVisible(mnObjTag == Spectrum);
  btnReset->setVisible(mnObjTag == Spectrum);
  ShowAfter(FBefore);
  // Builds the spectrum from the current FBefore, replacing one left from an earlier show.
  if (mnObjTag == Spectrum)
    ResetSpectrum();
  dochange = true;
}

// Stores the moved slider's value where Recomputed looks for it. Contrast and gamma store nothing,
// as Recomputed reads their sliders directly. Gamma's text shows the real factor: position 25
// reads 2.5.
void TfrmImageColor::SliderChange(int Tag)
{
  if (!dochange)
    return;
  const int Value = tb[static_cast<size_t>(Tag - 1)]->value();
  QString Shown = QString::number(Value);
  switch (mnObjTag) {
  // The conditional chain yields the field itself, so the assignment writes to the one belonging
  // to the slider.
  case 55:
    (Tag == 1 ? H : Tag == 2 ? S : Tag == 3 ? V : L) = Value;
    break;
  case 56:
    (Tag == 1 ? R : Tag == 2 ? G : B) = Value;
    break;
  case Gamma:
    Shown = QString::number(Value / 10.0);
    break;
  case 60:
    mnSharpX = Value;
    break;
  default:
    break;
  }
  txt[static_cast<size_t>(Tag - 1)]->setText(Shown);
  ShowAfter(Recomputed());
}

// Starts from FBefore each time, so returning a slider to an earlier position gives the earlier
// result again. Tools without sliders keep the current FAfter.
QImage TfrmImageColor::Recomputed() const
{
  using namespace ImageOperations;
  switch (mnObjTag) {
  case 54: {
    const int Light = tb[1]->value();
    return Intensity(Contrast(FBefore, tb[0]->value()), Light, Light, Light);
  }
  case 55:
    // Two passes: hue, saturation and value first, then luminance alone on that result.
    return HueSaturationLightness(HueSaturationValue(FBefore, H, S, V), 0, 0, L);
  case 56:
    return Intensity(FBefore, R, G, B);
  case Gamma:
    return GammaCorrection(FBefore, tb[0]->value() / 10.0,
                           {cbRed->isChecked(), cbGreen->isChecked(), cbBlue->isChecked()});
  case 60:
    return Sharpen(FBefore, mnSharpX, mnSharpY);
  default:
    return FAfter;
  }
}

// The single place where FAfter changes, which keeps the stored result, the view and the histogram
// in step. The cast relies on the constructor having put a THistogramBox in Histogram.
void TfrmImageColor::ShowAfter(const QImage& Image)
{
  FAfter = Image;
  imgAfter->SetImage(FAfter);
  imgAfter->Fit();
  static_cast<THistogramBox*>(Histogram)->SetCounts(ImageOperations::HistogramOf(FAfter));
}

void TfrmImageColor::ClearSpectrumSelection()
{
  if (!FSpectrum || imgFFT->Selection().isEmpty())
    return;
  // The bounding box is widened to whole pixels, so one running from 10.4 to 20.2 covers 10 to 21.
  // Clearings add up in FSpectrum until ResetSpectrum builds a new one.
  FSpectrum->Clear(imgFFT->Selection().boundingRect().toAlignedRect());
  imgFFT->SetImage(FSpectrum->Display());
  imgFFT->Fit();
  ShowAfter(FSpectrum->Inverse());
}

// Drops all clearings by computing the spectrum afresh. The result is FBefore itself rather than
// an inverse transform, so no rounding from the round trip enters it.
void TfrmImageColor::ResetSpectrum()
{
  FSpectrum = std::make_unique<TKXImageSpectrum>(FBefore);
  imgFFT->SetImage(FSpectrum->Display());
  imgFFT->Fit();
  ShowAfter(FBefore);
}

/*
 * Lets the user shift the printed page by small horizontal and vertical offsets, with a pair of
 * boxes for each orientation and two track bars for the pair in use. SpinChanged and TrackChanged
 * copy a change from box to bar or back under the shared mbChange guard, then move the margin
 * frame in the preview. The test print uses the values now in the boxes, confirmed or not. Only
 * btnOkClick carries them out of the dialog, to the document's pages, the main window's settings
 * and the registry, and only when isModified is set.
 */
#include "shell/uSetMargin.h"

#include "common/KXNamed.h"
#include "common/uCommonMessages.h"
#include "common/uEnglishCaptions.h"
#include "designer/view/KXDesigner.h"
#include "platform/Exceptions.h"
#include "platform/MessagePresenter.h"
#include "platform/Registry.h"
#include "platform/Rounding.h"
#include "printengine/KXPJobFollow.h"
#include "printengine/KXPPreviewControl.h"
#include "printengine/KXPPrintJob.h"
#include "printengine/KXPPrinter.h"
#include "shell/uMain.h"
#include "shell/uMainSettings.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Offsets in tenths of a millimetre, as far as the track bars reach.
QDoubleSpinBox* MarginBox(QWidget* Parent, const char* Name)
{
  auto* Box = Named(new QDoubleSpinBox(Parent), Name);
  Box->setDecimals(1);
  Box->setSingleStep(0.1);
  // The default range starts at 0 and would turn a negative offset into 0; 20 mm either way equals
  // the 200 tenths of the track bars.
  Box->setRange(-20, 20);
  return Box;
}

QSlider* TrackBar(QWidget* Parent, const char* Name, Qt::Orientation Direction)
{
  auto* Bar = Named(new QSlider(Direction, Parent), Name);
  Bar->setRange(-200, 200);
  // A vertical slider has its minimum at the bottom by default; inverted, its value grows
  // downwards, the way a growing top offset moves the frame.
  if (Direction == Qt::Vertical)
    Bar->setInvertedAppearance(true);
  return Bar;
}

int Tenths(long double MM)
{
  // Box values are binary fractions: 0.3 is held as slightly less, so a plain cast of 0.3 * 10
  // could give 2 where rounding gives 3.
  return static_cast<int>(Round(MM * 10));
}

// One line of the test sheet; OffsetMM counts down from the top of the text block, 40 mm below the
// shifted page origin.
struct TTestLine {
  int OffsetMM;
  const char* Text;
};

// Steps between lines are 8 or 15 mm. The last line, at 141, lands 181 mm down before the offset,
// above the end of the vertical rule at 200.
const TTestLine TestSheetLines[] = {
    {0, "The printer margin will be adjusted."},
    {8, "Two lines, left margin 30mm and top margin 30mm, are printed."},
    {16, "Measure the actual left and top margins using a ruler."},
    {24, "then input the difference in the margin adjust tab."},
    {32, "For example, if the left margin actually printed is 28mm and the top margin 31mm, "},
    {40, "input 2 (30.0 - 28.0 = 2.0) in the left margin adjust tab"},
    {48, "and -1 (30.0 - 31 = -1) in the top margin adjust tab."},
    {63, "Then test print again and check the input data."},
    {78, "<TIP>"},
    {86, "The unnecessary waste of label paper can be prevented "},
    {94, "by printing on a sheet of common A4 paper using the label outline print function"},
    {102, "The label outline print function can be accessed by checking the knife line print either in the print "
          "area setting "},
    {110, "dialog box shown after selecting the file button or in the print preview screen at the left of the print "
          "button."},
    {118, "The Print1 and Print2 distinction is used to select the corresponding printer when the number two printer "
          "needs to be "},
    {133, "optimized and to reduce the hassle of resetting the values every time a printer is changed."},
    {141, "\u203B Margins can be changed when changing the printer."},
};

} // namespace

// Builds the widgets first, then loads the page's orientation and the stored offsets, and connects
// the signals last. The outline width is copied here for the rules of the test sheet.
TfrmSetMargin::TfrmSetMargin(QWidget* Owner, TfrmMain& Main, const TKXPageModel& CurrentPage)
    : QDialog(Owner), FMain(Main), FLineWidthMM(CurrentPage.Stock().OutlineWidth)
{
  setObjectName(QStringLiteral("frmSetMargin"));
  auto* Columns = new QHBoxLayout(this);
  auto* PreviewBox = Named(new QGroupBox(this), "cxGroupBox1");
  auto* PreviewGrid = new QGridLayout(PreviewBox);
  prvMgn = Named(new TKXPPreviewControl(PreviewBox), "prvMgn");
  prvMgn->setMinimumSize(220, 300);
  trbLeft = TrackBar(PreviewBox, "trbLeft", Qt::Horizontal);
  trbTop = TrackBar(PreviewBox, "trbTop", Qt::Vertical);
  trbLeft->setProperty("Tag", 10);
  trbTop->setProperty("Tag", 20);
  PreviewGrid->addWidget(prvMgn, 0, 0);
  PreviewGrid->addWidget(trbTop, 0, 1);
  PreviewGrid->addWidget(trbLeft, 1, 0);
  Columns->addWidget(PreviewBox, 1);

  auto* Right = new QVBoxLayout;
  Columns->addLayout(Right);
  auto* Slots = Named(new QGroupBox(this), "cxGroupBox2");
  auto* SlotColumn = new QVBoxLayout(Slots);
  rbPrinter1 = Named(new QRadioButton(Slots), "rbPrinter1");
  rbPrinter2 = Named(new QRadioButton(Slots), "rbPrinter2");
  edPrinter1 = Named(new QLineEdit(Slots), "edPrinter1");
  edPrinter2 = Named(new QLineEdit(Slots), "edPrinter2");
  seMargin11 = MarginBox(Slots, "seMargin11");
  seMargin12 = MarginBox(Slots, "seMargin12");
  seMargin21 = MarginBox(Slots, "seMargin21");
  seMargin22 = MarginBox(Slots, "seMargin22");
  pgPrint = Named(new QStackedWidget(Slots), "pgPrint");
  // SlotPage places the edits and boxes made above, so they must exist before these calls. Index 0
  // is slot 1 and index 1 slot 2, as setCurrentIndex expects below.
  pgPrint->addWidget(SlotPage(1));
  pgPrint->addWidget(SlotPage(2));
  SlotColumn->addWidget(rbPrinter1);
  SlotColumn->addWidget(rbPrinter2);
  SlotColumn->addWidget(pgPrint);
  Right->addWidget(Slots);

  auto* Tips = Named(new QGroupBox(this), "cxGroupBox3");
  auto* TipGrid = new QGridLayout(Tips);
  const char* const TipNames[][2] = {
      {"cxLabel5", "cxLabel9"}, {"cxLabel6", "cxLabel10"}, {"cxLabel7", "cxLabel11"}, {"cxLabel8", "cxLabel12"}};
  for (int Row = 0; Row < 4; ++Row) {
    TipGrid->addWidget(Named(new QLabel(Tips), TipNames[Row][0]), Row, 0);
    TipGrid->addWidget(Named(new QLabel(Tips), TipNames[Row][1]), Row, 1);
  }
  Right->addWidget(Tips);
  btnTestPrint = Named(new QPushButton(this), "btnTestPrint");
  btnOk = Named(new QPushButton(this), "btnOk");
  btnCancel = Named(new QPushButton(this), "btnCancel");
  // Return in a box confirms the offsets typed; it never prints a test sheet.
  btnOk->setDefault(true);
  auto* Buttons = new QHBoxLayout;
  Buttons->addWidget(btnTestPrint);
  Buttons->addStretch(1);
  Buttons->addWidget(btnOk);
  Buttons->addWidget(btnCancel);
  Right->addLayout(Buttons);
  // Runs once the widgets exist; the radio button texts are set after it, so they replace any
  // caption it gives those two.
  ApplyEnglishCaptions(this);

  // The slot follows the page's orientation and cannot be changed here.
  const bool Landscape = CurrentPage.Stock().Orientation == QPageLayout::Landscape;
  TKXPPreview& Preview = prvMgn->Preview();
  Preview.Header().SetVisible(false);
  Preview.Footer().SetVisible(false);
  Preview.Margins().SetPen({clRed, psDot, 1});
  Preview.SetOrientation(Landscape ? KXPLandscape : KXPPortrait);
  prvMgn->SetZoom(18);
  // The frame's resting place, read before an offset is added. MoveFrame starts from it each time,
  // so moves do not add up: offsets of 1.0 and then 1.5 leave the frame 1.5 mm from rest.
  mfLeft = Preview.Margins().Left().AsMillimeters();
  mfTop = Preview.Margins().Top().AsMillimeters();
  (Landscape ? rbPrinter2 : rbPrinter1)->setChecked(true);
  // The user cannot switch slots, so the checked state of rbPrinter1 tells the other methods which
  // slot is active.
  rbPrinter1->setEnabled(!Landscape);
  rbPrinter2->setEnabled(Landscape);
  pgPrint->setCurrentIndex(Landscape ? 1 : 0);
  rbPrinter1->setText(QStringLiteral("Vertical sheet"));
  rbPrinter2->setText(QStringLiteral("Horizontal sheet  "));
  mbChange = true;
  edPrinter1->setText(rbPrinter1->text());
  edPrinter2->setText(rbPrinter2->text());
  const TMainSettings& Settings = FMain.Settings;
  // setValue rounds to one decimal and clamps to the box's range, so a stored 25 mm would show as
  // 20.
  seMargin11->setValue(static_cast<double>(Settings.KXPrinter1_LeftMargin));
  seMargin12->setValue(static_cast<double>(Settings.KXPrinter1_TopMargin));
  // For landscape the axes are crossed: the vertical box holds the stored left margin with its
  // sign turned, the horizontal box the stored top margin. A stored left of 3 shows as -3, and
  // btnOkClick turns it back.
  seMargin22->setValue(static_cast<double>(-Settings.KXPrinter2_LeftMargin));
  seMargin21->setValue(static_cast<double>(Settings.KXPrinter2_TopMargin));
  mbChange = false;

  // Connected after the stored values are in, so loading them neither sets isModified nor moves
  // the frame.
  for (QDoubleSpinBox* Box : {seMargin11, seMargin12, seMargin21, seMargin22})
    connect(Box, &QDoubleSpinBox::valueChanged, this, [this, Box] { SpinChanged(Box); });
  for (QSlider* Bar : {trbLeft, trbTop})
    connect(Bar, &QSlider::valueChanged, this, [this, Bar] { TrackChanged(Bar); });
  // textEdited fires for typing but not for setText, so filling in the names from code does not
  // count as an edit.
  connect(edPrinter1, &QLineEdit::textEdited, this, [this] { isModified = true; });
  connect(edPrinter2, &QLineEdit::textEdited, this, [this](const QString& Text) {
    isModified = true;
    rbPrinter2->setText(Text);
  });
  connect(btnTestPrint, &QPushButton::clicked, this, &TfrmSetMargin::btnTestPrintClick);
  connect(btnOk, &QPushButton::clicked, this, &TfrmSetMargin::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Lays out one slot's labels, name edit and two boxes. The page starts without a parent; its grid
// takes the widgets over from the group box, and pgPrint takes the page when it is added.
QWidget* TfrmSetMargin::SlotPage(int Slot)
{
  auto* Page = new QWidget;
  auto* Grid = new QGridLayout(Page);
  const bool First = Slot == 1;
  Grid->addWidget(Named(new QLabel(Page), First ? "cxLabel1" : "cxLabel13"), 0, 0);
  Grid->addWidget(First ? edPrinter1 : edPrinter2, 0, 1);
  Grid->addWidget(Named(new QLabel(Page), First ? "cxLabel2" : "cxLabel14"), 1, 0, 1, 2);
  Grid->addWidget(Named(new QLabel(Page), First ? "cxLabel3" : "cxLabel15"), 2, 0);
  Grid->addWidget(First ? seMargin11 : seMargin21, 2, 1);
  Grid->addWidget(Named(new QLabel(Page), First ? "cxLabel4" : "cxLabel16"), 3, 0);
  Grid->addWidget(First ? seMargin12 : seMargin22, 3, 1);
  return Page;
}

void TfrmSetMargin::MoveFrame(long double LeftMM, long double TopMM)
{
  TKXPPreview& Preview = prvMgn->Preview();
  Preview.Margins().Left().SetAsMillimeters(LeftMM + mfLeft);
  Preview.Margins().Top().SetAsMillimeters(TopMM + mfTop);
  prvMgn->PageImage().update();
}

void TfrmSetMargin::SpinChanged(QDoubleSpinBox* Box)
{
  if (mbChange)
    return;
  isModified = true;
  // The box under the horizontal bar: slot 1's left offset, slot 2's first value.
  const bool UnderLeftBar = Box == seMargin11 || Box == seMargin21;
  // True when the box belongs to the slot in use: seMargin21 while rbPrinter1 is unchecked gives
  // false == false, hence true. A box of the other slot would count as an edit but leave bars and
  // frame alone.
  const bool ActiveSlot = (Box == seMargin11 || Box == seMargin12) == rbPrinter1->isChecked();
  if (!ActiveSlot)
    return;
  // setValue on the bar emits valueChanged at once; without the guard TrackChanged would run and
  // write back into the box.
  mbChange = true;
  (UnderLeftBar ? trbLeft : trbTop)->setValue(Tenths(Box->value()));
  mbChange = false;
  MoveFrame(Horizontal(), Vertical());
}

// The reverse of SpinChanged. Both slots share the bars, so the checked radio button picks the box
// that receives the value; a bar at 15 gives 1.5 mm.
void TfrmSetMargin::TrackChanged(QSlider* Bar)
{
  if (mbChange)
    return;
  isModified = true;
  const double MM = Bar->value() / 10.0;
  const bool Slot1 = rbPrinter1->isChecked();
  mbChange = true;
  if (Bar == trbLeft)
    (Slot1 ? seMargin11 : seMargin21)->setValue(MM);
  else
    (Slot1 ? seMargin12 : seMargin22)->setValue(MM);
  mbChange = false;
  MoveFrame(Horizontal(), Vertical());
}

// In slot 2 the horizontal value is seMargin21, which is stored as the top margin.
long double TfrmSetMargin::Horizontal() const
{
  return rbPrinter1->isChecked() ? seMargin11->value() : seMargin21->value();
}

long double TfrmSetMargin::Vertical() const
{
  return rbPrinter1->isChecked() ? seMargin12->value() : seMargin22->value();
}

// Prints two rules and the instructions with the offsets in the boxes, without saving them. With
// no ChosenDevice set, or no device returned, it ends silently.
void TfrmSetMargin::btnTestPrintClick()
{
  std::unique_ptr<QPrinter> Device = ChosenDevice ? ChosenDevice() : nullptr;
  if (!Device)
    return;
  // The name is taken now because the device is moved into Printer below and the failure message
  // still needs it.
  const QString PrinterName =
      Device->outputFormat() == QPrinter::PdfFormat ? QStringLiteral("PDF file") : Device->printerName();
  const long double a = Horizontal();
  const long double b = Vertical();
  TKXPPreview Sheet;
  Sheet.Header().SetVisible(false);
  Sheet.Footer().SetVisible(false);
  TKXPCanvas& Canvas = Sheet.Canvas();
  Canvas.Font() = TKXPFont{clBlack, QStringLiteral("굴림"), 10, TFontStyles().With(fsBold)};
  // The vertical start is rounded to a whole millimetre before the line's offset is added, while
  // the rules below keep the tenths: b = 1.4 puts the text at 41 and the rule at 31.4.
  for (const TTestLine& Line : TestSheetLines)
    Canvas.TextOut(a + 40, Round(b + 40) + Line.OffsetMM, QString::fromUtf8(Line.Text), KXPMillimeters);
  Canvas.Brush() = TKXPBrush{clWhite, bsClear};
  Canvas.Pen() = TKXPPen{clBlack, psSolid, 1};
  Canvas.PenWidth = FLineWidthMM;
  // Both rules start 30 mm in, plus the offsets. If the left one came out at 28 mm, entering 2
  // draws it at 32, and the same printer then puts it at 30.
  Canvas.Line(a + 30, b + 30, a + 190, b + 30, KXPMillimeters);
  Canvas.Line(a + 30, b + 30, a + 30, b + 200, KXPMillimeters);
  // Declared outside the try block so that it outlives Printer and Job, which are gone before the
  // job is followed.
  TKXPQueueJob Sent;
  try {
    TKXPPrinter Printer(std::move(Device));
    TKXPPrintJob Job(Printer, QStringLiteral("Test Print"));
    Job.AddPages(Sheet);
    Job.Finish();
    Sent = Printer.SentJob();
  } catch (const EKXError& Error) {
    PresentMessage(this, QStringLiteral("Test Print"),
                   QStringLiteral("Printing on \"%1\" failed: %2").arg(PrinterName, Error.Message()),
                   TMessageIcon::Warning, TMessageButtons::Ok);
    return;
  }
  // A job without a positive Id is not followed and goes straight to the closing message; one with
  // an Id must first be reported as on its way.
  if (Sent.Id > 0)
    if (const TKXPJobOutcome Outcome = FollowSentJob(Sent); !Outcome.OnItsWay) {
      PresentMessage(this, QStringLiteral("Test Print"), Outcome.Message, TMessageIcon::Warning, TMessageButtons::Ok);
      return;
    }
  ShowCatalogMessage(32, this);
}

// Without an edit the dialog closes as accepted and nothing is written.
void TfrmSetMargin::btnOkClick()
{
  if (!isModified) {
    accept();
    return;
  }
  const bool Slot1 = rbPrinter1->isChecked();
  const long double Printer1Left = seMargin11->value();
  const long double Printer1Top = seMargin12->value();
  // Undoes the crossing made on loading: seMargin21 = 1.5 and seMargin22 = -3 give a top margin of
  // 1.5 and a left margin of 3.
  const long double Printer2Left = -seMargin22->value();
  const long double Printer2Top = seMargin21->value();
  // Pages receive the offsets of the active slot alone, while the settings below take both slots.
  for (TKXPageModel* Page : FMain.Document().Pages())
    Page->SetPrinterOffsets(Slot1 ? Printer1Left : Printer2Left, Slot1 ? Printer1Top : Printer2Top);
  const QString Active = Slot1 ? QStringLiteral("Printer1") : QStringLiteral("Printer2");
  TMainSettings& Settings = FMain.Settings;
  Settings.KXActivePrinter = Active;
  Settings.KXPrinter1 = edPrinter1->text();
  Settings.KXPrinter2 = edPrinter2->text();
  Settings.KXPrinter1_LeftMargin = Printer1Left;
  Settings.KXPrinter1_TopMargin = Printer1Top;
  Settings.KXPrinter2_LeftMargin = Printer2Left;
  Settings.KXPrinter2_TopMargin = Printer2Top;
  TRegistry Registry(TRegistryRoot::CurrentUser);
  // When the key cannot be opened the registry stays as it was; the settings in memory are already
  // updated and the dialog still closes.
  if (Registry.OpenKey(DesignerSettingsKey, true)) {
    Registry.WriteString(QStringLiteral("ActivePrinter"), Active);
    Registry.WriteString(QStringLiteral("Printer1"), QStringLiteral("Printer 1"));
    Registry.WriteFloat(QStringLiteral("Printer1_LeftMargin"), static_cast<double>(Printer1Left));
    Registry.WriteFloat(QStringLiteral("Printer1_TopMargin"), static_cast<double>(Printer1Top));
    Registry.WriteString(QStringLiteral("Printer2"), QStringLiteral("Printer 2"));
    Registry.WriteFloat(QStringLiteral("Printer2_LeftMargin"), static_cast<double>(Printer2Left));
    Registry.WriteFloat(QStringLiteral("Printer2_TopMargin"), static_cast<double>(Printer2Top));
  }
  accept();
}

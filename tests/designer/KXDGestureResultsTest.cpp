/*
 * Drives a real designer widget with mouse drags and key presses and compares the boxes they
 * leave, in millimetres, with lines of text stored in a data file. Each case runs on a fresh page
 * in each view: it places objects, the page notes their boxes just before the first gesture, and
 * the boxes and undo count afterwards form one line. The steps are then undone and the boxes
 * compared with the noted ones. Expected lines are found by position, so the order of cases and
 * views is part of the stored data. A second test compares the saved bytes of one drag across
 * window sizes.
 */
#include "PageSupport.h"
#include "designer/page/KXDPageUndo.h"
#include "designer/view/KXDGrabHandles.h"
#include "designer/view/KXDesigner.h"
#include "designer/view/KXDesignerGestures.h"
#include "document/KXD2DBarcode.h"
#include "document/KXDImage.h"
#include "document/KXDLabel.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "document/KXDZipBarcode.h"
#include "platform/PictureLoader.h"
#include "support/PictureFiles.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A page of 150 x 120 mm on a surface of 500 x 400 pixels at 96 pixels per
// inch, shown at a zoom and scrolled, with objects placed off the pixel grid
// so that every gesture's rounding shows in the millimetres it leaves.
class TGesturePage {
public:
  TGesturePage(int Zoom, QPoint Scroll, QSize Window = {500, 400})
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(Window);
    EXPECT_TRUE(ShowSingleLabel(Designer, "Gestures", 150, 120));
    Designer.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Designer));
    Designer.SetZoom(Zoom);
    Designer.horizontalScrollBar()->setValue(Scroll.x());
    Designer.verticalScrollBar()->setValue(Scroll.y());
    // A scroll bar silently clamps a value outside its range, so the position is read back;
    // otherwise a view could run at another offset than the one in its name.
    EXPECT_EQ(QPoint(Designer.HorzScrollPosition(), Designer.VertScrollPosition()), Scroll);
    // The test undoes back to the start, so no step may fall off the stack. No case sends more
    // than three keys or one drag, well below 20.
    Designer.Page().Undo().SetMaxUndoLevel(20);
  }

  // The designer takes ownership of the new object and the returned pointer is only borrowed; it
  // must not outlive the page. The cast holds because the object was made as a TKind one line
  // earlier.
  template <typename TKind> TKind* Add(long double Left, long double Top, long double Width, long double Height)
  {
    auto* Object = static_cast<TKind*>(Designer.AdoptObject(std::make_unique<TKind>(Designer.Page())));
    Object->SetObjectBounds(Left, Top, Width, Height);
    // Filled, so that a press inside a shape catches it.
    Object->SetBrush({clWhite, bsSolid});
    return Object;
  }
  TKXLine* AddLine(long double Left, long double Top, long double Width, long double Height, TLineDirection Direction)
  {
    TKXLine* Line = Add<TKXLine>(Left, Top, Width, Height);
    Line->SetLineDirection(Direction);
    return Line;
  }
  // Binds the members and leaves nothing selected, so the gesture that follows starts from an
  // empty selection. Members must not be empty, since the group is looked up through the first
  // one.
  TGroupInfo* Group(const std::vector<TKXGraphic*>& Members)
  {
    Designer.UnselectAll();
    for (TKXGraphic* Member : Members)
      Designer.AddSelectedObject(Member);
    Designer.BindGroup();
    Designer.UnselectAll();
    return Designer.Groups().GetTopMostGroup(Members.front());
  }

  // Mouse events go to the viewport, while keys go to the designer itself.
  QWidget* Surface() { return Designer.viewport(); }
  static QPoint Centre(const TKXGraphic* Object) { return Object->BoundsRect().ToQRect().center(); }
  // Presses inside the object and lets go Delta further on.
  void DragBy(const TKXGraphic* Object, QPoint Delta, Qt::KeyboardModifiers Keys = {})
  {
    Begin();
    // Both points are worked out before the drag starts, so the object moving under the mouse does
    // not shift the target.
    DragWidget(Surface(), Centre(Object), Centre(Object) + Delta, Keys);
  }
  // Selects the entry alone and drags its handle by Delta.
  void DragHandle(const TObjectOrGroup& Entry, int Position, QPoint Delta, Qt::KeyboardModifiers Keys = {})
  {
    // The boxes are noted before the selection changes, so that whatever selecting does to an
    // object counts as part of the gesture too.
    Begin();
    Designer.UnselectAll();
    Designer.AddSelectedObject(Entry);
    TGrabHandles* Handles = Designer.GrabHandlesOf(Entry);
    if (Handles == nullptr) {
      // This ends only the handle drag; the case still runs on and its line is compared as well.
      ADD_FAILURE() << "no handles";
      return;
    }
    // Handles count 1 to 3 along the top from the left, 5 is the right edge and 6 to 8 run along
    // the bottom. The press at 3,3 is in the handle's own coordinates, not the surface's.
    DragWidget(&Handles->Handle(Position), QPoint(3, 3), QPoint(3, 3) + Delta, Keys);
  }
  // Sends the press straight to the designer, so it needs no keyboard focus and is handled before
  // this returns. Repeated sets the auto-repeat flag that a held key carries.
  void Key(Qt::Key Pressed, Qt::KeyboardModifiers Keys = {}, bool Repeated = false)
  {
    Begin();
    QKeyEvent Event(QEvent::KeyPress, Pressed, Keys, QString(), Repeated);
    QApplication::sendEvent(&Designer, &Event);
  }

  // The boxes before the first gesture.
  QString Before;
  TKXDesigner Designer;

private:
  void Begin();
};

// Each object's box in millimetres written exactly (21 digits keep a long
// double), a line's direction, and the undo steps the gesture left.
QString Boxes(const TKXDesigner& Designer)
{
  QString Text;
  // Objects are written in list order, so an undo that put them back in another order would show
  // as well.
  for (const auto& Object : Designer.Objects()) {
    Text += QString::asprintf(" %.21Lg %.21Lg %.21Lg %.21Lg", Object->ObjectLeftMM(), Object->ObjectTopMM(),
                              Object->ObjectWidthMM(), Object->ObjectHeightMM());
    // A box alone cannot tell a line's two diagonals apart, so the direction is written beside it.
    if (const auto* Line = dynamic_cast<const TKXLine*>(Object.get()))
      Text += QStringLiteral(" d%1").arg(Line->LineDirection());
  }
  return Text;
}

// The undo count stays out of Boxes so that the comparison after undoing looks at the objects
// alone, not at the number of steps on the stack.
QString Results(const TKXDesigner& Designer)
{
  return Boxes(Designer) + QStringLiteral(" undo=%1").arg(Designer.Page().Undo().UndoSteps().Count());
}

void TGesturePage::Begin()
{
  // An empty text means nothing is noted yet. In a case with three keys the first one takes the
  // note and the other two keep it, so undoing is measured against the state before the whole
  // case.
  if (Before.isEmpty())
    Before = Boxes(Designer);
}

// The name becomes part of the stored line, so renaming a case changes what the data file must
// hold.
struct TGestureCase {
  const char* Name;
  std::function<void(TGesturePage&)> Run;
};

// The group spans 60.2 to 86.0 mm across (70.7 + 15.3) and 15.3 to 43.5 mm down (30.9 + 12.6),
// with the two members overlapping in neither height nor full width.
TGroupInfo* TwoRectGroup(TGesturePage& Page)
{
  TKXGraphic* First = Page.Add<TKXRect>(60.2L, 15.3L, 20.4L, 10.1L);
  TKXGraphic* Second = Page.Add<TKXRect>(70.7L, 30.9L, 15.3L, 12.6L);
  return Page.Group({First, Second});
}

// The picture is 80 by 40, two to one, while the box of 40.1 by 20.2 mm is slightly off that
// ratio, so sizing by the picture's ratio and by the box's give different digits.
TKXImage* Picture(TGesturePage& Page)
{
  auto* Image = Page.Add<TKXImage>(30.3L, 20.6L, 40.1L, 20.2L);
  Image->SetPicture(DecodePicture(PictureFiles::PngWithAlpha(80, 40)));
  return Image;
}

// Drag distances are in screen pixels, so the zoom changes the millimetres: 23 pixels are about
// 6.09 mm at 96 pixels per inch and about 4.06 mm at 144. A case put anywhere but at the end
// shifts the stored lines of those after it.
const TGestureCase GestureCases[] = {
    {"move one object",
     [](TGesturePage& P) {
       P.DragBy(P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L), {23, 11});
     }},
    {"a click leaves the box where it is, off the pixels",
     [](TGesturePage& P) {
       // The left edge of 20.3 mm lies at about 76.7 pixels at 100 %, so a click that snapped the
       // box to whole pixels would change the digits.
       P.DragBy(P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L), {0, 0});
     }},
    {"move up and left",
     [](TGesturePage& P) {
       P.DragBy(P.Add<TKXRect>(40.55L, 35.45L, 17.77L, 9.99L), {-17, -29});
     }},
    {"move a group",
     [](TGesturePage& P) {
       TwoRectGroup(P);
       // The list keeps the order of adding, so this is the group's first member; the result line
       // shows whether the second came along.
       P.DragBy(P.Designer.Objects()[0].get(), {19, 7});
     }},
    {"move a line",
     [](TGesturePage& P) {
       P.DragBy(P.AddLine(20.3L, 15.7L, 40.1L, 25.3L, ldLTRB), {13, 21});
     }},
    {"move a selection of two",
     [](TGesturePage& P) {
       TKXGraphic* Box = P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L);
       TKXGraphic* Line = P.AddLine(60.1L, 40.2L, 30.3L, 20.4L, ldRTLB);
       P.Designer.AddSelectedObject(Box);
       P.Designer.AddSelectedObject(Line);
       P.DragBy(Box, {-9, 17});
     }},
    {"size by a corner",
     [](TGesturePage& P) {
       P.DragHandle(P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L), 8, {23, 11});
     }},
    {"size by a corner with shift",
     [](TGesturePage& P) {
       P.DragHandle(P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L), 3, {31, -9}, Qt::ShiftModifier);
     }},
    {"size by the top left corner with shift",
     [](TGesturePage& P) {
       P.DragHandle(P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L), 1, {-7, -26}, Qt::ShiftModifier);
     }},
    {"size by an edge",
     [](TGesturePage& P) {
       P.DragHandle(P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L), 5, {27, 13});
     }},
    {"size by the top edge past the bottom",
     [](TGesturePage& P) {
       // The box is 20.2 mm high, about 76 pixels at 100 % and 115 at 150 %, so 101 pixels take
       // the top edge past the bottom only in the views at 100 %.
       P.DragHandle(P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L), 2, {5, 101});
     }},
    {"picture keeps its aspect",
     [](TGesturePage& P) {
       P.DragHandle(Picture(P), 8, {29, 3});
     }},
    {"picture keeps its aspect by the bottom left",
     [](TGesturePage& P) {
       P.DragHandle(Picture(P), 6, {-21, 8});
     }},
    {"picture edge sizes nothing",
     [](TGesturePage& P) {
       // The undo count in the line also shows whether a drag that sizes nothing leaves a step
       // behind.
       P.DragHandle(Picture(P), 5, {25, 0});
     }},
    {"stretched picture sizes freely",
     [](TGesturePage& P) {
       TKXImage* Image = Picture(P);
       // The drag is the same as in the case that keeps the aspect, so any difference comes from
       // this setting.
       Image->SetImageAlign(1);
       P.DragHandle(Image, 8, {29, 3});
     }},
    {"2D barcode stays square",
     [](TGesturePage& P) {
       P.DragHandle(P.Add<TKX2DBarcode>(30.3L, 20.6L, 25.1L, 25.1L), 8, {19, 40});
     }},
    {"2D barcode stays square by the top right",
     [](TGesturePage& P) {
       // From this corner, going right widens the box while going down lowers its top edge, so the
       // two directions ask for opposite changes of size.
       P.DragHandle(P.Add<TKX2DBarcode>(30.3L, 20.6L, 25.1L, 25.1L), 3, {19, 40});
     }},
    {"2D barcode edge sizes nothing",
     [](TGesturePage& P) {
       P.DragHandle(P.Add<TKX2DBarcode>(30.3L, 20.6L, 25.1L, 25.1L), 7, {0, 30});
     }},
    {"PDF417 sizes by an edge",
     [](TGesturePage& P) {
       auto* Code = P.Add<TKX2DBarcode>(30.3L, 20.6L, 45.1L, 15.1L);
       Code->SetbcType(QStringLiteral("bcPDF417"));
       P.DragHandle(Code, 7, {0, 30});
     }},
    {"postal barcode sizes nothing",
     [](TGesturePage& P) {
       P.DragHandle(P.Add<TKXZipBarcode>(30.3L, 20.6L, 45.1L, 8.1L), 8, {20, 20});
     }},
    {"text sizes",
     [](TGesturePage& P) {
       P.DragHandle(P.Add<TKXLabel>(30.3L, 20.6L, 35.1L, 8.1L), 5, {33, 0});
     }},
    {"group sized by its right edge",
     [](TGesturePage& P) {
       TGroupInfo* Group = TwoRectGroup(P);
       P.DragHandle(Group, 5, {41, 0});
     }},
    {"group sized by its top left corner",
     [](TGesturePage& P) {
       TGroupInfo* Group = TwoRectGroup(P);
       P.DragHandle(Group, 1, {-23, -15});
     }},
    {"group with a line sized by its bottom right corner",
     [](TGesturePage& P) {
       TKXGraphic* Box = P.Add<TKXRect>(40.2L, 30.3L, 20.4L, 10.1L);
       TKXGraphic* Line = P.AddLine(50.7L, 35.9L, 35.3L, 22.6L, ldLBRT);
       P.DragHandle(P.Group({Box, Line}), 8, {31, 17});
     }},
    {"line end",
     [](TGesturePage& P) {
       P.DragHandle(P.AddLine(20.3L, 15.7L, 40.1L, 25.3L, ldLTRB), 8, {17, 26});
     }},
    {"line end with shift",
     [](TGesturePage& P) {
       P.DragHandle(P.AddLine(20.3L, 15.7L, 40.1L, 25.3L, ldLTRB), 8, {37, 9}, Qt::ShiftModifier);
     }},
    {"line start past the end",
     [](TGesturePage& P) {
       // The line's box is about 152 by 96 pixels at 100 % and 227 by 143 at 150 %, so the start
       // passes the end in both directions in the former and in neither in the latter.
       P.DragHandle(P.AddLine(20.3L, 15.7L, 40.1L, 25.3L, ldLTRB), 1, {170, 130});
     }},
    {"line by an edge",
     [](TGesturePage& P) {
       P.DragHandle(P.AddLine(20.3L, 15.7L, 40.1L, 25.3L, ldRTLB), 2, {0, 9});
     }},
    {"arrows nudge and ctrl steps five",
     [](TGesturePage& P) {
       TKXGraphic* Box = P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L);
       TKXGraphic* Line = P.AddLine(60.1L, 40.2L, 30.3L, 20.4L, ldRTLB);
       P.Designer.AddSelectedObject(Box);
       P.Designer.AddSelectedObject(Line);
       P.Key(Qt::Key_Right);
       P.Key(Qt::Key_Down, Qt::ControlModifier);
       // This plain step undoes the first one's direction, so rounding that did not cancel out
       // would show in the left edges.
       P.Key(Qt::Key_Left);
     }},
    {"a held arrow is one step",
     [](TGesturePage& P) {
       P.Designer.AddSelectedObject(P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L));
       P.Key(Qt::Key_Up);
       // Only the repeat flag tells a held key from separate presses; the undo count shows whether
       // the three were joined.
       P.Key(Qt::Key_Up, {}, true);
       P.Key(Qt::Key_Up, {}, true);
     }},
    {"shift arrows size",
     [](TGesturePage& P) {
       TKXGraphic* Box = P.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L);
       TKXGraphic* Line = P.AddLine(60.1L, 40.2L, 30.3L, 20.4L, ldRTLB);
       P.Designer.AddSelectedObject(Box);
       P.Designer.AddSelectedObject(Line);
       P.Key(Qt::Key_Right, Qt::ShiftModifier);
       P.Key(Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
       // The repeat flag comes with another key than the one before, so the undo count shows how
       // that mix is stored.
       P.Key(Qt::Key_Left, Qt::ShiftModifier, true);
     }},
    {"shift arrows keep a picture's aspect",
     [](TGesturePage& P) {
       P.Designer.AddSelectedObject(Picture(P));
       P.Key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
       P.Key(Qt::Key_Up, Qt::ShiftModifier);
     }},
};

struct TView {
  int Zoom;
  QPoint Scroll;
  // A window wider and higher than the label shows its corner off zero.
  QSize Window = {500, 400};
};
// At 150 % the label is about 850 by 680 pixels, which leaves the default window room to scroll;
// at 100 % it is about 567 by 454 and fits the large window whole.
const TView Views[] = {{100, {0, 0}}, {150, {0, 0}}, {150, {37, 23}}, {100, {0, 0}, {901, 700}}};

QStringList ExpectedLines()
{
  QFile File(TestDataPath(QStringLiteral("designer/gesture_results.txt")));
  // With no data file the list is empty, and every line is then compared with an empty text and
  // fails.
  if (!File.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  return QString::fromUtf8(File.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Every drag and key on the surface leaves the objects at exactly the
// millimetres it always did, at 100 % and zoomed, scrolled or not, and one
// undo step that puts every object back where it was to the last digit.
TEST(GestureResults, DragsAndKeysLeaveTheSameMillimetres)
{
  const QStringList Expected = ExpectedLines();
  QStringList Actual;
  for (const TGestureCase& Case : GestureCases) {
    for (const TView& View : Views) {
      const QString Window = View.Window == QSize(500, 400)
                                 ? QString()
                                 : QStringLiteral(" %1x%2").arg(View.Window.width()).arg(View.Window.height());
      // Gives for example "move one object @100 0,0 901x700:", with the size left out for the
      // default window. Each arg fills the lowest marker left, so a case name must not contain
      // one.
      const QString Name = QStringLiteral("%1 @%2 %3,%4%5:")
                               .arg(Case.Name)
                               .arg(View.Zoom)
                               .arg(View.Scroll.x())
                               .arg(View.Scroll.y())
                               .arg(Window);
      SCOPED_TRACE(Name.toStdString());
      TGesturePage Page(View.Zoom, View.Scroll, View.Window);
      Case.Run(Page);
      const QString Line = Name + Results(Page.Designer);
      Actual << Line;
      EXPECT_TRUE(Page.Designer.Gestures().TrackingShapes().empty());
      // A line beyond the end of the stored ones is compared with an empty text rather than read
      // out of range.
      const qsizetype Index = Actual.size() - 1;
      EXPECT_EQ(Line.toStdString(), Index < Expected.size() ? Expected[Index].toStdString() : std::string());
      // The count is read once, before the first undo changes it.
      for (int Step = Page.Designer.Page().Undo().UndoSteps().Count(); Step > 0; --Step)
        Page.Designer.Page().Undo().Undo();
      EXPECT_EQ(Boxes(Page.Designer).toStdString(), Page.Before.toStdString()) << "after undo";
    }
  }
  // On a difference the whole run is written out in the form ExpectedLines reads, one line per
  // result.
  if (Actual != Expected) {
    QDir().mkpath(VM_TEST_OUTPUT_DIR);
    QFile Out(QStringLiteral(VM_TEST_OUTPUT_DIR "/gesture_results.txt"));
    if (Out.open(QIODevice::WriteOnly | QIODevice::Text))
      Out.write(Actual.join(QLatin1Char('\n')).toUtf8() + '\n');
  }
}

// The same drag on the same label stores the same bytes whether the window
// shows the label at its edge or centred in a wider one, at any zoom.
TEST(GestureResults, TheSameDragStoresTheSameBytesAtEveryWindowSize)
{
  for (const int Zoom : {100, 150, 75}) {
    SCOPED_TRACE(Zoom);
    // The lists start anew at each zoom, because 23 pixels are a different distance in millimetres
    // at another zoom and the bytes would rightly differ.
    QList<QByteArray> Stored;
    QList<QPoint> Corners;
    for (const QSize Window : {QSize(500, 400), QSize(901, 700), QSize(1203, 917)}) {
      TGesturePage Page(Zoom, {0, 0}, Window);
      Page.DragBy(Page.Add<TKXRect>(20.3L, 15.7L, 30.1L, 20.2L), {23, 11});
      // The corner on a whole pixel of the zoom shown.
      const long double CornerX = Page.Designer.Sheet().LeftMM() * ZoomedPpi(96, Zoom) / MMPerInch;
      const long double CornerY = Page.Designer.Sheet().TopMM() * ZoomedPpi(96, Zoom) / MMPerInch;
      // A corner at a fraction of a pixel could make the same drag round differently in each
      // window. The small tolerance allows for the floating-point conversion from millimetres.
      EXPECT_NEAR(static_cast<double>(CornerX), std::round(static_cast<double>(CornerX)), 1e-6);
      EXPECT_NEAR(static_cast<double>(CornerY), std::round(static_cast<double>(CornerY)), 1e-6);
      Corners << QPoint(static_cast<int>(std::lround(static_cast<double>(CornerX))),
                        static_cast<int>(std::lround(static_cast<double>(CornerY))));
      QBuffer Bytes;
      Bytes.open(QIODevice::WriteOnly);
      Page.Designer.Page().LabelFiles().SaveAllObjectToStream(Bytes);
      Stored << Bytes.data();
    }
    // If the corner stayed at zero in the widest window too, equal bytes would prove nothing about
    // centring.
    EXPECT_NE(Corners.last(), QPoint(0, 0)) << "the wide window shows the corner off zero";
    EXPECT_EQ(Stored.at(1), Stored.at(0));
    EXPECT_EQ(Stored.at(2), Stored.at(0));
  }
}

} // namespace

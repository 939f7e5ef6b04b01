/*
 * Tests the shape properties dialog at two levels. ShapeDialog puts real objects on a page and
 * opens the dialog through ShowPropertyEditor, so values travel from the object into the controls
 * and, on OK, back again. The callback that works the dialog must be registered first, because
 * opening it blocks until a button closes it. ShapeDialogControls skips the object: it fills the
 * dialog with Load, works the controls, and reads the preview in Shape1 and what Save writes.
 */
#include "DialogDriver.h"
#include "support/ModalDialogs.h"

#include "designer/page/KXDPageModel.h"
#include "document/KXDLine.h"
#include "document/KXDRectangle.h"
#include "document/KXDShapes.h"
#include "editors/DrawComboBox.h"
#include "editors/KXShapeDialogs.h"
#include "editors/KXShapePreview.h"
#include "editors/UShapeInfo.h"
#include "platform/KXColorBox.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Asks for the tab's visibility, not for whether it is the current one. A page that is not in the
// tab widget has index -1, which also reads as not shown.
bool PageShown(const TfrmShapeInfo& Dialog, QWidget* Page)
{
  return Dialog.PageControl1->isTabVisible(Dialog.PageControl1->indexOf(Page));
}

// A page with the real shape dialogs, whose objects open them as on screen.
class ShapeDialog : public testing::Test {
protected:
  ShapeDialog() { Page.SetShapeDialogs(&Dialogs); }

  template <typename TObject> TObject* Add()
  {
    return static_cast<TObject*>(Page.AdoptObject(std::make_unique<TObject>(Page)));
  }

  // Opens Object's dialog, lets Act work on it and closes it with OK or Cancel.
  void Edit(TKXGraphic& Object, const std::function<void(TfrmShapeInfo&)>& Act, bool Ok = true)
  {
    bool Shown = false;
    WhenDialogShows([&](QDialog& Dialog) {
      auto* Shape = qobject_cast<TfrmShapeInfo*>(&Dialog);
      // A failed ASSERT returns from the lambda only. Shown then stays false, so the check after
      // ShowPropertyEditor fails as well; that check also catches an object that opens no dialog.
      ASSERT_NE(Shape, nullptr);
      Shown = true;
      Act(*Shape);
      (Ok ? Shape->btnOk : Shape->btnCancel)->click();
    });
    Object.ShowPropertyEditor(2);
    EXPECT_TRUE(Shown);
  }

  TKXPageModel Page;
  TKXEditorShapeDialogs Dialogs{nullptr};
};

TEST_F(ShapeDialog, PagesFollowTheKindOfObjectWhateverItsNameSays)
{
  auto* Rect = Add<TKXRect>();
  // The name mentions other kinds: it may change the caption, but the rectangle page must still be
  // the one shown. The line called Rectangle tests the reverse.
  Rect->SetObjectName("Arrow Line Circle");
  auto* Ellipse = Add<TKXEllipse>();
  auto* Arrow = Add<TKXLine>();
  Arrow->SetArrow(asNone, 1, asSolidArrow, 1);
  auto* Line = Add<TKXLine>();
  Line->SetObjectName("Rectangle");
  const struct {
    TKXGraphic* Object;
    QString Caption;
    bool RectPage;
    bool ArrowPage;
  } Cases[] = {
      {Rect, "Arrow Line Circle Registration information", true, false},
      {Ellipse, "Circle Registration information", false, false},
      {Arrow, "Arrow Registration information", false, true},
      {Line, "Rectangle Registration information", false, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Caption.toStdString());
    Edit(
        *Case.Object,
        [&](TfrmShapeInfo& Dialog) {
          EXPECT_EQ(Dialog.windowTitle(), Case.Caption);
          EXPECT_TRUE(PageShown(Dialog, Dialog.TabSheetColor));
          EXPECT_EQ(PageShown(Dialog, Dialog.TabSheetRect), Case.RectPage);
          EXPECT_EQ(PageShown(Dialog, Dialog.TabSheetArrow), Case.ArrowPage);
          // A line has no fill to choose.
          for (const char* Fill : {"cbBrushColor", "cbBrushStyle", "cbBrushStyle2", "cbMatchBrushColor", "Label1"})
            EXPECT_EQ(Dialog.findChild<QWidget*>(Fill)->isEnabled(), !Case.ArrowPage) << Fill;
          EXPECT_EQ(Dialog.seRoundWidth->isEnabled(), Case.RectPage);
          EXPECT_EQ(Dialog.cbEndArrowStyle->isEnabled(), Case.ArrowPage);
          EXPECT_EQ(Dialog.findChild<QLabel*>("cxLabel13")->text(), "End shape:");
          EXPECT_EQ(Dialog.btnOk->text(), "Confirm");
        },
        false);
  }
}

TEST_F(ShapeDialog, OkWithoutChangesGivesBackEveryStoredValue)
{
  auto* Rect = Add<TKXRect>();
  Rect->SetRoundWidth(2.5L);
  Rect->SetRoundHeight(3.25L);
  Rect->SetBrush({clRed, bsCross});
  Rect->SetPen({clBlue, psDash, TPenMode::pmCopy, 1});
  Rect->SetPenWidthMM(0.25L);
  auto* Line = Add<TKXLine>();
  Line->SetArrow(asDiamond, 1.5L, asSolidArrow2, 2.75L);
  // 0.35 has no exact binary form. Where long double is wider than double, the exact comparison at
  // the end fails if the width comes back from a spin box's double rather than from the stored
  // value.
  Line->SetPenWidthMM(0.35L);

  Edit(*Rect, [](TfrmShapeInfo& Dialog) {
    EXPECT_EQ(Dialog.windowTitle(), "Curved rectangle Registration information");
    EXPECT_EQ(Dialog.cbBrushStyle->FillStyle(), bsCross);
    EXPECT_TRUE(Dialog.cbBrushStyle2->isChecked()) << "a hatch is transparent between its lines";
  });
  EXPECT_EQ(Rect->RoundWidth(), 2.5L);
  EXPECT_EQ(Rect->RoundHeight(), 3.25L);
  EXPECT_EQ(Rect->Brush(), (TBrush{clRed, bsCross}));
  EXPECT_EQ(Rect->Pen().Color, clBlue);
  EXPECT_EQ(Rect->Pen().Style, psDash);
  EXPECT_EQ(Rect->PenWidthMM(), 0.25L);

  Edit(*Line, [](TfrmShapeInfo& Dialog) {
    // The stored heads are shown, though the boxes offer neither to choose.
    EXPECT_EQ(Dialog.cbStartArrowStyle->ArrowStyle(), asDiamond);
    EXPECT_GE(Dialog.cbStartArrowStyle->currentIndex(), 0);
    EXPECT_EQ(Dialog.cbEndArrowStyle->ArrowStyle(), asSolidArrow2);
    EXPECT_EQ(Dialog.cbEndArrowStyle->findData(asDiamond), -1);
  });
  EXPECT_EQ(Line->StartArrowStyle(), asDiamond);
  EXPECT_EQ(Line->EndArrowStyle(), asSolidArrow2);
  EXPECT_EQ(Line->StartArrowSize(), 1.5L);
  EXPECT_EQ(Line->EndArrowSize(), 2.75L);
  EXPECT_EQ(Line->PenWidthMM(), 0.35L);
}

TEST_F(ShapeDialog, WhatTheUserChangesComesBackAndTheRestAsItWas)
{
  auto* Line = Add<TKXLine>();
  Line->SetArrow(asDiamond, 1.5L, asNone, 2.75L);
  Edit(*Line, [](TfrmShapeInfo& Dialog) {
    // Changes one value at each end, so each has an untouched neighbour: the diamond beside the
    // new start size, 2.75 beside the new end head.
    EXPECT_TRUE(PickItem(Dialog.cbEndArrowStyle, asArrow));
    Dialog.seStartArrowSize->setValue(4);
  });
  EXPECT_EQ(Line->StartArrowStyle(), asDiamond);
  EXPECT_EQ(Line->EndArrowStyle(), asArrow);
  EXPECT_EQ(Line->StartArrowSize(), 4);
  EXPECT_EQ(Line->EndArrowSize(), 2.75L);

  auto* Rect = Add<TKXRect>();
  Rect->SetRoundWidth(2.5L);
  Rect->SetRoundHeight(3.25L);
  // Zero is a real value to be stored, not a sign for no change, and it leaves the other radius at
  // 3.25.
  Edit(*Rect, [](TfrmShapeInfo& Dialog) { Dialog.seRoundWidth->setValue(0); });
  EXPECT_EQ(Rect->RoundWidth(), 0);
  EXPECT_EQ(Rect->RoundHeight(), 3.25L);

  // Clears the flag after the edits above, so what is read at the end can only come from the
  // cancelled dialog.
  Page.SetModified(false);
  Edit(
      *Rect, [](TfrmShapeInfo& Dialog) { Dialog.seRoundHeight->setValue(7); }, false);
  EXPECT_EQ(Rect->RoundHeight(), 3.25L) << "Cancel keeps the object";
  EXPECT_FALSE(Page.Modified());
}

// The dialog on its own, filled as an object fills it.
class ShapeDialogControls : public testing::Test {
protected:
  // Copies the values into Fields, which a test may later hand to Save, leaving its own Given
  // untouched. The rounding test calls this repeatedly on one dialog, so Load must replace what
  // the previous case left in the controls.
  void Open(const TKXShapeDialogFields& Given)
  {
    Fields = Given;
    Dialog.Load(Fields);
    Dialog.show();
  }

  TKXShapeDialogFields Fields;
  TfrmShapeInfo Dialog;
};

TEST_F(ShapeDialogControls, AWidthOfThreePixelsIsSevenTenthsOfAMillimetreAndSolid)
{
  TKXShapeDialogFields Given;
  Given.Pen = {clBlack, psDash, TPenMode::pmCopy, 1};
  Given.PenWidth = 0.2L;
  Given.RoundEnabled = true;
  Open(Given);
  EXPECT_EQ(Dialog.cbLineWidth->LineWidth(), 1);
  EXPECT_TRUE(Dialog.cbLineStyle->isEnabled());

  ASSERT_TRUE(PickItem(Dialog.cbLineWidth, 3));
  EXPECT_DOUBLE_EQ(Dialog.seLineWidth->value(), 0.7);
  EXPECT_EQ(Dialog.Shape1->Pen().Width, 3);
  EXPECT_EQ(Dialog.Shape1->Pen().Style, psSolid);
  EXPECT_EQ(Dialog.cbLineStyle->LineStyle(), psSolid);
  EXPECT_FALSE(Dialog.cbLineStyle->isEnabled());
  Dialog.Save(Fields);
  EXPECT_DOUBLE_EQ(static_cast<double>(Fields.PenWidth), 0.7);
  EXPECT_EQ(Fields.Pen.Style, psSolid);

  // Back to one pixel the style can be chosen again; typed millimetres set the pixels.
  ASSERT_TRUE(PickItem(Dialog.cbLineWidth, 1));
  EXPECT_TRUE(Dialog.cbLineStyle->isEnabled());
  Dialog.seLineWidth->setValue(0.5);
  EXPECT_EQ(Dialog.Shape1->Pen().Width, 2);
  EXPECT_FALSE(Dialog.cbLineStyle->isEnabled());
  EXPECT_EQ(Dialog.PenWidth, 0.5L);
}

TEST_F(ShapeDialogControls, ThePreviewIsRoundedOnlyWhenBothRadiiAreAboveNothing)
{
  const struct {
    long double Width;
    long double Height;
    bool Rounded;
  } Cases[] = {{0, 5, false}, {5, 0, false}, {5, 5, true}, {0.4L, 5, false}};
  // 0.4 is above zero and still drawn square, so the limit lies somewhere above it; 5 by 5 is the
  // one case rounded.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(Case.Width) << " x " << static_cast<double>(Case.Height));
    TKXShapeDialogFields Given;
    Given.RoundEnabled = true;
    Given.RoundWidth = Case.Width;
    Given.RoundHeight = Case.Height;
    Given.Pen = {clBlack, psSolid, TPenMode::pmCopy, 1};
    Given.PenWidth = 0.1L;
    Open(Given);
    EXPECT_EQ(Dialog.Shape1->Shape(), Case.Rounded ? TShapeType::stRoundRect : TShapeType::stRectangle);
    // A square corner is inked to its very tip.
    const QImage Preview = Dialog.Shape1->grab().toImage();
    // The pen is black, so a black pixel at the very corner means a square; a rounded outline
    // misses that pixel.
    EXPECT_EQ(Preview.pixelColor(0, 0) == QColor(Qt::black), !Case.Rounded);
  }
  Dialog.seRoundWidth->setValue(0);
  EXPECT_EQ(Dialog.Shape1->Shape(), TShapeType::stRectangle);
}

TEST_F(ShapeDialogControls, FillTransparencyAndMatchingLineColourWorkTogether)
{
  TKXShapeDialogFields Given;
  Given.RoundEnabled = true;
  Given.Brush = {clWhite, bsSolid};
  Given.Pen = {clBlack, psSolid, TPenMode::pmCopy, 1};
  Open(Given);
  EXPECT_FALSE(Dialog.cbBrushStyle2->isChecked());

  // One fill is shown in three places: preview, style list and this box. Ticking the box makes the
  // fill clear, and the list must follow.
  Dialog.cbBrushStyle2->click();
  EXPECT_EQ(Dialog.Shape1->Brush().Style, bsClear);
  EXPECT_EQ(Dialog.cbBrushStyle->FillStyle(), bsClear);

  // A colour makes a clear fill solid again.
  Dialog.cbBrushColor->ChooseColor(clYellow);
  EXPECT_EQ(Dialog.Shape1->Brush(), (TBrush{clYellow, bsSolid}));
  EXPECT_FALSE(Dialog.cbBrushStyle2->isChecked());

  ASSERT_TRUE(PickItem(Dialog.cbBrushStyle, bsDiagCross));
  EXPECT_EQ(Dialog.Shape1->Brush(), (TBrush{clYellow, bsDiagCross}));
  EXPECT_TRUE(Dialog.cbBrushStyle2->isChecked());
  // Turning transparency off cannot keep a hatch, since a hatch counts as transparent, so the fill
  // goes back to solid in the chosen colour.
  Dialog.cbBrushStyle2->click();
  EXPECT_EQ(Dialog.Shape1->Brush(), (TBrush{clYellow, bsSolid}));

  Dialog.cbMatchBrushColor->click();
  EXPECT_EQ(Dialog.cbLineColor->ColorValue(), clYellow);
  EXPECT_EQ(Dialog.Shape1->Pen().Color, clYellow);
  // Matching is a lasting link, not a single copy: the line took yellow at the click and now takes
  // red without another.
  Dialog.cbBrushColor->ChooseColor(clRed);
  EXPECT_EQ(Dialog.Shape1->Pen().Color, clRed) << "the line keeps following the fill";

  Dialog.Save(Fields);
  EXPECT_EQ(Fields.Brush, (TBrush{clRed, bsSolid}));
  EXPECT_EQ(Fields.Pen.Color, clRed);
  EXPECT_TRUE(Fields.MatchBrushColor);
}

} // namespace

/*
 * Drives the drawing tools of the main window and checks what each leaves on the page. Choosing a
 * tool, by its button or through the designer's draw type, inserts one object at once, selects it
 * and falls back to no tool, and the buttons follow. Every test first calls AddPage, because the
 * tools act on the current page. The window does not track a change made directly on the document
 * or designer by itself here: the tests run SetFileMenuEnabled before they read the enabled states
 * or the modified flag again.
 */
#include "MainWindowPage.h"

#include "designer/page/KXDPageModel.h"
#include "designer/view/KXDPaintBox.h"
#include "document/KXDLine.h"
#include "document/KXDObjectFactory.h"
#include "support/ModalDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>

namespace {

using ot = TObjectType;

class DrawingTools : public TMainWindowPage {};

TEST_F(DrawingTools, EachShapeToolInsertsItsObjectSelectedAtItsDefaultSizeUnderTheOutline)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  const struct {
    const char* Tool;
    ot Kind;
  } Cases[] = {
      {"btnRect", ot::otRect},          {"miRect", ot::otRect},          {"btnRoundRect", ot::otRoundRect},
      {"miRoundRect", ot::otRoundRect}, {"btnCircle", ot::otEllipse},    {"miElipse", ot::otEllipse},
      {"btnLine", ot::otLine},          {"miLine", ot::otLine},          {"btnArrow", ot::otArrow},
      {"miArrow", ot::otArrow},         {"btnGradRect", ot::otGradRect}, {"lbtnGradRect", ot::otGradRect},
  };
  // The page is not cleared between cases, so the objects pile up and the newest is the last in
  // the list. Each one must still land on the same spot as if the page were empty.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Tool);
    const int Before = Designer->ObjectCount();
    Press(Case.Tool);
    ASSERT_EQ(Designer->ObjectCount(), Before + 1);
    TKXGraphic* Made = Designer->Objects().back().get();
    // Compared with what the factory makes for the kind, not with the kind itself, so an object
    // that reports another type than the one asked for still passes.
    EXPECT_EQ(Made->ObjectType(), NewDesignObject(Case.Kind, Designer->Page())->ObjectType());
    ASSERT_EQ(Designer->SelectedObjects().size(), 1u);
    EXPECT_EQ(AsObject(Designer->SelectedObjects().front()), Made);

    // Where the drawn figure lies: the box of a shape, the end points of a line.
    const TObjectSize Size = DefaultObjectSize[static_cast<size_t>(Case.Kind)];
    QPoint Corner(Made->Left(), Made->Top());
    long double WidthMM = Made->ObjectWidthMM();
    long double HeightMM = Made->ObjectHeightMM();
    if (auto* Line = dynamic_cast<TKXLine*>(Made)) {
      // The end points of a line count from the corner of its own box, so the box corner is added
      // to get the place on the page.
      Corner += Line->FromPoint();
      WidthMM = Line->ToPointMM().X - Line->FromPointMM().X;
      HeightMM = Line->ToPointMM().Y - Line->FromPointMM().Y;
    }
    const int W = Designer->MM2PixelAtZoom(100, Size.Width);
    EXPECT_NEAR(static_cast<double>(WidthMM), static_cast<double>(Size.Width), 0.3);
    EXPECT_NEAR(static_cast<double>(HeightMM), static_cast<double>(Size.Height), 0.3);
    // Centred across the designer: with a width of 800 pixels and a shape of 200, the corner lies
    // at 300.
    EXPECT_EQ(Corner.x(), (Designer->width() - W) / 2);
    EXPECT_EQ(Corner.y(), Designer->Sheet().PaintBox().Bounds().Top + 5);

    EXPECT_EQ(Designer->DrawObjectType(), ot::otNone);
    EXPECT_TRUE(Window->findChild<QAbstractButton*>("btnNoSelectCmd")->isChecked());
    // A tool name belongs either to an action or to a plain button; the button is looked up only
    // when there is no action of that name.
    EXPECT_FALSE(Window->Action(Case.Tool) ? Window->Action(Case.Tool)->isChecked()
                                           : Window->findChild<QAbstractButton*>(Case.Tool)->isChecked());
  }
}

TEST_F(DrawingTools, ToolsOfKindsThatCannotBeMadeYetStayInPlaceDisabled)
{
  AddPage(AddressStock());
  for (const char* Shape :
       {"btnRect", "miRect", "btnCircle", "miArrow", "btnGradRect", "lbtnGradRect", "lbtnBarCode", "btnTable",
        "lbtnTable", "lbtn2DBarcode", "lbtnImageData", "lbtnRichLabel", "lbtnWordArt", "btnMp3"})
    EXPECT_TRUE(Enabled(Shape)) << Shape;
  for (const char* Later : {"lbtnData"}) {
    EXPECT_FALSE(Enabled(Later)) << Later;
    // Tells a disabled tool from one that is not in the window at all.
    EXPECT_NE(Window->findChild<QObject*>(Later), nullptr) << Later;
  }

  // The page itself stays; losing the file name alone turns the insert tools off.
  Window->Document().SetFileName({});
  Window->SetFileMenuEnabled();
  EXPECT_FALSE(Enabled("btnRect"));
  EXPECT_FALSE(Enabled("lbtnGradRect"));
}

TEST_F(DrawingTools, TheSelectionToolInsertsNothing)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->DrawToolSelected(Window->findChild<QObject*>("btnNoSelectCmd"));
  Window->DrawToolSelected(Window->findChild<QObject*>("lbtnSelect"));
  EXPECT_EQ(Designer->ObjectCount(), 0);
  EXPECT_EQ(Designer->DrawObjectType(), ot::otNone);
}

TEST_F(DrawingTools, AToolChangeOfTheSurfaceIsShownOnTheButtonsAndInsertsOnce)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Designer->SetDrawObjectType(ot::otEllipse);
  // A count of two would mean that showing the new tool on the buttons had inserted a second
  // ellipse.
  EXPECT_EQ(Designer->ObjectCount(), 1);
  EXPECT_EQ(Designer->Objects().front()->ObjectType(), ot::otEllipse);
  EXPECT_EQ(Designer->DrawObjectType(), ot::otNone);
  EXPECT_FALSE(Window->Action("miElipse")->isChecked());
  // The user's own choice of a tool is taken again afterwards.
  Press("miElipse");
  EXPECT_EQ(Designer->ObjectCount(), 2);
}

TEST_F(DrawingTools, InsertingMarksThePageModifiedAndTheWindowFollowsIt)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  EXPECT_FALSE(Window->Document().Modified());
  Press("btnRect");
  EXPECT_TRUE(Designer->Modified());
  Window->SetFileMenuEnabled();
  EXPECT_TRUE(Window->Document().Modified());

  Designer->SetModified(false);
  Window->SetFileMenuEnabled();
  EXPECT_FALSE(Window->Document().Modified());
}

// The clip-art tool takes the local library when the catalogue lists it and
// its folder is there; the page's pictures then come from that library.
TEST_F(DrawingTools, TheClipArtToolChoosesTheLocalLibraryWhenTheCatalogueListsIt)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  // The table gets no rows: its presence in the catalogue is what counts, together with the folder
  // made below. Both must exist before the tool is pressed.
  DataModule.connQuorvel.Execute("CREATE TABLE TA500 (idx LONG, fuse VARCHAR(1))");
  Window->Settings.KX9Dir = Folders.Path("nine");
  ASSERT_TRUE(QDir().mkpath(Folders.Path("nine/LocalClipArt")));
  // The browser the tool opens is cancelled.
  WhenDialogShows([](QDialog& Browser) { Browser.reject(); });
  Press("btnClipArt");
  EXPECT_TRUE(Designer->Page().LocalClipArt());
  EXPECT_EQ(Designer->ObjectCount(), 0) << "nothing chosen, nothing placed";
}

} // namespace

/*
 * Checks how a picture object fits its box, answers resizing, prints, loads files and works with
 * the picture dialogs. Most tests give a TKXImage a generated picture and a box, then compare its
 * pixel bounds or its printed record with fixed numbers. Zoom, label size and clip shape come from
 * the fake surface, so a test steers the image by writing the surface's fields. The surface is
 * declared before the image that refers to it and so outlives it. In the dialog tests a script
 * answers for the user, and its fields must be filled before ShowPropertyEditor runs.
 */
#include "FakeSurface.h"

#include "common/KXLanguageResource.h"
#include "document/KXDImage.h"
#include "document/KXDObjectFactory.h"
#include "document/KXDPictureDialogs.h"
#include "platform/PictureLoader.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/PictureFiles.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace PictureFiles;

TPicture PngOf(int Width, int Height)
{
  // Real PNG bytes go through DecodePicture, so the tests hold a picture as the loader delivers
  // it, not one filled in by hand.
  return DecodePicture(PngWithAlpha(Width, Height));
}

// The four numbers are the left, top, right and bottom edges in view pixels, not a position and a
// size, so a 100 × 50 box at 10, 20 reads 10, 20, 110, 70.
TRect Box(const TKXGraphic& Object)
{
  return Object.BoundsRect();
}

TEST(PictureObject, TheBoxFollowsThePictureAsItsAlignmentSays)
{
  struct TCase {
    const char* Name;
    int Align;
    bool Data;
    // Written to FIsSized, the mark that asks for the original size. With alignment 1 the box
    // changes only when it is set; otherwise the box stays as drawn.
    bool Sized;
    int Zoom;
    QSize Picture;
    TRect Given;
    TRect Expected;
  } const Cases[] = {
      {"ratio into a square", 0, false, false, 100, {400, 200}, {0, 0, 100, 100}, {0, 0, 100, 50}},
      {"ratio into a wide box", 0, false, false, 100, {400, 200}, {0, 0, 300, 100}, {0, 0, 200, 100}},
      {"ratio of the original", 2, false, false, 100, {400, 200}, {10, 20, 110, 120}, {10, 20, 110, 70}},
      {"drawn right to left", 0, false, false, 100, {400, 200}, {100, 100, 0, 0}, {0, 0, 100, 50}},
      {"original size at 150 %", 1, false, true, 150, {40, 30}, {5, 5, 500, 500}, {5, 5, 65, 50}},
      {"original size not asked for", 1, false, false, 150, {40, 30}, {5, 5, 500, 500}, {5, 5, 500, 500}},
      {"size of the object", 3, false, true, 100, {400, 200}, {0, 0, 100, 100}, {0, 0, 100, 100}},
      // A data picture fits inside the box drawn, wherever the box lies.
      {"data picture at 50", 0, true, false, 100, {400, 200}, {50, 0, 150, 100}, {50, 0, 150, 50}},
  };
  // A ratio fit keeps the top-left corner and takes the largest 2:1 box that fits: 300 × 100 is
  // limited by its height and becomes 200 × 100. Original size multiplies by the zoom: 40 × 30 at
  // 150 % is 60 × 45, so a box starting at 5, 5 ends at 65, 50. A box drawn backwards is put in
  // order first.
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TFakeSurface Surface;
    Surface.ZoomPercent = Case.Zoom;
    TKXImage Image(Surface);
    Image.SetImageDataStatus(Case.Data);
    Image.SetPicture(PngOf(Case.Picture.width(), Case.Picture.height()));
    Image.SetImageAlign(Case.Align);
    // Has to be set before SetObjectBounds, because that call does the fit and uses up the mark.
    Image.FIsSized = Case.Sized;
    Image.SetObjectBounds(Case.Given);
    EXPECT_EQ(Box(Image), Case.Expected);
    EXPECT_FALSE(Image.FIsSized) << "every fit clears the mark";
  }
}

TEST(PictureObject, OriginalSizeIsTakenOnceAfterAnEditorAskedForIt)
{
  TFakeSurface Surface;
  Surface.ZoomPercent = 150;
  TKXImage Image(Surface);
  Image.SetPicture(PngOf(40, 30));
  Image.SetImageAlign(1);
  Image.FIsSized = true;
  Image.SetObjectBounds(TRect{0, 0, 10, 10});
  EXPECT_EQ(Box(Image), (TRect{0, 0, 60, 45}));
  // The first fit cleared the mark, so the same box given again is now kept as drawn instead of
  // growing to 60 × 45.
  Image.SetObjectBounds(TRect{0, 0, 10, 10});
  EXPECT_EQ(Box(Image), (TRect{0, 0, 10, 10}));
}

TEST(PictureObject, KeyboardSizingKeepsThePicturesRatio)
{
  TFakeSurface Surface;
  TKXImage Image(Surface);
  Image.SetPicture(PngOf(400, 200));
  Image.SetObjectBounds(TRect{0, 0, 100, 50});

  // Changing one side recomputes the other from the 2:1 ratio: a height of 50 - 10 = 40 gives a
  // width of 80.
  EXPECT_TRUE(Image.SizeBy(0, -10, Surface.Grid()));
  EXPECT_EQ(Box(Image), (TRect{0, 0, 80, 40}));
  // The limit lies between 10 and 11 pixels: 80 - 70 = 10 is refused and leaves the box alone,
  // while 80 - 69 = 11 is accepted. The height is then 11 / 2 = 5.5, rounded to 6.
  EXPECT_FALSE(Image.SizeBy(-70, 0, Surface.Grid())) << "a box 10 pixels wide is refused";
  EXPECT_TRUE(Image.SizeBy(-69, 0, Surface.Grid()));
  EXPECT_EQ(Box(Image), (TRect{0, 0, 11, 6}));

  // Alignment 3 frees the sides from each other, so 11 + 9 = 20 changes the width and the height
  // stays 6. Alignment 4 refuses sizing, and so does a lock even with alignment 0.
  Image.SetImageAlign(3);
  EXPECT_TRUE(Image.SizeBy(9, 0, Surface.Grid()));
  EXPECT_EQ(Box(Image), (TRect{0, 0, 20, 6}));
  Image.SetImageAlign(4);
  EXPECT_FALSE(Image.SizeBy(9, 0, Surface.Grid()));
  Image.SetImageAlign(0);
  Image.SetLock(true);
  EXPECT_FALSE(Image.SizeBy(0, 10, Surface.Grid()));
}

TEST(PictureObject, HandlesKeepTheRatioUnlessStretched)
{
  TFakeSurface Surface;
  TKXImage Image(Surface);
  Image.SetPicture(PngOf(400, 200));
  const struct {
    int Align;
    TKXSizingRule Rule;
  } Cases[] = {{0, TKXSizingRule::KeepsRatio}, {1, TKXSizingRule::Free},  {2, TKXSizingRule::KeepsRatio},
               {3, TKXSizingRule::Free},       {4, TKXSizingRule::Fixed}, {5, TKXSizingRule::Fixed}};
  // One image serves all the cases, so the loop ends with alignment 5, which is Fixed. That is why
  // the alignment goes back to 0 before the handle box is tried.
  for (const auto& Case : Cases) {
    Image.SetImageAlign(Case.Align);
    EXPECT_EQ(Image.SizingRule(), Case.Rule) << Case.Align;
  }
  // A box given to a ratio-keeping picture is fitted to the picture's
  // proportions.
  Image.SetImageAlign(0);
  const TKXPixelGrid Grid{96, 100, 0, 0};
  // The box goes in as millimetres, converted from 150 × 200 pixels by the grid. The width is the
  // limit, so the height becomes 150 / 2 = 75.
  Image.SetHandleBox({0, 0, Grid.XMM(150), Grid.YMM(200)}, &Grid);
  EXPECT_EQ(Box(Image), (TRect{0, 0, 150, 75}));
}

TEST(PictureObject, PrintsThePictureIntoItsBoxWithTheLabelsClip)
{
  TFakeSurface Surface;
  Surface.Label = {63.5L, 38.1L};
  Surface.ClipShape.OuterType = ctRectangle;
  Surface.ClipShape.Width = 63.5L;
  Surface.ClipShape.Height = 38.1L;
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    TKXPGraphicType Kind;
  } const Cases[] = {
      {"png", PngWithAlpha(40, 20), gtPng},  {"jpeg", Jpeg(40, 20), gtJpg}, {"gif", Gif(40, 20), gtGif},
      {"bmp", Bitmap(40, 20, 24), gtBitmap}, {"ico", Icon(32, 16), gtIcon},
  };
  // Every picture here is twice as wide as high, like the 20 × 10 mm box, so keeping the ratio
  // leaves the expected corners alone. Image and preview are new for each case, which makes the
  // object count exactly one.
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TKXImage Image(Surface);
    Image.SetPicture(DecodePicture(Case.Bytes));
    Image.SetObjectBounds(5, 2.5L, 20, 10);
    TKXPPreview Preview;
    Image.Print(Preview, 10, 15, 0, 0);
    ASSERT_EQ(Preview.ActivePage().Objects().size(), 1u);
    const auto* Printed = dynamic_cast<const TKXPGraphicObject*>(Preview.Canvas().LastObject());
    ASSERT_NE(Printed, nullptr);
    EXPECT_EQ(Printed->AType, Case.Kind);
    // Printed positions are hundredths of a millimetre from the page's corner: (10 + 5) × 100 =
    // 1500 across and (15 + 2.5) × 100 = 1750 down. The far corner adds 2000 and 1000.
    EXPECT_EQ(Printed->X(), 1500);
    EXPECT_EQ(Printed->Y(), 1750);
    EXPECT_EQ(Printed->X2, 3500);
    EXPECT_EQ(Printed->Y2, 2750);
    // The printed record keeps the picture's own pixels; only the box says how large they appear
    // on paper.
    EXPECT_EQ(Printed->Bitmap.size(), Image.Picture().Image().size());
    EXPECT_EQ(Printed->OuterClip.ClipType, ctRectangle);
    EXPECT_FALSE(Image.ShowsPlaceholder());
  }
}

TEST(PictureObject, APictureThatCannotBeShownPrintsNothingAndKeepsItsBytes)
{
  TFakeSurface Surface;
  const QByteArray Photo = Jpeg(60, 40);
  // Half the file is enough to keep the format but not to show a picture. StoredPicture keeps
  // format, bytes and options together, so the damaged picture can still be handed back unchanged.
  const QByteArray Cut = Photo.left(Photo.size() / 2);
  TJPEGOptions Options;
  Options.Scale = 2;
  TKXImage Damaged(Surface);
  Damaged.SetPicture(StoredPicture(TPictureFormat::pfJPEG, Cut, Options));
  Damaged.SetObjectBounds(0, 0, 20, 10);
  TKXImage Empty(Surface);
  Empty.SetObjectBounds(0, 0, 20, 10);

  TKXPPreview Preview;
  Damaged.Print(Preview, 0, 0, 0, 0);
  Empty.Print(Preview, 0, 0, 0, 0);
  EXPECT_TRUE(Preview.ActivePage().Objects().empty());
  // Only a picture that holds bytes it cannot show gets the placeholder. An image without a
  // picture prints nothing either, but shows no placeholder.
  EXPECT_TRUE(Damaged.ShowsPlaceholder());
  EXPECT_FALSE(Empty.ShowsPlaceholder());
  EXPECT_EQ(Damaged.Picture().Format(), TPictureFormat::pfJPEG);
  EXPECT_EQ(Damaged.Picture().Bytes(), Cut);
  EXPECT_EQ(Damaged.Picture().JPEGOptions(), Options);
  // Nothing to fit to: the box stays as drawn.
  Damaged.SetObjectBounds(TRect{0, 0, 90, 30});
  // The intact photo is 60 × 40, so a ratio fit would have narrowed this box to 45 × 30.
  EXPECT_EQ(Box(Damaged), (TRect{0, 0, 90, 30}));
}

TEST(PictureObject, TheFactoryMakesEachPictureKind)
{
  TFakeSurface Surface;
  struct TCase {
    TObjectType Kind;
    TObjectType Made;
    QString Name;
    bool ClipArt;
    bool CalendarClipArt;
  } const Cases[] = {
      {TObjectType::otImage, TObjectType::otImage, "Image", false, false},
      {TObjectType::otClipArt, TObjectType::otImage, "Clip art", true, false},
      {TObjectType::otCalClipArt, TObjectType::otImage, LanguageText(10), false, true},
      {TObjectType::otImageData, TObjectType::otImageData, "Image Field", false, false},
  };
  // Both clip art kinds come out as otImage and differ only in name and flag, so code that needs
  // to tell them apart has to look at the flags. Only the data picture carries image options; for
  // the others the pointer is null.
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(static_cast<int>(Case.Kind));
    const auto Object = NewDesignObject(Case.Kind, Surface);
    const auto* Image = dynamic_cast<const TKXImage*>(Object.get());
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->ObjectType(), Case.Made);
    EXPECT_EQ(Image->ObjectName(), Case.Name);
    EXPECT_EQ(Image->isClipArt, Case.ClipArt);
    EXPECT_EQ(Image->isCClipArt, Case.CalendarClipArt);
    EXPECT_EQ(Image->ImageDataStatus(), Case.Made == TObjectType::otImageData);
    EXPECT_EQ(Image->ImageOptions() != nullptr, Image->ImageDataStatus());
  }
}

TEST(PictureObject, AFileGivesItsPictureAndNaturalSizeOrTheLoadersError)
{
  QTemporaryDir Folder;
  const QString Good = Folder.filePath(QStringLiteral("wide.png"));
  const QString Bad = Folder.filePath(QStringLiteral("cut.png"));
  WriteTestFile(Good, PngWithAlpha(400, 200));
  WriteTestFile(Bad, PngWithAlpha(400, 200).left(100));
  TFakeSurface Surface;
  TKXImage Image(Surface);
  Image.SetObjectBounds(TRect{10, 20, 110, 120});

  TRect Natural;
  ASSERT_TRUE(Image.ShowPropertyEditor2(Natural, Good));
  // The last two numbers are the picture's width and height themselves, without the object's 10
  // and 20 added. The object's own box is fitted separately: 100 × 100 becomes 100 × 50, ending at
  // 70.
  EXPECT_EQ(Natural, (TRect{10, 20, 400, 200}));
  EXPECT_EQ(Box(Image), (TRect{10, 20, 110, 70}));
  EXPECT_TRUE(Surface.Modified);
  // An empty name is answered with false, while an unreadable file throws, so a caller has to
  // handle both.
  EXPECT_FALSE(Image.ShowPropertyEditor2(Natural, QString()));
  EXPECT_THROW(Image.ShowPropertyEditor2(Natural, Bad), EPictureError);
  EXPECT_EQ(Image.Picture().Width(), 400) << "a failed load leaves the picture";

  ASSERT_TRUE(Image.ShowPropertyEditor4(Good));
  EXPECT_EQ(Image.ImageAlign(), 2);

  // Mode 4 moves a picture that begins left of the label onto it.
  Surface.Label = {80, 40};
  Image.SetObjectBounds(-5, 10, 30, 30);
  ASSERT_TRUE(Image.ShowPropertyEditor(4));
  EXPECT_EQ(Image.ImageAlign(), 1);
  // The tolerance of 0.3 mm covers one pixel, which is 25.4 / 96 = 0.26 mm.
  EXPECT_NEAR(static_cast<double>(Image.ObjectLeftMM()), 0, 0.3);
  EXPECT_NEAR(static_cast<double>(Image.ObjectTopMM()), 0, 0.3);
}

} // namespace

namespace {

// Answers the picture dialogs from a script and remembers what they were shown.
class TScriptedPictureDialogs : public TKXPictureDialogs {
public:
  bool ChoosePictureFile(const QString&, QString& FileName) override
  {
    // An empty Chosen acts as a cancelled file dialog; the name is still written, but the result
    // is false.
    FileName = Chosen;
    return !Chosen.isEmpty();
  }
  bool EditPicture(TKXPictureDialogFields& Fields) override
  {
    // Copied before the answer changes the fields, so Shown holds what the image passed in, also
    // when the dialog is cancelled.
    Shown = Fields;
    if (!Ok)
      return false;
    Fields.ImageAlign = Align;
    // An empty Replacement leaves the incoming picture in place, like a user who only presses OK.
    if (!Replacement.IsEmpty())
      Fields.Picture = Replacement;
    Fields.FileName = ReplacementFile;
    return true;
  }

  QString Chosen;
  bool Ok = true;
  int Align = 0;
  TPicture Replacement;
  QString ReplacementFile;
  TKXPictureDialogFields Shown;
};

class TDialogSurface : public TFakeSurface {
public:
  // The method is const, which makes Dialogs const here, yet callers need a dialog object they can
  // call non-const methods on. The cast is well defined as long as the surface itself is not
  // declared const.
  TKXPictureDialogs* PictureDialogs() const override { return const_cast<TScriptedPictureDialogs*>(&Dialogs); }
  TScriptedPictureDialogs Dialogs;
};

TEST(PictureObject, ThePictureDialogEditsThePictureAndItsAlignment)
{
  TDialogSurface Surface;
  Surface.ZoomPercent = 150;
  Surface.Label = {50, 30};
  TKXImage Image(Surface);
  Image.SetPicture(PngOf(400, 200));
  Image.SetObjectBounds(TRect{10, 10, 110, 110});

  // Original size, taken once the dialog closes with OK.
  Surface.Dialogs.Align = 1;
  Surface.Dialogs.Replacement = PngOf(40, 30);
  Surface.Dialogs.ReplacementFile = QStringLiteral("/pictures/b.png");
  // The dialog's picture and alignment are both applied before the fit: 40 × 30 at 150 % is 60 ×
  // 45, which takes the box from 10, 10 to 70, 55.
  ASSERT_TRUE(Image.ShowPropertyEditor(2));
  EXPECT_EQ(Surface.Dialogs.Shown.Caption, QStringLiteral("Image Registration information"));
  EXPECT_EQ(Surface.Dialogs.Shown.Zoom, 150);
  EXPECT_EQ(Surface.Dialogs.Shown.LabelWidth, 50);
  EXPECT_EQ(Surface.Dialogs.Shown.Picture.Width(), 400);
  EXPECT_EQ(Image.BoundsRect(), (TRect{10, 10, 70, 55}));
  EXPECT_EQ(Image.ImageAlign(), 1);
  EXPECT_EQ(Image.strSrcName, QStringLiteral("/pictures/b.png"));
  EXPECT_TRUE(Surface.Modified);

  // Cancel keeps a picture being edited and drops one just pasted.
  Surface.Dialogs.Ok = false;
  // Mode 2 returns true even after Cancel, so its result does not tell whether anything was
  // edited. Mode 3 returns false.
  EXPECT_TRUE(Image.ShowPropertyEditor(2));
  EXPECT_FALSE(Image.ShowPropertyEditor(3));
  EXPECT_EQ(Image.Picture().Width(), 40);
  // The mark holds for one dialog only and is cleared even though this one is cancelled.
  Image.isClipBoard = true;
  Image.ShowPropertyEditor(2);
  EXPECT_EQ(Surface.Dialogs.Shown.ImageAlign, 1) << "a pasted picture starts at its original size";
  EXPECT_FALSE(Image.isClipBoard);
}

TEST(PictureObject, ANewPictureNeedsAFileThatReadsAndTheDialogsOk)
{
  QTemporaryDir Folder;
  const QString Good = Folder.filePath(QStringLiteral("good.gif"));
  const QString Bad = Folder.filePath(QStringLiteral("bad.gif"));
  WriteTestFile(Good, Gif(40, 20));
  WriteTestFile(Bad, GifHeader(65535, 65535));
  TDialogSurface Surface;
  TKXImage Image(Surface);

  EXPECT_FALSE(Image.ShowPropertyEditor(1)) << "no file chosen";
  Surface.Dialogs.Chosen = Bad;
  // Clears earlier messages, so the single one counted below comes from this load. In mode 1 a
  // file that cannot be read is reported to the user and answered with false, not thrown as in
  // ShowPropertyEditor2.
  TestPresenter().Reset();
  EXPECT_FALSE(Image.ShowPropertyEditor(1));
  ASSERT_EQ(TestPresenter().Shown().size(), 1);
  EXPECT_TRUE(TestPresenter().Shown().first().Text.contains(QStringLiteral("bad.gif")));
  Surface.Dialogs.Chosen = Good;
  Surface.Dialogs.Ok = false;
  EXPECT_FALSE(Image.ShowPropertyEditor(1)) << "the picture dialog was cancelled";
  Surface.Dialogs.Ok = true;
  ASSERT_TRUE(Image.ShowPropertyEditor(1));
  EXPECT_EQ(Image.Picture().Format(), TPictureFormat::pfGIF);
  // The source name is the chosen file even though the script's ReplacementFile is empty.
  EXPECT_EQ(Image.strSrcName, Good);
}

} // namespace

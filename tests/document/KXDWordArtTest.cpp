/*
 * Checks word art and text on a circle from stored bytes to paper. The record tests read fixtures
 * into objects and write them back, also from older layouts and with damaged data. The object
 * tests cover defaults, angle handling, printing, fitting to the label, hit testing, the tracking
 * outline, dialogs and copying of settings. Both kinds print through the same word-art printable,
 * and the dialogs are answered by a test double that notes what it was shown before a test changes
 * it.
 */
#include "RecordBindingFixture.h"
#include "support/PrintableBox.h"

#include "document/KXDCustomWord.h"
#include "document/KXDObjectFactory.h"
#include "document/KXDTextDialogs.h"
#include "document/KXDWordArt.h"
#include "platform/Exceptions.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextMetrics.h"
#include "printengine/KXPTextObjects.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Dialogs that answer as a test tells them, after the test changed the fields.
class TAnsweringArtDialogs : public TKXTextDialogs {
public:
  // These three dialogs belong to other text kinds, so they answer as cancelled.
  bool ShowLabelInfo(TKXLabelDialogFields&) override { return false; }
  bool ShowFxLabelInfo(TKXFxLabelDialogFields&) override { return false; }
  bool ShowFieldInfo(TKXFieldDialogFields&) override { return false; }
  // The fields are copied before EditArt runs, so ShownArt holds what the object offered and not
  // what the test put in. EditArt runs whatever Answer is, which lets a test change the fields and
  // then cancel.
  bool ShowWordArtInfo(TKXWordArtDialogFields& Fields) override
  {
    ShownArt = Fields;
    if (EditArt)
      EditArt(Fields);
    return Answer;
  }
  // Works as the word-art dialog above: first the copy, then the optional change, then the answer.
  bool ShowCustomWordInfo(TKXCustomWordDialogFields& Fields) override
  {
    ShownWord = Fields;
    if (EditWord)
      EditWord(Fields);
    return Answer;
  }

  bool Answer = true;
  std::function<void(TKXWordArtDialogFields&)> EditArt;
  std::function<void(TKXCustomWordDialogFields&)> EditWord;
  TKXWordArtDialogFields ShownArt;
  TKXCustomWordDialogFields ShownWord;
};

class TArtSurface : public TFakeSurface {
public:
  TKXTextDialogs* TextDialogs() const override { return Dialogs; }
  TAnsweringArtDialogs* Dialogs = nullptr;
};

// If the last printable is missing or of another kind, the check fails and an empty object is
// returned, so the caller's further checks still run without a null access. That object is static
// because a reference to it leaves the function. Otherwise the reference points into the preview,
// which must outlive it.
const TKXPWordArtObject& LastWordArt(TKXPPreview& Preview)
{
  const auto* Art = dynamic_cast<const TKXPWordArtObject*>(Preview.Canvas().LastObject());
  EXPECT_NE(Art, nullptr);
  static const TKXPWordArtObject None;
  return Art ? *Art : None;
}

// The font, attributes and text settings the shared text fixtures hold.
void ExpectFixtureTextSettings(const TKXCustomLabel& Text)
{
  EXPECT_TRUE(Text.AutoSize());
  EXPECT_FALSE(Text.WordWrap());
  EXPECT_EQ(Text.Alignment(), taCenter);
  EXPECT_TRUE(Text.Transparent());
  EXPECT_EQ(Text.Color(), clWhite);
  EXPECT_EQ(Text.Layout(), tlCenter);
  EXPECT_EQ(Text.FontName(), QStringLiteral("Arial"));
  EXPECT_EQ(Text.FontSize(), 12);
  EXPECT_EQ(Text.FontColor(), 0x800000);
  EXPECT_EQ(Text.FontStyle().Bits(), 3);
}

// Read, Write and Context come from the base class, which works on whole records including the
// type byte.
class KXDWordArtRecords : public KXDRecordBindingTest {};

TEST_F(KXDWordArtRecords, StoredRecordsBecomeTheirObjectsAndWriteBackByteForByte)
{
  // Each row pairs a fixture with a check of the object read from it. The check sees the settings
  // through the object's own getters, so a field stored in the wrong member is noticed even if the
  // bytes written back happen to match.
  const std::vector<TFixtureRow> Rows = {
      {"word art", WordArtFixture(),
       [](const TKXGraphic& Object) {
         const auto& Art = dynamic_cast<const TKXWordArt&>(Object);
         ExpectFixtureTextSettings(Art);
         EXPECT_EQ(Art.Caption(), QStringLiteral("Wow"));
         EXPECT_EQ(static_cast<int>(Art.WordartType()), 3);
         EXPECT_EQ(Art.Angle(), 45);
         EXPECT_EQ(Art.RotateAngle(), 0);
         EXPECT_EQ(Art.ArcDirection(), adCCW);
         EXPECT_TRUE(Art.ShowGuide());
         EXPECT_TRUE(Art.ShowShadow());
         EXPECT_EQ(Art.ShadowColor(), 0x808080);
         EXPECT_EQ(Art.ShadowAngle(), 135);
         EXPECT_EQ(Art.ShadowDistance(), 1.5L);
         // The 3D shadow is off, yet its colour and step count are still kept. Dropping them for a
         // disabled effect would change the bytes written back.
         EXPECT_FALSE(Art.Shadow3D());
         EXPECT_EQ(Art.Shadow3DColor(), 0x404040);
         EXPECT_EQ(Art.Total3DStep(), 10);
         EXPECT_EQ(Art.KXFontStyle(), TKXFontStyle::kxfsOutLine);
       }},
      {"text on a circle", CustomWordFixture(),
       [](const TKXGraphic& Object) {
         const auto& Word = dynamic_cast<const TKXCustomWord&>(Object);
         ExpectFixtureTextSettings(Word);
         EXPECT_EQ(Word.Caption(), QStringLiteral("Arc"));
         EXPECT_EQ(Word.CustomWordType(), TCustomWordType::ctArc);
         EXPECT_EQ(Word.Angle(), 180);
         EXPECT_EQ(Word.RotateAngle(), 90);
         EXPECT_EQ(Word.CWArcDirection(), TCWArcDirection::cadCCW);
         EXPECT_FALSE(Word.ShowGuide());
         EXPECT_EQ(Word.KXFontStyle(), TKXFontStyle::kxfsNone);
       }},
  };
  ExpectFixturesReadAndWriteBack(Rows);
}

// Version 302 wrote word art without its closing style byte; the object
// reads as plain and is written in today's layout.
TEST_F(KXDWordArtRecords, AVersion302WordArtWithoutItsStyleByteReadsAsPlain)
{
  // Design texts were ANSI then.
  const QByteArray Current = WordArtFixture().Bytes();
  // The offset skips the type byte, the common part and the WordartType byte. Here the type byte
  // is still in front, hence one more than in a record that starts after it.
  const qsizetype TextStart = 1 + CommonPartFixture().Bytes().size() + 1;
  const QByteArray Ansi = THexFixture().AnsiText("57 6F 77").Bytes();
  // Skips the 10 bytes of the current form of "Wow" and cuts off the closing style byte.
  const QByteArray At302 = Current.left(TextStart) + Ansi + Current.mid(TextStart + 10).chopped(1);
  const auto Object = Read(At302, Context(ContextAt(302)));
  ASSERT_NE(Object, nullptr);
  EXPECT_EQ(dynamic_cast<const TKXWordArt&>(*Object).Caption(), QStringLiteral("Wow"));
  EXPECT_EQ(dynamic_cast<const TKXWordArt&>(*Object).KXFontStyle(), TKXFontStyle::kxfsNone);
  // The ANSI text must come back in the current form, so the expected bytes are the current
  // fixture with its last byte, the style, set to 0. Hex with spaces makes a difference readable
  // in the failure message.
  EXPECT_EQ(Write(*Object).toHex(' '), (Current.chopped(1) + QByteArray(1, '\0')).toHex(' '));
}

TEST_F(KXDWordArtRecords, VersionSixRecordsReadWithAnsiTextsAndOneByteFonts)
{
  THexFixture Art;
  // The old fixture holds no type byte, so it is put in front: 0A is 10, word art. Below, 15 is
  // 21, text on a circle.
  Art.Field("0A").Append(Old6WordArtFixture());
  const auto ReadArt = Read(Art.Bytes(), Context(Old6ContextAt(222)), true);
  ASSERT_NE(ReadArt, nullptr);
  const auto& WordArt = dynamic_cast<const TKXWordArt&>(*ReadArt);
  EXPECT_EQ(WordArt.Caption(), QStringLiteral("Wow"));
  EXPECT_EQ(WordArt.Angle(), 45);
  EXPECT_EQ(WordArt.ShadowDistance(), 1.5L);
  EXPECT_EQ(WordArt.Total3DStep(), 10);
  EXPECT_EQ(WordArt.FontSize(), 12);

  THexFixture Word;
  Word.Field("15").Append(Old6CustomWordFixture());
  const auto ReadWord = Read(Word.Bytes(), Context(Old6ContextAt(222)), true);
  ASSERT_NE(ReadWord, nullptr);
  EXPECT_EQ(ReadWord->ObjectType(), TObjectType::otCustomWord);
  EXPECT_EQ(dynamic_cast<const TKXCustomWord&>(*ReadWord).Caption(), QStringLiteral("Arc"));
}

// Angles a dialog never gives, kept as stored, and every setting changed
// from the defaults come back from a write and a read.
TEST_F(KXDWordArtRecords, ObjectsPassWriteReadWriteUnchanged)
{
  TKXWordArt Art(Surface);
  Art.SetObjectBounds(41.375L, 52.625L, 33.1L, 17.9L);
  Art.SetCaption(QStringLiteral("둥근 글자 Art"));
  // StoreEffects first fills the record with the object's present effects, so the fields not
  // changed below keep valid values when the whole record is applied again.
  TWordArtRecord Effects;
  Art.StoreEffects(Effects);
  Effects.WordartType = wtArc;
  // SetAngle would bring 540 to 180, and SetRotateAngle would bring -90 to 270. Going through the
  // stored record is what keeps such values as they are.
  Effects.Angle = 540;
  Effects.RotateAngle = -90;
  Effects.ShadowDistance = 0.35L;
  Effects.Shadow3D = 1;
  Effects.Total3DStep = 7;
  Art.ApplyStoredEffects(Effects);
  TKXCustomWord Word(Surface);
  Word.SetObjectBounds(10.5L, 12.25L, 30, 30);
  Word.SetCaption(QStringLiteral("Circle 원"));
  Word.SetCustomWordType(TCustomWordType::ctArc);
  Word.SetCWArcDirection(TCWArcDirection::cadCCW);
  // The list type is spelled out because the two pointers have different types, from which a plain
  // braced list could not deduce one.
  for (const TKXGraphic* Object : std::initializer_list<const TKXGraphic*>{&Art, &Word}) {
    const QByteArray Written = Write(*Object);
    const auto Again = Read(Written, Context(ContextAt(430)));
    ASSERT_NE(Again, nullptr);
    // The two writes are compared with each other, not with expected bytes. This shows that
    // nothing changes on a further round, while the fixture tests fix the layout itself.
    EXPECT_EQ(Write(*Again).toHex(' '), Written.toHex(' '));
  }
}

TEST_F(KXDWordArtRecords, ADamagedShadowDistanceFailsTheReadingAndMakesNothing)
{
  QByteArray Stored = WordArtFixture().Bytes();
  // The shadow distance's ten bytes sit before Shadow3D, its colour, the steps and the style byte.
  const qsizetype DistanceAt = Stored.size() - 1 - 4 - 4 - 1 - 10;
  // Ten bytes replace ten, so the record keeps its length and the read fails because of the value
  // and not for lack of data.
  Stored.replace(DistanceAt, 10, QByteArray::fromHex("00 00 00 00 00 00 00 C0 FF 7F")); // NaN
  EXPECT_THROW(Read(Stored, Context(ContextAt(430))), EReadError);
}

class KXDWordArtObject : public testing::Test {
protected:
  // The label is wider than high, so the tests that fit an object to it can tell which side limits
  // the size.
  KXDWordArtObject()
  {
    Surface.Label = {90, 50};
    Surface.Dialogs = &Dialogs;
  }

  TArtSurface Surface;
  TAnsweringArtDialogs Dialogs;
};

TEST_F(KXDWordArtObject, NewObjectsStartWithTheirDefaults)
{
  // The factory must give the right class for the type and also its starting values; the casts
  // check the first, the rest the second.
  auto Art = NewDesignObject(TObjectType::otWordArt, Surface);
  auto* WordArt = dynamic_cast<TKXWordArt*>(Art.get());
  ASSERT_NE(WordArt, nullptr);
  EXPECT_EQ(WordArt->ObjectName(), QStringLiteral("Word art"));
  EXPECT_EQ(WordArt->Caption(), QStringLiteral("Please enter the content."));
  EXPECT_EQ(WordArt->WordartType(), wtLine);
  EXPECT_EQ(WordArt->Angle(), 30);
  EXPECT_EQ(WordArt->ShadowAngle(), 315);
  EXPECT_EQ(WordArt->ShadowColor(), clSilver);
  EXPECT_EQ(WordArt->ShadowDistance(), 1.0L);
  EXPECT_EQ(WordArt->Total3DStep(), 100);
  EXPECT_TRUE(WordArt->Transparent());
  EXPECT_FALSE(WordArt->AutoSize());

  auto Word = NewDesignObject(TObjectType::otCustomWord, Surface);
  auto* CustomWord = dynamic_cast<TKXCustomWord*>(Word.get());
  ASSERT_NE(CustomWord, nullptr);
  EXPECT_EQ(CustomWord->ObjectName(), QStringLiteral("Rotate String"));
  EXPECT_EQ(CustomWord->Angle(), 270);
  EXPECT_EQ(CustomWord->RotateAngle(), 270);
  EXPECT_TRUE(CustomWord->ShowGuide());
}

TEST_F(KXDWordArtObject, AnglesAreBroughtIntoOneTurnWithoutMarkingTheDesign)
{
  TKXWordArt Art(Surface);
  TKXCustomWord Word(Surface);
  // Making the objects may mark the design, so the flag is cleared here and the last check speaks
  // of the angle setters alone.
  Surface.Modified = false;
  // Whole turns are taken off or added until the angle lies from 0 to 359: 725 less 720 is 5, and
  // -30 plus 360 is 330. In C++ the remainder of -30 by 360 is still -30, so negative angles need
  // the extra turn. 360 itself becomes 0.
  const struct {
    int Set;
    int Read;
  } Cases[] = {{-30, 330}, {725, 5}, {360, 0}, {359, 359}, {-720, 0}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Set);
    Art.SetAngle(Case.Set);
    Art.SetRotateAngle(Case.Set);
    Word.SetAngle(Case.Set);
    Word.SetRotateAngle(Case.Set);
    EXPECT_EQ(Art.Angle(), Case.Read);
    EXPECT_EQ(Art.RotateAngle(), Case.Read);
    EXPECT_EQ(Word.Angle(), Case.Read);
    EXPECT_EQ(Word.RotateAngle(), Case.Read);
  }
  EXPECT_FALSE(Surface.Modified);
}

// The word-art printable carries every setting in the order the canvas
// takes them, in 1/100 mm relative to the label's corner on paper.
TEST_F(KXDWordArtObject, PrintingRecordsOneWordArtPrintableWithEverySetting)
{
  TKXWordArt Art(Surface);
  Art.SetObjectBounds(10, 5, 30, 20);
  // The settings get values that differ from the defaults and, among the angles, from each other:
  // 15, 180 and 45. Two angles swapped on the way to the canvas would therefore be seen.
  Art.SetWordartType(wtArc);
  Art.SetAngle(15);
  Art.SetRotateAngle(180);
  Art.SetArcDirection(adCCW);
  Art.SetShowShadow(true);
  Art.SetShadowColor(clGray);
  Art.SetShadowAngle(45);
  Art.SetShadowDistance(0.75L);
  Art.SetShadow3D(true);
  Art.SetShadow3DColor(clNavy);
  Art.SetTotal3DStep(12);
  Art.SetFontColor(clRed);
  TKXPPreview Preview;
  Art.Print(Preview, 100, 200, 0, 0);
  const TKXPWordArtObject& Printed = LastWordArt(Preview);
  // The page offset and the object's position are added, then turned into 1/100 mm: left 100 + 10
  // gives 11000 and top 200 + 5 gives 20500. The width 30 and height 20 give the right edge 14000
  // and the bottom 22500.
  EXPECT_EQ(BoxOf(Printed), (TBox{11000, 20500, 14000, 22500}));
  EXPECT_EQ(Printed.Caption, QStringLiteral("Please enter the content."));
  EXPECT_EQ(Printed.WordartType, wtArc);
  EXPECT_EQ(Printed.Angle, 15);
  EXPECT_EQ(Printed.RotateAngle, 180);
  EXPECT_EQ(Printed.ArcDirection, adCCW);
  EXPECT_TRUE(Printed.ShowShadow);
  EXPECT_EQ(Printed.ShadowColor, clGray);
  EXPECT_EQ(Printed.ShadowAngle, 45);
  EXPECT_EQ(Printed.ShadowDistance, 0.75L);
  EXPECT_TRUE(Printed.Shadow3D);
  EXPECT_EQ(Printed.Shadow3DColor, clNavy);
  EXPECT_EQ(Printed.Total3DStep, 12);
  EXPECT_EQ(Printed.Font.Color, clRed);

  TKXCustomWord Word(Surface);
  Word.SetObjectBounds(10, 5, 30, 30);
  Word.SetCustomWordType(TCustomWordType::ctArc);
  Word.SetCWArcDirection(TCWArcDirection::cadCCW);
  Word.Print(Preview, 100, 200, 0, 0);
  // Text on a circle uses the same printable but has no shadow settings of its own, so those
  // fields must arrive as false and zero. The 270 is its default rotation, which was not set here.
  const TKXPWordArtObject& Circle = LastWordArt(Preview);
  EXPECT_EQ(Circle.WordartType, wtArc);
  EXPECT_EQ(Circle.ArcDirection, adCCW);
  EXPECT_EQ(Circle.RotateAngle, 270);
  EXPECT_FALSE(Circle.ShowShadow);
  EXPECT_FALSE(Circle.Shadow3D);
  EXPECT_EQ(Circle.ShadowDistance, 0);
  EXPECT_EQ(Circle.Total3DStep, 0);
}

TEST_F(KXDWordArtObject, ArchedTextFillsTheLabelAsACentredSquare)
{
  TKXWordArt Art(Surface);
  // An arc needs a square, and the shorter side decides: 40 by 20 becomes 20 by 20. Centred on the
  // 90 by 50 label that gives left (90 - 20) / 2 = 35 and top (50 - 20) / 2 = 15.
  Art.SetObjectBounds(5, 5, 40, 20);
  Art.SetWordartType(wtArc);
  Art.SetPositionToLabelCenter();
  EXPECT_EQ(Art.ObjectWidthMM(), 20);
  EXPECT_EQ(Art.ObjectHeightMM(), 20);
  EXPECT_EQ(Art.ObjectLeftMM(), 35);
  EXPECT_EQ(Art.ObjectTopMM(), 15);
  Art.SetEqualToLabelSize();
  // The square is 0.6 mm smaller than the label's height of 50, which leaves 0.3 mm above and
  // below; the left edge is (90 - 49.4) / 2 = 20.3. A tolerance is used because 49.4 has no exact
  // binary value.
  EXPECT_NEAR(static_cast<double>(Art.ObjectWidthMM()), 49.4, 1e-9);
  EXPECT_NEAR(static_cast<double>(Art.ObjectHeightMM()), 49.4, 1e-9);
  EXPECT_NEAR(static_cast<double>(Art.ObjectLeftMM()), 20.3, 1e-9);
  EXPECT_NEAR(static_cast<double>(Art.ObjectTopMM()), 0.3, 1e-9);

  Art.SetWordartType(wtLine);
  // Straight text has neither the square nor the margin, so it takes the full 90 by 50.
  Art.SetEqualToLabelSize();
  EXPECT_EQ(Art.ObjectWidthMM(), 90);
  EXPECT_EQ(Art.ObjectHeightMM(), 50);
}

// A 40 mm circle at the page's corner (151 pixels across at 96 dpi).
class KXDArcHits : public KXDWordArtObject {
protected:
  KXDArcHits()
  {
    Art.SetObjectBounds(0, 0, 40, 40);
    Art.SetWordartType(wtArc);
    Art.SetCaption(QStringLiteral("Top"));
  }

  // Integer division: 151 pixels give a radius of 75, so the point (75, 75) is the centre used by
  // the tests.
  int Radius() const { return Art.Width() / 2; }
  // Measured at 96 dpi, the resolution in which the object's pixel size is given, so that both
  // lengths can be used in one coordinate.
  int LetterHeight() const { return TKXPTextMetrics(Art.PrintFont(), 96).TextHeight(); }

  // Built after the base class, so the surface already has its label size when the object is made.
  TKXWordArt Art{Surface};
};

TEST_F(KXDArcHits, ArchedTextIsHitOnlyOnItsBandAroundItsDirection)
{
  const int R = Radius();
  // Half a letter's height in from the edge is the middle of the ring in which the letters stand,
  // so the test points do not depend on the exact outline of a glyph.
  const int Band = LetterHeight() / 2;
  // Centred on the top with RotateAngle 0, on the bottom with 180.
  EXPECT_TRUE(PressHits(Art, Surface, R, Band));
  EXPECT_FALSE(PressHits(Art, Surface, R, 2 * R - Band));
  // The centre lies inside the object's bounds but far from the letters. A test of the bounds
  // alone would wrongly take it.
  EXPECT_FALSE(PressHits(Art, Surface, R, R));
  Art.SetRotateAngle(180);
  EXPECT_FALSE(PressHits(Art, Surface, R, Band));
  EXPECT_TRUE(PressHits(Art, Surface, R, 2 * R - Band));
  // A text longer than its circle is hit all the way round.
  Art.SetCaption(QString(200, QLatin1Char('W')));
  EXPECT_TRUE(PressHits(Art, Surface, R, Band));
  // The point at the far left is a quarter turn from where the text is centred, so only a text
  // that runs round the whole circle reaches it. The centre still misses.
  EXPECT_TRUE(PressHits(Art, Surface, Band, R));
  EXPECT_FALSE(PressHits(Art, Surface, R, R));
}

TEST_F(KXDArcHits, StraightTextIsHitOnItsTurnedLineAndBlankTextOnTheBounds)
{
  Art.SetWordartType(wtLine);
  Art.SetAngle(0);
  const int R = Radius();
  // At angle 0 the line runs level through the middle of the box: the centre hits, while a point 3
  // pixels below the top edge does not.
  EXPECT_TRUE(PressHits(Art, Surface, R, R));
  EXPECT_FALSE(PressHits(Art, Surface, R, 3));
  Art.SetAngle(90);
  // Turned by 90 the line stands upright, so 10 pixels above the centre is on the text and 30
  // pixels to the left of it is not.
  EXPECT_TRUE(PressHits(Art, Surface, R, R - 10));
  EXPECT_FALSE(PressHits(Art, Surface, R - 30, R));
  Art.SetCaption(QString());
  // Without text there is no line to hit. The whole box answers instead, even near its corner, so
  // an empty object can still be picked.
  EXPECT_TRUE(PressHits(Art, Surface, 3, 3));
}

TEST_F(KXDArcHits, TheRubberBandSelectsByTheTextsRegion)
{
  const int R = Radius();
  // Around the top band only: wholly inside, though the object's bounds are not.
  const TRect AroundTop{0, 0, 2 * R + 1, R};
  // With false the region must lie wholly inside the band, with true touching is enough. This band
  // reaches only halfway down the object, yet it takes the text because the letters end well above
  // the centre.
  EXPECT_TRUE(BandTakes(Art, Surface, AroundTop, false));
  // Starts 2 pixels below the centre and so misses the letters at the top, although it covers much
  // of the object's bounds.
  const TRect LowerHalf{0, R + 2, 2 * R, 2 * R};
  EXPECT_FALSE(BandTakes(Art, Surface, LowerHalf, true));
  // A spot 4 pixels wide and high on the top edge cuts into the text's region without holding all
  // of it, so the two modes must answer differently.
  const TRect TouchingTop{R - 2, 0, R + 2, 4};
  EXPECT_TRUE(BandTakes(Art, Surface, TouchingTop, true));
  EXPECT_FALSE(BandTakes(Art, Surface, TouchingTop, false));
}

TEST_F(KXDArcHits, TheTrackingOutlineIsTakenAwayByDrawingItAgain)
{
  for (const bool Arc : {true, false}) {
    Art.SetWordartType(Arc ? wtArc : wtLine);
    // Has the object's own size of 151 by 151 pixels, but lies away from its present place, as
    // during a drag.
    const TRect Moved{20, 30, 171, 181};
    Art.DrawObject(Moved);
    EXPECT_GT(Surface.Shown.size(), 4u);
    EXPECT_NE(std::find(Surface.Shown.begin(), Surface.Shown.end(),
                        TKXTrackingShape{TKXTrackingKind::Rectangle, Moved, true, 0}),
              Surface.Shown.end());
    // The second call must produce exactly the same shapes as the first; one that differed would
    // be left in Shown. The empty list is also the state the next round of the loop starts from.
    Art.DrawObject(Moved);
    EXPECT_TRUE(Surface.Shown.empty());
  }
}

TEST_F(KXDWordArtObject, CancellingTheDialogOfANewWordArtLeavesItUnchanged)
{
  TKXWordArt Art(Surface);
  Dialogs.Answer = false;
  // The text is changed although the dialog is cancelled, so an object that took the fields
  // without looking at the answer would fail here.
  Dialogs.EditArt = [](TKXWordArtDialogFields& Fields) { Fields.Text = QStringLiteral("Changed"); };
  Surface.Modified = false;
  EXPECT_FALSE(Art.ShowPropertyEditor(1));
  EXPECT_EQ(Dialogs.ShownArt.Caption, QStringLiteral("Word art Registration information"));
  EXPECT_EQ(Art.Caption(), QStringLiteral("Please enter the content."));
  EXPECT_FALSE(Surface.Modified);
  EXPECT_FALSE(Art.ShowPropertyEditor(3));
}

TEST_F(KXDWordArtObject, OkTakesEveryDialogValue)
{
  TKXWordArt Art(Surface);
  // Set before the dialog opens to show that it is filled from the object: the rotation must
  // arrive as 200 and adCCW as Clockwise false.
  Art.SetRotateAngle(200);
  Art.SetArcDirection(adCCW);
  Dialogs.EditArt = [](TKXWordArtDialogFields& Fields) {
    Fields.Text = QStringLiteral("원형 Art");
    Fields.WordartType = 1;
    // The dialog works with plain indexes: alignment 2 must come back as taRightJustify and
    // WordartType 1 as wtArc.
    Fields.Alignment = 2;
    Fields.Font = QFont(QStringLiteral("Arial"), 20);
    Fields.Angle = 10;
    Fields.RotateAngle = 300;
    Fields.Clockwise = true;
    Fields.ShowGuide = true;
    Fields.ShowShadow = true;
    Fields.ShadowColor = clBlue;
    // The dialog gives a fraction but the object keeps whole degrees: 44.9 becomes 44, cut off and
    // not rounded to 45.
    Fields.ShadowAngle = 44.9;
    // 2.25 has an exact binary value, so it can be compared for equality after passing from double
    // to long double.
    Fields.ShadowDistance = 2.25;
    Fields.Shadow3D = true;
    Fields.Shadow3DColor = clRed;
    Fields.Total3DStep = 55;
  };
  Surface.Modified = false;
  ASSERT_TRUE(Art.ShowPropertyEditor(2));
  EXPECT_EQ(Dialogs.ShownArt.RotateAngle, 200);
  EXPECT_FALSE(Dialogs.ShownArt.Clockwise);
  EXPECT_EQ(Art.Caption(), QStringLiteral("원형 Art"));
  EXPECT_EQ(Art.WordartType(), wtArc);
  EXPECT_EQ(Art.Alignment(), taRightJustify);
  EXPECT_EQ(Art.FontSize(), 20);
  EXPECT_EQ(Art.Angle(), 10);
  EXPECT_EQ(Art.RotateAngle(), 300);
  EXPECT_EQ(Art.ArcDirection(), adCW);
  EXPECT_TRUE(Art.ShowGuide());
  EXPECT_EQ(Art.ShadowColor(), clBlue);
  EXPECT_EQ(Art.ShadowAngle(), 44);
  EXPECT_EQ(Art.ShadowDistance(), 2.25L);
  EXPECT_TRUE(Art.Shadow3D());
  EXPECT_EQ(Art.Shadow3DColor(), clRed);
  EXPECT_EQ(Art.Total3DStep(), 55);
  EXPECT_TRUE(Surface.Modified);
}

TEST_F(KXDWordArtObject, TheCircularTextDialogFillsAndTakesTheFiveSettings)
{
  TKXCustomWord Word(Surface);
  Dialogs.EditWord = [](TKXCustomWordDialogFields& Fields) {
    Fields.Text = QStringLiteral("CD 라벨");
    Fields.CustomWordType = 1;
    // StrAngle belongs to the object's Angle and ArcAngle to its RotateAngle. Both start at 270,
    // so two different new values are needed to notice a swap.
    Fields.StrAngle = 90;
    Fields.ArcAngle = 180;
    Fields.Clockwise = false;
    Fields.ShowGuide = false;
  };
  ASSERT_TRUE(Word.ShowPropertyEditor(1));
  EXPECT_EQ(Dialogs.ShownWord.Caption, QStringLiteral("Rotate String Registration information"));
  // These are the object's defaults, since the double copied the fields before the edit above
  // changed them.
  EXPECT_EQ(Dialogs.ShownWord.StrAngle, 270);
  EXPECT_EQ(Dialogs.ShownWord.ArcAngle, 270);
  EXPECT_TRUE(Dialogs.ShownWord.ShowGuide);
  EXPECT_EQ(Word.Caption(), QStringLiteral("CD 라벨"));
  EXPECT_EQ(Word.CustomWordType(), TCustomWordType::ctArc);
  EXPECT_EQ(Word.Angle(), 90);
  EXPECT_EQ(Word.RotateAngle(), 180);
  EXPECT_EQ(Word.CWArcDirection(), TCWArcDirection::cadCCW);
  EXPECT_FALSE(Word.ShowGuide());

  Dialogs.Answer = false;
  EXPECT_FALSE(Word.ShowPropertyEditor(2));
  EXPECT_EQ(Word.RotateAngle(), 180);
}

TEST_F(KXDWordArtObject, CopyingAllSettingsTakesTheKindsOwnFields)
{
  TKXWordArt Source(Surface);
  Source.SetWordartType(wtArc);
  Source.SetRotateAngle(45);
  Source.SetShadow3D(true);
  Source.SetTotal3DStep(3);
  Source.SetFontSize(30);
  TKXWordArt Art(Surface);
  // This mask brings over the font size and leaves the kind's own fields alone: the type is still
  // wtLine although the source is an arc.
  Art.SetProperty(&Source, 0x04);
  EXPECT_EQ(Art.FontSize(), 30);
  EXPECT_EQ(Art.WordartType(), wtLine);
  // With all 16 bits set, the fields that only word art has are copied as well.
  Art.SetProperty(&Source, 0xFFFF);
  EXPECT_EQ(Art.WordartType(), wtArc);
  EXPECT_EQ(Art.RotateAngle(), 45);
  EXPECT_TRUE(Art.Shadow3D());
  EXPECT_EQ(Art.Total3DStep(), 3);

  TKXCustomWord From(Surface);
  From.SetCustomWordType(TCustomWordType::ctArc);
  // The guide is on by default for this kind, so turning it off in the source makes the copy
  // visible.
  From.SetShowGuide(false);
  TKXCustomWord Word(Surface);
  Word.SetProperty(&From, 0xFFFF);
  EXPECT_EQ(Word.CustomWordType(), TCustomWordType::ctArc);
  EXPECT_FALSE(Word.ShowGuide());
}

} // namespace

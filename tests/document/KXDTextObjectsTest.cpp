/*
 * Tests the text objects of a label page: factory defaults, printed boxes, copied settings,
 * automatic size, property dialogs, typing in place, and serial and date tokens. TTextSurface
 * hands the objects scripted dialogs and an editor, so a test can answer or type without a window.
 * Printing goes into a TKXPPreview, from which LastTextBox picks the latest box. A serial label
 * keeps a running number between prints, so StartPrint comes before each run, and the date tests
 * set their own clock and locale to get repeatable texts.
 */
#include "FakeSurface.h"

#include "document/KXDFxLabel.h"
#include "document/KXDInPlaceEditor.h"
#include "document/KXDLabel.h"
#include "document/KXDObjectFactory.h"
#include "document/KXDRectangle.h"
#include "document/KXDTextDialogs.h"
#include "document/KXDVLabel.h"
#include "platform/Units.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextMetrics.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Dialogs that answer as a test tells them: OK with the fields changed by
// Edit, or Cancel after changing them anyway.
class TAnsweringTextDialogs : public TKXTextDialogs {
public:
  bool ShowLabelInfo(TKXLabelDialogFields& Fields) override
  {
    // Taken before the edit, so Shown holds what the label offered and not what the test changed.
    Shown = Fields;
    // A test may leave EditLabel unset; calling an empty std::function would throw.
    if (EditLabel)
      EditLabel(Fields);
    return Answer;
  }
  bool ShowFxLabelInfo(TKXFxLabelDialogFields& Fields) override
  {
    ShownFx = Fields;
    if (EditFx)
      EditFx(Fields);
    return Answer;
  }
  bool ShowFieldInfo(TKXFieldDialogFields&) override { return false; }

  bool Answer = true;
  std::function<void(TKXLabelDialogFields&)> EditLabel;
  std::function<void(TKXFxLabelDialogFields&)> EditFx;
  std::optional<TKXLabelDialogFields> Shown;
  std::optional<TKXFxLabelDialogFields> ShownFx;
};

// An editor that keeps the request and lets the test type and leave.
class TRecordingEditor : public TKXInPlaceEditor {
public:
  void OpenInPlaceEditor(const TKXInPlaceEditRequest& ARequest) override { Request = ARequest; }
  void CloseInPlaceEditor() override
  {
    if (Request && Request->Ended) {
      // The callback is copied out first because reset destroys the stored request along with its
      // own copy. Request is cleared before the call so that InPlaceEditorOpen already answers
      // false when the callback runs.
      const auto Ended = Request->Ended;
      Request.reset();
      Ended();
    }
  }
  bool InPlaceEditorOpen() const override { return Request.has_value(); }

  std::optional<TKXInPlaceEditRequest> Request;
};

// A fake surface with text dialogs and an in-place editor. TextDialogsShown is null until a test
// sets it, and an empty Repeat means that no label has reported a repetition yet.
class TTextSurface : public TFakeSurface {
public:
  TKXTextDialogs* TextDialogs() const override { return TextDialogsShown; }
  TKXInPlaceEditor* InPlaceEditor() override { return &Editor; }
  void SetFxLabelRepeat(const TKXFxLabelRepeat& Value) override { Repeat = Value; }

  TAnsweringTextDialogs* TextDialogsShown = nullptr;
  TRecordingEditor Editor;
  std::optional<TKXFxLabelRepeat> Repeat;
};

// Returns the text box drawn last; tests fetch it again after printing more. A function with a
// result cannot use ASSERT, so a wrong object type is recorded as a failure and an empty static
// box is returned, which lets the caller go on without a null reference.
const TKXPTextBoxObject& LastTextBox(TKXPPreview& Preview)
{
  const auto* Box = dynamic_cast<const TKXPTextBoxObject*>(Preview.Canvas().LastObject());
  EXPECT_NE(Box, nullptr);
  static const TKXPTextBoxObject None;
  return Box ? *Box : None;
}

TEST(TextObjects, EachTextKindComesFromItsFactoryRow)
{
  TFakeSurface Surface;
  const struct {
    TObjectType Kind;
    QString Name;
    QString Text;
  } Rows[] = {
      {TObjectType::otLabel, "Horizontal string", "Please enter the content."},
      {TObjectType::otMemo, "Memo ", "Please enter the content."},
      {TObjectType::otVLabel, "Horizontal string", "Please enter the content."},
      {TObjectType::otFxLabel, "User-defined character string", ""},
  };
  for (const auto& Row : Rows) {
    const auto Object = NewDesignObject(Row.Kind, Surface);
    ASSERT_NE(Object, nullptr);
    auto* Text = dynamic_cast<TKXCustomLabel*>(Object.get());
    ASSERT_NE(Text, nullptr);
    EXPECT_EQ(Object->ObjectType(), Row.Kind);
    EXPECT_EQ(Object->ObjectName(), Row.Name);
    EXPECT_EQ(Text->Caption(), Row.Text);
    EXPECT_TRUE(Text->Transparent());
    EXPECT_EQ(Text->WordWrapBase(), 1);
    EXPECT_TRUE(Text->WordWrapGubun());
  }
  // Building an object and giving it its defaults must not mark the page as changed.
  EXPECT_FALSE(Surface.Modified);
}

TEST(TextObjects, APlainTextRecordsItsBoxWithEveryTextSetting)
{
  TFakeSurface Surface;
  Surface.Label = {63.5L, 38.1L};
  TKXLabel Label(Surface);
  Label.SetObjectBounds(5, 2.5L, 40, 8);
  Label.SetCaption(QStringLiteral("가나다 Text"));
  QFont Font(QStringLiteral("Liberation Sans"), 12);
  Font.setBold(true);
  Label.SetFont(Font);
  Label.SetFontColor(clNavy);
  Label.SetColor(clYellow);
  Label.SetTransparent(false);
  Label.SetAlignment(taRightJustify);
  Label.SetLayout(tlBottom);
  Label.SetWordWrapGubun(false);
  Label.SetWordWrapBase(2);
  Label.SetRowDist(1.5L);
  Label.SetKXFontStyle(TKXFontStyle::kxfsOutLine);

  TKXPPreview Preview;
  Label.Print(Preview, 10, 15, 0, 0);
  const TKXPTextBoxObject& Box = LastTextBox(Preview);
  // Positions are in 1/100 mm: the label's origin plus the object's offset gives 10 + 5 = 15 mm
  // across and 15 + 2.5 = 17.5 mm down, and the 40 by 8 mm box ends at 55 and 25.5 mm.
  EXPECT_EQ(Box.X(), 1500);
  EXPECT_EQ(Box.Y(), 1750);
  EXPECT_EQ(Box.X2, 5500);
  EXPECT_EQ(Box.Y2, 2550);
  EXPECT_EQ(Box.Caption, QStringLiteral("가나다 Text"));
  EXPECT_EQ(Box.Font, (TKXPFont{clNavy, "Liberation Sans", 12, TFontStyles().With(fsBold)}));
  EXPECT_EQ(Box.Brush, (TKXPBrush{clYellow, bsSolid}));
  EXPECT_EQ(Box.Alignment, taRightJustify);
  EXPECT_EQ(Box.Layout, tlBottom);
  EXPECT_FALSE(Box.WordWrapGubun);
  EXPECT_EQ(Box.WordWrapBase, 2);
  EXPECT_DOUBLE_EQ(static_cast<double>(Box.RowDist), 1.5);
  EXPECT_EQ(Box.ExPFont, kxpfsOutLine);
  EXPECT_TRUE(Surface.Modified);

  // A shaded text prints plain, as it shows; a transparent one has no fill.
  Label.SetKXFontStyle(TKXFontStyle::kxfsShade);
  Label.SetTransparent(true);
  Label.Print(Preview, 10, 15, 0, 0);
  EXPECT_EQ(LastTextBox(Preview).ExPFont, kxpfsNone);
  EXPECT_EQ(LastTextBox(Preview).Brush.Style, bsClear);
}

TEST(TextObjects, AVerticalTextPrintsAsAPlainOneAndAMemoLeavesNoTrace)
{
  TFakeSurface Surface;
  TKXLabel Plain(Surface);
  TKXVLabel Vertical(Surface);
  TKXMemo Memo(Surface);
  // The list type is spelled out because three different pointer types cannot be deduced as one.
  for (TKXCustomLabel* Text : std::initializer_list<TKXCustomLabel*>{&Plain, &Vertical, &Memo}) {
    Text->SetObjectBounds(5, 5, 8, 40);
    Text->SetCaption(QStringLiteral("I\rn\rp\ru\rt"));
    Text->SetAlignment(taCenter);
  }
  TKXPPreview Preview;
  Plain.Print(Preview, 0, 0, 0, 0);
  Vertical.Print(Preview, 0, 0, 0, 0);
  Memo.Print(Preview, 0, 0, 0, 0);
  const auto& Printed = Preview.ActivePage().Objects();
  // The memo is the one of the three prints that adds no object; the count must hold before the
  // entries are indexed.
  ASSERT_EQ(Printed.size(), 2u);
  const auto* First = dynamic_cast<const TKXPTextBoxObject*>(Printed[0].get());
  const auto* Second = dynamic_cast<const TKXPTextBoxObject*>(Printed[1].get());
  ASSERT_TRUE(First && Second);
  EXPECT_EQ(First->Caption, Second->Caption);
  EXPECT_EQ(First->X2, Second->X2);
  EXPECT_EQ(First->Y2, Second->Y2);
  EXPECT_EQ(First->Alignment, Second->Alignment);
}

TEST(TextObjects, SetPropertyCopiesTheAskedTextSettingsOnlyBetweenTexts)
{
  TFakeSurface Surface;
  TKXLabel Source(Surface);
  Source.SetFontName(QStringLiteral("Liberation Serif"));
  Source.SetFontSize(20);
  Source.SetFontStyle(TFontStyles().With(fsItalic));
  Source.SetColor(clRed);
  Source.SetTransparent(false);
  Source.SetAlignment(taCenter);
  TKXLabel Target(Surface);
  // The mask adds up to 0x87. With it the font name, size, colour and transparency come over,
  // while the italic style and the centred alignment stay behind.
  EXPECT_TRUE(Target.SetProperty(&Source, 2 | 4 | 0x81));
  EXPECT_EQ(Target.FontName(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(Target.FontSize(), 20);
  EXPECT_FALSE(Target.FontStyle().Contains(fsItalic));
  EXPECT_EQ(Target.Color(), clRed);
  EXPECT_FALSE(Target.Transparent());
  EXPECT_EQ(Target.Alignment(), taLeftJustify);

  // A shape has no text settings to give.
  TKXRect Shape(Surface);
  Shape.SetBrush({clGreen, bsSolid});
  // Even with all sixteen low bits asked for, the call answers true and the green brush is not
  // taken for a text colour.
  EXPECT_TRUE(Target.SetProperty(&Shape, 0xFFFF));
  EXPECT_EQ(Target.Color(), clRed);
}

TEST(TextObjects, AutoSizeTakesTheTextBlockKeepingARightEdgeAndRefusesSizing)
{
  TFakeSurface Surface;
  TKXLabel Label(Surface);
  Label.SetFont(QFont(QStringLiteral("Arial"), 10));
  Label.SetObjectBounds(10, 10, 60, 30);
  Label.SetAlignment(taRightJustify);
  Label.SetCaption(QStringLiteral("One\nTwo lines"));
  Label.SetAutoSize(true);
  // Right alignment pins the right edge at 70 mm, so as the width shrinks to the text the left
  // edge has to move right.
  const long double Right = 10 + 60;
  EXPECT_LT(Label.ObjectWidthMM(), 30);
  EXPECT_NEAR(static_cast<double>(Label.ObjectLeftMM() + Label.ObjectWidthMM()), static_cast<double>(Right), 0.01);
  // Two lines at the font's height, nothing between them.
  const TKXPTextMetrics Metrics(Label.PrintFont(), ScreenPixelsPerInch());
  EXPECT_NEAR(static_cast<double>(Label.ObjectHeightMM()),
              static_cast<double>(PixelsToMM(2 * Metrics.TextHeight(), ScreenPixelsPerInch())), 0.01);
  EXPECT_FALSE(Label.SizeBy(5, 5, Surface.Grid()));

  // An empty caption has no lines, so the height falls to zero instead of staying at one line.
  Label.SetCaption(QString());
  EXPECT_EQ(Label.ObjectHeightMM(), 0);
}

TEST(TextObjects, TheTextDialogChangesTheLabelOnlyOnOk)
{
  TTextSurface Surface;
  TAnsweringTextDialogs Dialogs;
  Surface.TextDialogsShown = &Dialogs;
  TKXLabel Label(Surface);
  Label.SetRowDist(1.5L);
  // The dialog has its own numbering: alignment 2 becomes taRightJustify, layout 1 becomes
  // tlCenter, and wrap base 1 becomes 2 on the label, one higher than in the dialog. RowDist is
  // not touched here, which the spacing check at the end depends on.
  Dialogs.EditLabel = [](TKXLabelDialogFields& Fields) {
    Fields.Alignment = 2;
    Fields.Layout = 1;
    Fields.Transparency = false;
    Fields.BackColor = clAqua;
    Fields.WordWrapGubun = 0;
    Fields.WordWrapBase = 1;
  };
  Dialogs.Answer = false;
  // Cleared after the setup so that a mark found later can only come from the dialog.
  Surface.Modified = false;
  EXPECT_FALSE(Label.ShowPropertyEditor(2));
  EXPECT_EQ(Dialogs.Shown->Caption, QStringLiteral("Horizontal string Registration information"));
  EXPECT_EQ(Label.Alignment(), taLeftJustify);
  EXPECT_TRUE(Label.Transparent());
  EXPECT_FALSE(Surface.Modified);

  Dialogs.Answer = true;
  Label.ShowPropertyEditor(2);
  EXPECT_EQ(Label.Alignment(), taRightJustify);
  EXPECT_EQ(Label.Layout(), tlCenter);
  EXPECT_FALSE(Label.Transparent());
  EXPECT_EQ(Label.Color(), clAqua);
  EXPECT_FALSE(Label.WordWrapGubun());
  EXPECT_EQ(Label.WordWrapBase(), 2);
  // OK without touching the spacing keeps its fraction of a millimetre.
  EXPECT_DOUBLE_EQ(static_cast<double>(Label.RowDist()), 1.5);
  EXPECT_TRUE(Surface.Modified);
}

TEST(TextObjects, TypingInPlaceReplacesTheDefaultTextAndLeavingShowsTheLabelAgain)
{
  TTextSurface Surface;
  TKXLabel Label(Surface);
  Label.SetVisible(true);
  Label.SetObjectBounds(10, 10, 40, 8);
  Surface.Modified = false;
  // Mode 3 opens the editor and mode 4 ends the edit. Both answer false, so the checks look at the
  // label and the editor instead of the result.
  EXPECT_FALSE(Label.ShowPropertyEditor(3));
  ASSERT_TRUE(Surface.Editor.Request.has_value());
  EXPECT_TRUE(Label.Editing);
  EXPECT_FALSE(Label.Visible());
  // The caption is still the default text, so it is selected whole and the first key replaces it.
  EXPECT_TRUE(Surface.Editor.Request->SelectAll);
  EXPECT_TRUE(Surface.Editor.Request->CtrlASelectsAll);
  // Plays the typing: the callback stores the text in the label at once and returns bounds whose
  // bottom lies 5 below that of the label.
  const TRect Bounds = Surface.Editor.Request->Changed(QStringLiteral("한글 typed"));
  EXPECT_EQ(Label.Caption(), QStringLiteral("한글 typed"));
  EXPECT_EQ(Bounds.Bottom, Label.BoundsRect().Bottom + 5);
  EXPECT_TRUE(Surface.Modified);
  EXPECT_FALSE(Label.ShowPropertyEditor(4));
  EXPECT_FALSE(Label.Editing);
  EXPECT_TRUE(Label.Visible());

  // Its own text stays unselected; a vertical text's Ctrl+A selects nothing.
  TKXVLabel Vertical(Surface);
  Vertical.SetCaption(QStringLiteral("Mine"));
  Vertical.ShowPropertyEditor(3);
  EXPECT_FALSE(Surface.Editor.Request->SelectAll);
  EXPECT_FALSE(Surface.Editor.Request->CtrlASelectsAll);
}

// A serial label printed on Count labels, the page holding RepeatNo labels
// per number as the print walk does: a label steps the number only when its
// index is a multiple of RepeatNo.
QStringList PrintedSerials(TKXFxLabel& Serial, int RepeatNo, int Count)
{
  TKXPPreview Preview;
  QStringList Texts;
  // Puts the number back to the start, so a second call on the same object gives the same texts.
  Serial.StartPrint();
  // Counting from 1 makes the step fall on the last label of each group. With RepeatNo 2, label 1
  // prints 1 without stepping, label 2 prints 1 and then steps, and label 3 prints 2.
  for (int n = 1; n <= Count; ++n) {
    if (RepeatNo > 1)
      Serial.SetAutoStep(n % RepeatNo == 0);
    Serial.Print(Preview, 0, 0, 0, 0);
    Texts << LastTextBox(Preview).Caption;
  }
  return Texts;
}

TEST(SerialLabel, NumbersAcrossLabels)
{
  // Width is a minimum: 42 at width 4 gives 0042 and 12345 stays whole, and a minus sign comes on
  // top, so -2 at width 3 is -002. Hexadecimal shows the 32-bit pattern, so -1 is FFFFFFFF and the
  // next number is 0. Stepping past 2147483647 wraps to -2147483648. Two tokens in one text show
  // the same number, as in 07-07, because the step comes after the print.
  const struct {
    const char* Pattern;
    int32_t Start;
    int32_t Step;
    int Width;
    int RepeatNo;
    QStringList Texts;
  } Cases[] = {
      {"{SERIALNO}", 1, 1, 1, 1, {"1", "2", "3", "4"}},
      {"{SERIALNO}", 42, 1, 4, 1, {"0042", "0043"}},
      {"{SERIALNO}", 12345, 1, 4, 1, {"12345", "12346"}},
      {"No.{SERIALNO}", 1, 2, 3, 1, {"No.001", "No.003", "No.005"}},
      {"{HEX-SERIALNO}", 255, 1, 4, 1, {"00FF", "0100", "0101"}},
      {"{HEX-SERIALNO}", -1, 1, 1, 1, {"FFFFFFFF", "0", "1"}},
      {"{SERIALNO}", -2, 1, 3, 1, {"-002", "-001", "000", "001"}},
      {"{SERIALNO}", 0, 5, 0, 1, {"0", "5", "10"}},
      {"{SERIALNO}", 2147483646, 1, 1, 1, {"2147483646", "2147483647", "-2147483648", "-2147483647"}},
      {"{SERIALNO}-{SERIALNO}", 7, 1, 2, 1, {"07-07", "08-08"}},
      {"{SERIALNO}", 1, 1, 1, 2, {"1", "1", "2", "2", "3", "3"}},
      {"A{SERIALNO}", 10, 10, 1, 3, {"A10", "A10", "A10", "A20", "A20", "A20", "A30"}},
      {"no tokens", 1, 1, 1, 1, {"no tokens", "no tokens"}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Pattern);
    SCOPED_TRACE(Case.Start);
    TFakeSurface Surface;
    TKXFxLabel Serial(Surface);
    Serial.SetObjectBounds(0, 0, 50, 5);
    Serial.SetTokenStr(QString::fromLatin1(Case.Pattern));
    Serial.SetStartNo(Case.Start);
    Serial.SetStepNo(Case.Step);
    Serial.SetNumberWidth(Case.Width);
    EXPECT_EQ(PrintedSerials(Serial, Case.RepeatNo, static_cast<int>(Case.Texts.size())), Case.Texts);
    // A second run starts again from the first number.
    EXPECT_EQ(PrintedSerials(Serial, Case.RepeatNo, static_cast<int>(Case.Texts.size())), Case.Texts);
  }
}

TEST(SerialLabel, ThePageShowsTheStartNumberWhilePaperSteps)
{
  TFakeSurface Surface;
  TKXFxLabel Serial(Surface);
  Serial.SetObjectBounds(0, 0, 50, 5);
  Serial.SetTokenStr(QStringLiteral("{SERIALNO}"));
  Serial.SetCaption(Serial.Tokenize(Serial.TokenStr(), Serial.StartNo()));
  Serial.StartPrint();
  // Drawing on the surface's own recorder does not step the number, whereas the separate preview
  // in PrintedSerials does. After three prints the text and CurrentNo are both still 1.
  for (int i = 0; i < 3; ++i)
    Serial.Print(Surface.InkRecorder(), 0, 0, 0, 0);
  EXPECT_EQ(LastTextBox(Surface.InkRecorder()).Caption, QStringLiteral("1"));
  EXPECT_EQ(Serial.CurrentNo(), 1);
}

TEST(DateLabel, TokensFollowTheClockAndTheLocale)
{
  const QDateTime Moment(QDate(2027, 2, 2), QTime(15, 4, 5));
  // DATE:3 takes the long date of the locale and so turns Korean, while DATE:4 and the AM or PM of
  // TIME:2 stay English under ko_KR. The last row mixes tokens with plain text and takes its 7
  // from the number passed to Tokenize.
  const struct {
    const char* Locale;
    const char* Token;
    QString Text;
  } Cases[] = {
      {"en_US", "{DATE:1}", "27-02-02"},
      {"en_US", "{DATE:2}", "2027-02-02"},
      {"en_US", "{DATE:3}", "Tuesday, February 2, 2027"},
      {"en_US", "{DATE:4}", "Tue, February 2nd, 2027"},
      {"en_US", "{TIME:1}", "15:04"},
      {"en_US", "{TIME:2}", "PM 03:04"},
      {"en_US", "{TIME:3}", "15:04:05"},
      {"ko_KR", "{DATE:1}", "27-02-02"},
      {"ko_KR", "{DATE:3}", QStringLiteral("2027년 2월 2일 화요일")},
      {"ko_KR", "{DATE:4}", "Tue, February 2nd, 2027"},
      {"ko_KR", "{TIME:2}", "PM 03:04"},
      {"ko_KR", "{TIME:3}", "15:04:05"},
      {"en_US", "Made {DATE:2} at {TIME:1}, No.{SERIALNO}", "Made 2027-02-02 at 15:04, No.7"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Token);
    SCOPED_TRACE(Case.Locale);
    TFakeSurface Surface;
    TKXFxLabel Date(Surface);
    Date.SetClock([Moment] { return Moment; });
    Date.SetLocale(QLocale(QString::fromLatin1(Case.Locale)));
    EXPECT_EQ(Date.Tokenize(QString::fromLatin1(Case.Token), 7), Case.Text);
  }
}

TEST(DateLabel, OrdinalSuffixesMonthNamesAndTheTwelveHourClock)
{
  // Days 11, 12 and 13 take th although they end in 1, 2 and 3; 1, 21 and 31 take st, 22 takes nd,
  // 3 and 23 take rd. On the twelve-hour clock 00:30 becomes AM 12:30 and noon PM 12:00, while
  // 23:01 becomes PM 11:01.
  const struct {
    QDateTime Moment;
    QString Date;
    QString Time;
  } Cases[] = {
      {{QDate(2026, 9, 23), QTime(0, 30)}, "Wed, September 23rd, 2026", "AM 12:30"},
      {{QDate(2026, 9, 1), QTime(12, 0)}, "Tue, September 1st, 2026", "PM 12:00"},
      {{QDate(2027, 2, 22), QTime(11, 59)}, "Mon, February 22nd, 2027", "AM 11:59"},
      {{QDate(2027, 1, 11), QTime(23, 1)}, "Mon, January 11th, 2027", "PM 11:01"},
      {{QDate(2027, 1, 12), QTime(1, 0)}, "Tue, January 12th, 2027", "AM 01:00"},
      {{QDate(2027, 1, 13), QTime(13, 0)}, "Wed, January 13th, 2027", "PM 01:00"},
      {{QDate(2027, 1, 21), QTime(9, 9)}, "Thu, January 21st, 2027", "AM 09:09"},
      {{QDate(2027, 3, 31), QTime(9, 9)}, "Wed, March 31st, 2027", "AM 09:09"},
      {{QDate(2027, 1, 3), QTime(9, 9)}, "Sun, January 3rd, 2027", "AM 09:09"},
      {{QDate(2027, 1, 4), QTime(9, 9)}, "Mon, January 4th, 2027", "AM 09:09"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Date.toStdString());
    TFakeSurface Surface;
    TKXFxLabel Date(Surface);
    const QDateTime Moment = Case.Moment;
    Date.SetClock([Moment] { return Moment; });
    // Under a Korean locale, the English names and AM or PM show that these two formats do not
    // follow the locale.
    Date.SetLocale(QLocale(QStringLiteral("ko_KR")));
    EXPECT_EQ(Date.Tokenize(QStringLiteral("{DATE:4}"), 1), Case.Date);
    EXPECT_EQ(Date.Tokenize(QStringLiteral("{TIME:2}"), 1), Case.Time);
  }
  // A clock that gives no moment leaves the date tokens empty.
  EXPECT_EQ(TokenizeFx(QStringLiteral("[{DATE:4}]"), 1, 1, QDateTime(), QLocale::c()), QStringLiteral("[]"));
}

TEST(SerialLabel, TheDialogSetsNumberingAndRepetitionOnlyOnOk)
{
  TTextSurface Surface;
  TAnsweringTextDialogs Dialogs;
  Surface.TextDialogsShown = &Dialogs;
  TKXFxLabel Serial(Surface);
  Serial.SetObjectBounds(0, 0, 50, 5);
  Dialogs.EditFx = [](TKXFxLabelDialogFields& Fields) {
    Fields.TokenStr = QStringLiteral("S-{SERIALNO}");
    Fields.StartNo = 5;
    Fields.EndNo = 99;
    Fields.StepNo = 2;
    Fields.NumberWidth = 3;
    Fields.FxRepeat = 4;
  };
  Dialogs.Answer = false;
  // Cancel must leave the numbering alone even though the fields were edited, and must not report
  // a repetition to the surface.
  EXPECT_FALSE(Serial.ShowPropertyEditor(1));
  EXPECT_EQ(Dialogs.ShownFx->Caption, QStringLiteral("User-defined character string Registration information"));
  // A label without repetition shows a count of 1, not 0.
  EXPECT_EQ(Dialogs.ShownFx->FxRepeat, 1);
  EXPECT_FALSE(Serial.IsLabelRepeat());
  EXPECT_EQ(Serial.StartNo(), 1);
  EXPECT_TRUE(Serial.TokenStr().isEmpty());
  EXPECT_FALSE(Surface.Repeat.has_value());

  Dialogs.Answer = true;
  EXPECT_TRUE(Serial.ShowPropertyEditor(2));
  EXPECT_EQ(Serial.TokenStr(), QStringLiteral("S-{SERIALNO}"));
  // The caption is rebuilt from the new fields: start number 5, padded to width 3, after the S-
  // prefix.
  EXPECT_EQ(Serial.Caption(), QStringLiteral("S-005"));
  EXPECT_EQ(Serial.EndNo(), 99);
  EXPECT_TRUE(Serial.IsLabelRepeat());
  EXPECT_EQ(Serial.FxLabelRepeatNo(), 4);
  // The surface is told that repetition is on, with 4 labels per number, step 2 and start 5.
  EXPECT_EQ(Surface.Repeat, (TKXFxLabelRepeat{true, 4, 2, 5}));
  EXPECT_EQ(Serial.Alignment(), taCenter);

  // The dialog shows the object's own numbers the next time.
  Serial.ShowPropertyEditor(2);
  // ShownFx was taken before the edit ran again, so 5 and 4 come from the label itself.
  EXPECT_EQ(Dialogs.ShownFx->StartNo, 5);
  EXPECT_EQ(Dialogs.ShownFx->FxRepeat, 4);
}

} // namespace

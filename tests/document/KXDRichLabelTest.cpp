#include "FakeSurface.h"
#include "StreamFixture.h"

#include "document/KXDObjectFactory.h"
#include "document/KXDRecordBinding.h"
#include "document/KXDRichLabel.h"
#include "document/KXDTextDialogs.h"
#include "platform/rtf/RtfWriter.h"
#include "printengine/KXPPreview.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A character editor that answers as the test says, after changing the
// fields as the user would.
class TAnsweringCharacterEdit : public TKXTextDialogs {
public:
  bool ShowLabelInfo(TKXLabelDialogFields&) override { return false; }
  bool ShowFxLabelInfo(TKXFxLabelDialogFields&) override { return false; }
  bool ShowFieldInfo(TKXFieldDialogFields&) override { return false; }
  bool ShowCharacterEdit(TKXCharacterEditFields& Fields) override
  {
    Shown = Fields;
    if (Edit)
      Edit(Fields);
    return Answer;
  }

  bool Answer = true;
  std::function<void(TKXCharacterEditFields&)> Edit;
  std::optional<TKXCharacterEditFields> Shown;
};

class TRichTextSurface : public TFakeSurface {
public:
  TKXTextDialogs* TextDialogs() const override { return Editor; }
  TAnsweringCharacterEdit* Editor = nullptr;
};

QString RtfOf(const QString& Text)
{
  QTextDocument Document;
  QTextCursor Cursor(&Document);
  QTextCharFormat Format;
  Format.setFontFamilies(QStringList{QStringLiteral("Arial")});
  Format.setFontPointSize(12);
  Cursor.insertText(Text, Format);
  return QString::fromLatin1(WriteRtf(Document));
}

class RichLabel : public testing::Test {
protected:
  RichLabel()
  {
    Surface.Label = {100, 60};
    Surface.Editor = &Editor;
    Object = NewDesignObject(TObjectType::otRichLabel, Surface);
    Label = dynamic_cast<TKXRichLabel*>(Object.get());
    Label->SetObjectBounds(5, 5, 40, 8);
    Surface.Modified = false;
  }

  TRichTextSurface Surface;
  TAnsweringCharacterEdit Editor;
  std::unique_ptr<TKXGraphic> Object;
  TKXRichLabel* Label = nullptr;
};

} // namespace

TEST_F(RichLabel, ANewObjectIsAnEmptyTransparentExtendedString)
{
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Label->ObjectName(), QStringLiteral("Extended string"));
  EXPECT_TRUE(Label->Caption().isEmpty());
  EXPECT_TRUE(Label->Transparent());
  for (int Mode : {1, 4, 7})
    EXPECT_TRUE(Label->ShowPropertyEditor(Mode)) << Mode;
  EXPECT_FALSE(Editor.Shown.has_value());
  EXPECT_FALSE(Surface.Modified);
}

// OK takes the text and the fill; the justification comes back either way.
TEST_F(RichLabel, TheEditorsOkTakesTextAndFill)
{
  const QString Rtf = RtfOf(QStringLiteral("가나 Text"));
  Editor.Edit = [&](TKXCharacterEditFields& Fields) {
    Fields.Rtf = Rtf;
    Fields.BothSide = true;
    Fields.FillTransparent = false;
    Fields.FillColor = 0x00FFCC;
  };
  EXPECT_TRUE(Label->ShowPropertyEditor(2));
  ASSERT_TRUE(Editor.Shown.has_value());
  EXPECT_EQ(Editor.Shown->Caption, QStringLiteral("Extended string") + QStringLiteral(" Registration information"));
  EXPECT_FALSE(Editor.Shown->NewText);
  EXPECT_TRUE(Editor.Shown->FillTransparent);
  EXPECT_EQ(Label->Caption(), Rtf);
  EXPECT_FALSE(Label->Transparent());
  EXPECT_EQ(Label->Color(), 0x00FFCC);
  EXPECT_TRUE(Label->mbBothSide);
  EXPECT_TRUE(Surface.Modified);

  // Opened again, the editor starts from the object's text, fill and justification.
  Editor.Edit = [](TKXCharacterEditFields& Fields) { Fields.FillTransparent = true; };
  Label->ShowPropertyEditor(2);
  EXPECT_EQ(Editor.Shown->Rtf, Rtf);
  EXPECT_FALSE(Editor.Shown->FillTransparent);
  EXPECT_EQ(Editor.Shown->FillColor, 0x00FFCC);
  EXPECT_TRUE(Editor.Shown->BothSide);
  EXPECT_TRUE(Label->Transparent());
}

TEST_F(RichLabel, ClosingTheEditorWithoutOkKeepsTextAndFillButMarksTheDesign)
{
  const QString Rtf = RtfOf(QStringLiteral("Kept"));
  Label->SetCaption(Rtf);
  Label->SetTransparent(false);
  Label->SetColor(clYellow);
  Surface.Modified = false;
  Editor.Answer = false;
  Editor.Edit = [](TKXCharacterEditFields& Fields) {
    Fields.Rtf = QStringLiteral("{\\rtf1 other}");
    Fields.FillTransparent = true;
    Fields.BothSide = true;
  };
  EXPECT_TRUE(Label->ShowPropertyEditor(2));
  EXPECT_EQ(Label->Caption(), Rtf);
  EXPECT_FALSE(Label->Transparent());
  EXPECT_EQ(Label->Color(), clYellow);
  EXPECT_TRUE(Label->mbBothSide);
  EXPECT_TRUE(Surface.Modified);
}

// A new object opens an empty editor and takes the size of what was typed;
// cancelled it stays empty, for the main window to remove.
TEST_F(RichLabel, ANewObjectTakesTheSizeOfItsText)
{
  Editor.Edit = [](TKXCharacterEditFields& Fields) { Fields.Rtf = RtfOf(QStringLiteral("A wide line of text")); };
  EXPECT_TRUE(Label->ShowPropertyEditor(3));
  ASSERT_TRUE(Editor.Shown.has_value());
  EXPECT_TRUE(Editor.Shown->NewText);
  EXPECT_TRUE(Editor.Shown->Rtf.isEmpty());
  EXPECT_FALSE(Label->Caption().isEmpty());
  EXPECT_TRUE(Label->Visible());
  EXPECT_TRUE(Label->Transparent());
  EXPECT_EQ(Label->ObjectLeftMM(), 5);
  EXPECT_GT(Label->ObjectWidthMM(), 25);
  EXPECT_LT(Label->ObjectWidthMM(), 60);
  EXPECT_GT(Label->ObjectHeightMM(), 3);
  EXPECT_LT(Label->ObjectHeightMM(), 8);
  // Laid out in its own box, the text keeps to one line.
  TKXPPreview Preview;
  const long double NeededMM =
      Preview.Canvas().RichTextBox(0, 0, Label->ObjectWidthMM(), Label->ObjectHeightMM(), Label->Caption(),
                                   taLeftJustify, tlTop, true, false, true, 1, 0, KXPMillimeters, {}, {}, kxpfsNone);
  EXPECT_LE(NeededMM, Label->ObjectHeightMM() + 0.3L);

  auto Cancelled = NewDesignObject(TObjectType::otRichLabel, Surface);
  Editor.Answer = false;
  Cancelled->ShowPropertyEditor(3);
  EXPECT_TRUE(dynamic_cast<const TKXRichLabel&>(*Cancelled).Caption().isEmpty());
  EXPECT_TRUE(Cancelled->Visible());
}

// The RTF is recorded once as a rich-text box at the object's place on the label.
TEST_F(RichLabel, PrintRecordsTheRtfAsARichTextBox)
{
  const QString Rtf = RtfOf(QStringLiteral("Printed"));
  Label->SetCaption(Rtf);
  Label->SetTransparent(false);
  Label->SetColor(clAqua);
  TKXPPreview Preview;
  Label->Print(Preview, 0, 0, 0, 0);
  const auto* Box = dynamic_cast<const TKXPTextBoxObject*>(Preview.Canvas().LastObject());
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->Caption, Rtf);
  EXPECT_EQ(Box->X(), 500);
  EXPECT_EQ(Box->Y(), 500);
  EXPECT_EQ(Box->X2, 4500);
  EXPECT_EQ(Box->Y2, 1300);
  EXPECT_EQ(Box->Brush.Style, bsSolid);
  EXPECT_EQ(Box->Brush.Color, clAqua);
}

// What this program writes comes back byte for byte, Korean included;
// version-6 designs stored this kind as plain text.
TEST_F(RichLabel, RecordsRoundTripAndOldDesignsGivePlainText)
{
  Label->SetCaption(RtfOf(QStringLiteral("한글 and Latin")));
  Label->SetTransparent(false);
  Label->SetColor(0x123456);
  Label->SetKXFontStyle(TKXFontStyle::kxfsOutLine);
  const TKXRecordBinding* Row = RecordBindingOf(static_cast<uint8_t>(TObjectType::otRichLabel));
  ASSERT_NE(Row, nullptr);
  const QByteArray Written = WriteAll([&](TLittleEndianWriter& Writer) { Row->WriteCurrent(Writer, *Label); });
  TRecordReadContext Context{Surface, ContextAt(430), false, [](int Id) { return Id; }};
  std::unique_ptr<TKXGraphic> Again;
  EXPECT_EQ(ReadAll(Written, [&](TLittleEndianReader& Reader) { Again = Row->ReadCurrent(Reader, Context); }), 0);
  const auto& Read = dynamic_cast<const TKXRichLabel&>(*Again);
  EXPECT_EQ(Read.Caption(), Label->Caption());
  EXPECT_FALSE(Read.Transparent());
  EXPECT_EQ(Read.Color(), 0x123456);
  EXPECT_EQ(Read.ObjectWidthMM(), 40);
  EXPECT_EQ(WriteAll([&](TLittleEndianWriter& Writer) { Row->WriteCurrent(Writer, Read); }).toHex(' '),
            Written.toHex(' '));

  ASSERT_NE(Row->ReadOld6, nullptr);
  std::unique_ptr<TKXGraphic> Old;
  ReadAll(Old6TextFixture(222).Bytes(), [&](TLittleEndianReader& Reader) {
    TRecordReadContext Old6{Surface, Old6ContextAt(222), false, [](int Id) { return Id; }};
    Old = Row->ReadOld6(Reader, Old6);
  });
  EXPECT_EQ(Old->ObjectType(), TObjectType::otLabel);
}

#include "FakeSurface.h"

#include "document/KXDData.h"
#include "document/KXDObjectFactory.h"
#include "document/KXDTextDialogs.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextObjects.h"
#include "support/LinkedRecords.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The field dialog answering as the test says, after Edit changed its fields.
class TFieldDialogs : public TKXTextDialogs {
public:
  bool ShowLabelInfo(TKXLabelDialogFields&) override { return false; }
  bool ShowFxLabelInfo(TKXFxLabelDialogFields&) override { return false; }
  bool ShowFieldInfo(TKXFieldDialogFields& Fields) override
  {
    Shown = Fields;
    if (Edit)
      Edit(Fields);
    return Answer;
  }

  bool Answer = true;
  std::function<void(TKXFieldDialogFields&)> Edit;
  std::optional<TKXFieldDialogFields> Shown;
};

class TDataSurface : public TFakeSurface {
public:
  TKXTextDialogs* TextDialogs() const override { return &Dialogs; }
  TKXDataSource* DataSource() const override { return &Records; }

  mutable TFieldDialogs Dialogs;
  mutable TLinkedRecords Records;
};

QString Person(int Index)
{
  return QString::fromUtf8(TLinkedRecords::Names[Index]);
}

class FieldText : public testing::Test {
protected:
  FieldText() { Surface.Label = {100, 60}; }

  std::unique_ptr<TKXData> NewField(const QString& Name)
  {
    auto Field = std::make_unique<TKXData>(Surface);
    Field->SetObjectBounds(5, 5, 40, 8);
    Field->SetDataField(Name);
    return Field;
  }

  TDataSurface Surface;
};

} // namespace

// The three states of a binding: no data names the field in brackets, data
// without it says so, and data with it shows the current record's value.
TEST_F(FieldText, CaptionFollowsTheLinkedRecords)
{
  const auto Name = NewField("Name");
  const auto Phone = NewField("Phone");
  EXPECT_EQ(Name->Caption(), "[Name]");
  EXPECT_EQ(Phone->Caption(), "[Phone]");
  EXPECT_EQ(Name->ObjectName(), "Field");

  Surface.Records.Link();
  EXPECT_EQ(Name->Caption(), Person(0));
  EXPECT_EQ(Phone->Caption(), "[Phone] ERROR !!");

  Surface.Records.GoTo(5);
  EXPECT_EQ(Name->Caption(), Person(4));
  Surface.Modified = false;
  Surface.Records.GoTo(8);
  EXPECT_EQ(Name->Caption(), Person(7));
  EXPECT_FALSE(Surface.Modified) << "moving through the records changes no design";

  Name->SetDataField("City");
  EXPECT_EQ(Name->Caption(), "Seoul");
  Surface.Records.GoTo(3);
  EXPECT_EQ(Name->Caption(), "") << "a null value shows nothing";

  Surface.Records.Unlink();
  EXPECT_EQ(Name->Caption(), "[City]");
  EXPECT_EQ(Phone->Caption(), "[Phone]");
}

// A field made on a page that links no records at all names its field too.
TEST_F(FieldText, APageWithoutRecordsShowsAndPrintsTheBracketedName)
{
  TFakeSurface Plain;
  TKXData Field(Plain);
  Field.SetDataField("Name");
  EXPECT_EQ(Field.Caption(), "[Name]");
  TKXPPreview Preview;
  Field.Print(Preview, 0, 0, 0, 0);
  const auto* Box = dynamic_cast<const TKXPTextBoxObject*>(Preview.Canvas().LastObject());
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->Caption, "[Name]");
  EXPECT_FALSE(Field.ShowPropertyEditor(2));
}

// The print walk: the records stand on each label's record in turn, and the
// field prints that record's value on that label.
TEST_F(FieldText, EightLabelsFromEightRecordsPrintEightValues)
{
  Surface.Records.Link();
  const auto Name = NewField("Name");
  Name->SetAlignment(taCenter);
  TKXPPreview Preview;
  Name->StartPrint();
  for (int Label = 0; Label < 8; ++Label) {
    Surface.Records.DataSet()->First();
    Surface.Records.DataSet()->MoveBy(Label);
    Name->DataChange();
    Name->Print(Preview, Label * 50.0L, 0, 0, 0);
  }
  QStringList Printed;
  for (const auto& Object : Preview.ActivePage().Objects())
    if (const auto* Box = dynamic_cast<const TKXPTextBoxObject*>(Object.get())) {
      Printed << Box->Caption;
      EXPECT_EQ(Box->Alignment, taCenter);
    }
  QStringList Expected;
  for (int Label = 0; Label < 8; ++Label)
    Expected << Person(Label);
  EXPECT_EQ(Printed, Expected);
}

// The dialog opens only while records are linked; it offers the fields
// without the data file's own columns, and Cancel changes nothing.
TEST_F(FieldText, TheDialogBindsOnlyOnOk)
{
  const auto Field = NewField("Phone");
  EXPECT_FALSE(Field->ShowPropertyEditor(1));
  EXPECT_FALSE(Surface.Dialogs.Shown) << "no records, no dialog";

  Surface.Records.Link();
  Field->SetAutoSize(false);
  Field->SetWordWrap(false);
  Surface.Dialogs.Answer = false;
  Surface.Dialogs.Edit = [](TKXFieldDialogFields& Fields) {
    Fields.CurrentField = "Name";
    Fields.Alignment = 2;
  };
  EXPECT_FALSE(Field->ShowPropertyEditor(2));
  ASSERT_TRUE(Surface.Dialogs.Shown);
  EXPECT_EQ(Surface.Dialogs.Shown->Caption, "Field  Registration information");
  EXPECT_EQ(Surface.Dialogs.Shown->FieldNames, QStringList({"Name", "City"}));
  EXPECT_EQ(Surface.Dialogs.Shown->CurrentField, "Phone");
  EXPECT_EQ(Field->DataField(), "Phone");
  EXPECT_EQ(Field->Alignment(), taLeftJustify);
  EXPECT_FALSE(Field->WordWrap());

  Surface.Dialogs.Answer = true;
  Surface.Modified = false;
  EXPECT_TRUE(Field->ShowPropertyEditor(2));
  EXPECT_EQ(Field->DataField(), "Name");
  EXPECT_EQ(Field->Caption(), Person(0));
  EXPECT_EQ(Field->Alignment(), taRightJustify);
  EXPECT_TRUE(Field->WordWrap()) << "OK wraps whatever text is not sized to fit";
  EXPECT_TRUE(Surface.Modified);

  Surface.Dialogs.Edit = nullptr;
  EXPECT_TRUE(Field->ShowPropertyEditor(1));
  EXPECT_EQ(Surface.Dialogs.Shown->CurrentField, "") << "a new field starts from the first";
}

// The factory makes the kind the load-field tool asks for.
TEST_F(FieldText, TheFactoryMakesFieldTexts)
{
  const auto Made = NewDesignObject(TObjectType::otData, Surface);
  ASSERT_NE(dynamic_cast<TKXData*>(Made.get()), nullptr);
  EXPECT_EQ(Made->ObjectType(), TObjectType::otData);
}

TEST(MergeFieldNames, LeaveOutTheSystemColumnsExactly)
{
  TLinkedRecords Records;
  Records.Link();
  EXPECT_EQ(MergeFieldNames(*Records.DataSet()), QStringList({"Name", "City"}));
}

// Links outlive neither their source nor their object.
TEST(FieldDataLink, EndsWithItsSourceOrItsObject)
{
  auto Records = std::make_unique<TLinkedRecords>();
  Records->Link();
  int Told = 0;
  {
    TFieldDataLink Link;
    Link.OnDataChange = [&Told] { ++Told; };
    Link.SetDataSource(Records.get());
    Link.SetFieldName("Name");
    EXPECT_EQ(Link.DisplayText(), Person(0));
  }
  Records->GoTo(2);
  TFieldDataLink Survivor;
  Survivor.SetDataSource(Records.get());
  Records.reset();
  EXPECT_EQ(Survivor.DataSource(), nullptr);
  EXPECT_FALSE(Survivor.Active());
  EXPECT_EQ(Told, 1);
}

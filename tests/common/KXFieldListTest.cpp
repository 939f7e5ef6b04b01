/*
 * Checks how a field list is turned into SQL column text and how type names map to Access types
 * and combo box positions.
 */
#include "common/KXFieldList.h"

#include <gtest/gtest.h>

TEST(KXFieldList, ColumnListsAndTypeMapping)
{
  TKXFieldList list;
  TKXFieldInfo name;
  name.FieldName = "Name";
  name.FieldType = "VARCHAR";
  name.FieldSize = 50;
  list.Add(name);
  TKXFieldInfo count;
  count.FieldName = "a]b";
  count.FieldType = "LONG";
  list.Add(count);
  // A closing bracket inside a name is doubled, so "a]b" becomes [a]]b]. The size appears for the
  // VARCHAR field, which sets one.
  EXPECT_EQ(FieldListToSQL(&list), "[Name] VARCHAR(50), [a]]b] LONG");
  EXPECT_EQ(FieldListToSQL2(&list), "[Name] , [a]]b] ");
  EXPECT_EQ(FieldListToSQL(nullptr), "");
  // Lookup by name respects case.
  EXPECT_EQ(list.IndexOf("name"), -1);
  EXPECT_EQ(list.IndexOf("Name"), 0);
  EXPECT_EQ(list.IndexOf(list.Items(1)), 1);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);

  EXPECT_EQ(GetTextToAccessType("Image"), "VARCHAR");
  EXPECT_EQ(GetTextToAccessType("Picture"), "");
  EXPECT_EQ(GetFieldTypeToAccessType(TFieldType::ftWideString, 0), "VARCHAR");
  EXPECT_EQ(GetFieldTypeToAccessType(TFieldType::ftString, 20), "VARCHAR(20)");
  EXPECT_EQ(GetFieldTypeToAccessType(TFieldType::ftLargeint, 0), "");
  EXPECT_EQ(GetAccessFieldTypeToComboItemIndex("LOGICAL"), 6);
  // 255 is the answer for a type without a position.
  EXPECT_EQ(GetAccessFieldTypeToComboItemIndex("BINARY"), 255);
}

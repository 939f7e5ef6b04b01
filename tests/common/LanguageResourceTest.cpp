/*
 * Checks the numbered table of interface texts: which numbers have a text, and that selected
 * entries are kept character for character. Numbers without an entry give empty text instead of
 * failing.
 */
#include "common/KXLanguageResource.h"

#include <gtest/gtest.h>

TEST(LanguageResource, NumbersOutsideTheTableGiveEmptyText)
{
  for (int id : {0, -1, 37, 38, 39, 305, 100000})
    EXPECT_EQ(LanguageText(id), QString()) << id;

  int entries = 0;
  // The range reaches past both ends of the table. The count fits numbers 1 to 304 without the
  // gaps 37, 38 and 39: 304 - 3 = 301.
  for (int id = -5; id <= 310; ++id)
    if (!LanguageText(id).isEmpty())
      ++entries;
  EXPECT_EQ(entries, 301);
}

TEST(LanguageResource, EntriesKeepTheirExactTexts)
{
  struct TEntryCase {
    int Id;
    QString Text;
  };
  // Leading and trailing spaces, the mix of \r and \r\n, and repeated texts such as 40 and 73
  // belong to the entries and must survive edits.
  const TEntryCase cases[] = {
      {1, u"Arial"_qs},
      {3, u"Question"_qs},
      {10, u"달력 클립아트"_qs},
      {15, u" Registration information"_qs},
      {17, u"Memo "_qs},
      {22, u"CD Disc 레이아웃"_qs},
      {29, u"우편번호 바코드"_qs},
      {34, u"The edits are in the location you want to copy.\r\nDo you want to ignore the existing content and "
           u"overwrite it?"_qs},
      {35, u"There is a label with edits.\rDo you want to ignore the existing content and overwrite it?"_qs},
      {36, u"A deleted page cannot be restored.\rDo you really want to delete this page?"_qs},
      {40, u"General"_qs},
      {51, u"Fill space in front of the number with \"0\" to match number of digits."_qs},
      {73, u"General"_qs},
      {118, u"page: %d,  label: %d working..."_qs},
      {215, u"Office supplies"_qs},
      {216, u"Office supplies"_qs},
      {242, u"Transportation "_qs},
      {304, u"Close"_qs},
  };
  for (const TEntryCase& entry : cases)
    EXPECT_EQ(LanguageText(entry.Id), entry.Text) << entry.Id;

  EXPECT_TRUE(LanguageText(2).startsWith(u"더 최신 버젼으로"_qs));
  EXPECT_EQ(LanguageText(2).count(u"\r\n"_qs), 2);
}

#include "printengine/KXPPageChoice.h"

#include <gtest/gtest.h>

// Pages as a user types them become ranges the print system takes: closed,
// ascending and apart, whatever order, overlap or spacing was typed, with
// open ends running to the last sheet or from the first.
TEST(KXPPageChoice, TypedPagesBecomeClosedAscendingRanges)
{
  struct TCase {
    const char* Typed;
    int Sheets;
    const char* Ranges;
  };
  const TCase Cases[] = {
      {"2", 3, "2-2"},       {"2-3", 3, "2-3"},     {"1,3", 3, "1-1,3-3"},
      {"3-", 5, "3-5"},      {"-2", 5, "1-2"},      {" 2 - 3 , 5 ", 5, "2-3,5-5"},
      {"3,1", 3, "1-1,3-3"}, {"1-2,2-3", 3, "1-3"}, {"1,2", 3, "1-2"},
      {"3-", 3, "3-3"},      {"1-", 1, "1-1"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    const TKXPPageChoice Choice = ReadPageChoice(QString::fromLatin1(Case.Typed), Case.Sheets);
    EXPECT_EQ(Choice.Problem, QString());
    EXPECT_EQ(Choice.Ranges, QLatin1String(Case.Ranges));
  }
}

// Pages the print cannot have are refused, naming what was typed and what
// may be typed for the print's sheets; nothing is left to send.
TEST(KXPPageChoice, PagesThePrintCannotHaveAreRefusedNamingWhatMayBeTyped)
{
  struct TCase {
    const char* Typed;
    int Sheets;
    const char* Problem;
  };
  const TCase Cases[] = {
      {"", 3,
       "No pages were typed in the printer setting's \"Pages\" box. This print has 3 sheets: choose pages from 1 to 3 "
       "in the printer setting, for example 2, 2-3, 1,3 or 3-."},
      {"-", 2,
       "The pages \"-\" chosen in the printer setting cannot be read as pages. This print has 2 sheets: choose pages "
       "from 1 to 2 in the printer setting, for example 2, 1-2, 1,2 or 2-."},
      {"1,,3", 3, "The pages \"1,,3\" chosen in the printer setting cannot be read as pages."},
      {"1 3", 3, "The pages \"1 3\" chosen in the printer setting cannot be read as pages."},
      {"99999999999", 3, "The pages \"99999999999\" chosen in the printer setting cannot be read as pages."},
      {"0-2", 3, "The pages \"0-2\" chosen in the printer setting name page 0, but pages count from 1."},
      {"3-2", 3, "The pages \"3-2\" chosen in the printer setting run backwards from 3 to 2."},
      {"2", 1,
       "The pages \"2\" chosen in the printer setting go up to page 2. This print has 1 sheet: choose page 1 in the "
       "printer setting, typed 1 or 1-."},
      {"1,4-", 3, "The pages \"1,4-\" chosen in the printer setting go up to page 4."},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Typed);
    const TKXPPageChoice Choice = ReadPageChoice(QString::fromLatin1(Case.Typed), Case.Sheets);
    EXPECT_TRUE(Choice.Problem.startsWith(QLatin1String(Case.Problem))) << Choice.Problem.toStdString();
    EXPECT_EQ(Choice.Ranges, QString());
  }
}

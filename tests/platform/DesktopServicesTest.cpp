#include "platform/DesktopServices.h"
#include "support/NamedChild.h"

#include <gtest/gtest.h>

TEST(SystemDesktopServices, EndingAProgramEndsEveryProcessOfThatNameAndNoOther)
{
  TNamedChild First("sleep", "Vm%1Ended", {"30"});
  TNamedChild Second("sleep", "Vm%1Ended", {"30"});
  TNamedChild Other("sleep", "Vm%1Kept", {"30"});
  ASSERT_GT(First.Id(), 0);
  ASSERT_GT(Second.Id(), 0);
  ASSERT_GT(Other.Id(), 0);

  TSystemDesktopServices Desktop;
  // The start of a name is not the name.
  Desktop.EndProgram(First.Name().chopped(5));
  EXPECT_EQ(First.Process().state(), QProcess::Running);

  Desktop.EndProgram(First.Name());
  EXPECT_TRUE(First.Ended());
  EXPECT_TRUE(Second.Ended());
  EXPECT_EQ(Other.Process().state(), QProcess::Running);
}

/*
 * Checks two path helpers by plain string comparison: one turns stored backslash paths into
 * forward-slash ones, the other joins a relative path to a base folder or returns an empty string.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

TEST(Paths, StoredWindowsPathsReadWithForwardSlashes)
{
  EXPECT_EQ(PathFromStored("C:\\Users\\kim\\Documents\\a.kvf"), "C:/Users/kim/Documents/a.kvf");
  EXPECT_EQ(PathFromStored("\\\\server\\share\\data.mdb"), "//server/share/data.mdb");
  EXPECT_EQ(PathFromStored("Image\\logo.png"), "Image/logo.png");
  EXPECT_EQ(PathFromStored("/already/fine"), "/already/fine");
}

TEST(Paths, RelativePathsAreConfinedToTheirFolder)
{
  struct TCase {
    const char* Relative;
    // Empty means refused: "sub/../c.txt" resolves inside the base and passes, "sub/../../evil"
    // climbs out.
    const char* Expected;
  };
  const TCase cases[] = {
      {"a.txt", "/base/dir/a.txt"},
      {"sub\\b.txt", "/base/dir/sub/b.txt"},
      {"sub/../c.txt", "/base/dir/c.txt"},
      {"./d.txt", "/base/dir/d.txt"},
      {"../evil", ""},
      {"sub/../../evil", ""},
      {"..\\evil", ""},
      {"/etc/passwd", ""},
      {"\\etc\\passwd", ""},
      {"C:\\Windows\\x.dll", ""},
      {"c:evil", ""},
      {"\\\\server\\share\\x", ""},
  };
  for (const TCase& testCase : cases)
    EXPECT_EQ(ConfinedPath("/base/dir/", testCase.Relative), testCase.Expected) << testCase.Relative;
  // This resolves to "/base/dir2/x", which begins with the base's text, so a bare prefix
  // comparison would wrongly accept it.
  EXPECT_EQ(ConfinedPath("/base/dir", "../dir2/x"), "");
  EXPECT_EQ(ConfinedPath("", "a.txt"), "");
}

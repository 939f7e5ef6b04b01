/*
 * Checks how the shapes of a mixed label stock are read from the catalogue database into
 * slash-terminated lists, and how the codes of landscape stocks are loaded from an ini file.
 * Several tests build a small TA131 table in a temporary folder, fill it with rows for label 7 and
 * compare the lists ReadMixLBLInfo returns, while others read the built catalogue. MakeCatalogue
 * has to run before AddShape, which inserts into the new table over the same connection.
 */
#include "platform/db/DbConnection.h"
#include "shell/KXStockCatalogue.h"
#include "support/Oracles.h"
#include "support/ScopedState.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StockCatalogueTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(FFolder.isValid()); }

  // A catalogue of an older layout: TA131 with only the columns given.
  void MakeCatalogue(const QString& ExtraColumns)
  {
    // SQLite takes a zero-length file for an empty database, so the table below is the first thing
    // in it.
    WriteTestFile(FFolder.filePath("old.sqlite"), "");
    FCatalogue.Open(FFolder.filePath("old.sqlite"));
    // ExtraColumns goes in just before the closing bracket, so it is either empty or starts with a
    // comma.
    FCatalogue.Execute("CREATE TABLE TA131 (MIXD_NOXX AUTOINCREMENT PRIMARY KEY, LABL_NOXX LONG, LABL_TYPE LONG, "
                       "MAGN_LEFT DOUBLE, MAGN_TOPX DOUBLE, LABL_WIDT DOUBLE, LABL_HIGT DOUBLE, ROND_WIDT DOUBLE, "
                       "ROND_HIGT DOUBLE, HOLE_TYPE LONG, HOLE_LEFT DOUBLE, HOLE_TOPX DOUBLE, HOLE_WIDT DOUBLE, "
                       "HOLE_HIGT DOUBLE, HOLO_WIDT DOUBLE, HOLO_HIGT DOUBLE" +
                       ExtraColumns + ")");
  }
  // Adds one row for label 7, the number the tests pass to ReadMixLBLInfo. A key of Extra serves
  // both as column and as placeholder name, so it must be a column MakeCatalogue created.
  void AddShape(int Style, double Left, const QVariantMap& Extra = {})
  {
    QString columns = "LABL_NOXX, LABL_TYPE, MAGN_LEFT";
    QString values = "7, :style, :left";
    for (auto it = Extra.cbegin(); it != Extra.cend(); ++it) {
      columns += ", " + it.key();
      values += ", :" + it.key();
    }
    QVariantMap params = Extra;
    params.insert("style", Style);
    params.insert("left", Left);
    FCatalogue.Execute("INSERT INTO TA131 (" + columns + ") VALUES (" + values + ")", params);
  }

  QTemporaryDir FFolder;
  TDbConnection FCatalogue;
};

} // namespace

TEST_F(StockCatalogueTest, MixedStockOfTheCatalogueListsOneValuePerShape)
{
  FCatalogue.Open(CatalogueFilePath());
  const TKXMixedShapes shapes = ReadMixLBLInfo(FCatalogue, 1);
  EXPECT_EQ(shapes.Count, 3);
  EXPECT_EQ(shapes.Info.Style, "1/1/3/");
  EXPECT_EQ(shapes.Info.Left, "10/110/55/");
  EXPECT_EQ(shapes.Info.Width, "90/90/100/");
  EXPECT_EQ(shapes.Info.HoleStyle, "0/0/3/");
  EXPECT_EQ(shapes.Info.HoleLeft, "0/0/41.5/");
  EXPECT_EQ(shapes.Info.ImageName, "");
  EXPECT_EQ(shapes.MixdNoxx, "1/2/3/");
  // Shapes are counted from 1, so 3 picks the third entry of each list, here the hole at 41.5.
  const TKXMixLBLInfo round = SetOneMixLblInfo(shapes.Info, 3);
  EXPECT_EQ(MixItemToFloat(round.HoleLeft), 41.5L);
}

TEST_F(StockCatalogueTest, NumbersAreWrittenWithAPointWhateverTheLocale)
{
  // German writes a decimal comma, so a number formatted by the default locale would show up as
  // 0,1 in the list.
  const TScopedDefaultLocale German(QLocale(QLocale::German, QLocale::Germany));
  MakeCatalogue("");
  AddShape(1, 0.1);
  AddShape(2, 1234.5678);
  const TKXMixedShapes shapes = ReadMixLBLInfo(FCatalogue, 7);
  EXPECT_EQ(shapes.Info.Left, "0.1/1234.5678/");
  // The cast widens the double nearest to 0.1; the literal 0.1L can differ from it where long
  // double is more precise.
  EXPECT_EQ(MixItemToFloat(ListItem(shapes.Info.Left, 1)), static_cast<long double>(0.1));
  EXPECT_EQ(MixItemToFloat("1234,5678"), MixItemToFloat("1234.5678"));
}

TEST_F(StockCatalogueTest, ShapeOrderFollowsSortOrderOnlyWhenTheFirstRowHasOne)
{
  struct TCase {
    const char* What;
    QString Columns;
    QList<QVariantMap> Extras;
    QString Left;
  };
  // Lefts 1, 2, 3 with sort values 3, 1, 2 come out as 2/3/1/. In the middle case the first row
  // has no sort value, so the 1 and 0 after it are ignored and the rows stay as inserted.
  const TCase cases[] = {
      {"no SORT_ORDR column", "", {{}, {}, {}}, "1/2/3/"},
      {"empty first sort value", ", SORT_ORDR LONG", {{}, {{"SORT_ORDR", 1}}, {{"SORT_ORDR", 0}}}, "1/2/3/"},
      {"sorted", ", SORT_ORDR LONG", {{{"SORT_ORDR", 3}}, {{"SORT_ORDR", 1}}, {{"SORT_ORDR", 2}}}, "2/3/1/"},
  };
  for (const TCase& c : cases) {
    // Each case needs TA131 with its own columns, so the old file goes before the table is created
    // again.
    FCatalogue.Close();
    QFile::remove(FFolder.filePath("old.sqlite"));
    MakeCatalogue(c.Columns);
    for (int i = 0; i < c.Extras.size(); ++i)
      AddShape(1, i + 1, c.Extras[i]);
    EXPECT_EQ(ReadMixLBLInfo(FCatalogue, 7).Info.Left, c.Left) << c.What;
  }
}

TEST_F(StockCatalogueTest, PictureNamesComeFromPictureShapesOnly)
{
  MakeCatalogue(", IMAG_PATH VARCHAR(255)");
  AddShape(4, 1, {{"IMAG_PATH", "a.png"}});
  // Style 1 is no picture, so its name is left out without an empty entry: b.png is the second
  // name though it belongs to the third shape.
  AddShape(1, 2, {{"IMAG_PATH", "ignored.png"}});
  AddShape(4, 3, {{"IMAG_PATH", "b.png"}});
  EXPECT_EQ(ReadMixLBLInfo(FCatalogue, 7).Info.ImageName, "a.png/b.png/");

  FCatalogue.Execute("DELETE FROM TA131");
  AddShape(4, 1, {{"IMAG_PATH", " "}});
  AddShape(4, 2, {{"IMAG_PATH", ""}});
  EXPECT_EQ(ReadMixLBLInfo(FCatalogue, 7).Info.ImageName, "") << "only empty names of picture shapes";
}

TEST_F(StockCatalogueTest, LandscapeCodesMatchExactlyAfterTrimming)
{
  // The lower-case section and key are still found, whereas the codes themselves are compared with
  // case.
  WriteTestFile(FFolder.filePath("SO.ini"), "[code]\r\ncnt=2\r\n1= QV-LAND2 \r\n2=7054TQ\r\n");
  const TKXLandscapeCodes codes = TKXLandscapeCodes::Load(FFolder.path());
  EXPECT_TRUE(codes.Contains("QV-LAND2"));
  EXPECT_TRUE(codes.Contains(" 7054TQ "));
  EXPECT_FALSE(codes.Contains("7054tq"));
  EXPECT_FALSE(codes.Contains("5160"));
  EXPECT_TRUE(TKXLandscapeCodes::Load(FFolder.filePath("nowhere")).Codes().isEmpty());
  WriteTestFile(FFolder.filePath("SO.ini"), "[CODE]\r\n1=QV-LAND2\r\n");
  EXPECT_FALSE(TKXLandscapeCodes::Load(FFolder.path()).Contains("QV-LAND2")) << "without CNT nothing is listed";
  EXPECT_TRUE(TKXLandscapeCodes::Load(QFileInfo(CatalogueFilePath()).dir().filePath("../..")).Contains("QV-LAND2"));
}

TEST(BuiltCatalogue, HoldsNoCompaniesOrTypesThatDifferOnlyInCase)
{
  REQUIRE_ORACLE(QFile::exists(CatalogueFilePath()), "the built catalogue");
  TDbConnection Catalogue;
  Catalogue.Open(CatalogueFilePath());
  // Each query returns rows only where its rule is broken, so an empty result passes. Two
  // companies differing only in case fall into one LOWER group with a count of 2; types are
  // grouped within their company, and the last query finds types used in TA130 that TA120 lacks.
  for (const char* Twins :
       {"SELECT LOWER(COMP_NAME) FROM TA110 GROUP BY LOWER(COMP_NAME) HAVING COUNT(*) > 1",
        "SELECT COMP_NOXX, LOWER(TYPE_NAME) FROM TA120 GROUP BY COMP_NOXX, LOWER(TYPE_NAME) HAVING COUNT(*) > 1",
        "SELECT TYPE_NOXX FROM TA130 WHERE TYPE_NOXX NOT IN (SELECT TYPE_NOXX FROM TA120)"}) {
    QSqlQuery Query = Catalogue.Select(Twins);
    // The streamed value is read only on failure, when next() has moved to the offending row.
    EXPECT_FALSE(Query.next()) << Twins << ": " << Query.value(0).toString().toStdString();
  }
}

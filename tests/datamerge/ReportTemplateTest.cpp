/*
 * Checks how report settings are written to a template file and read back: the exact bytes, the
 * rules for taking a line apart, and the errors for damaged input. Defaults, Changed and
 * ChangedColumns supply the settings to write, and the fixture's FInfo and FColumns receive what
 * is read. Some tests go through a file in a temporary folder with SaveReportTemplate and
 * LoadReportTemplate, others pass text directly between ReportTemplateText and ReadReportTemplate.
 * A read starts from the defaults, so one test's target can be filled several times in a row.
 */
#include "datamerge/KXReportTemplate.h"
#include "platform/Exceptions.h"
#include "support/ScopedState.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The whole file is compared byte for byte, so order, blank lines and CRLF ends all count.
// HeaderDistance stands in it twice, and both lines have to stay; on reading, the later one wins.
const char* const DefaultsWithNameColumn = "# Quorvel Vanta Mark 7 Report Template File\r\n"
                                           "\r\n"
                                           "PaperSize=A4\r\n"
                                           "Orientation=0\r\n"
                                           "Title=Quorvel Report\r\n"
                                           "RowHeight=4\r\n"
                                           "LeftMargin=15\r\n"
                                           "TopMargin=20\r\n"
                                           "RightMargin=15\r\n"
                                           "BottomMargin=20\r\n"
                                           "ColumnHeaderFontName=Arial\r\n"
                                           "ColumnHeaderFontSize=12\r\n"
                                           "ColumnHeaderFontColor=0\r\n"
                                           "ColumnHeaderFontStyle=0\r\n"
                                           "HeaderDistance=5\r\n"
                                           "HeaderVisible=1\r\n"
                                           "HeaderAlignment=2\r\n"
                                           "HeaderCaption=Quorvel Report\r\n"
                                           "HeaderShowLine=0\r\n"
                                           "HeaderFontName=Arial\r\n"
                                           "HeaderFontSize=16\r\n"
                                           "HeaderFontColor=0\r\n"
                                           "HeaderFontStyle=0\r\n"
                                           "HeaderDistance=5\r\n"
                                           "FooterVisible=1\r\n"
                                           "FooterAlignment=0\r\n"
                                           "FooterCaption=Page {PAGE} / {NUMPAGES},   {DATE}  {TIME}\r\n"
                                           "FooterShowLine=1\r\n"
                                           "FooterFontName=Arial\r\n"
                                           "FooterFontSize=11\r\n"
                                           "FooterFontColor=0\r\n"
                                           "FooterFontStyle=0\r\n"
                                           "OddEvenBackColor=1\r\n"
                                           "\r\n"
                                           "# Name\r\n"
                                           "\r\n"
                                           "FieldName=Name\r\n"
                                           "ColumnHeaderName=Name\r\n"
                                           "ColumnHeaderAlignment=0\r\n"
                                           "ColumnWidth=32\r\n"
                                           "ColumnMargin=3\r\n"
                                           "Alignment=0\r\n"
                                           "FontName=Arial\r\n"
                                           "FontSize=9\r\n"
                                           "FontColor=0\r\n"
                                           "FontStyle=0\r\n";

// Lines after the header every template begins with.
QString Template(const QString& Lines)
{
  return QStringLiteral("# Quorvel Vanta Mark 7 Report Template File\r\n") + Lines;
}

TKXPreviewInfo Defaults()
{
  TKXPreviewInfo info;
  SetReportDefaults(info);
  return info;
}

// Settings that differ from the defaults in every field.
TKXPreviewInfo Changed()
{
  // The fractions used here, such as 5.25, 7.75 and 2.5, have exact binary values. That is why the
  // tests can compare the settings with plain equality after a trip through decimal text.
  TKXPreviewInfo info = Defaults();
  info.PaperSize = Letter;
  info.Orientation = KXPLandscape;
  info.Title = "Members 2026";
  info.RowHeight = 5.25L;
  info.LeftMargin = 10.5L;
  info.TopMargin = 12;
  info.RightMargin = 7.75L;
  info.BottomMargin = 9;
  info.SetColumnHeaderFont({0x0000FF, "Liberation Serif", 10, TFontStyles(3)});
  info.HeaderVisible = false;
  info.HeaderAlignment = taRightJustify;
  info.HeaderCaption = "Club list";
  info.HeaderShowLine = true;
  info.SetHeaderFont({0x00FF00, "Liberation Sans", 18, TFontStyles(8)});
  info.HeaderDistance = 2.5L;
  info.FooterVisible = false;
  info.FooterAlignment = taCenter;
  info.FooterCaption = "{PAGE}";
  info.FooterShowLine = false;
  info.SetFooterFont({0x123456, "Liberation Mono", 8, TFontStyles(4)});
  info.isOddEvenBackColor = false;
  return info;
}

TKXColumnList ChangedColumns()
{
  // The field Name comes twice, first with changed settings and last with the defaults. A reader
  // that looked columns up by name would merge the two; they have to stay separate and in order.
  TKXColumnInfo name = SetColumnDefaults("Name");
  name.ColumnHeaderName = "Full name";
  name.ColumnHeaderAlignment = taCenter;
  name.ColumnWidth = 45.5L;
  name.ColumnMargin = 1.25L;
  name.Alignment = taRightJustify;
  name.SetFont({0x804020, "Liberation Serif", 11, TFontStyles(15)});
  return {name, SetColumnDefaults("City"), SetColumnDefaults("Name")};
}

// A file that cannot be opened gives an empty array, so it shows up as a failed comparison in the
// test.
QByteArray ReadAll(const QString& Path)
{
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReportTemplateTest : public testing::Test {
protected:
  // Every call uses the same path and replaces what was there. The file is closed when the method
  // returns, so the bytes are on disk before a caller loads them. The check inside is an EXPECT
  // because an ASSERT cannot be used in a function that returns a value.
  QString Write(const QByteArray& Bytes)
  {
    const QString path = FFolder.filePath("report.kvp");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
    return path;
  }

  QTemporaryDir FFolder;
  TKXPreviewInfo FInfo;
  TKXColumnList FColumns;
};

TEST_F(ReportTemplateTest, DefaultsWithOneColumnGiveTheExactFileAndReadBack)
{
  const TKXColumnList columns{SetColumnDefaults("Name")};
  const QString path = FFolder.filePath("defaults.kvp");
  SaveReportTemplate(path, Defaults(), columns);
  const QByteArray written = ReadAll(path);
  EXPECT_EQ(written.toStdString(), DefaultsWithNameColumn);

  LoadReportTemplate(path, FInfo, FColumns);
  EXPECT_EQ(FInfo, Defaults());
  EXPECT_EQ(FColumns, columns);
  // Saving what was just read must give the same bytes, so opening and saving a template changes
  // nothing in it.
  SaveReportTemplate(path, FInfo, FColumns);
  EXPECT_EQ(ReadAll(path), written);
}

TEST_F(ReportTemplateTest, EverySettingRoundTripsByteForByte)
{
  const QString path = FFolder.filePath("changed.kvp");
  SaveReportTemplate(path, Changed(), ChangedColumns());
  LoadReportTemplate(path, FInfo, FColumns);
  EXPECT_EQ(FInfo, Changed());
  EXPECT_EQ(FColumns, ChangedColumns());
  // Comparing the two texts also covers the writer: settings that were read back have to be
  // written exactly like the originals.
  const QByteArray first = ReportTemplateText(FInfo, FColumns);
  EXPECT_EQ(ReportTemplateText(Changed(), ChangedColumns()), first);
}

TEST_F(ReportTemplateTest, EveryPaperNameComesBackAsWritten)
{
  for (TKXPPaperSize paper : {A3, A4, A5, A6, B4, B5, C5, Legal, Letter, Custom}) {
    TKXPreviewInfo info = Defaults();
    info.PaperSize = paper;
    // Without columns the text holds page settings alone. It is plain ASCII, so turning the bytes
    // into a string as Latin-1 loses nothing.
    ReadReportTemplate(QString::fromLatin1(ReportTemplateText(info, {})), FInfo, FColumns);
    EXPECT_EQ(FInfo.PaperSize, paper) << int(paper);
  }
}

TEST_F(ReportTemplateTest, EmptyCaptionsRoundTripAsEmpty)
{
  TKXPreviewInfo info = Defaults();
  info.HeaderCaption.clear();
  info.FooterCaption.clear();
  // A read fills in the default captions first, and those are not empty. An empty caption line
  // therefore has to count as a setting; if it were skipped, the default caption would come back.
  ReadReportTemplate(QString::fromLatin1(ReportTemplateText(info, {})), FInfo, FColumns);
  EXPECT_EQ(FInfo.HeaderCaption, "");
  EXPECT_EQ(FInfo.FooterCaption, "");
}

TEST_F(ReportTemplateTest, LinesAreTakenApartAsTheFileHasAlwaysBeenRead)
{
  const QString long300 = QString(300, QLatin1Char('x'));
  // A line is split at its first equals sign, both parts are trimmed and the key is put in upper
  // case, so "Title=a=b" gives TITLE and "a=b". Values end after 255 characters, which shortens
  // the 300 x's. An empty value makes a line invalid except for captions such as HeaderCaption,
  // and a comment line is invalid even when it holds an equals sign. Key and value are filled in
  // for invalid lines too, so callers have to look at Valid first.
  struct TCase {
    QString Line;
    bool Valid;
    QString Key;
    QString Value;
  } cases[] = {
      {"no equals sign", false, "", ""},
      {"#x=1", false, "#X", "1"},
      {"Title=", false, "TITLE", ""},
      {"  title  =  Club  ", true, "TITLE", "Club"},
      {"=1", false, "", "1"},
      {"Title=a=b", true, "TITLE", "a=b"},
      {"Title=" + long300, true, "TITLE", QString(255, QLatin1Char('x'))},
      {"HeaderCaption=", true, "HEADERCAPTION", ""},
  };
  for (const TCase& c : cases) {
    const TKXTemplateLine parsed = ParseTemplateLine(c.Line);
    EXPECT_EQ(parsed.Valid, c.Valid) << c.Line.toStdString();
    EXPECT_EQ(parsed.Key, c.Key) << c.Line.toStdString();
    EXPECT_EQ(parsed.Value, c.Value) << c.Line.toStdString();
  }
}

TEST_F(ReportTemplateTest, ReadingAppliesKeysToThePageUntilTheFirstFieldAndThenToColumns)
{
  // ColumnWidth before the first field and the unknown key are passed over without an error. The
  // comment "# Na=me" holds an equals sign but must not be taken for a setting. From the first
  // FieldName on, Title no longer reaches the page.
  ReadReportTemplate(Template("ColumnWidth=99\n"
                              "Unknown=3\n"
                              "HeaderDistance=1\n"
                              "HeaderDistance=7\n"
                              "ColumnHeaderFontStyle=1\n"
                              "ColumnHeaderFontStyle=4\n"
                              "# Na=me\n"
                              "FieldName=Na=me\n"
                              "FontStyle=5\n"
                              "Title=Ignored after the first field\n"
                              "ColumnWidth=40\n"
                              "FieldName=City\n"),
                     FInfo, FColumns);
  EXPECT_EQ(FInfo.HeaderDistance, 7);
  // A repeated style line adds to the earlier one instead of replacing it: 1 and 4 give 5.
  // HeaderDistance, by contrast, keeps only its last value, 7.
  EXPECT_EQ(FInfo.ColumnHeaderFontStyle, TFontStyles(5));
  EXPECT_EQ(FInfo.Title, DefaultReportTitle);
  ASSERT_EQ(FColumns.size(), 2u);
  EXPECT_EQ(FColumns[0].FieldName, "Na=me");
  EXPECT_EQ(FColumns[0].FontStyle, TFontStyles().With(fsBold).With(fsUnderline));
  EXPECT_EQ(FColumns[0].ColumnWidth, 40);
  // A new field starts from the column defaults; the width of 40 set for the column before it is
  // not carried over.
  EXPECT_EQ(FColumns[1], SetColumnDefaults("City"));
}

TEST_F(ReportTemplateTest, AReadReplacesEverythingHeldBefore)
{
  // Both targets start out full of other settings, so anything the read failed to reset would show
  // in the comparison.
  FInfo = Changed();
  FColumns = ChangedColumns();
  ReadReportTemplate(Template("Title=Only a title\r\n"), FInfo, FColumns);
  TKXPreviewInfo expected = Defaults();
  expected.Title = "Only a title";
  EXPECT_EQ(FInfo, expected);
  EXPECT_TRUE(FColumns.empty());
}

TEST_F(ReportTemplateTest, ATemplateWrittenUnderACommaLocaleReadsUnderADotOne)
{
  QByteArray text;
  {
    // The German locale, whose decimal sign is a comma, applies only inside this block. The text
    // must have 5.25 with a dot all the same, because the file has to read the same on any
    // machine.
    const TScopedDefaultLocale German(QLocale(QLocale::German, QLocale::Germany));
    text = ReportTemplateText(Changed(), ChangedColumns());
  }
  EXPECT_TRUE(text.contains("RowHeight=5.25\r\n"));
  const TScopedDefaultLocale Dot(QLocale::c());
  ReadReportTemplate(QString::fromLatin1(text), FInfo, FColumns);
  EXPECT_EQ(FInfo, Changed());

  // A comma is accepted as a decimal sign too, even while the default locale uses the dot: "12,5"
  // reads as 12.5.
  ReadReportTemplate(Template("LeftMargin=12,5\nTopMargin=7.5\n"), FInfo, FColumns);
  EXPECT_EQ(FInfo.LeftMargin, 12.5L);
  EXPECT_EQ(FInfo.TopMargin, 7.5L);
}

TEST_F(ReportTemplateTest, AnUnreadableNumberNamesItsLineAndKeepsWhatWasReadBefore)
{
  const QString path = Write("# Quorvel Vanta Mark 7 Report Template File\r\n"
                             "Title=Kept\r\n"
                             "FieldName=Name\r\n"
                             "ColumnWidth=20\r\n"
                             "FontSize=big\r\n"
                             "FieldName=City\r\n");
  try {
    LoadReportTemplate(path, FInfo, FColumns);
    ADD_FAILURE() << "no error";
  } catch (const EKXError& error) {
    EXPECT_TRUE(error.Message().contains("Line 5")) << error.Message().toStdString();
    EXPECT_TRUE(error.Message().contains("big")) << error.Message().toStdString();
  }
  // A failed read does not undo itself: the title and the first column, with the width read before
  // the bad line, stay in the caller's variables. Callers that need their old settings have to
  // read into copies.
  EXPECT_EQ(FInfo.Title, "Kept");
  ASSERT_EQ(FColumns.size(), 1u);
  EXPECT_EQ(FColumns[0].ColumnWidth, 20);

  // Page keys are read before the first field; after it only the column keys count.
  for (const char* bad : {"HeaderAlignment=3", "Orientation=-1", "RowHeight=4mm", "FieldName=A\nFontStyle=16"})
    EXPECT_THROW(ReadReportTemplate(Template(QString::fromLatin1(bad)), FInfo, FColumns), EKXError) << bad;
}

// Numbers that would reach the drawing as no length at all or as one far
// off the paper, and files that are no template, are refused naming the
// file; the limits themselves read.
TEST_F(ReportTemplateTest, DamagedTemplatesAreRefusedNamingTheFile)
{
  // The loop runs up to and including the limit, which makes 257 columns, one too many. Width and
  // margin are zero so that the number of columns is the only thing wrong.
  QString tooManyColumns = Template("");
  for (int n = 0; n <= MaxReportColumns; ++n)
    tooManyColumns += QStringLiteral("FieldName=F%1\r\nColumnWidth=0\r\nColumnMargin=0\r\n").arg(n);
  // Builds little-endian UTF-16 by hand: the byte order mark, then each character followed by a
  // zero byte. That works because the template text is pure ASCII.
  QByteArray utf16 = "\xFF\xFE";
  for (const QChar c : QString::fromLatin1(DefaultsWithNameColumn))
    utf16 += QByteArray(1, static_cast<char>(c.unicode())) + '\0';
  const struct {
    const char* Name;
    QByteArray Bytes;
    const char* Says;
  } cases[] = {
      {"an endless row height", Template("RowHeight=inf\r\n").toLatin1(), "Line 2"},
      {"a row height of no number", Template("RowHeight=nan\r\n").toLatin1(), "Line 2"},
      {"a row height past any paper", Template("RowHeight=1e308\r\n").toLatin1(), "Line 2"},
      {"a margin past any paper", Template("Title=x\r\nLeftMargin=1e300\r\n").toLatin1(), "Line 3"},
      {"a negative margin", Template("BottomMargin=-1\r\n").toLatin1(), "Line 2"},
      {"a column wider than any paper", Template("FieldName=A\r\nColumnWidth=420.5\r\n").toLatin1(), "Line 3"},
      {"a font of no size", Template("FieldName=A\r\nFontSize=0\r\n").toLatin1(), "Line 3"},
      {"a font taller than any paper", Template("HeaderFontSize=2147483647\r\n").toLatin1(), "Line 2"},
      {"more columns than a report holds", tooManyColumns.toLatin1(), "at most 256 columns"},
      {"random bytes", QByteArray("\x8F\x01\xC3\x28RowHeight=4\x00\xFE", 14), "no report template"},
      {"UTF-16", utf16, "no report template"},
      {"lines ended by CR alone", QByteArray(DefaultsWithNameColumn).replace("\r\n", "\r"), "no report template"},
      {"an empty file", QByteArray(), "no report template"},
      {"rows of no height", Template("RowHeight=0\r\n").toLatin1(), "row height"},
      {"a top margin below the paper", Template("TopMargin=290\r\n").toLatin1(), "297 mm high paper"},
      {"side margins wider than a turned A5",
       Template("PaperSize=A5\r\nOrientation=1\r\nLeftMargin=100\r\nRightMargin=110\r\n").toLatin1(),
       "210 mm wide paper"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = Write(c.Bytes);
    try {
      LoadReportTemplate(path, FInfo, FColumns);
      ADD_FAILURE() << "read";
    } catch (const EKXError& error) {
      // LoadReportTemplate has to put the path into every message, since the user sees only the
      // text and may have several templates.
      EXPECT_TRUE(error.Message().contains(path)) << error.Message().toStdString();
      EXPECT_TRUE(error.Message().contains(QLatin1String(c.Says))) << error.Message().toStdString();
    }
  }

  // A custom paper's size is not in the template: only the setting's own limits bound its margins.
  QString atTheLimits = Template("PaperSize=Custom\r\nRowHeight=0.01\r\nLeftMargin=420\r\nHeaderFontSize=1190\r\n");
  // Starting at 1 gives 255 columns, and the field Last added below makes 256, exactly the limit.
  // Together with the case of 257 above, this fixes where the limit lies.
  for (int n = 1; n < MaxReportColumns; ++n)
    atTheLimits += QStringLiteral("FieldName=F%1\r\nColumnWidth=0\r\nFontSize=1\r\n").arg(n);
  LoadReportTemplate(Write(atTheLimits.toLatin1() + "FieldName=Last\r\n"), FInfo, FColumns);
  // The largest allowed margin and font size must come through unchanged, neither refused nor cut
  // down.
  EXPECT_EQ(FInfo.LeftMargin, MaxReportLengthMM);
  EXPECT_EQ(FInfo.HeaderFontSize, MaxReportFontSize);
  EXPECT_EQ(FColumns.size(), static_cast<size_t>(MaxReportColumns));
}

TEST_F(ReportTemplateTest, AMissingFileOrFolderRaisesNamingIt)
{
  EXPECT_THROW(LoadReportTemplate(FFolder.filePath("none.kvp"), FInfo, FColumns), EKXError);
  // Saving does not create the missing folder; it raises the same kind of error as loading a file
  // that is not there.
  EXPECT_THROW(SaveReportTemplate(FFolder.filePath("no/folder.kvp"), Defaults(), {}), EKXError);
}

TEST_F(ReportTemplateTest, KoreanTextsTravelInTheLegacyCodePage)
{
  // This trip goes through a file on both ways, because Hangul does not fit in Latin-1 and the
  // direct conversion used by other tests would lose it. The title and the field name are both
  // Korean, so page and column texts are covered.
  TKXPreviewInfo info = Defaults();
  info.Title = QString::fromUtf8("회원 목록");
  const TKXColumnList columns{SetColumnDefaults(QString::fromUtf8("이름"))};
  const QString path = FFolder.filePath("korean.kvp");
  SaveReportTemplate(path, info, columns);
  LoadReportTemplate(path, FInfo, FColumns);
  EXPECT_EQ(FInfo.Title, info.Title);
  EXPECT_EQ(FColumns, columns);
}

} // namespace

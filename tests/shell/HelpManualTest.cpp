#include "support/Oracles.h"
#include "support/PdfWords.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

// The help manual as the build sets it beside the program, read as a reader
// shows it: the lines of each page (pdftotext), the bookmarks and the links
// of the contents (qpdf).
namespace {

struct TBookmark {
  QString Title;
  int Level = 1;
  // Counted from 1.
  int Page = 0;
};

QString ManualFile()
{
  return QFileInfo(QStringLiteral(VM_DESIGNER_PROGRAM)).absoluteDir().filePath(QStringLiteral("VantaMark9Help.pdf"));
}

QJsonObject QpdfJson(const QStringList& Keys)
{
  QStringList Arguments{QStringLiteral("--json")};
  for (const QString& Key : Keys)
    Arguments << QStringLiteral("--json-key=") + Key;
  QProcess Qpdf;
  Qpdf.start(QStringLiteral("qpdf"), Arguments << ManualFile());
  Qpdf.waitForFinished(60000);
  return QJsonDocument::fromJson(Qpdf.readAllStandardOutput()).object();
}

void CollectBookmarks(const QJsonArray& Items, int Level, std::vector<TBookmark>& Bookmarks)
{
  for (const QJsonValue& Item : Items) {
    const QJsonObject Entry = Item.toObject();
    Bookmarks.push_back(
        {Entry[QStringLiteral("title")].toString(), Level, Entry[QStringLiteral("destpageposfrom1")].toInt()});
    CollectBookmarks(Entry[QStringLiteral("kids")].toArray(), Level + 1, Bookmarks);
  }
}

std::vector<TBookmark> Bookmarks()
{
  std::vector<TBookmark> Found;
  CollectBookmarks(QpdfJson({QStringLiteral("outlines")})[QStringLiteral("outlines")].toArray(), 1, Found);
  return Found;
}

// pdftotext writes its words as HTML.
QString Unescaped(QString Text)
{
  const std::pair<const char*, const char*> Entities[] = {
      {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [Entity, Character] : Entities)
    Text.replace(QLatin1String(Entity), QLatin1String(Character));
  return Text;
}

// The text of each page, a line at a time, top to bottom and each line left
// to right, whatever order the page's text blocks come in.
std::vector<QStringList> PageLines()
{
  std::vector<QStringList> Pages;
  for (std::vector<TPdfWord> Words : PdfWords(ManualFile())) {
    std::stable_sort(Words.begin(), Words.end(), [](const TPdfWord& A, const TPdfWord& B) { return A.YMin < B.YMin; });
    std::vector<std::vector<TPdfWord>> Rows;
    for (const TPdfWord& Word : Words) {
      if (Rows.empty() || Word.YMin - Rows.back().front().YMin > 2)
        Rows.emplace_back();
      Rows.back().push_back(Word);
    }
    QStringList Lines;
    for (std::vector<TPdfWord>& Row : Rows) {
      std::sort(Row.begin(), Row.end(), [](const TPdfWord& A, const TPdfWord& B) { return A.XMin < B.XMin; });
      QStringList Texts;
      for (const TPdfWord& Word : Row)
        Texts << Word.Text;
      Lines << Unescaped(Texts.join(QLatin1Char(' ')));
    }
    Pages.push_back(Lines);
  }
  return Pages;
}

// The pages, counted from 1, that the links of page PageNo lead to.
QList<int> LinkTargetsOfPage(int PageNo)
{
  const QJsonObject Json = QpdfJson({QStringLiteral("pages"), QStringLiteral("qpdf")});
  const QJsonArray Pages = Json[QStringLiteral("pages")].toArray();
  const QJsonObject Objects = Json[QStringLiteral("qpdf")].toArray().at(1).toObject();
  const auto ValueOf = [&Objects](const QString& Reference) {
    return Objects[QStringLiteral("obj:") + Reference].toObject()[QStringLiteral("value")].toObject();
  };
  const auto PageOf = [&Pages](const QString& Reference) {
    for (qsizetype Index = 0; Index < Pages.size(); ++Index) {
      if (Pages[Index].toObject()[QStringLiteral("object")].toString() == Reference)
        return static_cast<int>(Index + 1);
    }
    return 0;
  };
  QList<int> Targets;
  const QJsonObject Page = ValueOf(Pages.at(PageNo - 1).toObject()[QStringLiteral("object")].toString());
  // The page's list of annotations may stand in an object of its own.
  const QJsonValue Annotations = Page[QStringLiteral("/Annots")];
  const QJsonArray Listed =
      Annotations.isString()
          ? Objects[QStringLiteral("obj:") + Annotations.toString()].toObject()[QStringLiteral("value")].toArray()
          : Annotations.toArray();
  for (const QJsonValue& Annotation : Listed) {
    const QJsonObject Link = ValueOf(Annotation.toString());
    if (Link[QStringLiteral("/Subtype")].toString() == QStringLiteral("/Link"))
      Targets << PageOf(Link[QStringLiteral("/Dest")].toArray().at(0).toString());
  }
  return Targets;
}

const TBookmark* BookmarkTitled(const std::vector<TBookmark>& Bookmarks, const QString& Title)
{
  for (const TBookmark& Bookmark : Bookmarks) {
    if (Bookmark.Title == Title)
      return &Bookmark;
  }
  return nullptr;
}

class HelpManual : public testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_PROGRAM("pdftotext", "poppler-utils");
    REQUIRE_PROGRAM("qpdf", "qpdf");
    ASSERT_TRUE(QFileInfo::exists(ManualFile())) << ManualFile().toStdString();
    Marks = Bookmarks();
    Lines = PageLines();
    ASSERT_FALSE(Marks.empty());
  }

  std::vector<TBookmark> Marks;
  std::vector<QStringList> Lines;
};

} // namespace

// A user who comes for one of these jobs finds its chapter among the
// bookmarks, and the bookmark opens the page where the chapter begins.
TEST_F(HelpManual, EveryJobHasAChapterWhoseBookmarkOpensItsFirstPage)
{
  for (const char* Chapter :
       {"Choosing a label stock", "Placing and editing objects", "Address labels", "Name badges with pictures",
        "Business cards with QR codes", "CD labels with track lists", "The data manager", "Printing",
        "Saving designs and packages", "Settings, updates and help"}) {
    const TBookmark* Bookmark = BookmarkTitled(Marks, QLatin1String(Chapter));
    ASSERT_NE(Bookmark, nullptr) << Chapter;
    EXPECT_EQ(Bookmark->Level, 1) << Chapter;
    ASSERT_GE(Bookmark->Page, 1) << Chapter;
    ASSERT_LE(Bookmark->Page, static_cast<int>(Lines.size())) << Chapter;
    EXPECT_EQ(Lines[Bookmark->Page - 1].value(0), QLatin1String(Chapter));
  }
}

// Every bookmark, chapter or section, opens the page its heading stands on.
TEST_F(HelpManual, EveryBookmarkOpensThePageOfItsHeading)
{
  for (const TBookmark& Bookmark : Marks) {
    ASSERT_GE(Bookmark.Page, 1) << Bookmark.Title.toStdString();
    ASSERT_LE(Bookmark.Page, static_cast<int>(Lines.size())) << Bookmark.Title.toStdString();
    EXPECT_TRUE(Lines[Bookmark.Page - 1].contains(Bookmark.Title))
        << Bookmark.Title.toStdString() << " on page " << Bookmark.Page << ": "
        << Lines[Bookmark.Page - 1].join(QStringLiteral(" | ")).toStdString();
  }
}

// The contents page lists every heading after it with the page it stands on,
// and its links lead to those pages.
TEST_F(HelpManual, TheContentsGiveEachHeadingsPageAndLeadThere)
{
  const TBookmark* Contents = BookmarkTitled(Marks, QStringLiteral("Contents"));
  ASSERT_NE(Contents, nullptr);
  const QStringList& ContentsLines = Lines[Contents->Page - 1];
  QList<int> Listed;
  for (const TBookmark& Bookmark : Marks) {
    if (Bookmark.Page <= Contents->Page)
      continue;
    EXPECT_TRUE(ContentsLines.contains(QStringLiteral("%1 %2").arg(Bookmark.Title).arg(Bookmark.Page)))
        << Bookmark.Title.toStdString() << " " << Bookmark.Page;
    Listed << Bookmark.Page;
  }
  ASSERT_FALSE(Listed.isEmpty());
  QList<int> Targets = LinkTargetsOfPage(Contents->Page);
  std::sort(Targets.begin(), Targets.end());
  Targets.erase(std::unique(Targets.begin(), Targets.end()), Targets.end());
  std::sort(Listed.begin(), Listed.end());
  Listed.erase(std::unique(Listed.begin(), Listed.end()), Listed.end());
  EXPECT_EQ(Targets, Listed);
}

#include "platform/PdfRepair.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>

namespace {

// A PDF of a few words that Qt writes whole: nothing in it needs mending.
QByteArray WholePdf(const QString& File)
{
  {
    QPdfWriter Writer(File);
    QPainter Painter(&Writer);
    Painter.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
    Painter.drawText(200, 400, QStringLiteral("Shipping label"));
  }
  QFile Written(File);
  return Written.open(QIODevice::ReadOnly) ? Written.readAll() : QByteArray();
}

void Write(const QString& File, const QByteArray& Bytes)
{
  QFile Out(File);
  ASSERT_TRUE(Out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(Out.write(Bytes), Bytes.size());
}

} // namespace

// A file with nothing to mend is left as Qt wrote it, to the byte.
TEST(PdfRepairTest, AWholeFileIsLeftAsWritten)
{
  const QTemporaryDir Folder;
  const QString File = Folder.filePath(QStringLiteral("whole.pdf"));
  const QByteArray Written = WholePdf(File);
  ASSERT_FALSE(Written.isEmpty());
  EXPECT_EQ(MendWrittenPdf(File), QString());
  QFile Mended(File);
  ASSERT_TRUE(Mended.open(QIODevice::ReadOnly));
  EXPECT_TRUE(Mended.readAll() == Written);
}

// A file that cannot be made whole is reported, never taken for written.
TEST(PdfRepairTest, AFileThatCannotBeMadeWholeIsReported)
{
  const QTemporaryDir Folder;
  const QString File = Folder.filePath(QStringLiteral("damaged.pdf"));
  const QByteArray Whole = WholePdf(File);
  ASSERT_TRUE(Whole.contains("2 beginbfrange"));
  QByteArray MapCountsMore = Whole;
  MapCountsMore.replace("2 beginbfrange", "9 beginbfrange");
  QByteArray TableElsewhere = Whole;
  const qsizetype Place = Whole.lastIndexOf("startxref\n") + 10;
  for (qsizetype At = Place; At < TableElsewhere.size() && std::isdigit(static_cast<unsigned char>(TableElsewhere[At]));
       ++At)
    TableElsewhere[At] = '0';
  const struct {
    const char* Damage;
    QByteArray Bytes;
  } Cases[] = {
      {"cut short", Whole.left(Whole.size() / 2)},
      {"a text map counting more ranges than it holds", MapCountsMore},
      {"its table of objects not where it says", TableElsewhere},
      {"empty", QByteArray()},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Damage);
    Write(File, Case.Bytes);
    EXPECT_NE(MendWrittenPdf(File), QString());
  }
}

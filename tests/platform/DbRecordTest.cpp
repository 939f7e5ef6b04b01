#include "platform/db/DbRecord.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// A record handed to another thread is copied apart there: same values,
// and no text or bytes shared with the record the giver keeps and frees.
TEST(DbRecordTest, ARecordCopiedApartHasTheSameValuesAndSharesNone)
{
  const QString Name = QStringLiteral("Ada Lovelace");
  const QByteArray Photo("\x89PNG", 4);
  const TDbRecord Given(
      {"Name", "Photo", "Team", "Born", "Note", "Blank"},
      {Name, Photo, 7, QDateTime(QDate(1815, 12, 10), QTime(0, 0)), QVariant(QString()), QVariant(QString(""))});

  const TDbRecord Own = Given.Unshared();

  for (const QString& Field : Given.FieldNames()) {
    SCOPED_TRACE(Field.toStdString());
    EXPECT_EQ(Own.Value(Field), Given.Value(Field));
    EXPECT_EQ(Own.DisplayText(Field), Given.DisplayText(Field));
  }
  EXPECT_NE(Own.Value("Name").toString().constData(), Name.constData());
  EXPECT_NE(Own.Value("Photo").toByteArray().constData(), Photo.constData());
  EXPECT_TRUE(Own.Value("Note").toString().isNull());
  EXPECT_FALSE(Own.Value("Blank").toString().isNull());
}

} // namespace

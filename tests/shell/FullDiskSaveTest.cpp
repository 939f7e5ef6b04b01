#include "MainWindowPage.h"

#include "document/KXDObjectFactory.h"
#include "platform/FileReplacement.h"
#include "support/AnsweringMessagePresenter.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace {

class FullDiskSaveTest : public TMainWindowPage {
protected:
  // A design with a few objects, saved once by the Save command as FileName.
  void SaveFirstAs(const QString& FileName)
  {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(FileName).path()));
    AddPage(AddressStock());
    for (const TObjectType Kind : {TObjectType::otLabel, TObjectType::otRect, TObjectType::otBarcode}) {
      std::unique_ptr<TKXGraphic> Object = NewDesignObject(Kind, Page()->Page());
      Object->SetObjectWidth(20);
      Object->SetObjectHeight(8);
      Page()->Page().AdoptObject(std::move(Object));
    }
    Window->Document().SetFileName(FileName);
    Page()->SetModified(true);
    Window->SetFileMenuEnabled();
    ASSERT_TRUE(Window->btnFileSaveClick());
    ASSERT_TRUE(QFileInfo::exists(FileName));
  }

  // The Save command with the disk full at several bytes of the file: each
  // time the user is told why, and the old file and its folder stay as
  // they were with the design still marked as changed.
  void ExpectSaveOnFullDiskChangesNothing(const QString& FileName)
  {
    const QMap<QString, QByteArray> Before = TreeOf(QFileInfo(FileName).path());
    const qint64 Size = QFileInfo(FileName).size();
    for (const qint64 Room : {qint64{0}, qint64{1}, Size / 2, Size - 1}) {
      SCOPED_TRACE(Room);
      Page()->SetModified(true);
      Window->SetFileMenuEnabled();
      TestPresenter().Reset();
      {
        const TScopedDiskRoom Full(Room);
        Window->Action("btnFileSave")->trigger();
      }
      ASSERT_EQ(TestPresenter().Shown().size(), 1);
      const QString Text = TestPresenter().Shown().front().Text;
      EXPECT_TRUE(Text.startsWith("An error has occurred when saving the design file.")) << Text.toStdString();
      EXPECT_TRUE(Text.contains("No space left on device")) << Text.toStdString();
      EXPECT_EQ(TreeOf(QFileInfo(FileName).path()), Before);
      EXPECT_TRUE(Window->AnyPageModified());
      EXPECT_TRUE(Enabled("btnFileSave"));
    }
  }
};

} // namespace

TEST_F(FullDiskSaveTest, ADesignSavedOnAFullDiskKeepsTheOldFile)
{
  SaveFirstAs(Folders.Path("Saved/Shop.kvf"));
  ExpectSaveOnFullDiskChangesNothing(Folders.Path("Saved/Shop.kvf"));
}

TEST_F(FullDiskSaveTest, APackageSavedOnAFullDiskKeepsTheOldPackage)
{
  SaveFirstAs(Folders.Path("Saved/Shop.kvz"));
  ExpectSaveOnFullDiskChangesNothing(Folders.Path("Saved/Shop.kvz"));
}

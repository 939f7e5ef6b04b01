#include "PageSupport.h"

#include "designer/page/KXDPageModel.h"
#include "document/KXDImage.h"
#include "platform/PictureLoader.h"
#include "support/WmfFiles.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// A logo of 64 KB: rectangles of many colours in a frame of 1000 pixels square.
QByteArray Logo()
{
  WmfFiles::TWmfBuilder Builder;
  Builder.SetWindowExt(100, 100);
  // Each rectangle takes 44 bytes with its brush.
  for (int i = 0; i < 1500; ++i)
    Builder.CreateBrush(0, WmfFiles::ColorRef(i % 256, 128, 255 - i % 256))
        .Select(0)
        .Rectangle(i % 90, i % 70, i % 90 + 10, i % 70 + 30)
        .Record(0x01F0, {0});
  return Builder.Placeable(QRect(0, 0, 1000, 1000), 96);
}

std::vector<const TKXImage*> Images(const TKXDesigner& Page)
{
  std::vector<const TKXImage*> Found;
  for (const auto& Object : Page.Objects())
    if (const auto* Image = dynamic_cast<const TKXImage*>(Object.get()))
      Found.push_back(Image);
  return Found;
}

// The decodings the page's pictures hold, each once.
std::set<const TDecodedPicture*> Decodings(const TKXDesigner& Page)
{
  std::set<const TDecodedPicture*> Held;
  for (const TKXImage* Image : Images(Page))
    Held.insert(Image->Picture().Decoded().get());
  return Held;
}

} // namespace

// Pasted again and again, and written to a file and read back on another
// page, copies of one picture hold one decoding between them, and the file
// they are written to again is the same to the byte.
TEST(PictureCopies, CopiesOfOnePictureShareOneDecodingAndSaveTheirBytesUnchanged)
{
  QBuffer Clipboard;
  Clipboard.open(QIODevice::ReadWrite);
  TKXDesigner Source;
  TKXDesigner Target;
  for (TKXDesigner* Page : {&Source, &Target}) {
    ASSERT_TRUE(ShowSingleLabel(*Page, QStringLiteral("Logos"), 100, 70));
    Page->Clipboard().KXMS = &Clipboard;
  }
  const QByteArray Bytes = Logo();
  auto* Original = static_cast<TKXImage*>(Source.AdoptObject(std::make_unique<TKXImage>(Source.Page())));
  Original->SetPicture(DecodePicture(Bytes));
  Original->SetObjectBounds(5, 5, 20, 20);
  Source.UnselectAll();
  Source.AddSelectedObject(Original);
  Source.Clipboard().CopyToClipboard();
  for (int i = 0; i < 3; ++i)
    Source.Clipboard().PasteFromClipboard(true);
  ASSERT_EQ(Images(Source).size(), 4u);
  EXPECT_EQ(Decodings(Source).size(), 1u);

  QTemporaryDir Folder;
  const QString First = Folder.filePath(QStringLiteral("first.clp"));
  const QString Second = Folder.filePath(QStringLiteral("second.clp"));
  Source.SelectAll();
  ASSERT_TRUE(Source.Page().LabelFiles().SaveToClipFile(First));
  ASSERT_TRUE(Target.Page().LabelFiles().LoadFromClipFile(First, true));
  ASSERT_EQ(Images(Target).size(), 4u);
  EXPECT_EQ(Decodings(Target), Decodings(Source));
  for (const TKXImage* Image : Images(Target))
    EXPECT_EQ(Image->Picture().Bytes(), Bytes);
  Target.SelectAll();
  ASSERT_TRUE(Target.Page().LabelFiles().SaveToClipFile(Second));
  QFile A(First);
  QFile B(Second);
  ASSERT_TRUE(A.open(QIODevice::ReadOnly));
  ASSERT_TRUE(B.open(QIODevice::ReadOnly));
  EXPECT_EQ(B.readAll(), A.readAll());
}

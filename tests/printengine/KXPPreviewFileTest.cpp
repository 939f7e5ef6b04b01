#include "PreviewDocumentBytes.h"
#include "platform/Exceptions.h"
#include "printengine/KXPGraphicObjects.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPShapeObjects.h"
#include "printengine/KXPTableObject.h"
#include "printengine/KXPTextObjects.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace {

const QByteArray VersionBytes = QByteArray::fromHex("14AE47E17A14AE870040");
const QByteArray FakeEmf = QByteArray::fromHex("0100000084000000") + QByteArray(" EMF", 4) + QByteArray(8, 'x');

template <typename T> const T& ObjectOn(TKXPPreview& Preview, int Page, size_t Index)
{
  const auto& objects = Preview.GetPage(Page).Objects();
  EXPECT_LT(Index, objects.size());
  const auto* object = dynamic_cast<const T*>(objects.at(Index).get());
  EXPECT_NE(object, nullptr);
  return *object;
}

QByteArray Saved(const std::function<void(TKXPPreview&)>& Record)
{
  TKXPPreview preview;
  Record(preview);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  preview.SaveToStream(buffer);
  return bytes;
}

// A preview whose every saved setting differs from a new one's, so that a
// load shows what it replaced.
void MakeDifferent(TKXPPreview& Preview)
{
  Preview.SetPaperSize(Letter);
  Preview.SetOrientation(KXPLandscape);
  Preview.Margins().Left().SetAsUnits(111);
  Preview.Margins().SetVisible(false);
  Preview.Shadow().SetColor(clRed);
  Preview.Shadow().SetWidth(9);
  Preview.Shadow().SetVisible(false);
  Preview.Header().SetCaption("old");
  Preview.Header().SetVisible(false);
  Preview.Footer().SetShowLine(false);
  Preview.Canvas().Line(1, 1, 2, 2, KXPMillimeters);
  Preview.NewPage();
  Preview.Canvas().Rectangle(1, 1, 2, 2, KXPMillimeters);
}

class PreviewFiles {
public:
  // Loads Bytes as a file into Preview. Each load has a file of its own:
  // overwriting one file thousands of times is slow on some disks.
  void Load(TKXPPreview& Preview, const QByteArray& Bytes)
  {
    const QString name = QDir(FFolder.path()).filePath(QStringLiteral("document%1.kxp").arg(++FCount));
    WriteTestFile(name, Bytes);
    Preview.LoadFromFile(name);
  }

private:
  QTemporaryDir FFolder;
  int FCount = 0;
};

// The current layout as the tables give it: setup blocks, a block of an
// unknown kind, two pages of printables with a bitmap and a metafile picture.
TDocumentBytes BlockFixture()
{
  TDocumentBytes doc(2.12L);
  doc.Block(TBlockBytes().Int(10, 2).Int(2.01L, 10000).Int(2.02L, 15000).Int(2.03L, 9).Int(2.04L, 1));
  doc.Block(TBlockBytes()
                .Int(10, 3)
                .Int(3.01L, 500)
                .Int(3.02L, 600)
                .Int(3.03L, 700)
                .Int(3.04L, 800)
                .Int(3.05L, 0)
                .Pen(0x0000FF, 1, 2));
  doc.Block(TBlockBytes().Int(10, 4).Int(4.01L, 0x808080).Int(4.02L, 5).Int(4.03L, 0));
  doc.Block(TBlockBytes().Int(10, 5).Ext(5.01L, 46000).Int(5.02L, 2));
  doc.Block(TBlockBytes()
                .Int(10, 6)
                .Int(6.01L, 2)
                .Str(50, "Page {PAGE}")
                .Int(6.03L, 0)
                .Int(6.04L, 1)
                .Font("Courier", 10, "IB", 0x00FF00)
                .Pen(0xFF0000, 2, 3));
  doc.Block(TBlockBytes()
                .Int(10, 7)
                .Int(7.01L, 1)
                .Str(50, "Footer")
                .Int(7.03L, 1)
                .Int(7.04L, 0)
                .Font("Arial", 8, "", 0)
                .Pen(0, 0, 1));
  doc.Block(TBlockBytes().Int(10, 99).Int(99.01L, 1));
  doc.Block(TBlockBytes().Int(10, 1));
  doc.Block(
      TBlockBytes().Brush(0xFFFFFF, 1).Font("Arial", 12, "U", 0x123456).Str(50, "Hello").Object(1, 1, 1000, 2000));
  doc.Block(TBlockBytes().Brush(0, 0).Font("Arial", 12, "", 0).Str(50, "Word art").Object(23, 1, 5, 5));
  doc.Block(TBlockBytes()
                .Int(10.05L, 3000)
                .Int(10.06L, 4000)
                .Int(51, 1)
                .Pen(0x0000FF, 0, 1)
                .Brush(0xFFFFFF, 0)
                .Font("Arial", 9, "S", 0)
                .Str(50, "Box")
                .Object(6, 1, 100, 200));
  doc.Block(
      TBlockBytes().Brush(0x00FFFF, 0).Pen(0, 2, 1).Int(60, 2).Str(63, "0,0,1000,0,1000,1000").Object(7, 1, 0, 0));
  doc.Block(TBlockBytes().Int(10.05L, 500).Int(10.06L, 600).Int(10.5L, 1).Object(9, 1, 100, 100));
  doc.Bitmap(0xFF0000, 0x0000FF);
  doc.Block(TBlockBytes().Int(10, 1));
  doc.Block(TBlockBytes()
                .Int(10.07L, 30)
                .Int(10.08L, 40)
                .Int(10.09L, 50)
                .Int(10.1L, 60)
                .Brush(0x00FF00, 0)
                .Pen(0, 0, 1)
                .Int(10.05L, 10)
                .Int(10.06L, 20)
                .Brush(0x00FF00, 0)
                .Pen(0, 0, 1)
                .Object(10, 2, 1, 2));
  doc.Block(TBlockBytes().Int(10.05L, 900).Int(10.06L, 900).Int(10.5L, 0).Object(9, 2, 0, 0));
  doc.Metafile(FakeEmf);
  return doc;
}

// The older fixed layout of version 2.05: a landscape page with one text,
// one line and one polygon.
TDocumentBytes OldFixture(long double Version = 2.05L)
{
  TDocumentBytes doc(Version);
  doc.Byte(1).Int(21000).Int(29700);
  doc.Text("Head").OldFont("Arial", 12, 0, 0x01).OldPen(0, 0, 1).Byte(1).Byte(1);
  doc.Text("Foot").OldFont("Times", 9, 0xFF, 0x06).OldPen(0xFF, 2, 2).Byte(0).Byte(0);
  doc.Count(1).Count(3);
  doc.Int(1).Int(100).Int(200).OldBrush(0xFFFFFF, 1).OldFont("Arial", 10, 0, 0).Text("Old");
  if (Version >= 2.09L)
    doc.Int(4);
  doc.Int(2).Int(0).Int(0).Int(500).Int(500).OldPen(0xFF, 0, 1);
  doc.Int(7).Count(2).Int(1).Int(2).Int(3).Int(4).OldBrush(0, 0).OldPen(0, 0, 1);
  return doc;
}

struct TDocumentCase {
  const char* Name;
  std::function<QByteArray()> Document;
  std::function<void(TKXPPreview& Loaded, const QByteArray& Bytes)> Check;
};

class KXPPreviewDocumentTest : public testing::TestWithParam<TDocumentCase> {};

TEST_P(KXPPreviewDocumentTest, ReadsBack)
{
  const QByteArray bytes = GetParam().Document();
  TKXPPreview preview;
  MakeDifferent(preview);
  PreviewFiles files;
  files.Load(preview, bytes);
  EXPECT_EQ(preview.PreviewState(), KXPIdle);
  GetParam().Check(preview, bytes);
}

void ExpectNewPreview(TKXPPreview& P, const QByteArray&)
{
  EXPECT_EQ(P.NumPages(), 1);
  EXPECT_TRUE(P.ActivePage().Objects().empty());
  EXPECT_EQ(P.PaperSize(), A4);
  EXPECT_EQ(P.Orientation(), KXPPortrait);
  EXPECT_EQ(P.PageWidth().AsUnits(), 21000);
  EXPECT_EQ(P.PageHeight().AsUnits(), 29700);
  const TKXPMargins& margins = P.Margins();
  EXPECT_EQ(margins.Left().AsUnits(), 1500);
  EXPECT_EQ(margins.Top().AsUnits(), 2000);
  EXPECT_EQ(margins.Right().AsUnits(), 1500);
  EXPECT_EQ(margins.Bottom().AsUnits(), 2500);
  EXPECT_TRUE(margins.Visible());
  EXPECT_EQ(P.Shadow().Color(), clBlack);
  EXPECT_EQ(P.Shadow().Width(), 3);
  EXPECT_TRUE(P.Shadow().Visible());
  for (const TKXPHeaderFooter* line :
       {static_cast<const TKXPHeaderFooter*>(&P.Header()), static_cast<const TKXPHeaderFooter*>(&P.Footer())}) {
    EXPECT_EQ(line->Font().Name, "Arial");
    EXPECT_EQ(line->Font().Size, 12);
    EXPECT_TRUE(line->Visible());
    EXPECT_TRUE(line->ShowLine());
    EXPECT_EQ(line->Caption(), "");
  }
}

QPicture RectanglePicture()
{
  QPicture picture;
  QPainter painter(&picture);
  painter.drawRect(5, 5, 20, 10);
  painter.end();
  return picture;
}

TKXPPicture RedPicture(TKXPGraphicType Format)
{
  QImage image(4, 2, QImage::Format_ARGB32);
  image.fill(Qt::red);
  return TKXPPicture{Format, image, nullptr};
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, KXPPreviewDocumentTest,
    testing::Values(
        TDocumentCase{"NewPreviewRoundTrip", [] { return Saved([](TKXPPreview&) {}); }, ExpectNewPreview},
        TDocumentCase{"VersionBytes", [] { return Saved([](TKXPPreview&) {}); },
                      [](TKXPPreview&, const QByteArray& Bytes) { EXPECT_EQ(Bytes.left(10), VersionBytes); }},
        TDocumentCase{"OldLayoutTextOnPageOne", [] { return OldFixture().Bytes(); },
                      [](TKXPPreview& P, const QByteArray&) {
                        ASSERT_EQ(P.NumPages(), 1);
                        EXPECT_EQ(P.Orientation(), KXPLandscape);
                        EXPECT_EQ(P.PageHeight().AsUnits(), 21000);
                        EXPECT_EQ(P.PageWidth().AsUnits(), 29700);
                        EXPECT_EQ(P.PaperSize(), Letter);
                        EXPECT_EQ(P.Header().Caption(), "Head");
                        EXPECT_TRUE(P.Header().Font().Style.Contains(fsBold));
                        EXPECT_EQ(P.Footer().Font().Name, "Times");
                        EXPECT_EQ(P.Footer().Font().Style, TFontStyles().With(fsItalic).With(fsUnderline));
                        EXPECT_EQ(P.Footer().Pen(), (TKXPPen{0xFF, psDot, 2}));
                        EXPECT_FALSE(P.Footer().Visible());
                        EXPECT_FALSE(P.Footer().ShowLine());
                        EXPECT_EQ(P.Margins().Left().AsUnits(), 111);
                        const auto& text = ObjectOn<TKXPTextObject>(P, 1, 0);
                        EXPECT_EQ(text.Caption, "Old");
                        EXPECT_EQ(text.Page(), 1);
                        EXPECT_EQ(text.X(), 100);
                        EXPECT_EQ(text.Brush, (TKXPBrush{0xFFFFFF, bsClear}));
                        const auto& line = ObjectOn<TKXPLineObject>(P, 1, 1);
                        EXPECT_EQ(line.X2, 500);
                        EXPECT_EQ(line.Pen.Color, 0xFF);
                        const auto& polygon = ObjectOn<TKXPPolygonObject>(P, 1, 2);
                        EXPECT_EQ(polygon.Points, (QVector<QPoint>{{1, 2}, {3, 4}}));
                      }},
        TDocumentCase{
            "OldLayoutTextPageFrom209", [] { return OldFixture(2.09L).Bytes(); },
            [](TKXPPreview& P, const QByteArray&) { EXPECT_EQ(ObjectOn<TKXPTextObject>(P, 1, 0).Page(), 4); }},
        TDocumentCase{"OldLayoutStopsAtUnknownId",
                      [] {
                        TDocumentBytes doc(2.0L);
                        doc.Byte(0).Int(29700).Int(21000);
                        for (int line = 0; line < 2; ++line)
                          doc.Text("").OldFont("Arial", 12, 0, 0).OldPen(0, 0, 1).Byte(1).Byte(1);
                        doc.Count(2).Count(3);
                        doc.Int(4).Int(1).Int(2).Int(3).Int(4).OldBrush(0, 0).OldPen(0, 0, 1);
                        doc.Int(21).Int(7).Int(7);
                        return doc.Bytes();
                      },
                      [](TKXPPreview& P, const QByteArray&) {
                        ASSERT_EQ(P.NumPages(), 1);
                        ASSERT_EQ(P.GetPage(1).Objects().size(), 1u);
                        EXPECT_EQ(ObjectOn<TKXPRectangleShape>(P, 1, 0).Y2, 4);
                      }},
        TDocumentCase{"PolygonPointsAsText",
                      [] {
                        return Saved([](TKXPPreview& P) {
                          P.Canvas().Polygon({{0, 0}, {1000, 0}, {1000, 1000}}, KXPUnits);
                        });
                      },
                      [](TKXPPreview& P, const QByteArray& Bytes) {
                        EXPECT_TRUE(Bytes.contains(Int32Bytes(1001) + ExtendedBytes(60) + Int32Bytes(2)));
                        EXPECT_TRUE(Bytes.contains(Int32Bytes(1002) + ExtendedBytes(63) + Int32Bytes(20) +
                                                   Utf16Bytes("0,0,1000,0,1000,1000")));
                        EXPECT_EQ(ObjectOn<TKXPPolygonObject>(P, 1, 0).Points,
                                  (QVector<QPoint>{{0, 0}, {1000, 0}, {1000, 1000}}));
                      }},
        TDocumentCase{"PageTokenKept", [] { return Saved([](TKXPPreview& P) { P.Header().SetCaption("{PAGE}"); }); },
                      [](TKXPPreview& P, const QByteArray&) { EXPECT_EQ(P.Header().Caption(), "{PAGE}"); }},
        TDocumentCase{"FiveCharacterCaption",
                      [] { return Saved([](TKXPPreview& P) { P.Canvas().TextOut(1, 1, "Hello", KXPMillimeters); }); },
                      [](TKXPPreview& P, const QByteArray& Bytes) {
                        EXPECT_TRUE(Bytes.contains(ExtendedBytes(50) + QByteArray::fromHex("05000000") +
                                                   QByteArray::fromHex("480065006C006C006F00")));
                        EXPECT_EQ(ObjectOn<TKXPTextObject>(P, 1, 0).Caption, "Hello");
                      }},
        TDocumentCase{"WrittenNotReadBack",
                      [] {
                        return Saved([](TKXPPreview& P) {
                          const TKXPClipInfo none;
                          TKXPCanvas& c = P.Canvas();
                          c.WordArt(0, 0, 10, 10, "Art", wtLine, 0, 0, adCW, false, 0, 0, 0, false, 0, 0,
                                    KXPMillimeters, none, none);
                          c.Arrow(0, 0, 10, 10, KXPMillimeters, asArrow, 2, asNone, 0, ldLTRB, none, none);
                          c.GradRect(0, 0, 10, 10, KXPMillimeters, clRed, clBlue, gdLeftToRight, 8, false, none, none);
                          c.ZipBarCode(0, 0, 10, 10, "1234567", clBlack, clWhite, false, none, none);
                          TKXPTableList table;
                          table.SetRowCount(2);
                          c.Table(0, 0, 10, 10, table, KXPMillimeters, none, none);
                          c.Rectangle(1, 2, 3, 4, KXPMillimeters);
                        });
                      },
                      [](TKXPPreview& P, const QByteArray& Bytes) {
                        for (int id : {21, 22, 23, 24, 25})
                          EXPECT_TRUE(Bytes.contains(Int32Bytes(1001) + ExtendedBytes(10.01L) + Int32Bytes(id))) << id;
                        EXPECT_TRUE(Bytes.contains(Utf16Bytes("Art")));
                        ASSERT_EQ(P.ActivePage().Objects().size(), 1u);
                        EXPECT_EQ(ObjectOn<TKXPRectangleShape>(P, 1, 0).X2, 300);
                      }},
        TDocumentCase{"BitmapPicture",
                      [] {
                        return Saved([](TKXPPreview& P) {
                          P.Canvas().StretchDraw(1, 1, 5, 5, RedPicture(gtPng), KXPMillimeters, 0);
                        });
                      },
                      [](TKXPPreview& P, const QByteArray&) {
                        const auto& picture = ObjectOn<TKXPGraphicObject>(P, 1, 0);
                        EXPECT_EQ(picture.AType, gtBitmap);
                        EXPECT_EQ(picture.Bitmap.size(), QSize(4, 2));
                        EXPECT_EQ(picture.Bitmap.pixelColor(3, 1), QColor(Qt::red));
                        EXPECT_EQ(picture.X2, 500);
                      }},
        TDocumentCase{"JpegPictureAsBitmap",
                      [] {
                        return Saved([](TKXPPreview& P) {
                          P.Canvas().StretchDraw(1, 1, 5, 5, RedPicture(gtJpg), KXPMillimeters, 0);
                        });
                      },
                      [](TKXPPreview& P, const QByteArray& Bytes) {
                        EXPECT_TRUE(Bytes.contains(ExtendedBytes(10.5L) + Int32Bytes(1)));
                        EXPECT_EQ(ObjectOn<TKXPGraphicObject>(P, 1, 0).AType, gtBitmap);
                      }},
        TDocumentCase{
            "MetafilePicture",
            [] {
              const auto metafile = std::make_shared<const QPicture>(RectanglePicture());
              return Saved([&](TKXPPreview& P) {
                P.Canvas().StretchDraw(1, 1, 5, 5, TKXPPicture{gtMetafile, QImage(), metafile}, KXPMillimeters, 0);
              });
            },
            [](TKXPPreview& P, const QByteArray& Bytes) {
              EXPECT_TRUE(Bytes.contains(ExtendedBytes(10.5L) + Int32Bytes(0)));
              const auto& picture = ObjectOn<TKXPGraphicObject>(P, 1, 0);
              EXPECT_EQ(picture.AType, gtMetafile);
              ASSERT_NE(picture.Metafile, nullptr);
              EXPECT_EQ(picture.Metafile->boundingRect(), RectanglePicture().boundingRect());
            }},
        TDocumentCase{"ObjectsBeforeAnyPageGetOne",
                      [] {
                        TDocumentBytes doc(2.12L);
                        doc.Block(TBlockBytes().Pen(0, 0, 1).Int(10.05L, 7).Int(10.06L, 8).Object(2, 1, 1, 2));
                        doc.Block(TBlockBytes().Int(10, 1));
                        return doc.Bytes();
                      },
                      [](TKXPPreview& P, const QByteArray&) {
                        ASSERT_EQ(P.NumPages(), 2);
                        EXPECT_EQ(ObjectOn<TKXPLineObject>(P, 1, 0).Y2, 8);
                        EXPECT_EQ(P.CurrentPage(), 2);
                        EXPECT_TRUE(P.ActivePage().Objects().empty());
                      }},
        TDocumentCase{"NoPagesLeavesOneEmptyPage",
                      [] {
                        TDocumentBytes doc(2.12L);
                        doc.Block(TBlockBytes().Int(10, 4).Int(4.01L, 0xFF).Int(4.02L, 7).Int(4.03L, 1));
                        return doc.Bytes();
                      },
                      [](TKXPPreview& P, const QByteArray&) {
                        ASSERT_EQ(P.NumPages(), 1);
                        EXPECT_TRUE(P.ActivePage().Objects().empty());
                        EXPECT_EQ(P.Shadow().Width(), 7);
                        EXPECT_EQ(P.PaperSize(), Letter);
                      }}),
    [](const testing::TestParamInfo<TDocumentCase>& Info) { return Info.param.Name; });

TEST(KXPPreviewDocument, ReadsEveryFieldOfTheBlockLayout)
{
  TKXPPreview preview;
  PreviewFiles files;
  files.Load(preview, BlockFixture().Bytes());

  EXPECT_EQ(preview.PageWidth().AsUnits(), 10000);
  EXPECT_EQ(preview.PageHeight().AsUnits(), 15000);
  EXPECT_EQ(preview.PaperSize(), Custom);
  EXPECT_EQ(preview.Orientation(), KXPLandscape);
  EXPECT_EQ(preview.Margins().Left().AsUnits(), 500);
  EXPECT_EQ(preview.Margins().Bottom().AsUnits(), 800);
  EXPECT_FALSE(preview.Margins().Visible());
  EXPECT_EQ(preview.Margins().Pen(), (TKXPPen{0x0000FF, psDash, 2}));
  EXPECT_EQ(preview.Shadow().Color(), 0x808080);
  EXPECT_EQ(preview.Shadow().Width(), 5);
  EXPECT_FALSE(preview.Shadow().Visible());
  EXPECT_EQ(preview.Header().Alignment(), taCenter);
  EXPECT_EQ(preview.Header().Caption(), "Page {PAGE}");
  EXPECT_FALSE(preview.Header().ShowLine());
  EXPECT_EQ(preview.Header().Font(), (TKXPFont{0x00FF00, "Courier", 10, TFontStyles().With(fsBold).With(fsItalic)}));
  EXPECT_EQ(preview.Header().Pen(), (TKXPPen{0xFF0000, psDot, 3}));
  EXPECT_EQ(preview.Footer().Alignment(), taRightJustify);
  EXPECT_FALSE(preview.Footer().Visible());

  ASSERT_EQ(preview.NumPages(), 2);
  EXPECT_EQ(preview.CurrentPage(), 2);
  ASSERT_EQ(preview.GetPage(1).Objects().size(), 4u);
  const auto& text = ObjectOn<TKXPTextObject>(preview, 1, 0);
  EXPECT_EQ(text.Caption, "Hello");
  EXPECT_EQ(text.Font, (TKXPFont{0x123456, "Arial", 12, TFontStyles().With(fsUnderline)}));
  EXPECT_EQ(text.Brush, (TKXPBrush{0xFFFFFF, bsClear}));
  EXPECT_EQ(text.X(), 1000);
  EXPECT_EQ(text.Y(), 2000);
  EXPECT_EQ(text.Page(), 1);
  const auto& box = ObjectOn<TKXPTextBoxObject>(preview, 1, 1);
  EXPECT_EQ(box.Caption, "Box");
  EXPECT_EQ(box.Alignment, taRightJustify);
  EXPECT_EQ(box.X2, 3000);
  EXPECT_EQ(box.Y2, 4000);
  EXPECT_EQ(box.Pen.Color, 0x0000FF);
  EXPECT_TRUE(box.Font.Style.Contains(fsStrikeOut));
  const auto& polygon = ObjectOn<TKXPPolygonObject>(preview, 1, 2);
  EXPECT_EQ(polygon.Points, (QVector<QPoint>{{0, 0}, {1000, 0}, {1000, 1000}}));
  EXPECT_EQ(polygon.Pen.Style, psDot);
  const auto& bitmap = ObjectOn<TKXPGraphicObject>(preview, 1, 3);
  EXPECT_EQ(bitmap.AType, gtBitmap);
  EXPECT_EQ(bitmap.Bitmap.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(bitmap.Bitmap.pixelColor(1, 0), QColor(Qt::blue));

  ASSERT_EQ(preview.GetPage(2).Objects().size(), 2u);
  const auto& arc = ObjectOn<TKXPArcShape>(preview, 2, 0);
  EXPECT_EQ((std::array{arc.X(), arc.Y(), arc.X2, arc.Y2, arc.X3, arc.Y3, arc.X4, arc.Y4}),
            (std::array{1, 2, 10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(arc.Brush.Color, 0x00FF00);
  const auto& metafile = ObjectOn<TKXPGraphicObject>(preview, 2, 1);
  EXPECT_EQ(metafile.AType, gtMetafile);
  EXPECT_EQ(metafile.MetafileData, FakeEmf);
}

TEST(KXPPreviewDocument, WritesWhatItReadAgainByteForByte)
{
  TKXPPreview preview;
  preview.SetPaperSize(B5);
  preview.Header().SetCaption("Kopf {PAGE} / {NUMPAGES}");
  preview.Footer().SetAlignment(taCenter);
  TKXPCanvas& canvas = preview.Canvas();
  canvas.Font().Style = TFontStyles().With(fsBold).With(fsStrikeOut);
  canvas.TextOut(10, 20, QString::fromUtf8("Grüße 한국"), KXPMillimeters);
  canvas.TextBox(10, 30, 60, 50, "Wrapped text", taCenter, true, KXPMillimeters);
  canvas.Line(1, 2, 3, 4, KXPMillimeters);
  canvas.Ellipse(1, 2, 3, 4, KXPMillimeters, 0);
  canvas.RoundRect(1, 2, 3, 4, 1, 1, KXPMillimeters, 0);
  preview.NewPage();
  canvas.PolyLine({{0, 0}, {-5, 7}}, KXPMillimeters);
  canvas.StretchDraw(1, 1, 5, 5, RedPicture(gtBitmap), KXPMillimeters, 0);

  QByteArray first;
  QBuffer out(&first);
  out.open(QIODevice::WriteOnly);
  preview.SaveToStream(out);

  TKXPPreview loaded;
  PreviewFiles files;
  files.Load(loaded, first);
  QByteArray second;
  QBuffer again(&second);
  again.open(QIODevice::WriteOnly);
  loaded.SaveToStream(again);
  EXPECT_EQ(second.toHex(), first.toHex());
}

TEST(KXPPreviewDocument, MetafileThatDoesNotPlayIsWrittenBackUnchanged)
{
  TKXPPreview preview;
  PreviewFiles files;
  files.Load(preview, BlockFixture().Bytes());
  QByteArray saved;
  QBuffer out(&saved);
  out.open(QIODevice::WriteOnly);
  preview.SaveToStream(out);
  EXPECT_TRUE(saved.endsWith(Int32Bytes(static_cast<int32_t>(FakeEmf.size())) + FakeEmf));
}

TEST(KXPPreviewDocument, BeforeLoadSeesTheVersionAndMayRefuse)
{
  TKXPPreview preview;
  MakeDifferent(preview);
  long double seen = 0;
  preview.BeforeLoad = [&](long double Version, bool& LoadFile) {
    seen = Version;
    LoadFile = false;
  };
  PreviewFiles files;
  files.Load(preview, OldFixture().Bytes());
  EXPECT_EQ(seen, 2.05L);
  EXPECT_EQ(preview.NumPages(), 2);
  EXPECT_EQ(preview.PaperSize(), Letter);
}

TEST(KXPPreviewDocument, ReportsProgressPerPage)
{
  TKXPPreview preview;
  preview.NewPage();
  preview.NewPage();
  std::vector<int> saving;
  preview.OnSaveProgress = [&](int Percent) {
    EXPECT_EQ(preview.PreviewState(), KXPSaving);
    saving.push_back(Percent);
  };
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
  preview.SaveToStream(out);
  EXPECT_EQ(saving, (std::vector<int>{33, 67, 100}));

  TKXPPreview loaded;
  std::vector<int> loading;
  loaded.OnLoadProgess = [&](int Percent) {
    EXPECT_EQ(loaded.PreviewState(), KXPLoading);
    loading.push_back(Percent);
  };
  PreviewFiles files;
  files.Load(loaded, bytes);
  EXPECT_EQ(loading, (std::vector<int>{33, 67, 100}));
  EXPECT_EQ(loaded.PreviewState(), KXPIdle);
}

TEST(KXPPreviewDocument, FileThatCannotBeOpenedOrCreatedRaises)
{
  TKXPPreview preview;
  QTemporaryDir folder;
  EXPECT_THROW(preview.LoadFromFile(QDir(folder.path()).filePath("missing.kxp")), EReadError);
  EXPECT_THROW(preview.SaveToFile(QDir(folder.path()).filePath("no/such/folder/x.kxp")), EWriteError);
  const QString name = QDir(folder.path()).filePath("saved.kxp");
  preview.Canvas().Line(1, 1, 2, 2, KXPMillimeters);
  preview.SaveToFile(name);
  TKXPPreview loaded;
  loaded.LoadFromFile(name);
  EXPECT_EQ(loaded.ActivePage().Objects().size(), 1u);
}

// A bitmap's own header gives its size; rows stored top-down are a negative
// height, and a size far beyond what its bytes can hold is damage.
TEST(KXPPreviewDocument, BitmapSizeComesFromItsHeader)
{
  struct TCase {
    int32_t Width;
    int32_t Height;
    bool Loads;
  };
  for (const TCase& c : {TCase{2, 1, true}, TCase{2, -1, true}, TCase{60000, 60000, false}, TCase{0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
    TDocumentBytes doc(2.12L);
    doc.Block(TBlockBytes().Int(10.05L, 5).Int(10.06L, 6).Int(10.5L, 1).Object(9, 1, 0, 0));
    const qsizetype bitmap = doc.Bytes().size();
    doc.Bitmap(0xFF0000, 0x0000FF);
    QByteArray bytes = doc.Bytes();
    qToLittleEndian(c.Width, bytes.data() + bitmap + 18);
    qToLittleEndian(c.Height, bytes.data() + bitmap + 22);
    TKXPPreview preview;
    PreviewFiles files;
    if (!c.Loads) {
      EXPECT_THROW(files.Load(preview, bytes), EReadError);
      continue;
    }
    files.Load(preview, bytes);
    const QImage& image = ObjectOn<TKXPGraphicObject>(preview, 1, 0).Bitmap;
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::blue));
  }
}

// Every fixture cut short at each offset, and with each of its counts and
// sizes made 0x80000000 and 0xFFFFFFFF: a clear error and the preview as it
// was, or, where the cut falls between blocks, a shorter valid document.
struct TDamageCase {
  const char* Name;
  std::function<TDocumentBytes()> Fixture;
};

class KXPPreviewDamageTest : public testing::TestWithParam<TDamageCase> {};

void ExpectUnchanged(TKXPPreview& Preview)
{
  EXPECT_EQ(Preview.NumPages(), 2);
  EXPECT_EQ(Preview.PaperSize(), Letter);
  EXPECT_EQ(Preview.Header().Caption(), "old");
  EXPECT_EQ(Preview.Shadow().Width(), 9);
  EXPECT_EQ(Preview.PreviewState(), KXPIdle);
}

TEST_P(KXPPreviewDamageTest, CutAtEveryOffset)
{
  const TDocumentBytes fixture = GetParam().Fixture();
  const QByteArray& bytes = fixture.Bytes();
  PreviewFiles files;
  for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    TKXPPreview preview;
    MakeDifferent(preview);
    const auto& ends = fixture.BlockEnds();
    if (std::find(ends.begin(), ends.end(), cut) != ends.end()) {
      EXPECT_NO_THROW(files.Load(preview, bytes.left(cut)));
      continue;
    }
    EXPECT_THROW(files.Load(preview, bytes.left(cut)), EReadError);
    ExpectUnchanged(preview);
  }
}

TEST_P(KXPPreviewDamageTest, HugeCountsAndSizes)
{
  const TDocumentBytes fixture = GetParam().Fixture();
  PreviewFiles files;
  for (const qsizetype offset : fixture.CountOffsets()) {
    for (const uint32_t huge : {0x80000000u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(testing::Message() << offset << " " << std::hex << huge);
      QByteArray bytes = fixture.Bytes();
      qToLittleEndian(huge, bytes.data() + offset);
      TKXPPreview preview;
      MakeDifferent(preview);
      EXPECT_THROW(files.Load(preview, bytes), EReadError);
      ExpectUnchanged(preview);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, KXPPreviewDamageTest,
                         testing::Values(TDamageCase{"Blocks", BlockFixture},
                                         TDamageCase{"OldLayout", [] { return OldFixture(); }},
                                         TDamageCase{"OldLayoutWithPages", [] { return OldFixture(2.09L); }}),
                         [](const testing::TestParamInfo<TDamageCase>& Info) { return Info.param.Name; });

} // namespace

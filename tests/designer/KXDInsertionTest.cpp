#include "BoxObject.h"
#include "PageSupport.h"
#include "designer/view/KXDObjectCreation.h"
#include "designer/view/KXDPaintBox.h"
#include "designer/view/KXDPictureInsertion.h"
#include "designer/view/KXDesigner.h"
#include "document/KXDObjectFactory.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Stands in for a picture object: remembers the file it was given and the
// editor modes it was asked for, and counts the live instances.
class TPictureStandIn : public TBoxObject {
public:
  explicit TPictureStandIn(TKXDesignSurface& Owner) : TBoxObject(Owner) { ++Alive; }
  ~TPictureStandIn() override { --Alive; }

  bool ShowPropertyEditor(int mode) override
  {
    Modes.push_back(mode);
    return Accept;
  }
  bool ShowPropertyEditor2(TRect& rTemp, const QString& FileName) override
  {
    File = FileName;
    // The fitting test takes its 2 : 1 shape from the right and bottom values, 200 and 100, and
    // not from the 170 by 60 extent of this rectangle.
    rTemp = {30, 40, 200, 100};
    return Accept;
  }
  bool ShowPropertyEditor4(const QString& FileName) override
  {
    File = FileName;
    return Accept;
  }

  static inline int Alive = 0;
  static inline bool Accept = true;
  QString File;
  std::vector<int> Modes;
};

// A page whose picture kinds are stand-ins.
class TPicturePage : public TKXDesigner {
public:
  TPicturePage()
  {
    // Kinds other than these three still come from the real factory, so code that casts to
    // TPictureStandIn may only meet objects of the three listed kinds.
    Creation().SetObjectMaker([this](TObjectType ot) -> std::unique_ptr<TKXGraphic> {
      if (ot == TObjectType::otImage || ot == TObjectType::otClipArtN || ot == TObjectType::otClipArt)
        return std::make_unique<TPictureStandIn>(Page());
      return NewDesignObject(ot, Page());
    });
  }
};

// Answers the picture windows from a script.
class TScriptedPictures : public TKXPictureInsertion {
public:
  bool ChooseClipArt(const QString& Caption, QStringList& Files) override
  {
    Captions.push_back(Caption);
    Files = Chosen;
    return ChooseOk;
  }
  bool ChooseImageFiles(QStringList& Files) override
  {
    Files = Chosen;
    return ChooseOk;
  }
  bool ShowImageInfo(const QString& Caption, int, long double, std::vector<TKXGraphic*>& Images) override
  {
    Captions.push_back(Caption);
    // Counted before the list is changed below, so it tells how many pictures the dialog was
    // offered.
    InfoShownWith = static_cast<int>(Images.size());
    // The list is edited in place, as a user would reorder and remove entries: a, b, c becomes c,
    // b, a, and dropping the last leaves c, b.
    if (ReverseAndDropFirst && !Images.empty()) {
      std::reverse(Images.begin(), Images.end());
      Images.pop_back();
    }
    return InfoOk;
  }
  bool LoadPicture(TKXGraphic& Object, const QString& FileName) override
  {
    // Refusing a name here lets a single file fail in the middle of a pass whose other files load.
    if (Unreadable.contains(FileName))
      return false;
    static_cast<TPictureStandIn&>(Object).File = FileName;
    return true;
  }

  QStringList Chosen;
  bool ChooseOk = true;
  bool InfoOk = true;
  bool ReverseAndDropFirst = false;
  int InfoShownWith = 0;
  std::set<QString> Unreadable;
  QStringList Captions;
};

struct TInsertionPage : testing::Test {
  TInsertionPage()
  {
    Designer.SetPixelsPerInch(96);
    Designer.resize(500, 400);
    auto Owned = std::make_unique<TScriptedPictures>();
    // The raw pointer is taken before the move; Creation() owns the object afterwards, so Pictures
    // must not be used once Designer is gone.
    Pictures = Owned.get();
    Designer.Creation().SetPictureInsertion(std::move(Owned));
    // Accept is static and outlives a test, so a refusal set by one test would otherwise carry
    // over into the next.
    TPictureStandIn::Accept = true;
  }
  std::vector<QString> FilesOnPage() const
  {
    std::vector<QString> Files;
    for (const auto& Object : Designer.Objects())
      Files.push_back(static_cast<const TPictureStandIn&>(*Object).File);
    return Files;
  }

  TPicturePage Designer;
  TScriptedPictures* Pictures = nullptr;
  const TRect Arect{20, 30, 120, 110};
};

TEST_F(TInsertionPage, ManyPicturesArePlacedSelectedAndInOrder)
{
  Pictures->Chosen = {"a.png", "", "b.gif", "  ", "c.jpg"};
  const auto Inserted = Designer.Creation().AddManyObject(TObjectType::otImage, Arect);
  ASSERT_EQ(Inserted.size(), 3u) << "blank lines are skipped";
  EXPECT_EQ(FilesOnPage(), (std::vector<QString>{"a.png", "b.gif", "c.jpg"}));
  EXPECT_EQ(Pictures->InfoShownWith, 3);
  // ChooseImageFiles records no caption, so the information dialog's is the only entry.
  EXPECT_EQ(Pictures->Captions, QStringList{"Image Registration information"});
  for (TKXGraphic* Picture : Inserted) {
    EXPECT_EQ(Picture->BoundsRect(), Arect);
    EXPECT_TRUE(Picture->Visible());
    EXPECT_TRUE(Picture->FIsSized);
    EXPECT_TRUE(Designer.IsObjectSelected(Picture));
  }
  EXPECT_TRUE(Designer.Modified());

  // The information dialog decides the order and which pictures stay.
  Designer.DeleteAll();
  Pictures->ReverseAndDropFirst = true;
  Designer.Creation().AddManyObject(TObjectType::otImage, Arect);
  EXPECT_EQ(FilesOnPage(), (std::vector<QString>{"c.jpg", "b.gif"}));
  // The picture dropped in the dialog must be destroyed as well as left off the page; otherwise
  // three would be alive.
  EXPECT_EQ(TPictureStandIn::Alive, 2);
}

TEST_F(TInsertionPage, AFailedPassLeavesThePageAsItWas)
{
  const struct {
    const char* Name;
    TObjectType Kind;
    bool ChooseOk, InfoOk;
    QString Unreadable;
  } Cases[] = {
      {"browser cancelled", TObjectType::otClipArtN, false, true, ""},
      {"unreadable clip art", TObjectType::otClipArtN, true, true, "b.gif"},
      {"open dialog cancelled", TObjectType::otImage, false, true, ""},
      {"unreadable picture", TObjectType::otImage, true, true, "c.jpg"},
      {"information dialog cancelled", TObjectType::otImage, true, false, ""},
      {"not a picture kind", TObjectType::otLabel, true, true, ""},
  };
  // An insertion is all or nothing: one unreadable file, even the last of three, discards the
  // readable ones too, and the page stays unmodified.
  for (const auto& Case : Cases) {
    Designer.DeleteAll();
    Pictures->Chosen = {"a.png", "b.gif", "c.jpg"};
    Pictures->ChooseOk = Case.ChooseOk;
    Pictures->InfoOk = Case.InfoOk;
    Pictures->Unreadable = {Case.Unreadable};
    EXPECT_TRUE(Designer.Creation().AddManyObject(Case.Kind, Arect).empty()) << Case.Name;
    EXPECT_EQ(Designer.ObjectCount(), 0) << Case.Name;
    EXPECT_EQ(TPictureStandIn::Alive, 0) << Case.Name;
    EXPECT_FALSE(Designer.Modified()) << Case.Name;
  }
  Pictures->ChooseOk = Pictures->InfoOk = true;
  Pictures->Unreadable.clear();
  const auto ClipArts = Designer.Creation().AddManyObject(TObjectType::otClipArtN, Arect);
  EXPECT_EQ(ClipArts.size(), 3u);
  // Clip art differs from images, whose FIsSized is true after the same call.
  EXPECT_FALSE(ClipArts.front()->FIsSized);
  // Choosing clip art records a caption too, so only the latest entry belongs to the information
  // dialog.
  EXPECT_EQ(Pictures->Captions.back(), "Clip art Registration information");
}

TEST_F(TInsertionPage, TheOtherInsertionsPlaceWhatTheirEditorAccepts)
{
  ASSERT_TRUE(ShowSingleLabel(Designer, "Card", 90, 50));

  // The content's 2 : 1 shape is fitted into a 60 mm square on the label's middle.
  auto* Fitted =
      static_cast<TPictureStandIn*>(Designer.Creation().AddObject(TObjectType::otClipArt, QString("logo.wmf")));
  ASSERT_NE(Fitted, nullptr);
  EXPECT_EQ(Fitted->File, "logo.wmf");
  // 60 mm at 96 pixels per inch is 226.8, rounded to 227; half of that is 113.5, which gives the
  // height of 114.
  EXPECT_EQ(Fitted->Width(), 227);
  EXPECT_EQ(Fitted->Height(), 114);
  const TRect Outline = Designer.Sheet().PaintBox().Bounds();
  // A 90 mm label is about 340 pixels wide at 96 per inch, so this confirms an outline wide enough
  // for the picture before the centring is checked.
  ASSERT_GT(Outline.Width(), 300);
  EXPECT_EQ(Fitted->Left() - Outline.Left, (Outline.Width() - 227) / 2);
  EXPECT_EQ(Fitted->Top() - Outline.Top, (Outline.Height() - 114) / 2);

  auto* Edited =
      static_cast<TPictureStandIn*>(Designer.Creation().AddObject(TObjectType::otImage, TRect{10, 10, 60, 60}, 0));
  ASSERT_NE(Edited, nullptr);
  // The editor is asked exactly once, in mode 4, and the new object ends up as the sole selection.
  EXPECT_EQ(Edited->Modes, std::vector<int>{4});
  EXPECT_EQ(Designer.SelectedObjects(), std::vector<TObjectOrGroup>{Edited});

  TKXGraphic* Kept = Designer.Creation().AddTbaleEdit(TObjectType::otImage, TRect{70, 10, 90, 30});
  // Unlike the call before it, AddTbaleEdit extends the selection and keeps Edited in it.
  EXPECT_EQ(Designer.SelectedObjects(), (std::vector<TObjectOrGroup>{Edited, Kept}));
  TKXGraphic* Original = Designer.Creation().OriginalWmfSize(TObjectType::otClipArt, "art.wmf", TRect{5, 5, 25, 45});
  ASSERT_NE(Original, nullptr);
  EXPECT_EQ(Original->BoundsRect(), (TRect{5, 5, 25, 45}));

  TPictureStandIn::Accept = false;
  const int Before = Designer.ObjectCount();
  EXPECT_EQ(Designer.Creation().AddObject(TObjectType::otImage, QString("x.wmf")), nullptr);
  EXPECT_EQ(Designer.Creation().OriginalWmfSize(TObjectType::otClipArt, "x.wmf", TRect{5, 5, 25, 45}), nullptr);
  EXPECT_EQ(Designer.Creation().AddTbaleEdit(TObjectType::otImage, TRect{5, 5, 25, 45}), nullptr);
  EXPECT_EQ(Designer.ObjectCount(), Before);
  EXPECT_EQ(TPictureStandIn::Alive, Before);

  // The flag is cleared first so that the next call alone can set it. Given only a kind, AddObject
  // marks the page modified but leaves the object count unchanged.
  Designer.SetModified(false);
  Designer.Creation().AddObject(TObjectType::otRect);
  EXPECT_TRUE(Designer.Modified());
  EXPECT_EQ(Designer.ObjectCount(), Before);
}

} // namespace

/*
 * Drives the track list, the design-file text and the rich-text table through a fake surface whose
 * dialog and in-place editor are played by the test. An accepted dialog turns its lines into the
 * object's caption and stores the folder choice in the registry, which SetUp points at a temporary
 * folder. The other two kinds are checked for what they print and for opening no editor.
 */
#include "FakeSurface.h"

#include "document/KXDAutoCD.h"
#include "document/KXDDF.h"
#include "document/KXDInPlaceEditor.h"
#include "document/KXDObjectFactory.h"
#include "document/KXDTableEx.h"
#include "document/KXDTrackListDialog.h"
#include "platform/Registry.h"
#include "printengine/KXPPreview.h"
#include "printengine/KXPTextObjects.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Answers as a test tells it, after filling the fields as the dialog would.
class TAnsweringTrackListDialog : public TKXTrackListDialog {
public:
  // The fields are filled even when Answer is false, so the cancel test shows that the object
  // ignores them and does not merely receive nothing. The caption is kept first, as the object
  // passed it in.
  bool ShowReadMP3(TKXTrackListFields& Fields) override
  {
    Caption = Fields.Caption;
    Fields.Lines = Lines;
    Fields.Folder = QStringLiteral("/music/cd1/");
    Fields.SaveFolder = SaveFolder;
    Fields.Font = QFont(QStringLiteral("Liberation Mono"), 9);
    return Answer;
  }

  bool Answer = true;
  bool SaveFolder = true;
  // The empty middle line must survive as an empty line of the caption and not be dropped when the
  // list is joined.
  QStringList Lines = {QStringLiteral("MP3 Files"), QString(), QStringLiteral(" 1.  Song / Band  0:01:02 ")};
  QString Caption;
};

// Keeps the request in place of a real editor. A test then plays the user by calling the request's
// Changed and Ended itself.
class TOpenEditor : public TKXInPlaceEditor {
public:
  void OpenInPlaceEditor(const TKXInPlaceEditRequest& ARequest) override { Request = ARequest; }
  void CloseInPlaceEditor() override { Request.reset(); }
  bool InPlaceEditorOpen() const override { return Request.has_value(); }

  std::optional<TKXInPlaceEditRequest> Request;
};

class TTrackListSurface : public TFakeSurface {
public:
  TKXTrackListDialog* TrackListDialog() const override { return Dialog; }
  TKXInPlaceEditor* InPlaceEditor() override { return &Editor; }

  // A null pointer stands for a surface without such a dialog; ShowPropertyEditor must then return
  // false.
  TAnsweringTrackListDialog* Dialog = nullptr;
  TOpenEditor Editor;
};

class TrackList : public testing::Test {
protected:
  // GoogleTest makes a new fixture for each test, so every test starts with its own empty settings
  // folder, and a folder stored by one cannot reach another.
  void SetUp() override
  {
    SetRegistryFolder(FSettings.path());
    Surface.Dialog = &Dialog;
  }
  // TearDown runs before the members are destroyed, so the registry folder is set again while
  // FSettings still exists; QTemporaryDir deletes its folder on destruction.
  void TearDown() override { SetRegistryFolder(QString()); }

  // Reads the registry value directly, so the check of what was written does not rest on
  // ReadMP3PathSetting.
  static QString StoredPath()
  {
    TRegistry Registry(TRegistryRoot::LocalMachine);
    Registry.OpenKeyReadOnly(QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG"));
    return Registry.ReadString(QStringLiteral("MP3Path"));
  }

  QTemporaryDir FSettings;
  TAnsweringTrackListDialog Dialog;
  TTrackListSurface Surface;
};

TEST_F(TrackList, OkGivesTheListAsLinesOfATransparentTopLeftText)
{
  const auto Made = NewDesignObject(TObjectType::otAutoCD, Surface);
  auto& Tracks = dynamic_cast<TKXAutoCD&>(*Made);
  EXPECT_EQ(Tracks.ObjectName(), QStringLiteral("MP3 automatic reading"));
  // These four settings are the opposite of what OK has to leave behind, so the later checks
  // cannot pass on defaults.
  Tracks.SetTransparent(false);
  Tracks.SetAlignment(taCenter);
  Tracks.SetLayout(tlBottom);
  Tracks.SetAutoSize(true);
  // Cleared after the setters, so that a true value later can come only from the property editor.
  Surface.Modified = false;

  EXPECT_TRUE(Tracks.ShowPropertyEditor(1));
  EXPECT_EQ(Dialog.Caption, QStringLiteral("MP3 automatic reading Registration information"));
  // Every line ends in a line break, the last one too: three lines give three "\r\n", with the
  // empty line showing as two in a row.
  EXPECT_EQ(Tracks.Caption(), QStringLiteral("MP3 Files\r\n\r\n 1.  Song / Band  0:01:02 \r\n"));
  EXPECT_TRUE(Tracks.Transparent());
  EXPECT_EQ(Tracks.Alignment(), taLeftJustify);
  EXPECT_EQ(Tracks.Layout(), tlTop);
  EXPECT_FALSE(Tracks.AutoSize());
  EXPECT_EQ(Tracks.FontName(), QStringLiteral("Liberation Mono"));
  EXPECT_TRUE(Surface.Modified);
  EXPECT_EQ(StoredPath(), QStringLiteral("/music/cd1/"));
  EXPECT_TRUE(ReadMP3PathSetting().Save);

  // Unticked, the folder is forgotten.
  Dialog.SaveFolder = false;
  EXPECT_TRUE(Tracks.ShowPropertyEditor(2));
  EXPECT_TRUE(StoredPath().isEmpty());
  const TMP3PathSetting Forgotten = ReadMP3PathSetting();
  // Forgetting the folder still leaves a stored setting, with Save false. After a cancelled first
  // dialog, by contrast, Stored itself is false.
  EXPECT_TRUE(Forgotten.Stored);
  EXPECT_FALSE(Forgotten.Save);
}

TEST_F(TrackList, CancelOrAnEmptyListKeepsNothing)
{
  TKXAutoCD Tracks(Surface);
  Tracks.SetCaption(QStringLiteral("before"));
  Dialog.Answer = false;
  EXPECT_FALSE(Tracks.ShowPropertyEditor(1));
  EXPECT_EQ(Tracks.Caption(), QStringLiteral("before"));
  EXPECT_FALSE(ReadMP3PathSetting().Stored);

  Dialog.Answer = true;
  // OK with no lines counts as no result: the old caption stays and the call returns false, as it
  // does for Cancel.
  Dialog.Lines.clear();
  EXPECT_FALSE(Tracks.ShowPropertyEditor(2));
  EXPECT_EQ(Tracks.Caption(), QStringLiteral("before"));

  Surface.Dialog = nullptr;
  EXPECT_FALSE(Tracks.ShowPropertyEditor(1));
}

// In place, the whole list starts selected and each change is the caption.
TEST_F(TrackList, TypingInPlaceEditsTheList)
{
  TKXAutoCD Tracks(Surface);
  // The object must be visible at first, or hiding it during the edit and showing it again
  // afterwards could not be told apart.
  Tracks.SetVisible(true);
  Tracks.SetCaption(QStringLiteral("MP3 Files\r\n"));
  // Mode 3 opens the in-place editor, yet the result is false; the edit is only starting here.
  EXPECT_FALSE(Tracks.ShowPropertyEditor(3));
  ASSERT_TRUE(Surface.Editor.Request);
  EXPECT_TRUE(Surface.Editor.Request->SelectAll);
  EXPECT_EQ(Surface.Editor.Request->Text, QStringLiteral("MP3 Files\r\n"));
  EXPECT_FALSE(Tracks.Visible());
  // The caption follows at once, before Ended is called. Ended then only has to show the object
  // again and leave the editing state.
  Surface.Editor.Request->Changed(QStringLiteral("My CD"));
  EXPECT_EQ(Tracks.Caption(), QStringLiteral("My CD"));
  Surface.Editor.Request->Ended();
  EXPECT_TRUE(Tracks.Visible());
  EXPECT_FALSE(Tracks.Editing);
}

// A design-file text prints what it holds and opens nothing in any mode.
TEST_F(TrackList, ADesignFileTextPrintsItsTextAndOpensNothing)
{
  Surface.Label = {63.5L, 38.1L};
  const auto Made = NewDesignObject(TObjectType::otDF, Surface);
  auto& Text = dynamic_cast<TKXDF&>(*Made);
  EXPECT_EQ(Text.ObjectName(), QStringLiteral("Directory/File Structure"));
  EXPECT_EQ(Text.Brush().Style, bsClear);
  Text.SetObjectBounds(5, 2.5L, 40, 8);
  Text.SetCaption(QStringLiteral("/photos\r\n  2024"));
  Surface.Modified = false;
  // True comes back for each mode although nothing opens, so callers cannot take true as a sign
  // that the text was edited.
  for (int Mode : {1, 2, 3, 4})
    EXPECT_TRUE(Text.ShowPropertyEditor(Mode)) << Mode;
  EXPECT_FALSE(Surface.Editor.Request);
  EXPECT_FALSE(Surface.Modified);
  EXPECT_EQ(Text.Caption(), QStringLiteral("/photos\r\n  2024"));

  TKXPPreview Preview;
  Text.Print(Preview, 10, 15, 0, 0);
  const auto* Box = dynamic_cast<const TKXPTextBoxObject*>(Preview.Canvas().LastObject());
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->Caption, QStringLiteral("/photos\r\n  2024"));
  // Positions are in 1/100 mm: the page offset 10 plus the left edge 5 gives 1500, and 15 plus the
  // top 2.5 plus the height 8 gives 2550.
  EXPECT_EQ(Box->X(), 1500);
  EXPECT_EQ(Box->Y2, 2550);
}

// The rich-text table opens nothing and leaves nothing on paper.
TEST_F(TrackList, ARichTextTablePrintsNothing)
{
  const auto Made = NewDesignObject(TObjectType::otTableEx, Surface);
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Made->ObjectName(), QStringLiteral("For table drawing experts"));
  Made->SetObjectBounds(5, 5, 30, 20);
  // As with the design-file text, the call succeeds without any dialog being set up for it.
  EXPECT_TRUE(Made->ShowPropertyEditor(2));
  TKXPPreview Preview;
  Made->Print(Preview, 0, 0, 0, 0);
  EXPECT_TRUE(Preview.ActivePage().Objects().empty());
}

} // namespace

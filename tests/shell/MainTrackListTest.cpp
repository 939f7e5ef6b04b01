#include "MainWindowPage.h"
#include "support/AnsweringFileChooser.h"
#include "support/ModalDialogs.h"
#include "support/Mp3Files.h"

#include "document/KXDAutoCD.h"
#include "editors/UReadMP3.h"

#include <QAbstractButton>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class TrackListInTheMainWindow : public TMainWindowPage {};

// The MP3 tool reads the folder the user chooses; OK places the list as a
// transparent text that opens for typing, and the selection tool returns.
TEST_F(TrackListInTheMainWindow, TheMP3ToolInsertsTheTrackListForEditing)
{
  QTemporaryDir Music;
  for (const char* Name : {"01 One.mp3", "02 Two.mp3", "03 Three.mp3"})
    Mp3Files::Write(QDir(Music.path()).filePath(Name), 5);
  Mp3Files::TagVersion1(QDir(Music.path()).filePath("02 Two.mp3"), "Second", "Band");
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  TestFileChooser().QueueChoice(Music.path());
  QString Listed;
  WhenDialogShows([&Listed](QDialog& Dialog) {
    auto& Reader = dynamic_cast<TfrmReadMP3&>(Dialog);
    Reader.btnReadMP3->click();
    Listed = Reader.memMP3Dsp->toPlainText();
    Reader.btnOk->click();
  });
  Press("btnMp3");

  ASSERT_EQ(Designer->ObjectCount(), 1);
  const auto* Tracks = dynamic_cast<const TKXAutoCD*>(Designer->Objects().back().get());
  ASSERT_NE(Tracks, nullptr);
  ASSERT_EQ(Listed.count('\n'), 6);
  EXPECT_TRUE(Listed.contains(" 2.  Second / Band"));
  EXPECT_EQ(Tracks->Caption(), QString(Listed).replace('\n', "\r\n") + "\r\n");
  EXPECT_TRUE(Tracks->Transparent());
  EXPECT_EQ(Tracks->Alignment(), taLeftJustify);
  EXPECT_TRUE(Tracks->Editing);
  EXPECT_TRUE(Designer->InPlaceEditorOpen());
  EXPECT_EQ(Designer->DrawObjectType(), TObjectType::otNone);
  EXPECT_TRUE(Designer->Modified());
}

TEST_F(TrackListInTheMainWindow, CancelLeavesNoObjectAndTheSelectionTool)
{
  TKXDesigner* Designer = AddPage(AddressStock());
  Window->show();
  WhenDialogShows([](QDialog& Dialog) { Dialog.findChild<QPushButton*>("btnCancel")->click(); });
  Press("btnMp3");
  EXPECT_EQ(Designer->ObjectCount(), 0);
  EXPECT_EQ(Designer->DrawObjectType(), TObjectType::otNone);
  EXPECT_FALSE(Window->findChild<QAbstractButton*>("btnMp3")->isChecked());
}

} // namespace

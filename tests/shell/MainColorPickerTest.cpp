/*
 * Picks colours from the ribbon's galleries and checks both the selected text and the coloured bar
 * in the button's icon. Selecting another text has to repaint the bars with that text's colours
 * and leave the first text as it was.
 */
#include "MainWindowPage.h"

#include "document/KXDLabel.h"
#include "editors/KXColorGallery.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {

class RibbonColorPickers : public TMainWindowPage {
protected:
  // The page takes ownership of the new label and hands back a base pointer; the cast is valid
  // because the object was made as a TKXLabel just before.
  TKXCustomLabel* AddText(long double TopMM)
  {
    auto* Text = static_cast<TKXCustomLabel*>(Page()->AdoptObject(std::make_unique<TKXLabel>(Page()->Page())));
    Text->SetObjectBounds(2, TopMM, 30, 8);
    return Text;
  }

  // Clears the selection first, so that the object ends up as the sole selected one.
  void Select(TKXGraphic* Object)
  {
    Page()->UnselectAll();
    Page()->AddSelectedObject(Object);
  }

  // The colour of the bar at the foot of the command's picture.
  QColor BarColor(const char* Command) const
  {
    // Row 14 of the 16-pixel icon, counted from 0, is the last but one and lies within the bar.
    return Window->Action(Command)->icon().pixmap(16, 16).toImage().pixelColor(7, 14);
  }

  // Finds the gallery by name, the command's name plus "Gallery", for example btnFontColorGallery.
  // The result is null if there is no such gallery or the index is out of range.
  QToolButton* Swatch(const char* Command, int Index) const
  {
    auto* Gallery =
        Window->Action(Command)->menu()->findChild<TKXColorGallery*>(QLatin1String(Command) + QLatin1String("Gallery"));
    return Gallery != nullptr ? Gallery->findChildren<QToolButton*>().value(Index) : nullptr;
  }
};

TEST_F(RibbonColorPickers, AChosenColourReachesTheTextAndTheButtonsBarFollowsTheSelection)
{
  AddPage(AddressStock());
  TKXCustomLabel* Text = AddText(2);
  Select(Text);
  ASSERT_NE(Swatch("btnFontColor", 4), nullptr);
  Swatch("btnFontColor", 4)->click();
  // Document colours keep red in the lowest byte: 0x0000FF is red, QColor(255, 0, 0), and 0xFFFF00
  // below is cyan, QColor(0, 255, 255).
  EXPECT_EQ(Text->FontColor(), 0x0000FF);
  EXPECT_EQ(BarColor("btnFontColor"), QColor(255, 0, 0));
  Swatch("btnBGColor", 8)->click();
  // Choosing a background colour also has to turn transparency off, or the colour would not show.
  EXPECT_FALSE(Text->Transparent());
  EXPECT_EQ(Text->Color(), 0xFFFF00);
  EXPECT_EQ(BarColor("btnBGColor"), QColor(0, 255, 255));

  TKXCustomLabel* Other = AddText(12);
  // These colours are set on the object directly, so the bars can learn them only through the
  // selection that follows.
  Other->SetFontColor(clNavy);
  Other->SetColor(clYellow);
  Select(Other);
  EXPECT_EQ(BarColor("btnFontColor"), QColor(0, 0, 128));
  EXPECT_EQ(BarColor("btnBGColor"), QColor(255, 255, 0));
  EXPECT_EQ(Text->FontColor(), 0x0000FF);
}

} // namespace

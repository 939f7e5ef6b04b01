/*
 * Checks the colour choice offered in menus, from the computed accent shades through the gallery
 * of swatches to the controller that reports a choice. The gallery tests rely on the position of a
 * colour in one flat list, and the swatch buttons are found in that same order. The controller
 * tests build on this by clicking swatches and menu actions and counting the change signals. A
 * last test checks, pixel by pixel, the colour strip painted on an icon.
 */
#include "editors/KXColorGallery.h"
#include "editors/uDevCommon.h"
#include "support/ModalDialogs.h"

#include <QAction>
#include <QColorDialog>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// TColor keeps red in the lowest byte and blue in the third, so 0x0000FF is red and 0xFF0000 is
// blue. The parts are not clipped; one above 255 would spill into the next.
TColor Rgb(int Red, int Green, int Blue)
{
  return Red | Green << 8 | Blue << 16;
}

TEST(ColorGallery, AccentRowsTintDarkColoursAndShadeLightOnes)
{
  // Brightness is the mean of the three channels: pure red gives 255 / 3 = 85. Results are cut,
  // not rounded: a 75 per cent shade of 230 is 172.5 and becomes 172. A tint moves towards white:
  // 35 per cent on 19 gives 19 + 236 * 0.65 = 172.4, again 172.
  const struct {
    const char* Name;
    TColor Theme;
    std::vector<TColor> Accents;
  } Cases[] = {
      // Brightness 255: shades of 90, 75, 50, 25 and 10 per cent.
      {"white",
       clWhite,
       {Rgb(229, 229, 229), Rgb(191, 191, 191), Rgb(127, 127, 127), Rgb(63, 63, 63), Rgb(25, 25, 25)}},
      // Brightness 0: tints of 50, 35, 25, 15 and 5 per cent.
      {"black",
       clBlack,
       {Rgb(127, 127, 127), Rgb(165, 165, 165), Rgb(191, 191, 191), Rgb(216, 216, 216), Rgb(242, 242, 242)}},
      // Brightness 85: tints of 80 and 60 per cent (twice), shades of 75 and 50.
      {"red", 0x0000FF, {Rgb(255, 51, 51), Rgb(255, 102, 102), Rgb(255, 102, 102), Rgb(191, 0, 0), Rgb(127, 0, 0)}},
      // Brightness 19 is still dark; 230 already light.
      {"almost black",
       Rgb(19, 19, 19),
       {Rgb(137, 137, 137), Rgb(172, 172, 172), Rgb(196, 196, 196), Rgb(219, 219, 219), Rgb(243, 243, 243)}},
      {"almost white",
       Rgb(230, 230, 230),
       {Rgb(207, 207, 207), Rgb(172, 172, 172), Rgb(115, 115, 115), Rgb(57, 57, 57), Rgb(23, 23, 23)}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(AccentColors(Case.Theme), Case.Accents);
  }
}

TEST(ColorGallery, ShowsThemeAccentStandardAndLaterUserColours)
{
  TKXColorGallery Gallery;
  // Ten theme colours, five accent rows of ten and ten standard colours make 70. The accents start
  // at index 10 and the standard colours at 60; a user colour goes behind them at 70.
  ASSERT_EQ(Gallery.Colors().size(), 70u);
  EXPECT_EQ(Gallery.Colors()[0], clWindow);
  EXPECT_EQ(Gallery.Colors()[2], 0xD2B48C);
  EXPECT_EQ(Gallery.Colors()[60], 0x0000C0);
  EXPECT_EQ(Gallery.Colors()[69], 0xA03070);
  // The first accent row sits under the theme row, column by column.
  EXPECT_EQ(Gallery.Colors()[10], AccentColors(clWindow)[0]);
  EXPECT_EQ(Gallery.Colors()[13], AccentColors(0x00008B)[0]);
  EXPECT_EQ(Gallery.findChild<QLabel*>("lbThemeColors")->text(), QStringLiteral("Theme Colors"));
  EXPECT_EQ(Gallery.findChild<QLabel*>("lbStandardColors")->text(), QStringLiteral("Standard Colors"));
  EXPECT_TRUE(Gallery.findChild<QLabel*>("lbUserColors")->isHidden());
  const QList<QToolButton*> Swatches = Gallery.findChildren<QToolButton*>();
  EXPECT_EQ(Swatches[3]->toolTip(), QStringLiteral("$00008B"));
  EXPECT_EQ(Swatches[0]->toolTip(), QStringLiteral("clWindow"));

  Gallery.AddUserColor(Rgb(1, 2, 3));
  EXPECT_FALSE(Gallery.findChild<QLabel*>("lbUserColors")->isHidden());
  ASSERT_EQ(Gallery.Colors().size(), 71u);
  EXPECT_TRUE(Gallery.findChildren<QToolButton*>().back()->isChecked());
  EXPECT_EQ(Gallery.Color(), Rgb(1, 2, 3));
}

class ColorPicker : public testing::Test {
protected:
  QMenu Menu;
  // Menu has to be declared before Picker, which takes its address, and Picker before the spy that
  // listens to it.
  TColorPickerController Picker{&Menu, clDefault, QStringLiteral("Auto Color")};
  QSignalSpy Changes{&Picker, &TColorPickerController::OnColorChanged};

  // Looks the button up afresh at each call, by the same index as the gallery's colour list.
  QToolButton* Swatch(int Index) const { return Picker.Gallery()->findChildren<QToolButton*>()[Index]; }
};

TEST_F(ColorPicker, StartsOnTheDefaultAndEachChoiceIsReportedEvenTheSameTwice)
{
  EXPECT_EQ(Menu.actions().size(), 3);
  EXPECT_EQ(Menu.actions().first()->text(), QStringLiteral("Auto Color"));
  EXPECT_EQ(Menu.actions().last()->text(), QStringLiteral("Other Colors..."));
  EXPECT_TRUE(Picker.IsTrans());
  EXPECT_TRUE(Picker.DefaultColorButton()->isChecked());
  EXPECT_EQ(Picker.Color(), clDefault);

  // The second click changes no colour but must still be signalled, so that the same colour can be
  // applied again.
  Swatch(5)->click();
  Swatch(5)->click();
  EXPECT_EQ(Changes.count(), 2);
  EXPECT_EQ(Picker.Color(), 0xFF0000);
  EXPECT_FALSE(Picker.IsTrans());
  EXPECT_FALSE(Picker.DefaultColorButton()->isChecked());
  EXPECT_TRUE(Swatch(5)->isChecked());

  Picker.DefaultColorButton()->trigger();
  EXPECT_EQ(Changes.count(), 3);
  EXPECT_TRUE(Picker.IsTrans());
  EXPECT_EQ(Picker.Color(), clDefault);
  EXPECT_FALSE(Swatch(5)->isChecked());
}

TEST_F(ColorPicker, OtherColorsAddsTheDialogsChoiceToTheUserColoursAndCancelNothing)
{
  // The answer is arranged before the trigger, since the trigger returns after the dialog has
  // closed.
  WhenDialogShows([](QDialog& Dialog) { Dialog.reject(); });
  Picker.OtherColorsButton()->trigger();
  EXPECT_EQ(Changes.count(), 0);
  EXPECT_EQ(Picker.Gallery()->Colors().size(), 70u);

  WhenDialogShows([](QDialog& Dialog) {
    // A cast to a reference throws if some other dialog appears, which fails the test instead of
    // reading the wrong type.
    auto& Colors = dynamic_cast<QColorDialog&>(Dialog);
    Colors.setCurrentColor(QColor(10, 20, 30));
    Colors.accept();
  });
  Picker.OtherColorsButton()->trigger();
  EXPECT_EQ(Changes.count(), 1);
  EXPECT_EQ(Picker.Color(), Rgb(10, 20, 30));
  EXPECT_FALSE(Picker.IsTrans());
  EXPECT_EQ(Picker.Gallery()->Colors().back(), Rgb(10, 20, 30));
  EXPECT_FALSE(Picker.Gallery()->findChild<QLabel*>("lbUserColors")->isHidden());
}

TEST(ColorBar, FillsTheStripAtTheGlyphsFootOpaquely)
{
  QImage Glyph(16, 16, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so the alpha checks outside the strip need this fill.
  Glyph.fill(Qt::transparent);
  const QImage Painted = PaintColorBar(Glyph, Rgb(200, 10, 20));
  // The strip covers x 1 to 14 and y 13 to 15. The points inside include two opposite corners, and
  // those outside lie one pixel to the left, to the right and above. The three unequal channels
  // would reveal red and blue being swapped.
  for (const QPoint Inside : {QPoint(1, 13), QPoint(14, 15), QPoint(7, 14)})
    EXPECT_EQ(Painted.pixel(Inside), qRgba(200, 10, 20, 255)) << Inside.x() << "," << Inside.y();
  for (const QPoint Outside : {QPoint(0, 13), QPoint(15, 14), QPoint(7, 12)})
    EXPECT_EQ(qAlpha(Painted.pixel(Outside)), 0) << Outside.x() << "," << Outside.y();
}

} // namespace

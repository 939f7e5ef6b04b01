#include "platform/Colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

// A palette no theme would pick, so a colour that matches it came from it.
class ColorsWithPalette : public testing::Test {
protected:
  void SetUp() override
  {
    FSaved = QGuiApplication::palette();
    QPalette Palette = FSaved;
    Palette.setColor(QPalette::Base, QColor(0x11, 0x22, 0x33));
    Palette.setColor(QPalette::Text, QColor(0x44, 0x55, 0x66));
    Palette.setColor(QPalette::Button, QColor(0x77, 0x88, 0x99));
    Palette.setColor(QPalette::Highlight, QColor(0xAA, 0xBB, 0xCC));
    Palette.setColor(QPalette::ToolTipBase, QColor(0xDD, 0xEE, 0xFF));
    Palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x12, 0x34, 0x56));
    QGuiApplication::setPalette(Palette);
  }
  void TearDown() override { QGuiApplication::setPalette(FSaved); }

private:
  QPalette FSaved;
};

} // namespace

TEST(Colors, RgbBytesAreRedGreenBlueFromTheLowByte)
{
  const struct {
    TColor Color;
    QColor Expected;
  } Cases[] = {
      {clRed, QColor(255, 0, 0)},    {clLime, QColor(0, 255, 0)},      {clBlue, QColor(0, 0, 255)},
      {clMaroon, QColor(128, 0, 0)}, {clTeal, QColor(0, 128, 128)},    {0x563412, QColor(0x12, 0x34, 0x56)},
      {clBlack, QColor(0, 0, 0)},    {clWhite, QColor(255, 255, 255)},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Color);
    EXPECT_EQ(TColorToQColor(Case.Color), Case.Expected);
    EXPECT_EQ(QColorToTColor(Case.Expected), Case.Color);
    EXPECT_EQ(ColorToRGB(Case.Color), Case.Color);
  }
  EXPECT_EQ(QColorToTColor(QColor(0x12, 0x34, 0x56, 0x80)), 0x563412);
  EXPECT_EQ(QColorToTColor(QColor::fromHsv(0, 255, 255)), clRed);
}

TEST_F(ColorsWithPalette, SystemColorsFollowThePalette)
{
  const struct {
    TColor Color;
    QColor Expected;
  } Cases[] = {
      {clWindow, QColor(0x11, 0x22, 0x33)},  {clWindowText, QColor(0x44, 0x55, 0x66)},
      {clBtnFace, QColor(0x77, 0x88, 0x99)}, {clHighlight, QColor(0xAA, 0xBB, 0xCC)},
      {clInfoBk, QColor(0xDD, 0xEE, 0xFF)},  {clGrayText, QColor(0x12, 0x34, 0x56)},
      {clDefault, QColor(0x11, 0x22, 0x33)},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(static_cast<uint32_t>(Case.Color));
    EXPECT_EQ(TColorToQColor(Case.Color), Case.Expected);
  }
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x998877);
  EXPECT_EQ(ColorToRGB(clDefault), 0x332211);
}

TEST(Colors, SystemColorsWithoutAPaletteRoleKeepTheClassicValue)
{
  EXPECT_EQ(TColorToQColor(clBackground), QColor(0x3A, 0x6E, 0xA5));
  EXPECT_EQ(TColorToQColor(clGradientActiveCaption), QColor(0xA6, 0xCA, 0xF0));
  EXPECT_EQ(TColorToQColor(SystemColor(200)), QColor(Qt::black));
}

TEST(Colors, NoneIsTransparent)
{
  EXPECT_EQ(TColorToQColor(clNone).alpha(), 0);
  EXPECT_EQ(QColorToTColor(QColor(Qt::transparent)), clNone);
  EXPECT_EQ(QColorToTColor(QColor(255, 0, 0, 0)), clNone);
  EXPECT_EQ(QColorToTColor(QColor()), clNone);
  EXPECT_EQ(ColorToRGB(clNone), clBlack);
}

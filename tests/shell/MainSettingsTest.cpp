/*
 * Checks how the designer's settings travel between the registry and the settings record. A test
 * first stores raw values, then reads them through GetRegInfo, which fills the record and also
 * writes defaults and repaired paths back to the registry. Some tests go on to SetDefaultPath,
 * which turns the stored folder names into full folders on disk. Since reading can change what is
 * stored, the order of Store and Read matters throughout.
 */
#include "ShellTestFolders.h"

#include "platform/Registry.h"
#include "shell/uMainSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class MainSettings : public testing::Test {
protected:
  // The two base folders are set before GetRegInfo because the default paths are built from them:
  // Base/ gives Base/Temp/ for the temporary folder.
  TMainSettings Read()
  {
    TMainSettings Settings;
    Settings.KXBaseDir = Folders.Path("Base/");
    Settings.KXMyDocumentsDir = Folders.Documents() + "/";
    GetRegInfo(Settings);
    return Settings;
  }

  // Creates the key if needed, so a value can be planted before the first Read. A failed ASSERT
  // here leaves only this helper, not the test that called it.
  void Store(const QString& Name, const QString& Value)
  {
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(DesignerSettingsKey, true));
    Registry.WriteString(Name, Value);
  }

  // Each test runs on a new fixture and so gets its own Folders object.
  TShellTestFolders Folders;
};

TEST_F(MainSettings, FirstStartWritesEveryValueWithItsDefault)
{
  const TMainSettings Settings = Read();
  TRegistry Registry;
  ASSERT_TRUE(Registry.OpenKey(DesignerSettingsKey, false));
  // The count is exact, so a setting added to or dropped from the first-start defaults must change
  // it too. DriveNameChk is not among the 49, as the next check shows.
  EXPECT_EQ(Registry.GetValueNames().size(), 49);
  EXPECT_FALSE(Registry.ValueExists("DriveNameChk"));

  const QString Documents = Folders.Documents();
  const struct {
    const char* Name;
    QString Value;
  } Defaults[] = {
      {"SkinName", "office2013LightGray"},
      {"ActivePrinter", "Printer1"},
      {"Printer1", "Printer 1"},
      {"Printer2", "Printer 2"},
      {"Printer2_TopMargin", "0"},
      {"LabelOutline_Color", "12632256"},
      {"TextBorderColor", "11776947"},
      {"TextBorderLength", "4"},
      {"MaxUndoLevel", "100"},
      {"MaxImageUndoLevel", "50"},
      {"DefaultSheetComp", ""},
      {"DefaultAddressPath", Documents + "/Quorvel/AppData/Address"},
      {"DefaultDesignPath", Documents + "/Quorvel/AppData/Design"},
      {"DefaultFont", "Arial"},
      {"UseFontSize", "9"},
      {"FirstPrint", "1"},
      {"PGUpdate", "0"},
      {"9Dir", Folders.Path("Base/")},
      {"9TempDir", Folders.Path("Base/Temp/")},
      {"9TemplateDir", Folders.Path("Base/Template/")},
      {"BaseDirectory", Folders.Path("Base/")},
  };
  for (const auto& Default : Defaults)
    EXPECT_EQ(Registry.ReadString(Default.Name), Default.Value) << Default.Name;
  for (const char* Flag : {"ShowLabelObjEdit", "ShowViewInsert", "ShowRuler", "ShowTip", "ShowSelectSheetWindow",
                           "ClippingScreenEnabled", "ShowTextBorder", "V9PGAutoUpdate", "ShowVideoButtons"})
    EXPECT_TRUE(Registry.ReadBool(Flag)) << Flag;
  for (const char* Flag : {"ClippingEnabled", "ClippingInner", "ClippingOuter"})
    EXPECT_FALSE(Registry.ReadBool(Flag)) << Flag;

  EXPECT_DOUBLE_EQ(Registry.ReadFloat("LabelOutline_Width"), 0.1);
  EXPECT_TRUE(Settings.mbShowSelectSheet);
  EXPECT_EQ(Settings.KXTempDir, Folders.Path("Base/Temp/"));
  EXPECT_EQ(Settings.KXDataDir2, Documents + "/Quorvel/AppData/Data");
  EXPECT_EQ(Settings.MaxUndoLevel, 100);
  // The same colour as the 12632256 stored above: 192 * 65536 + 192 * 256 + 192.
  EXPECT_EQ(Settings.KXLabelOutlineColor, 0xC0C0C0);
}

TEST_F(MainSettings, StoredValuesWinAndEmptyOnesFallBack)
{
  Store("SkinName", "");
  Store("DefaultDataPath", "  ");
  Store("MaxUndoLevel", "7");
  Store("ActivePrinter", "Printer2");
  Store("Printer2_LeftMargin", "1.5");
  const TMainSettings Settings = Read();
  EXPECT_EQ(Settings.SkinName, "office2013LightGray");
  // An empty skin name is replaced only in the record and stays empty in the registry, while the
  // blank data path is also rewritten there.
  EXPECT_EQ(StoredSetting("SkinName"), "");
  EXPECT_EQ(StoredSetting("DefaultDataPath"), Folders.Documents() + "/Quorvel/AppData/Data");
  EXPECT_EQ(Settings.MaxUndoLevel, 7);
  EXPECT_TRUE(Settings.ActivePrinterIsSecondSlot());
  EXPECT_DOUBLE_EQ(double(Settings.PrinterLeftMargin(true)), 1.5);
  EXPECT_DOUBLE_EQ(double(Settings.PrinterLeftMargin(false)), 0.0);
}

TEST_F(MainSettings, AnIncompleteDefaultStockIsDropped)
{
  Store("DefaultSheetComp", "Avery");
  Store("DefaultSheetType", "Address");
  // A company and a type without a code are not enough for a default stock.
  EXPECT_TRUE(Read().mstrDefaultSheetComp.isEmpty());
  Store("DefaultSheetCode", "5160");
  const TMainSettings Settings = Read();
  EXPECT_EQ(Settings.mstrDefaultSheetCode, "5160");
  // Only the code was added since the last Read, so that Read dropped the stock from its record
  // but left the stored type in place.
  EXPECT_EQ(Settings.DefaultSheetText, "Address (5160 )");
}

TEST_F(MainSettings, DoubledSeparatorsAreRepairedUnlessTheUserKeepsThem)
{
  // Outer blanks go and each run of slashes becomes one, but a leading pair stays because it marks
  // a network share. Doubled backslashes are left alone.
  EXPECT_EQ(RepairedFolderPath(" /home//kim///Temp/ "), "/home/kim/Temp/");
  EXPECT_EQ(RepairedFolderPath("//server//share/x"), "//server/share/x");
  EXPECT_EQ(RepairedFolderPath("C:\\\\Temp"), "C:\\\\Temp");

  Store("9TempDir", Folders.Path("Base//Temp//"));
  Store("HomePath", "/somewhere/else/");
  EXPECT_EQ(Read().KXTempDir, Folders.Path("Base/Temp/"));
  EXPECT_EQ(StoredSetting("9TempDir"), Folders.Path("Base/Temp/"));
  // DriveNameChk has not been stored yet, which counts as off, so a foreign HomePath is replaced.
  EXPECT_NE(StoredSetting("HomePath"), "/somewhere/else/");

  TRegistry Registry;
  Registry.OpenKey(DesignerSettingsKey, true);
  Registry.WriteBool("DriveNameChk", true);
  // The Read above wrote its repaired values back, so both doubled and foreign paths are stored
  // again before the flag is tried.
  Store("9TempDir", Folders.Path("Base//Temp//"));
  Store("HomePath", "/somewhere/else/");
  EXPECT_EQ(Read().KXTempDir, Folders.Path("Base//Temp//"));
  EXPECT_EQ(StoredSetting("HomePath"), "/somewhere/else/");
}

TEST_F(MainSettings, WindowsStoredFoldersAreReadWithForwardSlashes)
{
  Store("DefaultDesignPath", "Documents\\MyLabels");
  TMainSettings Settings = Read();
  EXPECT_EQ(Settings.KXDesignDir2, "Documents/MyLabels");
  SetDefaultPath(Settings);
  // The leading Documents stands for the user's real documents folder, and the full path gains a
  // closing slash. The record's second field keeps the short form.
  EXPECT_EQ(Settings.KXDesignDir, Folders.Documents() + "/MyLabels/");
  EXPECT_EQ(Settings.KXDesignDir2, "Documents/MyLabels");
  EXPECT_TRUE(QFileInfo(Settings.KXDesignDir).isDir());
}

TEST_F(MainSettings, AFolderThatCannotBeCreatedFallsBackToItsDefault)
{
  // A plain file named blocker makes it impossible to create the folder blocker/Data beneath it.
  QFile Blocker(Folders.Path("blocker"));
  ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
  Blocker.close();
  Store("DefaultDataPath", Folders.Path("blocker/Data"));
  Store("DefaultAddressPath", Folders.Path("Mine/Address"));
  TMainSettings Settings = Read();
  SetDefaultPath(Settings);
  EXPECT_EQ(Settings.KXDataDir, Folders.Documents() + "/Quorvel/AppData/Data/");
  // The fallback replaces the short form as well, so the two fields still name the same folder.
  // The address folder, which can be created, keeps its stored place.
  EXPECT_EQ(Settings.KXDataDir2, Folders.Documents() + "/Quorvel/AppData/Data");
  EXPECT_TRUE(QFileInfo(Settings.KXDataDir).isDir());
  EXPECT_EQ(Settings.KXAddressDir, Folders.Path("Mine/Address/"));
  EXPECT_TRUE(QFileInfo(Settings.KXAddressDir).isDir());
}

} // namespace

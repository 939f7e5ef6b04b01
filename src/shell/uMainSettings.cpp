/*
 * Moves settings between one registry key and TMainSettings. A table gives each value a name, a
 * kind, a default and a function that stores it; GetRegInfo walks it to load, writing defaults for
 * what is missing, and WriteSettingValues uses the same rows to save. Stored folders can also be
 * repaired, and the folder fields are then brought to a fixed form. The caller has to fill
 * KXMyDocumentsDir and KXBaseDir before GetRegInfo, since folder defaults are built from them;
 * SetDefaultPath works on the loaded folders and so comes after it.
 */
#include "shell/uMainSettings.h"

#include "common/uCommon.h"
#include "platform/Paths.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <functional>

const QString DesignerSettingsKey = QStringLiteral("\\Software\\Quorvel\\Vanta Mark9_ENG");

namespace {

const QString DefaultSkinName = QStringLiteral("office2013LightGray");
constexpr TColor DefaultLabelOutlineColor = 0xC0C0C0;
constexpr TColor DefaultTextBorderColor = 0xB3B3B3;

// Selects the registry call for writing and reading alike. Changing the kind of an existing value
// also changes how data already stored under its name is read.
enum class TValueKind { Text, Flag, Integer, Length };

// One value of the settings key: its default (computed when needed, since
// some defaults follow folders read before) and where its value goes.
struct TSettingsValue {
  QString Name;
  TValueKind Kind;
  std::function<QVariant(const TMainSettings&)> Default;
  std::function<void(TMainSettings&, const QVariant&)> Store;
  // Also written when the stored text is empty.
  bool RequireText = false;
};

// An empty path stays empty; adding a separator would turn an unset folder into the root.
QString WithTrailingSeparator(const QString& Path)
{
  return Path.isEmpty() || Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

// Stops at one character so that the root / survives. /data/Design// becomes /data/Design.
QString WithoutTrailingSeparator(const QString& Path)
{
  QString path = Path;
  while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
    path.chop(1);
  return path;
}

QString ProgramFolder()
{
  return WithTrailingSeparator(QCoreApplication::applicationDirPath());
}

// Joins by plain concatenation, so KXMyDocumentsDir must already end with a separator: /docs/ and
// Data give /docs/Quorvel/AppData/Data.
QString UserDocumentsSubfolder(const TMainSettings& Settings, const QString& Name)
{
  return Settings.KXMyDocumentsDir + QStringLiteral("Quorvel/AppData/") + Name;
}

// Data is converted to the type of the value's kind first. QVariant falls back to 0 when text is
// no number, so abc for an Integer is stored as 0.
void WriteValue(TRegistry& Registry, const TSettingsValue& Value, const QVariant& Data)
{
  switch (Value.Kind) {
  case TValueKind::Text:
    Registry.WriteString(Value.Name, Data.toString());
    break;
  case TValueKind::Flag:
    Registry.WriteBool(Value.Name, Data.toBool());
    break;
  case TValueKind::Integer:
    Registry.WriteInteger(Value.Name, Data.toInt());
    break;
  case TValueKind::Length:
    Registry.WriteFloat(Value.Name, Data.toDouble());
    break;
  }
}

// Mirror of WriteValue: both switches must pair each kind with matching calls, and a new kind
// needs a case in both.
QVariant ReadValue(const TRegistry& Registry, const TSettingsValue& Value)
{
  switch (Value.Kind) {
  case TValueKind::Text:
    return Registry.ReadString(Value.Name);
  case TValueKind::Flag:
    return Registry.ReadBool(Value.Name);
  case TValueKind::Integer:
    return Registry.ReadInteger(Value.Name);
  case TValueKind::Length:
    return Registry.ReadFloat(Value.Name);
  }
  return {};
}

template <class T> std::function<QVariant(const TMainSettings&)> Fixed(T Value)
{
  return [Value](const TMainSettings&) { return QVariant::fromValue(Value); };
}

// Folders are stored as written on whichever system wrote them.
QString StoredFolder(const QVariant& Data)
{
  return PathFromStored(Data.toString());
}

// The values in the order the key is read; DriveNameChk and HomePath are
// handled around the table.
std::vector<TSettingsValue> SettingsValues()
{
  using S = TMainSettings;
  using V = QVariant;
  // Row order matters: 9Dir comes before BaseDirectory, whose default is the KX9Dir just stored. A
  // row whose Store is empty still gets its default written to the key, but its value reaches no
  // field here. An empty SkinName is replaced by the default in the settings alone; the key keeps
  // the empty text.
  return {
      {"ShowLabelObjEdit", TValueKind::Flag, Fixed(true), [](S& s, const V& v) { s.ShowLabelObjEdit = v.toBool(); }},
      {"ShowViewInsert", TValueKind::Flag, Fixed(true), [](S& s, const V& v) { s.ShowViewInsert = v.toBool(); }},
      {"ShowRuler", TValueKind::Flag, Fixed(true), [](S& s, const V& v) { s.ShowRuler = v.toBool(); }},
      {"ShowTip", TValueKind::Flag, Fixed(true), [](S& s, const V& v) { s.ShowTip = v.toBool(); }},
      {"SkinName", TValueKind::Text, Fixed(DefaultSkinName),
       [](S& s, const V& v) { s.SkinName = v.toString().isEmpty() ? DefaultSkinName : v.toString(); }},
      {"ShowSelectSheetWindow", TValueKind::Flag, Fixed(true),
       [](S& s, const V& v) { s.mbShowSelectSheet = v.toBool(); }},
      {"ActivePrinter", TValueKind::Text, Fixed(QStringLiteral("Printer1")),
       [](S& s, const V& v) { s.KXActivePrinter = v.toString(); }},
      {"Printer1", TValueKind::Text, Fixed(QStringLiteral("Printer 1")),
       [](S& s, const V& v) { s.KXPrinter1 = v.toString(); }},
      {"Printer1_LeftMargin", TValueKind::Length, Fixed(0.0),
       [](S& s, const V& v) { s.KXPrinter1_LeftMargin = v.toDouble(); }},
      {"Printer1_TopMargin", TValueKind::Length, Fixed(0.0),
       [](S& s, const V& v) { s.KXPrinter1_TopMargin = v.toDouble(); }},
      {"Printer2", TValueKind::Text, Fixed(QStringLiteral("Printer 2")),
       [](S& s, const V& v) { s.KXPrinter2 = v.toString(); }},
      {"Printer2_LeftMargin", TValueKind::Length, Fixed(0.0),
       [](S& s, const V& v) { s.KXPrinter2_LeftMargin = v.toDouble(); }},
      {"Printer2_TopMargin", TValueKind::Length, Fixed(0.0),
       [](S& s, const V& v) { s.KXPrinter2_TopMargin = v.toDouble(); }},
      {"ClippingEnabled", TValueKind::Flag, Fixed(false), [](S& s, const V& v) { s.ClippingEnabled = v.toBool(); }},
      {"ClippingInner", TValueKind::Flag, Fixed(false), [](S& s, const V& v) { s.ClippingInner = v.toBool(); }},
      {"ClippingOuter", TValueKind::Flag, Fixed(false), [](S& s, const V& v) { s.ClippingOuter = v.toBool(); }},
      {"ClippingScreenEnabled", TValueKind::Flag, Fixed(true),
       [](S& s, const V& v) { s.ClippingScreenEnabled = v.toBool(); }},
      {"ImagePrintMode", TValueKind::Integer, Fixed(1), [](S& s, const V& v) { s.ImagePrintMode = v.toInt(); }},
      {"LabelOutline_Width", TValueKind::Length, Fixed(0.1),
       [](S& s, const V& v) { s.KXLabelOutlineWidth = v.toDouble(); }},
      {"LabelOutline_Color", TValueKind::Integer, Fixed(DefaultLabelOutlineColor),
       [](S& s, const V& v) { s.KXLabelOutlineColor = v.toInt(); }},
      {"MaxUndoLevel", TValueKind::Integer, Fixed(100), [](S& s, const V& v) { s.MaxUndoLevel = v.toInt(); }},
      {"MaxImageUndoLevel", TValueKind::Integer, Fixed(50),
       [](S& s, const V& v) { s.mnMaxImageUndoLevel = v.toInt(); }},
      {"ShowTextBorder", TValueKind::Flag, Fixed(true), [](S& s, const V& v) { s.ShowTextBorder = v.toBool(); }},
      {"TextBorderColor", TValueKind::Integer, Fixed(DefaultTextBorderColor),
       [](S& s, const V& v) { s.TextBorderColor = v.toInt(); }},
      {"TextBorderLength", TValueKind::Integer, Fixed(4), [](S& s, const V& v) { s.TextBorderLength = v.toInt(); }},
      {"DefaultSheetComp", TValueKind::Text, Fixed(QString()),
       [](S& s, const V& v) { s.mstrDefaultSheetComp = v.toString(); }},
      {"DefaultSheetType", TValueKind::Text, Fixed(QString()),
       [](S& s, const V& v) { s.mstrDefaultSheetType = v.toString(); }},
      {"DefaultSheetCode", TValueKind::Text, Fixed(QString()),
       [](S& s, const V& v) { s.mstrDefaultSheetCode = v.toString(); }},
      {"DefaultAddressPath", TValueKind::Text,
       [](const S& s) { return V(UserDocumentsSubfolder(s, QStringLiteral("Address"))); },
       [](S& s, const V& v) {
         // Both fields start out equal. NormaliseFolderFields later gives KXAddressDir an end
         // separator and takes it from KXAddressDir2; the data and design rows below work the same
         // way.
         s.KXAddressDir2 = StoredFolder(v);
         s.KXAddressDir = s.KXAddressDir2;
       },
       true},
      {"DefaultDataPath", TValueKind::Text,
       [](const S& s) { return V(UserDocumentsSubfolder(s, QStringLiteral("Data"))); },
       [](S& s, const V& v) {
         s.KXDataDir2 = StoredFolder(v);
         s.KXDataDir = s.KXDataDir2;
       },
       true},
      {"DefaultDesignPath", TValueKind::Text,
       [](const S& s) { return V(UserDocumentsSubfolder(s, QStringLiteral("Design"))); },
       [](S& s, const V& v) {
         s.KXDesignDir2 = StoredFolder(v);
         s.KXDesignDir = s.KXDesignDir2;
       },
       true},
      {"DefaultFont", TValueKind::Text, Fixed(QStringLiteral("Arial")),
       [](S& s, const V& v) { s.mstrDefaultFont = v.toString(); }},
      {"DefaultFontSize", TValueKind::Integer, Fixed(9), [](S& s, const V& v) { s.mnDefaultFontSize = v.toInt(); }},
      {"UseFont", TValueKind::Text, Fixed(QStringLiteral("Arial")),
       [](S& s, const V& v) { s.mstrUseFont = v.toString(); }},
      {"UseFontSize", TValueKind::Integer, Fixed(9), [](S& s, const V& v) { s.mnUseFontSize = v.toInt(); }},
      // Read by the help commands when the window starts.
      {"ShowVideoButtons", TValueKind::Flag, Fixed(true), [](S&, const V&) {}},
      {"FirstPrint", TValueKind::Integer, Fixed(1), [](S& s, const V& v) { s.FirstPrint = v.toInt(); }},
      {"PGUpdate", TValueKind::Integer, Fixed(0), [](S&, const V&) {}},
      {"9Dir", TValueKind::Text, [](const S& s) { return V(s.KXBaseDir); },
       [](S& s, const V& v) { s.KX9Dir = StoredFolder(v); }},
      {"9HelpDir", TValueKind::Text, [](const S& s) { return V(s.KXBaseDir + QStringLiteral("Help/")); },
       [](S& s, const V& v) { s.KXHelpDir = StoredFolder(v); }},
      {"9TempDir", TValueKind::Text, [](const S& s) { return V(s.KXBaseDir + QStringLiteral("Temp/")); },
       [](S& s, const V& v) { s.KXTempDir = StoredFolder(v); }},
      {"9ImageDir", TValueKind::Text, [](const S& s) { return V(s.KXBaseDir + QStringLiteral("Image/")); },
       [](S& s, const V& v) { s.KXImageDir = StoredFolder(v); }},
      {"9TemplateDir", TValueKind::Text, [](const S& s) { return V(s.KXBaseDir + QStringLiteral("Template/")); },
       [](S& s, const V& v) { s.KXTemplateDir = StoredFolder(v); }},
      {"BaseDirectory", TValueKind::Text, [](const S& s) { return V(s.KX9Dir); }, [](S&, const V&) {}},
      {"V9PGAutoUpdate", TValueKind::Flag, Fixed(true), [](S& s, const V& v) { s.mbPGAutoUpdate = v.toBool(); }},
      {"CatalogueEditorWord", TValueKind::Text, Fixed(QStringLiteral("QUORVEL")),
       [](S& s, const V& v) { s.CatalogueEditorWord = v.toString(); }},
      {"CutLineCheckWord", TValueKind::Text, Fixed(QStringLiteral("QUORVEL")),
       [](S& s, const V& v) { s.CutLineCheckWord = v.toString(); }},
  };
}

// The stored folders that the repair looks at, with the fields they feed.
struct TRepairedFolder {
  QString Name;
  std::function<void(TMainSettings&, const QString&)> Store;
};

std::vector<TRepairedFolder> RepairedFolders()
{
  using S = TMainSettings;
  // Differs from the main table in two places: BaseDirectory feeds a field here, and HomePath,
  // which has no row there, is mended in the key alone.
  return {
      {"9Dir", [](S& s, const QString& p) { s.KX9Dir = p; }},
      {"9HelpDir", [](S& s, const QString& p) { s.KXHelpDir = p; }},
      {"9ImageDir", [](S& s, const QString& p) { s.KXImageDir = p; }},
      {"9TempDir", [](S& s, const QString& p) { s.KXTempDir = p; }},
      {"9TemplateDir", [](S& s, const QString& p) { s.KXTemplateDir = p; }},
      {"BaseDirectory", [](S& s, const QString& p) { s.KXBaseDir = p; }},
      {"DefaultAddressPath", [](S& s, const QString& p) { s.KXAddressDir2 = s.KXAddressDir = p; }},
      {"DefaultDataPath", [](S& s, const QString& p) { s.KXDataDir2 = s.KXDataDir = p; }},
      {"DefaultDesignPath", [](S& s, const QString& p) { s.KXDesignDir2 = s.KXDesignDir = p; }},
      {"HomePath", [](S&, const QString&) {}},
  };
}

// True when some stored folder had a doubled separator.
bool RepairStoredFolders(TRegistry& Registry, TMainSettings& Settings)
{
  // RepairedFolderPath also trims, so a path that differs only by outer spaces counts as a repair
  // too. Missing values are skipped, not created.
  bool Repairs = false;
  for (const TRepairedFolder& Folder : RepairedFolders()) {
    if (!Registry.ValueExists(Folder.Name))
      continue;
    const QString Stored = PathFromStored(Registry.ReadString(Folder.Name));
    const QString Repaired = RepairedFolderPath(Stored);
    if (Repaired == Stored)
      continue;
    Registry.WriteString(Folder.Name, Repaired);
    Folder.Store(Settings, Repaired);
    Repairs = true;
  }
  return Repairs;
}

// Folder fields end with "/" unless their name ends in 2.
void NormaliseFolderFields(TMainSettings& Settings)
{
  for (QString* Folder :
       {&Settings.KX9Dir, &Settings.KXHelpDir, &Settings.KXTempDir, &Settings.KXImageDir, &Settings.KXTemplateDir,
        &Settings.KXBaseDir, &Settings.KXAddressDir, &Settings.KXDataDir, &Settings.KXDesignDir})
    *Folder = WithTrailingSeparator(*Folder);
  Settings.KXAddressDir2 = WithoutTrailingSeparator(Settings.KXAddressDir2);
  Settings.KXDataDir2 = WithoutTrailingSeparator(Settings.KXDataDir2);
  Settings.KXDesignDir2 = WithoutTrailingSeparator(Settings.KXDesignDir2);
}

// The settings page also writes the path-repair switch, which the key's table
// leaves to the user.
const TSettingsValue* FindWritableValue(const std::vector<TSettingsValue>& Table, const QString& Name)
{
  // Static because callers receive a pointer to it that must outlive the call.
  static const TSettingsValue KeepStoredPaths{"DriveNameChk", TValueKind::Flag, Fixed(false),
                                              [](TMainSettings& s, const QVariant& v) { s.DriveNameChk = v.toBool(); }};
  if (Name == KeepStoredPaths.Name)
    return &KeepStoredPaths;
  // The result points into Table and is valid only while that vector lives unchanged. HomePath and
  // InstallBuild have no row, so they cannot be written by name.
  for (const TSettingsValue& Value : Table) {
    if (Value.Name == Name)
      return &Value;
  }
  return nullptr;
}

// Creates Folder with its parents; false when it does not exist afterwards.
bool EnsureFolder(const QString& Folder)
{
  return !Folder.isEmpty() && QDir().mkpath(Folder) && QFileInfo(Folder).isDir();
}

// Makes sure one user folder exists and sets its fields to match. With KXMyDocumentsDir /docs/, a
// Folder2 of Documents/Labels turns Folder into /docs/Labels, which is created if needed; if that
// fails, both fields switch to the Quorvel/AppData default. The change stays in the settings: the
// key is not written.
void EnsureUserFolder(TMainSettings& Settings, QString& Folder, QString& Folder2, const QString& DefaultName)
{
  const QString DocumentsPrefix = QStringLiteral("Documents/");
  if (Folder2.startsWith(DocumentsPrefix))
    Folder = Settings.KXMyDocumentsDir + Folder2.mid(DocumentsPrefix.size(), 255);
  if (!QFileInfo(Folder).isDir() && !EnsureFolder(Folder)) {
    Folder2 = UserDocumentsSubfolder(Settings, DefaultName);
    Folder = Folder2 + QLatin1Char('/');
    EnsureFolder(Folder);
  }
  Folder = WithTrailingSeparator(Folder);
}

} // namespace

// The first slot holds the margins for portrait and the second those for landscape; the active
// printer plays no part.
long double TMainSettings::PrinterLeftMargin(bool Landscape) const
{
  return Landscape ? KXPrinter2_LeftMargin : KXPrinter1_LeftMargin;
}

long double TMainSettings::PrinterTopMargin(bool Landscape) const
{
  return Landscape ? KXPrinter2_TopMargin : KXPrinter1_TopMargin;
}

// Tests for not being the first slot, so an empty or unknown name counts as the second. It
// compares the slot name Printer1, not the name kept in KXPrinter1, whose default is written with
// a space.
bool TMainSettings::ActivePrinterIsSecondSlot() const
{
  return KXActivePrinter != QStringLiteral("Printer1");
}

// Trims outer spaces and reduces runs of slashes to one, but keeps a leading pair, which marks a
// network path: //server//share///a becomes //server/share/a. A path already in order comes back
// equal, which is how RepairStoredFolders tells that nothing needs writing.
QString RepairedFolderPath(const QString& StoredPath)
{
  const QString Trimmed = StoredPath.trimmed();
  const bool NetworkPath = Trimmed.startsWith(QStringLiteral("//"));
  QString Rest = NetworkPath ? Trimmed.mid(2) : Trimmed;
  // One pass only halves a run, //// to //, so it repeats until no pair is left.
  while (Rest.contains(QStringLiteral("//")))
    Rest.replace(QStringLiteral("//"), QStringLiteral("/"));
  return (NetworkPath ? QStringLiteral("//") : QString()) + Rest;
}

// Loads the settings and creates in the key what is missing there. When the key cannot be opened,
// Settings stays as the caller left it. The steps build on each other: the table fills the fields,
// the repair corrects them, and the last pass settles their end separators.
void GetRegInfo(TMainSettings& Settings)
{
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (!Registry.OpenKey(DesignerSettingsKey, true))
    return;
  if (!Registry.ValueExists(QStringLiteral("InstallBuild")))
    Registry.WriteString(QStringLiteral("InstallBuild"), GetFileVersionText(QCoreApplication::applicationFilePath()));
  const bool KeepStoredPaths = Registry.ReadBool(QStringLiteral("DriveNameChk"));
  Settings.DriveNameChk = KeepStoredPaths;
  // With the switch off, HomePath follows the program folder on every load; with it on, an
  // existing value is kept and only a missing one is filled.
  if (!KeepStoredPaths || !Registry.ValueExists(QStringLiteral("HomePath")))
    Registry.WriteString(QStringLiteral("HomePath"), ProgramFolder());

  for (const TSettingsValue& Value : SettingsValues()) {
    const bool Missing =
        !Registry.ValueExists(Value.Name) || (Value.RequireText && Registry.ReadString(Value.Name).trimmed().isEmpty());
    // Has to happen inside the loop, because a default may depend on what an earlier row has just
    // stored.
    if (Missing)
      WriteValue(Registry, Value, Value.Default(Settings));
    Value.Store(Settings, ReadValue(Registry, Value));
  }

  // The three parts count only together: if one is empty, the others are cleared in the settings
  // too, though the key keeps them. With type A4 and code 100 the text becomes A4 (100 ).
  const bool DefaultStockComplete = !Settings.mstrDefaultSheetComp.isEmpty() &&
                                    !Settings.mstrDefaultSheetType.isEmpty() &&
                                    !Settings.mstrDefaultSheetCode.isEmpty();
  if (DefaultStockComplete) {
    Settings.DefaultSheetText = Settings.mstrDefaultSheetType + " (" + Settings.mstrDefaultSheetCode + " )";
  } else {
    Settings.mstrDefaultSheetComp.clear();
    Settings.mstrDefaultSheetType.clear();
    Settings.mstrDefaultSheetCode.clear();
    Settings.DefaultSheetText.clear();
  }

  // The repair puts paths into the fields as they were stored, so it has to come before
  // NormaliseFolderFields.
  if (!KeepStoredPaths)
    RepairStoredFolders(Registry, Settings);
  NormaliseFolderFields(Settings);
}

void SetDefaultPath(TMainSettings& Settings)
{
  EnsureUserFolder(Settings, Settings.KXAddressDir, Settings.KXAddressDir2, QStringLiteral("Address"));
  EnsureUserFolder(Settings, Settings.KXDataDir, Settings.KXDataDir2, QStringLiteral("Data"));
  EnsureUserFolder(Settings, Settings.KXDesignDir, Settings.KXDesignDir2, QStringLiteral("Design"));
}

// Works in stages so that a failure leaves Settings untouched: look up all names, write, flush,
// and only then update the fields. An unknown name ends it before the key is opened. Why is filled
// only when the flush fails; after the other failures it still holds what the caller put there.
bool WriteSettingValues(TMainSettings& Settings, const std::vector<TSettingWrite>& Values, QString* Why)
{
  const std::vector<TSettingsValue> Table = SettingsValues();
  // Entry i belongs to Values[i] and points into Table, which therefore must not change until the
  // function ends.
  std::vector<const TSettingsValue*> Known;
  for (const TSettingWrite& Write : Values) {
    Known.push_back(FindWritableValue(Table, Write.Name));
    if (Known.back() == nullptr)
      return false;
  }
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (!Registry.OpenKey(DesignerSettingsKey, true))
    return false;
  for (size_t i = 0; i < Values.size(); ++i)
    WriteValue(Registry, *Known[i], Values[i].Value);
  if (!Registry.Flush()) {
    if (Why != nullptr)
      *Why = Registry.FlushError();
    return false;
  }
  // Stores what the key now holds, not what was asked for. Folders arrive here without their fixed
  // form, hence the normalising after the loop.
  for (size_t i = 0; i < Values.size(); ++i)
    Known[i]->Store(Settings, ReadValue(Registry, *Known[i]));
  NormaliseFolderFields(Settings);
  return true;
}

// Repairs whatever DriveNameChk says, unlike GetRegInfo. False means either that nothing needed
// mending or that the key could not be opened.
bool RepairFolderSettings(TMainSettings& Settings)
{
  TRegistry Registry(TRegistryRoot::CurrentUser);
  if (!Registry.OpenKey(DesignerSettingsKey, true))
    return false;
  const bool Repairs = RepairStoredFolders(Registry, Settings);
  Registry.Flush();
  NormaliseFolderFields(Settings);
  return Repairs;
}

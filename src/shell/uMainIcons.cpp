/*
 * Gives the window's actions and buttons their pictures from a named icon theme. One table maps
 * command names to theme icon names; IconName searches it, Icon turns the result into a QIcon, and
 * Apply runs this over a window's children by their object names. UseTheme has to select the theme
 * before icons are asked for, since the lookup goes to the theme in force.
 */
#include "shell/uMainIcons.h"

#include <QAbstractButton>
#include <QAction>
#include <QIcon>
#include <QWidget>

#include <initializer_list>

namespace {

// The icon names in the table are resolved against this theme; another choice here needs each of
// them checked, as a name the theme lacks can leave a command without a picture.
const char* const ThemeName = "breeze";

// Ties one theme icon to all the commands that show it, so a ribbon button and its menu twin
// cannot drift apart. The list does not own its names: its backing array lives as long as the
// table entry it initialises, so a copy must not outlive that entry.
struct TCommandIcon {
  // The command's names on the ribbon, in the panels and in menus.
  std::initializer_list<const char*> Commands;
  const char* Icon;
};

// Names must match the objectName of the action or button exactly, including case. An icon may
// stand in several rows, as "document-save-as" does, but a command should stand in one only,
// because the search stops at the first match. A new command needs no other code than its name
// here.
const TCommandIcon CommandIcons[] = {
    // Files and sheets.
    {{"lbtnSave", "btnFileSave", "N4"}, "document-save"},
    {{"btnFileNew"}, "document-new"},
    {{"btnFileOpen"}, "document-open"},
    {{"btnSaveAs"}, "document-save-as"},
    {{"lbtnPrint"}, "document-print-preview"},
    {{"btnChangeSheet", "miChangeSheet"}, "document-properties"},
    {{"miRegInfo"}, "configure"},
    {{"N5"}, "document-print"},
    {{"miClipOpen", "N10"}, "document-import"},
    {{"miClipSave", "N11"}, "document-export"},
    {{"miSaveImage"}, "document-save-as"},
    {{"miImageFieldImgSize"}, "image-x-generic"},
    {{"miLabelEdit"}, "edit-rename"},
    {{"miLabelExtendVHCenter"}, "format-justify-center"},
    {{"btnLandScape"}, "object-rotate-right"},
    {{"btnSampleDesign"}, "folder-documents"},
    // Editing.
    {{"lbtnPaste", "mnPaste", "miPaste", "N3"}, "edit-paste"},
    {{"btnCut", "mnCut", "miCut"}, "edit-cut"},
    {{"btnCopy", "mnCopy", "miCopy"}, "edit-copy"},
    {{"btnDelete", "miClear"}, "edit-delete"},
    {{"mnClear"}, "edit-clear"},
    {{"btnUndo", "N2"}, "edit-undo"},
    // Font and paragraph.
    {{"btnBold"}, "format-text-bold"},
    {{"btnItalic"}, "format-text-italic"},
    {{"btnUnderLine"}, "format-text-underline"},
    {{"btnStrikeOut"}, "format-text-strikethrough"},
    {{"btnFontColor"}, "format-text-color"},
    {{"btnBGColor"}, "format-fill-color"},
    {{"btnFontSizeIn"}, "format-font-size-more"},
    {{"btnFontSizeOut"}, "format-font-size-less"},
    {{"btnHArLeft"}, "format-justify-left"},
    {{"btnHArCenter"}, "format-justify-center"},
    {{"btnHArRight"}, "format-justify-right"},
    {{"btnVArTop"}, "align-vertical-top"},
    {{"btnVArCenter"}, "align-vertical-center"},
    {{"btnVArBottom"}, "align-vertical-bottom"},
    {{"btnFontLineGapReduce"}, "format-line-spacing-double"},
    {{"btnLineGapReduce"}, "format-line-spacing-normal"},
    {{"cbFigureTransfer"}, "format-border-set-none"},
    {{"scSkins"}, "preferences-desktop-theme"},
    // Data.
    {{"lbtnDataManager"}, "x-office-spreadsheet"},
    {{"lbtnDataWizard"}, "tools-wizard"},
    {{"lbtnDataClose"}, "window-close"},
    {{"lbtnDataFirst", "miFirstData", "N6"}, "go-first"},
    {{"lbtnDataPre", "miPreData", "N7"}, "go-previous"},
    {{"lbtnDataNext", "miNextData", "N8"}, "go-next"},
    {{"lbtnDataLast", "miLastData", "N9"}, "go-last"},
    {{"lbtnDataCurrent"}, "go-jump"},
    {{"lbtnDataPostZip"}, "mail-message"},
    {{"lbtnDataSearch"}, "edit-find"},
    // Insertion tools, on the ribbon and in the tool panel.
    {{"lbtnSelect", "btnNoSelectCmd"}, "tool-pointer"},
    {{"lbtnData", "btnData"}, "database-index"},
    {{"lbtnImageData", "btnImageData"}, "view-preview"},
    {{"lbtnLabel", "btnLabel"}, "draw-text"},
    {{"lbtnHeightLabel", "btnHeightLabel"}, "format-text-direction-vertical"},
    {{"lbtnRichLabel", "btnRichLabelCmd"}, "insert-text-frame"},
    {{"lbtnFxLabel", "btnFxLabel"}, "text-field"},
    {{"lbtn2DBarcode", "btn2DBarCode"}, "view-barcode-qr"},
    {{"lbtnBarCode", "btnBarcode"}, "view-barcode"},
    {{"lbtnZipBarCode", "btnZipBarCode"}, "mail-message"},
    {{"sibtnFigure", "btnShap"}, "draw-freehand"},
    {{"lbtnTable", "btnTable"}, "insert-table"},
    {{"lbtnGradRect", "btnGradRect"}, "color-gradient"},
    {{"lbtnWordArt", "btnWordArt"}, "format-text-symbol"},
    {{"lbtnClipArt", "btnClipArt"}, "folder-pictures"},
    {{"lbtnImage", "btnImage"}, "insert-image"},
    {{"lbtnMP3", "btnMp3"}, "audio-x-generic"},
    {{"lbtnSpecialCharacter"}, "character-set"},
    {{"btnRect", "miRect"}, "draw-rectangle"},
    {{"btnRoundRect", "miRoundRect"}, "draw-rectangle-rounded"},
    {{"btnCircle", "miElipse"}, "draw-ellipse"},
    {{"btnLine", "miLine"}, "draw-line"},
    {{"btnArrow", "miArrow"}, "draw-arrow-forward"},
    // Pictures.
    {{"lbtnHomeImage", "lbtnImageEdit", "btnImageEdit", "miImageEdit"}, "document-edit"},
    {{"lbtnImageInfo", "btnImageInfo"}, "image-x-generic"},
    {{"lbtn90CW", "btn90CW"}, "object-rotate-right"},
    {{"lbtn90CRW", "btn90CRW"}, "object-rotate-left"},
    {{"lbtnHFlip", "btnHFlip"}, "object-flip-vertical"},
    {{"lbtnVFlip", "btnVFlip"}, "object-flip-horizontal"},
    // View and zoom.
    {{"lbtnViewLabelObjEdit"}, "view-right-new"},
    {{"lbtnViewInsert"}, "view-left-new"},
    {{"lbtnClipping"}, "transform-crop"},
    {{"lbtnViewData"}, "view-list-details"},
    {{"lbtnViewRuler"}, "measure"},
    {{"lbtnNotice"}, "help-hint"},
    {{"lbtnViewZin"}, "zoom-in"},
    {{"lbtnViewZOut"}, "zoom-out"},
    {{"lbtnViewZReal"}, "zoom-original"},
    // Help.
    {{"lbtnHelpList"}, "help-contents"},
    {{"lbtnQuorvelHomePage"}, "internet-web-browser"},
    {{"lbtnVantaMarkInfo"}, "help-about"},
    {{"btnChkUpdate"}, "system-software-update"},
    {{"lbtnMoveHelp", "btnInsertVdoHelp", "btnLabelEditVdoHelp"}, "media-playback-start"},
    {{"lbtnRemote"}, "input-mouse"},
    {{"lbtnBuyPlace"}, "go-home"},
    {{"lbtnBeginnerGuide"}, "help-whatsthis"},
    // The object tab and its menu.
    {{"btnObjHorzLeft", "N34"}, "align-horizontal-left"},
    {{"btnObjHorzCenter", "N35"}, "align-horizontal-center"},
    {{"btnObjHorzRight", "N36"}, "align-horizontal-right"},
    {{"btnObjHorzEqual", "N37"}, "distribute-horizontal-equal"},
    {{"btnObjVertTop", "N40"}, "align-vertical-top"},
    {{"btnObjVertCenter", "N41"}, "align-vertical-center"},
    {{"btnObjVertBottom", "N42"}, "align-vertical-bottom"},
    {{"btnObjVertEqual", "N43"}, "distribute-vertical-equal"},
    {{"miObject3"}, "distribute-horizontal"},
    {{"btnBringToFront", "miBringToFront"}, "object-order-front"},
    {{"btnSendToBack", "miSendToBack"}, "object-order-back"},
    {{"btnObjBind", "miObject1"}, "object-group"},
    {{"btnObjRelease", "miObject2"}, "object-ungroup"},
    {{"btnObjLock", "miObject4"}, "object-locked"},
    {{"btnObjAdjustCenter", "miLabelCenterTo"}, "snap-bounding-box-center"},
    {{"btnObjSameLabel", "miLabelSizeTo"}, "zoom-fit-page"},
    // The label-paper tab.
    {{"btnNewPage"}, "list-add"},
    {{"btnPageDel"}, "list-remove"},
    {{"btnCopyPage"}, "edit-copy"},
    {{"btnPastePage"}, "edit-paste"},
    {{"btnNowPaste", "mnNowPaste"}, "edit-paste-in-place"},
    {{"btnAllPaste", "mnAllPaste"}, "edit-paste-style"},
};

} // namespace

namespace MainIcons {

// Walks the table in order and returns the icon of the first matching name: "miCut" is the third
// name in its row and gives "edit-cut". An unknown or empty name gives an empty string, which
// callers take as no icon. The search is linear, which suits a table of this size looked up once
// per control.
QString IconName(const QString& Command)
{
  for (const TCommandIcon& Entry : CommandIcons) {
    for (const char* Name : Entry.Commands) {
      if (Command == QLatin1String(Name))
        return QString::fromLatin1(Entry.Icon);
    }
  }
  return QString();
}

// Makes the theme available and selects it for the whole application, as QIcon keeps its search
// paths and theme name globally. Calling it again does no harm, since the folder is added only
// when absent.
void UseTheme()
{
  // Without a desktop session Qt knows no theme; the theme lies where Debian installs it.
  if (!QIcon::themeSearchPaths().contains(QStringLiteral("/usr/share/icons")))
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
  QIcon::setThemeName(QString::fromLatin1(ThemeName));
}

// Returns a null icon in two cases: the command is not in the table, or the theme has no picture
// of that name. Callers can test isNull without knowing which it was.
QIcon Icon(const QString& Command)
{
  const QString Name = IconName(Command);
  return Name.isEmpty() ? QIcon() : QIcon::fromTheme(Name);
}

// Sets pictures on actions and buttons at any depth below Window, so it has to run after they are
// created and named; those added later keep what they have until it runs again. Actions owned by
// an object outside the window are not reached.
void Apply(QWidget* Window)
{
  for (QAction* Command : Window->findChildren<QAction*>()) {
    // A null result is skipped, so a command without an entry keeps the icon it already had
    // instead of losing it. One with a picture has its earlier icon replaced.
    if (const QIcon Picture = Icon(Command->objectName()); !Picture.isNull())
      Command->setIcon(Picture);
  }
  // Buttons are looked up under their own object names, apart from actions, which is why the table
  // also lists panel buttons such as "btnShap". Children without a name find no entry and are left
  // alone.
  for (QAbstractButton* Button : Window->findChildren<QAbstractButton*>()) {
    if (const QIcon Picture = Icon(Button->objectName()); !Picture.isNull())
      Button->setIcon(Picture);
  }
}

} // namespace MainIcons

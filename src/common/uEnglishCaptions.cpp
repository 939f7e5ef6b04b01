/*
 * Puts English texts on a window by looking up the object names of its components in a table kept
 * for that window. ApplyEnglishCaptions picks the table through WindowNamed, asks EnglishText for
 * each descendant's text and hands what it finds to ApplyText, which chooses by class the setter
 * to call and whether the hint changes too. The tables are constant and nothing is remembered
 * between calls, so the outcome rests on the form's present names and children. Components
 * therefore need their names before the call, and those created later keep their own text.
 */
#include "common/uEnglishCaptions.h"

#include "platform/LayoutItem.h"
#include "platform/NavBar.h"
#include "platform/Ribbon.h"
#include "platform/TabSheet.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Keys are object names and must match exactly, case included. A misspelt key raises no error; the
// component merely keeps the text it has. Two components that share a caption need an entry each,
// as btnData and lbtnData do for "Load field". Some texts lean on others: cxLabel44 describes what
// "the button above" does, in step with the caption of btnMADEDownLoad, so change such texts
// together.
constexpr TEnglishCaption MainWindowTexts[] = {
    {u"rtHome", u"Home"},
    {u"rtData", u"Data"},
    {u"rtInsert", u"Insert"},
    {u"rtImage", u"Image"},
    {u"rtView", u"View"},
    {u"rtHelp", u"Help"},
    {u"tbBasicTool", u"File"},
    {u"tbEditTool", u"Edit"},
    {u"tbFontTool", u"Font"},
    {u"tbParagraph", u"Adjust"},
    {u"tbSkinTool", u"Skin"},
    {u"tbImageTool", u"Images"},
    {u"tbFigure", u"Shapes"},
    {u"tbSkin", u"Skin"},
    {u"tbDataManagerTool", u"Data management"},
    {u"lbtnPrint", u"Print Preview"},
    {u"btnFileSave", u"Save"},
    {u"btnFileOpen", u"Open"},
    {u"btnChangeSheet", u"Change Sheet"},
    {u"btnFileNew", u"New"},
    {u"btnSampleDesign", u"Sample Design"},
    {u"btnLandScape", u"Landscape"},
    {u"lbtnPaste", u"Paste"},
    {u"btnCut", u"Cut"},
    {u"btnCopy", u"Copy"},
    {u"btnDelete", u"Delete"},
    {u"btnBold", u"Bold"},
    {u"btnItalic", u"Italic"},
    {u"btnUnderLine", u"Under Line"},
    {u"btnStrikeOut", u"Strikethrough"},
    {u"btnFontColor", u"Font Color"},
    {u"btnBGColor", u"BackGround Color"},
    {u"btnFontSizeIn", u"Increase font size"},
    {u"btnFontSizeOut", u"Decrease font size"},
    {u"btnHArLeft", u"Ragged right"},
    {u"btnHArCenter", u"Centered"},
    {u"btnHArRight", u"Right justified"},
    {u"btnVArTop", u"Align top"},
    {u"btnVArCenter", u"Align middle"},
    {u"btnVArBottom", u"Align bottom"},
    {u"btnFontLineGapReduce", u"Increase row spacing"},
    {u"btnLineGapReduce", u"Decrease row spacing"},
    {u"lbtnHomeImage", u"Edit"},
    {u"lbtnDataManager", u"Data management"},
    {u"lbtnDataWizard", u"Data Wizard"},
    {u"lbtnDataClose", u"Close data"},
    {u"lbtnSave", u"Save"},
    {u"btnSaveAs", u"Save As"},
    {u"btnUndo", u"Undo"},
    {u"scSkins", u"Skin"},
    {u"tsLabelPaper", u"Label Paper"},
    {u"tsObjEdit", u"Align Set object"},
    {u"btnNewPage", u"Add Page"},
    {u"btnPageDel", u"Delete page"},
    {u"btnNowPaste", u"Paste on present page"},
    {u"btnAllPaste", u"Paste on all pages"},
    {u"btnObjHorzLeft", u"Horizontal left align"},
    {u"btnObjHorzCenter", u"Horizontal middle align"},
    {u"btnObjHorzRight", u"Horizontal right align"},
    {u"btnObjHorzEqual", u"Horizontal equal space align"},
    {u"btnObjVertTop", u"Vertical top align"},
    {u"btnObjVertCenter", u"Vertical middle align"},
    {u"btnObjVertBottom", u"Vertical bottom align"},
    {u"btnObjVertEqual", u"Vertical equal space align"},
    {u"lbAilgnObject", u"Align object"},
    {u"lbSetObject", u"Set object"},
    {u"lbObjectInformation", u"Object information"},
    {u"btnBringToFront", u"Bring to front"},
    {u"btnSendToBack", u"Send to back"},
    {u"btnObjBind", u"Group objects"},
    {u"btnObjRelease", u"Ungroup objects"},
    {u"btnObjLock", u"Lock object"},
    {u"btnObjAdjustCenter", u"Align to the center of object label"},
    {u"btnObjSameLabel", u"Size to the size of object label"},
    {u"lbWidth", u"Width :"},
    {u"lbHeight", u"Height :"},
    {u"bvsSelectSheet", u"Select product"},
    {u"bvsEnvironment", u"Environment"},
    {u"lbSelectProduct", u"Select product"},
    {u"lbClassifySheets", u"Classify sheets"},
    {u"lbSearchCode", u"Search by product code"},
    {u"gbProductInfo", u"Product information"},
    {u"lbClassifyProducts", u"Classify products"},
    {u"lbProductCode", u"Product code"},
    {u"lbProductPreview", u"Preview"},
    {u"btnCodeSearch", u"Search"},
    {u"lbRecentlyopenedfile", u"Recently opened file"},
    {u"lbRecentlyusedlabel", u"Recently used label"},
    {u"btnRecentFileClear", u"Initialize"},
    {u"btnRecentLabelClear", u"Initialize"},
    {u"btnBVFileOpen", u"Open"},
    {u"btnDataWizard", u"Data wizard"},
    {u"btnSimpleDesign", u"Sample design"},
    {u"cbLandScape", u"Landscape"},
    {u"btnOK", u"Confirm"},
    {u"btnCancel", u"Cancel"},
    {u"lbEnvironment", u"Vanta Mark 9 Environment"},
    {u"tsEnvironmentEdit", u"Edit"},
    {u"lbMaximumundostage", u"Maximum undo stage"},
    {u"cxLabel18", u"Design editing view :"},
    {u"cxLabel19", u"Image editing view :"},
    {u"cxLabel20", u"Default label sheet"},
    {u"cxLabel21", u"You do not have to select a label sheet every time you open the program if you select frequently "
                   u"used label sheet as the default label format."},
    {u"btnClearSheet", u"Unspecified"},
    {u"cxLabel22", u"Default label :"},
    {u"stDefaultSheet", u"Unspecified"},
    {u"cxLabel23", u"String space display"},
    {u"cbTextBorder", u"String space display"},
    {u"cxLabel24", u"Size :"},
    {u"cxLabel25", u"Color :"},
    {u"btnReset", u"Set as default"},
    {u"cxLabel26", u"preview"},
    {u"cxLabel27", u"Input string"},
    {u"cxLabel28", u"Select environment font"},
    {u"cxLabel29", u"Font :"},
    {u"cxLabel38", u"Font size :"},
    {u"cxLabel37", u"Font :"},
    {u"cxLabel39", u"Font size :"},
    {u"cxLabel36", u"Select font used"},
    {u"cxLabel30", u"Clipping"},
    {u"cbClippingScreen", u"Clipping (do not show objects outside the label region)"},
    {u"btnTestPrint", u"Print test page"},
    {u"cxLabel31", u"Print test page"},
    {u"tsFilePath", u"File path"},
    {u"btnMyFolderSave", u"Save to My Document folder (default setting)"},
    {u"cxLabel33", u"Design file(*.kvz, *.kvf...)"},
    {u"cxLabel34", u"Generic data file(*.mdb, *.xls...)"},
    {u"cxLabel32", u"Maintain setting"},
    {u"cxLabel35", u"Check file path"},
    {u"btnChkPath", u"Check file path"},
    {u"tsUpdate", u"Data readers"},
    {u"cxLabel42", u"No database engine needs to be installed"},
    {u"btnMADEDownLoad", u"Show the data files this installation reads"},
    {u"cxLabel43", u"Why is no Microsoft Access Database Engine needed?"},
    {u"cxLabel44", u"Vanta Mark9 reads Microsoft Access files and the other data files itself, without ODBC or a "
                   u"database engine. The button above names the data files it reads and anything the installation "
                   u"lacks."},
    {u"btnData", u"Load field"},
    {u"btnImageData", u"Image Field Settings"},
    {u"btnLabel", u"Horizontal string"},
    {u"btnHeightLabel", u"Vertical string"},
    {u"btnRichLabelCmd", u"Extended string"},
    {u"btnFxLabel", u"User-defined character string"},
    {u"btn2DBarCode", u"2D barcode"},
    {u"btnBarcode", u"Barcode"},
    {u"btnShap", u"Line·shape"},
    {u"btnTable", u"Draw a table"},
    {u"btnGradRect", u"Gradation"},
    {u"btnWordArt", u"Word art"},
    {u"btnClipArt", u"Clip art"},
    {u"btnImage", u"Image"},
    {u"btnMp3", u"MP3 automatic reading"},
    {u"tbData", u"Data"},
    {u"lbtnDataFirst", u"First data"},
    {u"lbtnDataPre", u"Previous data"},
    {u"lbtnDataSearch", u"Search data"},
    {u"lbtnDataNext", u"Next data"},
    {u"lbtnDataLast", u"Last data"},
    {u"lbtnData", u"Load field"},
    {u"lbtnImageData", u"Image Field Settings"},
    {u"lbtnLabel", u"Horizontal string"},
    {u"lbtnHeightLabel", u"Vertical string"},
    {u"lbtnRichLabel", u"Extended string"},
    {u"lbtnFxLabel", u"User-defined character string"},
    {u"lbtn2DBarcode", u"2D barcode"},
    {u"lbtnBarCode", u"Barcode"},
    {u"sibtnFigure", u"Line·shape"},
    {u"btnRect", u"Rectangle"},
    {u"btnRoundRect", u"Curved rectangle"},
    {u"btnCircle", u"Circle"},
    {u"btnLine", u"Line"},
    {u"btnArrow", u"Arrow"},
    {u"lbtnTable", u"Draw a table"},
    {u"lbtnGradRect", u"Gradation"},
    {u"lbtnWordArt", u"Word art"},
    {u"lbtnClipArt", u"Clip art"},
    {u"lbtnImage", u"Image"},
    {u"lbtnMP3", u"MP3 automatic reading"},
    {u"lbtnSpecialCharacter", u"Special characters"},
    {u"tbInsert", u"Tool Bar"},
    {u"tbDataManager", u"Search"},
    {u"tbImageToolL", u"Image"},
    {u"lbtnImageEdit", u"Image edit"},
    {u"lbtnImageInfo", u"Image information"},
    {u"lbtn90CW", u"Rotate 90 degrees clockwise"},
    {u"lbtn90CRW", u"Rotate 90 degrees anticlockwise"},
    {u"lbtnHFlip", u"Flip vertically"},
    {u"lbtnVFlip", u"Flip horizontally"},
    {u"tbViewTool", u"View"},
    {u"lbtnViewLabelObjEdit", u"Label sheet window"},
    {u"lbtnViewInsert", u"Toolbar"},
    {u"lbtnClipping", u"Clipping"},
    {u"lbtnViewData", u"Data window"},
    {u"lbtnViewRuler", u"Ruler"},
    {u"lbtnViewZin", u"Enlarge"},
    {u"lbtnViewZOut", u"Reduce"},
    {u"lbtnViewZReal", u"Actual size"},
    {u"tbZInOutTool", u"Enlarge/Reduce"},
    {u"lbtnHelpList", u"Contents of help"},
    {u"lbtnQuorvelHomePage", u"Quorvel website"},
    {u"lbtnVantaMarkInfo", u"Information on VantaMark9"},
    {u"tbHelp", u"Help"},
    {u"btnConfigPaper", u"Designate the paper that is currently being edited as the basic paper"},
    {u"lblPathInfo", u"Abnormal path is checked."},
    {u"chkDriveName", u"Path maintenance"},
    {u"btnEnvOk", u"Confirm"},
    {u"btnEnvCancel", u"Cancel"},
    {u"btnPastePage", u"Paste Page"},
    {u"btnCopyPage", u"Copy Page"},
    {u"litProgress", u"Creating Image Field Data..."},
    {u"btnProgAbort", u"Stop"},
    {u"eiFigureFillColor", u"Fill"},
    {u"eiFigureDrawColor", u"Line Color"},
    {u"seFigureDrawWidth", u"Line Width"},
    {u"cbFigureTransfer", u"Background Transparent"},
    {u"btnImageEdit", u"Image edit"},
    {u"btnImageInfo", u"Image information"},
    {u"btn90CW", u"Rotate 90 degrees clockwise"},
    {u"btn90CRW", u"Rotate 90 degrees anticlockwise"},
    {u"btnHFlip", u"Flip vertically"},
    {u"btnVFlip", u"Flip horizontally"},
};

// The window title is not listed here but in this window's row of CaptionWindows. Components of
// the window other than lblLegal keep their text, because EnglishText finds no entry for them.
constexpr TEnglishCaption AboutBoxTexts[] = {
    {u"lblLegal", u"View the End User License Agreement"},
};

// Suffixes such as 1_2 and 1_3 are part of the name, so chkRepeatBox1_2 and chkRepeatBox1_3 have
// an entry each although both read "number of repeated times". Component names are compared in
// full here, even though the window itself is found by a partial match.
constexpr TEnglishCaption DataManagerTexts[] = {
    {u"btnLabelDesign", u"Label design"},
    {u"btnDataOpen", u"Open Data"},
    {u"bgFile", u"File"},
    {u"bgManager", u"Data management"},
    {u"bgFileToDesign", u"Label design"},
    {u"biEasyDataCreate", u"Easy data creation"},
    {u"biDataCreate", u"Data creation"},
    {u"biOpenData", u"Open MDB, EXCEL data"},
    {u"biRecentFileOpen", u"Open recent file"},
    {u"biSaveToXLS", u"Save to Excel file"},
    {u"biFileCompact", u"Compress and extract data file"},
    {u"biDataClose", u"Close data"},
    {u"biLabelDesign", u"Label design"},
    {u"rbExTable", u"Example table"},
    {u"cxLabel1", u"Saved location"},
    {u"btnEasyCreateSave", u"Save Data"},
    {u"cxGroupBox1", u"Field addition using example"},
    {u"cxLabel2", u"Example table"},
    {u"cxLabel3", u"Example field"},
    {u"cxGroupBox2", u"Add user defined field"},
    {u"cxLabel4", u"Field name :"},
    {u"cxLabel5", u"Field type :"},
    {u"cxLabel6", u"Size :"},
    {u"chkRepeatBox1_2", u"number of repeated times"},
    {u"cxLabel7", u"Field to be made :"},
    {u"btnRenFieldName1_2", u"Change field name"},
    {u"cxLabel8", u"Group name"},
    {u"cxLabel9", u"Saved location of data :"},
    {u"btnNext1_2", u"Next"},
    {u"cxLabel10", u"File name :"},
    {u"btnCreateDB1_2", u"Data creation"},
    {u"cxGroupBox3", u"Group"},
    {u"btnGroupAdd1_3", u"Add"},
    {u"btnGroupDelete1_3", u"Delete"},
    {u"btnGroupCopy1_3", u"Copy"},
    {u"btnGroupMove1_3", u"Move"},
    {u"cxGroupBox4", u"field"},
    {u"btnFieldAdd1_3", u"Add field"},
    {u"btnFieldDelete1_3", u"Delete selected field"},
    {u"chkRepeatBox1_3", u"number of repeated times"},
    {u"cxLabel12", u"Field name"},
    {u"cxLabel13", u"Field type"},
    {u"cxLabel14", u"Size :"},
    {u"cxgroupbox5", u"Find / Replace"},
    {u"chkBatchApply1_3", u"Style batch application"},
    {u"chkFind1_3", u"Find"},
    {u"chkChange1_3", u"replace"},
    {u"cxLabel15", u"Field to search"},
    {u"lbFind", u"Select style :"},
    {u"lbChangeWord1_3", u"Contents to be changed"},
    {u"btnBatchApply1_3", u"Style batch application"},
    {u"btnDataAdd1_3", u"Add data"},
    {u"btnDataDel_3", u"Delete data"},
    {u"btnDataSortClear1_3", u"Initialize sort"},
    {u"btnChangeWord1_3", u"replace"},
    {u"btnAllChangeWord1_3", u"replace All"},
    {u"btnSearchData1_3", u"Find"},
    {u"btnSelectOpen1_4", u"Open selected file"},
    {u"btnSelectDelete1_4", u"Delete selected file"},
    {u"btnAllDelete1_4", u"Delete All"},
    {u"frmDataManager", u"Data management"},
    {u"cxGroupBox10", u"Data Management"},
};

// General names get their meaning from the table they stand in: cxLabel1 is "Selected item :"
// here, "Saved location" in the data manager and "Printer" in the print window. Merging the tables
// would give the first of these texts to all three windows.
constexpr TEnglishCaption FieldPlacementTexts[] = {
    {u"cxLabel11", u"Select item :"},
    {u"cxLabel1", u"Selected item :"},
    {u"lbContent", u"Select items to be printed by  >, >> or by double click."},
    {u"btnOk", u"Confirm"},
    {u"btnCancel", u"Cancel"},
};

// A table says nothing about the class of a component. A button may become another kind of control
// without an edit here, as long as it keeps its name and TextReceivers has a row for the new
// class. The class does decide about the hint: an entry for a QCheckBox also replaces its hint,
// one for a QRadioButton does not.
constexpr TEnglishCaption PrintWindowTexts[] = {
    {u"btnPrint", u"Print"},
    {u"btnFirstPage", u"First"},
    {u"btnPrevPage", u"Previous"},
    {u"btnNextPage", u"Next"},
    {u"btnLastPage", u"Last"},
    {u"btnZPlus", u"Enlarge"},
    {u"btnZMinus", u"Reduce"},
    {u"btnZToFit", u"Adjust"},
    {u"btnClose", u"Close"},
    {u"cxTabSheet1", u"Print settings"},
    {u"cxTabSheet2", u"Set the direction and location"},
    {u"cxTabSheet3", u"Other setting"},
    {u"cxGroupBox1", u"Repeat printing"},
    {u"rbLabels", u"Label unit"},
    {u"lbLabels", u"(ea)"},
    {u"rbSheets", u"Sheet unit"},
    {u"radSheetPrint1", u"All pages"},
    {u"radSheetPrint2", u"Current page"},
    {u"radSheetPrint3", u"Page to be printed"},
    {u"btnPrnSelectAll", u"Select all"},
    {u"cxLabel5", u"Sheet Print"},
    {u"rbData", u"Data unit"},
    {u"cbAllData", u"Print all data"},
    {u"cbRangeData", u"Print data in selected area"},
    {u"lbStartRecNo", u"from data"},
    {u"lbDataCount", u"to data"},
    {u"cbMultiple", u"Repeat data printing"},
    {u"rbRepeatTrue", u"Repeat label printing using field"},
    {u"rbRepeatFalse", u"Label printing using field"},
    {u"lbMultiple", u"number of repeated data :"},
    {u"cbMultiEach", u"Print per set"},
    {u"cxLabel1", u"Printer"},
    {u"cbPrnLine", u"Print Cutting"},
    {u"cbSinglePage", u"Preview only first page"},
    {u"btnSetMargin", u"Adjust printer margin"},
    {u"btnDefault", u"Default"},
    {u"gbPrnDirection", u"Print direction setting"},
    {u"radHPrn", u"Horizontal direction"},
    {u"radVPrn", u"Vertical direction"},
    {u"gbFirstStart", u"Starting location of first page"},
    {u"cxLabel7", u"Row :"},
    {u"cxLabel8", u"Column :"},
    {u"cxGroupBox2", u"Print Cutting line"},
    {u"cxLabel2", u"Line thickness :"},
    {u"cxLabel3", u"Line color :"},
    {u"cxGroupBox3", u"Clipping"},
    {u"cbClipping", u"Clipping"},
    {u"cbClipInner", u"Inner area"},
    {u"cbClipOuter", u"Outer area"},
    {u"cxGroupBox4", u"Print picture"},
    {u"rbImageMode1", u"Manual print mode"},
    {u"rbImageMode2", u"Compatibility mode"},
    {u"btnPrintSet", u"Printer setting"},
    {u"grPrnCount", u"Number of papers"},
    {u"rbPage", u"Page unit"},
    {u"cbAllPage", u"Print all page"},
    {u"cbRangePage", u"Print page in selected area"},
    {u"cxLabel9", u"from page"},
    {u"cxLabel10", u"to page"},
};

// Several labels repeat a wording: cxLabel1 and cxLabel13 both read "Setting classification", and
// cxLabel9 to cxLabel12 alternate between "- value" and "+ value". Each label is an object of its
// own, so a new wording has to be entered for every label that shows it.
constexpr TEnglishCaption MarginWindowTexts[] = {
    {u"cxGroupBox1", u"preview"},
    {u"cxGroupBox2", u"Unit(mm)"},
    {u"rbPrinter1", u"Portrait"},
    {u"rbPrinter2", u"Landscape"},
    {u"cxLabel1", u"Setting classification"},
    {u"cxLabel2", u"Adjustment value"},
    {u"cxLabel3", u"Horizontal :"},
    {u"cxLabel4", u"Vertical :"},
    {u"cxLabel13", u"Setting classification"},
    {u"cxLabel14", u"Adjustment value"},
    {u"cxLabel15", u"Horizontal :"},
    {u"cxLabel16", u"Vertical :"},
    {u"cxGroupBox3", u"Margin adjustment tip"},
    {u"cxLabel5", u"To move print location to the left"},
    {u"cxLabel6", u"To move print location to the right"},
    {u"cxLabel7", u"To move print location up"},
    {u"cxLabel8", u"To move print location down"},
    {u"cxLabel9", u"- value"},
    {u"cxLabel10", u"+ value"},
    {u"cxLabel11", u"- value"},
    {u"cxLabel12", u"+ value"},
    {u"btnTestPrint", u"Test Print"},
    {u"btnOk", u"Confirm"},
    {u"btnCancel", u"Cancel"},
};

// btnZPlus, btnZMinus and btnZToFit carry the same texts as in the print window. They are repeated
// because a lookup stays within the table of one window and never falls back to another.
constexpr TEnglishCaption PictureEditorTexts[] = {
    {u"btnSave", u"Save"},
    {u"btnReSizing", u"Resize"},
    {u"btnCut", u"Cut"},
    {u"btnUndo", u"Undo"},
    {u"btnZPlus", u"Enlarge"},
    {u"btnZMinus", u"Reduce"},
    {u"btnZToFit", u"Adjust"},
    {u"btnApply", u"Apply"},
    {u"bgFuncFunny", u"Fun features"},
    {u"bgHighFunc", u"Select area"},
    {u"bgImage", u"Image"},
    {u"bgColor", u"Color"},
    {u"bgRotate", u"Rotation"},
    {u"biMakeBW", u"Create black and white photo"},
    {u"biColorChange", u"Reverse color"},
    {u"biRedeye", u"Remove Red Eye"},
    {u"biReturnOri", u"Revert to original image"},
    {u"biAreaNone", u"N/A"},
    {u"biAreaRect", u"Rectangle"},
    {u"biAreaRoundRect", u"Oval"},
    {u"biAreaFreeLine", u"Scribble"},
    {u"biAreaMagicTool", u"Magic tools"},
    {u"biAreaClear", u"Dismiss selection"},
    {u"biImgVFlip", u"Flip horizontally"},
    {u"biImgHFlip", u"Flip vertically"},
    {u"biImgReSize", u"Size"},
    {u"biImgCut", u"Cut"},
    {u"biImgCopy", u"Copy"},
    {u"biImgPaste", u"Paste"},
    {u"biColorCompare", u"Contrast"},
    {u"biColorLight", u"Color,Chroma,Brightness,Luminance"},
    {u"biColorEqual", u"Equalization"},
    {u"biColorHigh", u"High speed "},
    {u"biColorGamma", u"Gamma"},
    {u"biColorShape", u"Sharpness"},
    {u"biRtR90", u"Rotate 90 degrees clockwise"},
    {u"biRtW90", u"Rotate 90 degrees anticlockwise"},
    {u"biRtR180", u"Rotate 180 degrees"},
    {u"biRtRamdom", u"Ramdom"},
    {u"cxTabSheet1", u"Original image"},
    {u"cxTabSheet2", u"Edited contents"},
};

// The labels form two runs of equal wording, cxLabel1 to cxLabel3 and cxLabel4 to cxLabel6, so a
// change to one run usually belongs in the other as well.
constexpr TEnglishCaption PictureResizeTexts[] = {
    {u"cxGroupBox1", u"original image"},
    {u"cxGroupBox2", u"New Image"},
    {u"cxLabel1", u"Horizontal :"},
    {u"cxLabel2", u"Vertical :"},
    {u"cxLabel3", u"Size :"},
    {u"cxLabel4", u"Horizontal :"},
    {u"cxLabel5", u"Vertical :"},
    {u"cxLabel6", u"Size :"},
    {u"cbRate", u"Ratio"},
    {u"btnOk", u"Confirm"},
    {u"btnCancel", u"Cancel"},
};

// The names of the tabs follow no single pattern, and the comparison respects case: a tab named
// "tabSheet1" would miss the entry for TabSheet1 and keep its present caption.
constexpr TEnglishCaption SpecialCharacterTexts[] = {
    {u"cxGroupBox1", u"Apply"},
    {u"radObj", u"Apply to current selected object"},
    {u"radClipboard", u"Save to clip board"},
    {u"TabDo", u"Shapes"},
    {u"TabKi", u"Arrows"},
    {u"TabSu", u"Mathematics and others"},
    {u"TabWon", u"Parenthesis and circle characters"},
    {u"TabSheet1", u"Japanese/Russian"},
    {u"TabSheet2", u"Korean/Chinese/Japanese compatible Chinese characters"},
    {u"cxLabel1", u"Input characters"},
    {u"btnInput", u"Input"},
    {u"btnClose", u"Close"},
};

// btnOk reads "Apply" in this window but "Confirm" in the other tables that list it, one more
// reason why the texts are kept per window.
constexpr TEnglishCaption DataWizardTexts[] = {
    {u"cxLabel1", u"File path"},
    {u"btnPrev", u"Previous"},
    {u"btnNext", u"Next"},
    {u"btnOk", u"Apply"},
};

// The text of lbl2 quotes the caption 'Confirm', which btnOk receives from this same table. Rename
// the button and the message must follow, or it will point the user to a button that is not there.
constexpr TEnglishCaption SampleDesignTexts[] = {
    {u"cxLabel1", u"classification"},
    {u"cxLabel2", u"Best contents"},
    {u"btnPrevPage", u"Previous"},
    {u"btnNextPage", u"Next"},
    {u"btnOk", u"Confirm"},
    {u"btnCancel", u"Cancel"},
    {u"pnl8", u"Downloading... wait..."},
    {u"lbl2", u"Download files were completed. Please select bottom 'Confirm' button."},
};

// Rows are tried from the top and the first match wins. No form name here contains another, so the
// order has no effect at present; a new Contains row must not stand above a row whose longer name
// includes its own. Contains lets a form named "frmDataManager_1" find its row, while "frmAbout_1"
// finds none under Equal. The empty caption of frmMain tells ApplyEnglishCaptions to leave that
// window's title alone.
constexpr TEnglishCaptionWindow CaptionWindows[] = {
    {u"frmMain", TFormNameMatch::Equal, {}, MainWindowTexts},
    {u"frmAbout", TFormNameMatch::Equal, u"Quorvel Vanta Mark 9", AboutBoxTexts},
    {u"frmDataManager", TFormNameMatch::Contains, u"Data management", DataManagerTexts},
    {u"frmSetFieldPos", TFormNameMatch::Contains, u"Select print item", FieldPlacementTexts},
    {u"frmPrnPreview", TFormNameMatch::Equal, u"Print Preview", PrintWindowTexts},
    {u"frmSetMargin", TFormNameMatch::Equal, u"Preview", MarginWindowTexts},
    {u"frmEditImage", TFormNameMatch::Contains, u" Edit image", PictureEditorTexts},
    {u"frmResize", TFormNameMatch::Equal, u"Image resize", PictureResizeTexts},
    {u"frmJSpecialCharacter", TFormNameMatch::Equal, u"Special characters", SpecialCharacterTexts},
    {u"frmWizardData", TFormNameMatch::Contains, u"Data Wizard", DataWizardTexts},
    {u"frmSampleDesign", TFormNameMatch::Equal, u"Sample Design", SampleDesignTexts},
};

// The result points into the constant table, so it stays valid for the whole run and the caller
// must not free it. Null means that the form has no English texts; an empty form name ends there
// too, since it neither equals nor contains any listed name.
const TEnglishCaptionWindow* WindowNamed(const QString& FormName)
{
  for (const TEnglishCaptionWindow& Window : CaptionWindows) {
    // The form's name has to contain the row's name, not the other way round: "frmDataManager2"
    // matches frmDataManager, but the shorter "frmData" matches nothing.
    const bool Matches =
        Window.Match == TFormNameMatch::Equal ? FormName == Window.FormName : FormName.contains(Window.FormName);
    if (Matches)
      return &Window;
  }
  return nullptr;
}

// Searches from the top, so the first entry would win if a name were listed twice. An empty result
// stands for "no entry" and the caller skips the component, which means that an entry with an
// empty text cannot be used to blank a caption. Objects without a name also get the empty result,
// because no key is empty.
QString EnglishText(const TEnglishCaptionWindow& Window, const QString& Name)
{
  for (const TEnglishCaption& Entry : Window.Texts) {
    if (Entry.Name == Name)
      return Entry.Text.toString();
  }
  return {};
}

// The cast follows Qt's meta-object data, so descendants of T pass as well, and T needs its own
// Q_OBJECT for the test to tell it from its base. Each instance is an ordinary function whose
// address TextReceivers can store in Accepts.
template <class T> bool IsA(const QObject* Component)
{
  return qobject_cast<const T*>(Component) != nullptr;
}

// Menu commands are plain actions; the ribbon's and the navigation bar's own
// items are actions too but take their texts by their own rules.
bool IsMenuItem(const QObject* Component)
{
  // The exclusions are needed because the row for IsMenuItem stands above those for sub items,
  // large buttons, navigation items and edit items. Without them a large button would be taken as
  // a menu command and lbtnSave would get the plain hint "Save", without its shortcut. A new
  // action class whose row stands below IsMenuItem must be excluded here too.
  return IsA<QAction>(Component) && !IsA<TKXBarButton>(Component) && !IsA<TKXBarLargeButton>(Component) &&
         !IsA<TKXBarSubItem>(Component) && !IsA<TKXBarEditItem>(Component) && !IsA<TKXNavBarItem>(Component);
}

// The cast is not checked at run time. A row of TextReceivers may pair this setter only with a
// test that admits T or classes derived from it, as the test for TKXRibbonTab does for
// TKXCaptionedPage.
template <class T> void SetCaptionOf(QObject* Component, const QString& Text)
{
  static_cast<T*>(Component)->SetCaption(Text);
}

void SetActionText(QObject* Component, const QString& Text)
{
  static_cast<QAction*>(Component)->setText(Text);
}

// Casting to the common base QAbstractButton lets one setter serve the rows for push buttons,
// check boxes and radio buttons.
void SetButtonText(QObject* Component, const QString& Text)
{
  static_cast<QAbstractButton*>(Component)->setText(Text);
}

void SetLabelText(QObject* Component, const QString& Text)
{
  static_cast<QLabel*>(Component)->setText(Text);
}

void SetGroupTitle(QObject* Component, const QString& Text)
{
  static_cast<QGroupBox*>(Component)->setTitle(Text);
}

void SetLargeButtonText(QObject* Component, const QString& Text)
{
  // The save button is the one large button whose hint names its shortcut.
  auto* Button = static_cast<QAction*>(Component);
  Button->setText(Text);
  // The hint is written here, from "Save" to "Save (Ctrl+S)", and the row for large buttons is
  // marked Kept for that reason: with Set, ApplyText would overwrite it with the bare caption
  // straight afterwards. Other large buttons keep the hint they have.
  if (Button->objectName() == u"lbtnSave")
    Button->setToolTip(Text + " (Ctrl+S)");
}

// Actions and widgets have no common base that offers a hint, hence the two casts. An object that
// is neither is left unchanged.
void SetHint(QObject* Component, const QString& Text)
{
  if (auto* Action = qobject_cast<QAction*>(Component))
    Action->setToolTip(Text);
  else if (auto* Widget = qobject_cast<QWidget*>(Component))
    Widget->setToolTip(Text);
}

// Set replaces the hint with the caption text. Kept means that ApplyText does not touch the hint,
// though the setter of the row may still do so, as SetLargeButtonText does.
enum class THint { Kept, Set };

// Which part of a component receives its text, by class, tried in order; a
// class counts also for its descendants.
struct TTextReceiver {
  // Decides whether the row applies and is the only class check made before SetCaption runs.
  bool (*Accepts)(const QObject*);
  // Called only after Accepts has returned true for the same object, because the setters cast
  // without checking.
  void (*SetCaption)(QObject*, const QString&);
  THint Hint;
};

// The order is part of the rule: a row for a descendant must stand above the row for its ancestor,
// or it is never reached. Ribbon tabs, tab sheets and backstage tab sheets share the setter of
// TKXCaptionedPage but need rows of their own, since only the backstage sheets have their hint
// replaced.
constexpr TTextReceiver TextReceivers[] = {
    {IsA<TKXBarButton>, SetActionText, THint::Set},
    {IsA<TKXBar>, SetCaptionOf<TKXBar>, THint::Kept},
    {IsA<TKXRibbonTab>, SetCaptionOf<TKXCaptionedPage>, THint::Kept},
    {IsA<TKXTabSheet>, SetCaptionOf<TKXCaptionedPage>, THint::Kept},
    {IsA<TKXSkinChooserGalleryItem>, SetActionText, THint::Set},
    {IsA<QPushButton>, SetButtonText, THint::Set},
    {IsA<QLabel>, SetLabelText, THint::Set},
    {IsA<QCheckBox>, SetButtonText, THint::Set},
    {IsA<QGroupBox>, SetGroupTitle, THint::Set},
    {IsA<TKXBackstageTabSheet>, SetCaptionOf<TKXCaptionedPage>, THint::Set},
    {IsMenuItem, SetActionText, THint::Set},
    {IsA<TKXBarSubItem>, SetActionText, THint::Kept},
    {IsA<TKXBarLargeButton>, SetLargeButtonText, THint::Kept},
    {IsA<TKXNavBarGroup>, SetCaptionOf<TKXNavBarGroup>, THint::Kept},
    {IsA<TKXNavBarItem>, SetActionText, THint::Kept},
    {IsA<QRadioButton>, SetButtonText, THint::Kept},
    {IsA<TKXLayoutItem>, SetCaptionOf<TKXLayoutItem>, THint::Kept},
    {IsA<TKXBarEditItem>, SetActionText, THint::Set},
};

// Only the first row that accepts the component is used, so a component gets its text once even
// when later rows would accept it too. If no row accepts it, it stays unchanged although its name
// is in the table; a new kind of control needs a row in TextReceivers before its entries take
// effect.
void ApplyText(QObject* Component, const QString& Text)
{
  for (const TTextReceiver& Receiver : TextReceivers) {
    if (Receiver.Accepts(Component)) {
      Receiver.SetCaption(Component, Text);
      if (Receiver.Hint == THint::Set)
        SetHint(Component, Text);
      return;
    }
  }
}

// Changes nothing unless the component is a push button, so an action of the same name is passed
// over.
void EnlargePastePageButton(QObject* Component)
{
  auto* Button = qobject_cast<QPushButton*>(Component);
  if (!Button)
    return;
  // The size is set on a copy of the button's font, which keeps the family and style. The size is
  // a fixed 10 points rather than an increase, so applying the captions again does not make the
  // text grow.
  QFont Font = Button->font();
  Font.setPointSize(10);
  Button->setFont(Font);
}

} // namespace

// The span refers to the constant table and copies nothing, so callers may keep it for as long as
// the program runs. Its rows come in the order in which WindowNamed tries them.
std::span<const TEnglishCaptionWindow> EnglishCaptionWindows()
{
  return CaptionWindows;
}

// Form must not be null and should be fully built. For a form named "frmPrnPreview" that owns a
// QPushButton named "btnClose", the title becomes "Print Preview" and the button gets "Close" as
// both text and hint. A form without a row in CaptionWindows is left as it is, and a second call
// on the same components sets the same texts again.
void ApplyEnglishCaptions(QWidget* Form)
{
  const TEnglishCaptionWindow* Window = WindowNamed(Form->objectName());
  if (!Window)
    return;
  // Qt's ownership tree stands in for the form's owned components.
  const QList<QObject*> Components = Form->findChildren<QObject*>();
  // The title changes only when the form has at least one descendant and its row gives a caption.
  // The two conditions concern the title alone; the loop below runs for the main window too, whose
  // caption is empty.
  if (!Components.isEmpty() && !Window->Caption.isEmpty())
    Form->setWindowTitle(Window->Caption.toString());
  // Compares the name in the row, which for this Equal row is also the name of the form. It
  // confines the larger font to the main window.
  const bool IsMainWindow = Window->FormName == u"frmMain";
  for (QObject* Component : Components) {
    // The list holds descendants at every depth, including objects that show no text, such as
    // layouts. Most of those end at the empty text below. If several objects share a name, each of
    // them gets the text.
    const QString Text = EnglishText(*Window, Component->objectName());
    if (Text.isEmpty())
      continue;
    ApplyText(Component, Text);
    // btnPastePage gets this far only because MainWindowTexts lists it. Without that entry the
    // loop would have moved on above and the button would keep its old font size as well.
    if (IsMainWindow && Component->objectName() == u"btnPastePage")
      EnlargePastePageButton(Component);
  }
}

#pragma once

#include "designer/page/KXDSheetInfo.h"
#include "shell/KXCatalogueWriter.h"
#include "shell/KXStockCatalogueLists.h"

#include <QDialog>
#include <QSqlRecord>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TDbConnection;
class TKXPvSheet;

// The maintenance window of the label-stock catalogue: one stock's paper,
// labels, colours, hole and picture with a preview of the sheet, saved in one
// transaction, and the lists of companies, product types and stocks. Its
// texts stay Korean like the catalogue it keeps.
class TfrmModifySheet : public QDialog {
  Q_OBJECT
public:
  TfrmModifySheet(QWidget* Owner, TDbConnection& Catalogue, bool InInches, QString ImageDir,
                  QString UserCopy = TKXCatalogueWriter::DefaultUserCopy());

  // Opens on the stock the stock page highlights.
  void ShowStock(const QString& CompName, const QString& TypeName, const QString& LabelName);

  QString CurrentCompName() const;
  QString CurrentTypeName() const;
  QString CurrentLabelName() const;

  // Told the stock to show after the catalogue changed (a save, a list edit).
  std::function<void(const QString& Comp, const QString& Type, const QString& Code)> OnCatalogueChanged;
  // The colour dialog; none when the user cancelled.
  std::function<std::optional<TColor>(QWidget* Owner, TColor Start)> ChooseColor;

  bool FirstOpen = false;
  QString FCompNo;
  QString FTypeName;
  QString FLabelName;
  bool UnitChanging = false;
  int mnIsMix = 0;
  int mnCurrMixNo = 0;
  qint64 CURR_LABL_NOXX = NoStock;
  long double UnitConvert = 1;
  TKXMixLBLInfo mrMixLabel;
  QString mstrMixdNoxx;

  static constexpr qint64 NoStock = 999999;

  QComboBox* dblCompName;
  QComboBox* dblTypeName;
  QComboBox* dblLablName;
  QPushButton* sbModifyTA110;
  QPushButton* sbModifyTA120;
  QPushButton* sbModifyTA130;
  QTabWidget* pgLabel;
  QWidget* tbNormal;
  QWidget* tbMixed;
  QSpinBox* seLabelRows;
  QSpinBox* seLabelCols;
  QPushButton* LabelColorPanel;
  QCheckBox* cbColorEqual;
  QCheckBox* cbImageGubun;
  QLineEdit* feImagePath;
  QComboBox* cbLabelStyle;
  QDoubleSpinBox* seLeftMargin;
  QDoubleSpinBox* seRightMargin;
  QDoubleSpinBox* seTopMargin;
  QDoubleSpinBox* seBottomMargin;
  QDoubleSpinBox* seDistRows;
  QDoubleSpinBox* seDistCols;
  QDoubleSpinBox* seRoundWidth;
  QDoubleSpinBox* seRoundHeight;
  QComboBox* cbHoleStyle;
  QDoubleSpinBox* seHoleLeft;
  QDoubleSpinBox* seHoleTop;
  QDoubleSpinBox* seHoleWidth;
  QDoubleSpinBox* seHoleHeight;
  QComboBox* cmbLabelMX;
  QSpinBox* seLabelsMX;
  QPushButton* LabelColorPanelMX;
  QCheckBox* cbColorEqualMX;
  QCheckBox* cbImageGubunMX;
  QLineEdit* feImagePathMX;
  QComboBox* cbLabelStyleMX;
  QComboBox* cbHoleStyleMX;
  QDoubleSpinBox* seHoleLeftMX;
  QDoubleSpinBox* seHoleTopMX;
  QDoubleSpinBox* seHoleWidthMX;
  QDoubleSpinBox* seHoleHeightMX;
  QDoubleSpinBox* seLeftMarginMX;
  QDoubleSpinBox* seTopMarginMX;
  QDoubleSpinBox* seRightMarginMX;
  QDoubleSpinBox* seBottomMarginMX;
  QDoubleSpinBox* seRoundWidthMX;
  QDoubleSpinBox* seRoundHeightMX;
  QComboBox* dblShetCode;
  QPushButton* SheetColorPanel;
  QDoubleSpinBox* seSheetWidth;
  QDoubleSpinBox* seSheetHeight;
  QComboBox* cbUnit;
  QLineEdit* edLabelDesc;
  TKXPvSheet* PreviewSheet;
  QLabel* StatusBar;
  QPushButton* btSave;
  QPushButton* btClose;

  void dblCompNamePropertiesChange();
  void dblTypeNamePropertiesChange();
  void dblLablNamePropertiesChange();
  void dblShetCodePropertiesChange();
  void cbUnitPropertiesChange();
  void btSaveClick();
  // The list editor of the button pressed (companies, types or stocks).
  void sbModifyTA110Click(TKXCatalogueLevel Level);

  void LoadSheetFromCatalogue();
  void ApplyToPreview();
  void UpdateStatusText();
  void EnableNormalControls(bool Value);
  void EnableMixedControls(bool Value);
  void ClearLabelControls();

private:
  // A length box and the millimetres it shows: a field of the sheet, or an
  // item of the current shape's list.
  struct TLengthBox {
    QDoubleSpinBox* Box;
    long double TKXSheetInfo::*Sheet;
    QString TKXMixLBLInfo::*Shape;
  };

  void BuildControls();
  QDoubleSpinBox* LengthBox(const char* Name, long double TKXSheetInfo::*Sheet,
                            QString TKXMixLBLInfo::*Shape = nullptr);
  void LengthChanged(const TLengthBox& Length);
  void ShowLengths();
  void ShowShape();
  void ShapeStyleChanged();
  void HoleStyleChanged();
  void LabelStyleChanged();
  void PickColor(QPushButton* Panel);
  void ShowColor(QPushButton* Panel, TColor Color);
  void PickPicture(QLineEdit* Box);
  bool WorkOnUserCopy();
  void FillCompanies(const QString& Select);
  void SelectByName(QComboBox* Box, const QString& Name);
  QVariantMap OrdinaryColumns() const;
  QVariantMap MixedColumns() const;
  QList<QVariantMap> ShapeColumns() const;

  TDbConnection& FCatalogue;
  TKXCatalogueWriter FWriter;
  QString FImageDir;
  std::vector<TLengthBox> FLengths;
  QList<TKXCatalogueEntry> FCompanies;
  QList<TKXCatalogueEntry> FTypes;
  QList<TKXCatalogueEntry> FStocks;
  QList<TKXPaperSize> FPapers;
  QSqlRecord FStockRow;
  // The edited stock in millimetres, whatever the boxes show.
  TKXSheetInfo FSheet;
  int FShapeCount = 0;
  bool FLoading = false;
};

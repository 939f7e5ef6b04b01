#pragma once

#include "datamerge/KXReportSettings.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The data manager's list-report page: the report's columns chosen from the
// data's fields, each column's header, width, spacing, alignment and font,
// the page header and footer, paper and orientation, and the template files
// that keep all of it. Every change is stored in the settings at once.
class TKXReportPage : public QWidget {
  Q_OBJECT
public:
  explicit TKXReportPage(QWidget* Parent = nullptr);

  // The page opened on data with FieldNames: no columns yet, the default captions.
  void Open(const QStringList& FieldNames);
  QStringList AllFields() const;

  TKXPreviewInfo PreviewInfo3_4;
  TKXColumnList lstColumnList3_4;

  void AddReportColumn();
  void RemoveReportColumn();
  void ShowSelectedColumn();
  void UpdateColumnButtons();
  void SetHeaderControlEnabled();
  void SetFooterControlEnabled();
  void ShowReportSettings();
  void btnFOpenClick();
  void btnFSaveClick();

  // File choices and the font dialog; tests answer them instead.
  std::function<QString(const QString& Title, const QString& Filter)> AskOpenFileName;
  std::function<QString(const QString& Title, const QString& Filter)> AskSaveFileName;
  std::function<bool(TKXPFont& Font)> AskFont;
  // The preview button: the data manager draws the report and shows it.
  std::function<void()> OnPreview;

  QListWidget *lstAllField3_4, *lstSelectedField3_4;
  QPushButton *btnAddField3_4, *btnRemoveField3_4;
  QLineEdit* txtHeaderName3_4;
  QDoubleSpinBox *seColumnWidth3_4, *seColumnMargin3_4;
  QRadioButton *radLeft3_4_3, *radCenter3_4_3, *radRight3_4_3;
  QPushButton *btnColumnFont3_4, *btnColumnHeaderFont3_4;
  QLineEdit* txtHeaderCaption3_4;
  QDoubleSpinBox* seHeaderDistance3_4;
  QRadioButton *radLeft3_4_1, *radCenter3_4_1, *radRight3_4_1;
  QCheckBox *cbHeaderVisible3_4, *cbHeaderShowLine3_4;
  QPushButton* btnHeaderFont3_4;
  QLineEdit* txtFooterCaption3_4;
  QRadioButton *radLeft3_4_2, *radCenter3_4_2, *radRight3_4_2;
  QCheckBox *cbFooterVisible3_4, *cbFooterShowLine3_4;
  QPushButton* btnFooterFont3_4;
  QCheckBox* cbOddEven3_4;
  QComboBox* cmbPaperSize3_4;
  QRadioButton *radHoriz3_4, *radVert3_4;
  QCheckBox* cbSinglePage3_4;
  QPushButton *btnFOpen, *btnFSave, *btnPreview3_4;

private:
  QWidget* BuildColumnBox();
  QWidget* BuildHeaderBox();
  QWidget* BuildFooterBox();
  QWidget* BuildPageBox();
  void ConnectControls();
  QButtonGroup* AlignmentGroup(QRadioButton*& Left, QRadioButton*& Center, QRadioButton*& Right, const char* Suffix);
  // The column of the selected list row; null without one.
  TKXColumnInfo* SelectedColumn();
  void SetColumnControlsEnabled(bool Enabled);
  void UpdateFileButtons();
  // Runs the font dialog on a font of the settings and stores all of it on OK.
  void EditFont(const std::function<TKXPFont()>& Get, const std::function<void(const TKXPFont&)>& Set);

  QButtonGroup *FColumnAlignment, *FHeaderAlignment, *FFooterAlignment;
  // While the controls are being filled from the settings they store nothing.
  bool FShowing = false;
};

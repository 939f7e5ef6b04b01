#pragma once

#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QWidget;
class TKXRadioGroup;
struct TKXLabelDialogFields;

// The alignment, wrapping and spacing controls the text dialogs share, laid
// out on a grid from a given row.
class TKXTextLayoutControls {
public:
  TKXTextLayoutControls(QWidget* Parent, QGridLayout* Grid, int Row, int WrapCaption);

  void Load(const TKXLabelDialogFields& Fields);
  void Save(TKXLabelDialogFields& Fields) const;

  TKXRadioGroup* rgAlignment;
  TKXRadioGroup* rgLayout;
  QComboBox* cbWordWrapGubun;
  QComboBox* cbWordWrapBase;
  QDoubleSpinBox* seRowDist;

private:
  long double FLoadedRowDist = 0;
};

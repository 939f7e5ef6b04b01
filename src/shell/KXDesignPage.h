#pragma once

class QWidget;
class TKXDesigner;
class TKXPvLabel;
class TKXRuler;

// One design page: its surface with the two rulers on its tab of the page
// control, and its label-thumbnail strip on its tab of the preview control.
// A deleted page keeps its slot, out of use and without widgets.
struct TKXDesignPage {
  TKXDesigner* kxDesigner = nullptr;
  TKXPvLabel* kxPrvLabel = nullptr;
  bool kxChkArray = false;
  QWidget* tbDesigner = nullptr;
  QWidget* tbPrvLabel = nullptr;
  QWidget* pnDesigner = nullptr;
  TKXRuler* TopRuler = nullptr;
  TKXRuler* LeftRuler = nullptr;
};

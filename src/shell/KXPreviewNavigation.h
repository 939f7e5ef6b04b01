#pragma once

#include "shell/KXPrnPage.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QPushButton;
class QStackedWidget;

// The print window's way about its previews: with one design page the sheets
// of its preview, with several the chosen pages, one in front at a time; and
// the zoom of the preview in front. The buttons are enabled exactly where
// there is somewhere to go.
class TKXPreviewNavigation {
public:
  struct TButtons {
    QPushButton* First;
    QPushButton* Previous;
    QPushButton* Next;
    QPushButton* Last;
    QPushButton* ZoomIn;
    QPushButton* ZoomOut;
    // Checked while every page shown fits its height.
    QPushButton* Fit;
  };

  // Current is the window's index of the page in front; Stack shows each
  // page's control; a first page only (SinglePage) has nowhere to go.
  // ShowStatus tells the user where they are after each move.
  TKXPreviewNavigation(const std::vector<std::unique_ptr<TKXPrnPage>>& Pages, int& Current, QStackedWidget& Stack,
                       const TButtons& Buttons, const QCheckBox& SinglePage, std::function<void()> ShowStatus);

  void BringToFront(int Index);
  // Enables the buttons for where the user can go from here.
  void Update();
  // Moves as the page button pressed says.
  void Navigate(const QPushButton* Button);
  // Zooms the page in front as the zoom button pressed says.
  void Zoom(const QPushButton* Button);

private:
  bool ChosenBetween(int From, int To) const;

  const std::vector<std::unique_ptr<TKXPrnPage>>& FPages;
  int& FCurrent;
  QStackedWidget& FStack;
  TButtons FButtons;
  const QCheckBox& FSinglePage;
  std::function<void()> FShowStatus;
};

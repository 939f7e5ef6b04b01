/*
 * Moves the print window between its previews and keeps the page buttons in step. With one entry
 * in the page list it drives that entry's own preview through its sheets; with more it switches
 * the stack between the chosen entries. The page index is a reference shared with the window, so
 * BringToFront changes it there too. Navigate ends in Update, whereas BringToFront alone leaves
 * the page buttons as they were.
 */
#include "shell/KXPreviewNavigation.h"

#include "printengine/KXPPreviewControl.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>

#include <utility>

TKXPreviewNavigation::TKXPreviewNavigation(const std::vector<std::unique_ptr<TKXPrnPage>>& Pages, int& Current,
                                           QStackedWidget& Stack, const TButtons& Buttons, const QCheckBox& SinglePage,
                                           std::function<void()> ShowStatus)
    : FPages(Pages), FCurrent(Current), FStack(Stack), FButtons(Buttons), FSinglePage(SinglePage),
      FShowStatus(std::move(ShowStatus))
{
}

void TKXPreviewNavigation::BringToFront(int Index)
{
  FCurrent = Index;
  FStack.setCurrentWidget(FPages.at(Index)->Control);
  if (FButtons.Fit->isChecked())
    FPages.at(Index)->Control->FitHeight();
  FShowStatus();
}

bool TKXPreviewNavigation::ChosenBetween(int From, int To) const
{
  for (int i = From; i <= To; ++i)
    if (FPages.at(i)->Chosen)
      return true;
  return false;
}

void TKXPreviewNavigation::Update()
{
  auto Set = [this](bool First, bool Previous, bool Next, bool Last) {
    FButtons.First->setEnabled(First);
    FButtons.Previous->setEnabled(Previous);
    FButtons.Next->setEnabled(Next);
    FButtons.Last->setEnabled(Last);
  };
  if (FSinglePage.isChecked()) {
    Set(false, false, false, false);
  } else if (FPages.size() > 1) {
    // With page 0 in front the range is 0 to -1, so the loop in ChosenBetween does not run and
    // both backward buttons go off; the last page does the same to the forward pair.
    const bool Previous = ChosenBetween(0, FCurrent - 1);
    const bool Next = ChosenBetween(FCurrent + 1, static_cast<int>(FPages.size()) - 1);
    Set(Previous, Previous, Next, Next);
  } else {
    const TKXPPreview& Preview = *FPages.at(FCurrent)->Preview;
    const bool AtFirst = Preview.CurrentPage() <= 1;
    const bool AtLast = Preview.CurrentPage() >= Preview.NumPages();
    Set(!AtFirst, !AtFirst, !AtLast, !AtLast);
  }
  FShowStatus();
}

void TKXPreviewNavigation::Navigate(const QPushButton* Button)
{
  if (FPages.size() == 1) {
    TKXPPreview& Preview = *FPages.front()->Preview;
    if (Button == FButtons.First)
      Preview.FirstPage();
    else if (Button == FButtons.Previous)
      Preview.PreviousPage();
    else if (Button == FButtons.Next)
      Preview.NextPage();
    else
      Preview.LastPage();
    FPages.front()->Control->UpdatePreview();
  } else {
    const int Count = static_cast<int>(FPages.size());
    const bool Forward = Button == FButtons.Next || Button == FButtons.Last;
    const bool ToEnd = Button == FButtons.First || Button == FButtons.Last;
    int Target = FCurrent;
    // With pages 0 to 4, of which 0, 2 and 3 are chosen, and 0 in front, Next skips 1 and stops at
    // 2, while Last goes on and ends at 3. When nothing chosen lies that way, Target stays the
    // current page.
    for (int i = Forward ? FCurrent + 1 : FCurrent - 1; i >= 0 && i < Count; i += Forward ? 1 : -1) {
      if (!FPages.at(i)->Chosen)
        continue;
      Target = i;
      if (!ToEnd)
        break;
    }
    // Read before BringToFront changes FCurrent, so the zoom of the page being left carries over
    // unless Fit is on.
    const int Zoom = FPages.at(FCurrent)->Control->Zoom();
    BringToFront(Target);
    if (!FButtons.Fit->isChecked())
      FPages.at(Target)->Control->SetZoom(Zoom);
  }
  Update();
}

void TKXPreviewNavigation::Zoom(const QPushButton* Button)
{
  TKXPPreviewControl& Control = *FPages.at(FCurrent)->Control;
  if (Button == FButtons.ZoomIn)
    Control.ZoomIn();
  else if (Button == FButtons.ZoomOut)
    Control.ZoomOut();
  else
    Control.FitHeight();
  // Zooming in or out ends Fit, so Navigate then carries the zoom over instead of fitting the next
  // page.
  FButtons.Fit->setChecked(Button == FButtons.Fit);
}

#pragma once

#include <QWidget>

class QTabWidget;

// A page of a tab widget whose caption is the text of its tab. The caption is
// kept on the page, so it can be set before the page is added and still shows.
class TKXCaptionedPage : public QWidget {
  Q_OBJECT
public:
  explicit TKXCaptionedPage(QWidget* Parent = nullptr);

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);

  // Adds the page to Tabs under its caption and returns the tab's index.
  int AddTo(QTabWidget* Tabs);

private:
  QTabWidget* OwningTabs() const;

  QString FCaption;
};

// A page of an ordinary tab control of a dialog.
class TKXTabSheet : public TKXCaptionedPage {
  Q_OBJECT
public:
  using TKXCaptionedPage::TKXCaptionedPage;
};

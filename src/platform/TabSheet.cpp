#include "platform/TabSheet.h"

#include <QTabWidget>

TKXCaptionedPage::TKXCaptionedPage(QWidget* Parent) : QWidget(Parent) {}

void TKXCaptionedPage::SetCaption(const QString& Value)
{
  FCaption = Value;
  if (QTabWidget* Tabs = OwningTabs())
    Tabs->setTabText(Tabs->indexOf(this), Value);
}

int TKXCaptionedPage::AddTo(QTabWidget* Tabs)
{
  return Tabs->addTab(this, FCaption);
}

QTabWidget* TKXCaptionedPage::OwningTabs() const
{
  // A tab widget holds its pages in an inner stack, so the owner is an
  // ancestor rather than the parent.
  for (QWidget* Ancestor = parentWidget(); Ancestor; Ancestor = Ancestor->parentWidget()) {
    if (auto* Tabs = qobject_cast<QTabWidget*>(Ancestor))
      return Tabs->indexOf(this) >= 0 ? Tabs : nullptr;
  }
  return nullptr;
}

#include "platform/FormWheel.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Hands the wheel of an unfocused field to the form's scroll bar.
class TWheelToScrollBar : public QObject {
public:
  explicit TWheelToScrollBar(QScrollArea* Area) : QObject(Area), FArea(Area) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() != QEvent::Wheel || static_cast<QWidget*>(Watched)->hasFocus())
      return false;
    QCoreApplication::sendEvent(FArea->verticalScrollBar(), Event);
    return true;
  }

private:
  QScrollArea* FArea;
};

} // namespace

void LetTheWheelScrollTheForm(QScrollArea* Area)
{
  auto* Filter = new TWheelToScrollBar(Area);
  QList<QWidget*> Fields;
  for (QAbstractSpinBox* Box : Area->widget()->findChildren<QAbstractSpinBox*>())
    Fields << Box;
  for (QComboBox* Box : Area->widget()->findChildren<QComboBox*>())
    Fields << Box;
  for (QWidget* Field : Fields) {
    Field->setFocusPolicy(Qt::StrongFocus);
    Field->installEventFilter(Filter);
  }
}

#pragma once

#include <QDoubleSpinBox>
#include <QString>

// A length as the object panel shows it: the shortest decimal form, cut (not
// rounded) after two decimal places, without the binary noise of the stored
// value, so that 4.1 shows 4.1 and 12.3456 shows 12.34.
QString CutPositionText(long double Value);

// A position or size box of the object panel.
class TPositionBox : public QDoubleSpinBox {
  Q_OBJECT
public:
  explicit TPositionBox(QWidget* Parent = nullptr);

  // Writes Value when it differs from the number the box shows.
  void ShowLength(long double Value);

protected:
  QString textFromValue(double Value) const override;
};

#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// One row of a laid-out form: a caption and the control it names.
class TKXLayoutItem : public QWidget {
  Q_OBJECT
public:
  explicit TKXLayoutItem(QWidget* Parent = nullptr);

  QString Caption() const;
  void SetCaption(const QString& Value);

  QWidget* Control() const { return FControl; }
  // The item takes Control over; a control it held before is deleted.
  void SetControl(QWidget* Control);

private:
  QHBoxLayout* FRow;
  QLabel* FCaption;
  QWidget* FControl = nullptr;
};

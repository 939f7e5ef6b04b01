#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Whether a field named so holds a picture path: a name of "Image" and a whole number above 0
// holds a picture path.
bool IsImageFieldName(const QString& FieldName);

// The editor of a picture-path cell: the path and a button that picks a
// picture for this very cell.
class TKXImageFieldDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Told which cell's button was pressed.
  std::function<void(const QModelIndex& Index)> OnButtonClick;

  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  void setEditorData(QWidget* Editor, const QModelIndex& Index) const override;
  void setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const override;
};

#include "datamerge/KXImageFieldDelegate.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

bool IsImageFieldName(const QString& FieldName)
{
  static const QRegularExpression image(QStringLiteral("^Image([0-9]+)$"));
  const QRegularExpressionMatch match = image.match(FieldName);
  return match.hasMatch() && match.captured(1).toLongLong() > 0;
}

QWidget* TKXImageFieldDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                                             const QModelIndex& Index) const
{
  if (!IsImageFieldName(Index.model()->headerData(Index.column(), Qt::Horizontal, Qt::DisplayRole).toString()))
    return QStyledItemDelegate::createEditor(Parent, Option, Index);
  auto* editor = new QWidget(Parent);
  editor->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(editor);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* path = new QLineEdit(editor);
  path->setObjectName(QStringLiteral("ImagePath"));
  auto* button = new QToolButton(editor);
  button->setObjectName(QStringLiteral("ImageButton"));
  button->setText(QStringLiteral("..."));
  row->addWidget(path, 1);
  row->addWidget(button);
  editor->setFocusProxy(path);
  const QPersistentModelIndex cell(Index);
  connect(button, &QToolButton::clicked, this, [this, cell] {
    if (OnButtonClick && cell.isValid())
      OnButtonClick(cell);
  });
  return editor;
}

void TKXImageFieldDelegate::setEditorData(QWidget* Editor, const QModelIndex& Index) const
{
  if (auto* path = Editor->findChild<QLineEdit*>(QStringLiteral("ImagePath")))
    path->setText(Index.data(Qt::EditRole).toString());
  else
    QStyledItemDelegate::setEditorData(Editor, Index);
}

void TKXImageFieldDelegate::setModelData(QWidget* Editor, QAbstractItemModel* Model, const QModelIndex& Index) const
{
  if (auto* path = Editor->findChild<QLineEdit*>(QStringLiteral("ImagePath")))
    Model->setData(Index, path->text(), Qt::EditRole);
  else
    QStyledItemDelegate::setModelData(Editor, Model, Index);
}

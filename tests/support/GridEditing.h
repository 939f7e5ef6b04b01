#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

// Double-clicks the cell Edited, types Text over what it holds once its
// editor opened and clicks the cell Elsewhere, as a user leaves an edit.
inline void EditCellAndClickAnother(QTableView& Grid, const QModelIndex& Edited, const QString& Text,
                                    const QModelIndex& Elsewhere)
{
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.visualRect(Edited).center());
  QTest::mouseDClick(Grid.viewport(), Qt::LeftButton, {}, Grid.visualRect(Edited).center());
  // A question the edit brings comes once the click's handling is done.
  ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }))
      << "no editor opened";
  auto* Editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  Editor->selectAll();
  QTest::keyClicks(Editor, Text);
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {}, Grid.visualRect(Elsewhere).center());
  QCoreApplication::processEvents();
}

/*
 * Plans how a workbook is edited: it is loaded first, and only then is the user told of the
 * working copy and asked about an earlier one.
 */
#include "datamerge/KXWorkbookCopy.h"

#include "common/uCommonMessages.h"
#include "datamerge/KXWorkbookGroups.h"

#include <QFileInfo>

TWorkbookCopyPlan PlanWorkbookCopy(QWidget* Owner, const QString& File)
{
  TWorkbookCopyPlan plan;
  plan.Book = LoadWorkbook(File);
  plan.Copy = TKXWorkbookGroups::WorkingCopyName(File);
  const bool direct = QFileInfo(plan.Copy) == QFileInfo(File);
  // A workbook that is its own working copy needs writing only when a repeat count header must be
  // respelled.
  plan.Write = !direct || TKXWorkbookGroups::HasSpacedRepeatField(plan.Book);
  if (!direct) {
    ShowCatalogMessage(31, Owner, plan.Copy);
    if (QFileInfo::exists(plan.Copy))
      plan.Write = QuestionBoxOwned(Owner, QStringLiteral("The working copy \"%1\" already holds earlier changes.\r\n"
                                                          "Would you like to replace it with the original file?")
                                               .arg(plan.Copy));
  }
  return plan;
}

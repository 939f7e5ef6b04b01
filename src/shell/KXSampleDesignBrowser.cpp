/*
 * Runs TfrmNewClipSample modally in its "sdesign" mode for one type and label, and returns the
 * first entry of its mmoTmp.
 */
#include "shell/KXSampleDesignBrowser.h"

#include "editors/uNewClipSample.h"

std::optional<QString> TKXOnlineSampleDesigns::ChooseDesign(QWidget* Owner, const QString& Caption,
                                                            const QString& TypeName, const QString& LabelName)
{
  TfrmNewClipSample Browser(Owner);
  Browser.setWindowTitle(Caption);
  Browser.mstrFormType = QStringLiteral("sdesign");
  Browser.mstrTypeName = TypeName;
  Browser.mstrLabelName = LabelName;
  // An accepted dialog with an empty list counts as cancelled, as first() needs an entry.
  if (Browser.exec() != QDialog::Accepted || Browser.mmoTmp.isEmpty())
    return std::nullopt;
  return Browser.mmoTmp.first();
}

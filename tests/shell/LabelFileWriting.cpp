/*
 * Fills a label's file from a scratch designer, so the objects never pass through the target
 * page's own editing, then has that page reload from its files.
 */
#include "LabelFileWriting.h"

#include "designer/view/KXDesigner.h"
#include "document/KXDObjectFactory.h"

#include <QFile>

#include <gtest/gtest.h>

void WriteLabelFile(TKXDesigner& Designer, int LabelNo, int Objects)
{
  TKXDesigner Scratch;
  for (int i = 0; i < Objects; ++i) {
    std::unique_ptr<TKXGraphic> Object =
        NewDesignObject(i % 2 ? TObjectType::otRect : TObjectType::otLabel, Scratch.Page());
    Object->SetObjectLeft(1 + i * 3);
    Object->SetObjectTop(1 + LabelNo);
    Object->SetObjectWidth(8);
    Object->SetObjectHeight(4);
    Scratch.Page().AdoptObject(std::move(Object));
  }
  QFile File(Designer.Page().LabelFiles().LabelTempFileName(LabelNo));
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  Scratch.Page().LabelFiles().SaveAllObjectToStream(File);
  // Closing writes out what is still buffered, so the reload below finds the whole file.
  File.close();
  Designer.Page().MarkLabelContent(LabelNo, true);
  Designer.Page().LabelFiles().CurrentLabelFromTempClipFile(true, true);
}

#include "datamerge/KXFieldCheck.h"

#include "designer/view/KXDesigner.h"
#include "document/KXD2DBarcode.h"
#include "document/KXDBarcode.h"
#include "document/KXDData.h"
#include "document/KXDZipBarcode.h"

namespace {

template <typename TKind> bool PrintsField(const TKXGraphic& Object, QString& Field)
{
  const auto* Kind = dynamic_cast<const TKind*>(&Object);
  if (Kind == nullptr || Kind->DataGubun() != TKXDataGubun::dgField)
    return false;
  Field = Kind->DataField();
  return true;
}

} // namespace

TKXFieldMatch CheckPageFields(const TKXDesigner& Page, const QStringList& Fields)
{
  QStringList Printed;
  for (const auto& Object : Page.Objects()) {
    QString Field;
    if (const auto* Text = dynamic_cast<const TKXData*>(Object.get()))
      Printed << Text->DataField();
    else if (PrintsField<TKXBarcode>(*Object, Field) || PrintsField<TKX2DBarcode>(*Object, Field) ||
             PrintsField<TKXZipBarcode>(*Object, Field))
      Printed << Field;
  }
  Printed.removeDuplicates();
  if (Printed.isEmpty())
    return TKXFieldMatch::NoFields;
  qsizetype Found = 0;
  for (const QString& Field : Printed)
    Found += Fields.contains(Field, Qt::CaseInsensitive) ? 1 : 0;
  if (Found == Printed.size())
    return TKXFieldMatch::AllFound;
  return Found > 0 ? TKXFieldMatch::SomeFound : TKXFieldMatch::NoneFound;
}

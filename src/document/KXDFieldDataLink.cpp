#include "document/KXDFieldDataLink.h"

#include <algorithm>

namespace {

// Columns the data files keep for themselves; no field list offers them.
const QStringList SystemColumns{QStringLiteral("SelectRow"), QStringLiteral("GROUP_SERIAL_NUM"),
                                QStringLiteral("MEMBER_SERIAL_NUM"), QStringLiteral("IMPORTANDINDEX")};

} // namespace

TKXDataSource::~TKXDataSource()
{
  for (TFieldDataLink* Link : FLinks)
    Link->FDataSource = nullptr;
}

QString TKXDataSource::PackagedPictureFile(const QString&) const
{
  return {};
}

std::optional<TDbField> TKXDataSource::CurrentField(const QString& Name)
{
  if (!Active() || Name.isEmpty())
    return std::nullopt;
  const std::optional<TDbField> Field = DataSet()->FindField(Name);
  if (Field && !DataSet()->IsEmpty())
    GoToCurrentRecord();
  return Field;
}

// A link's handler may free its object, and with it the link: each is told
// only while it is still linked.
TDbRecord TKXDataSource::CurrentRecord()
{
  if (!Active())
    return {};
  if (DataSet()->IsEmpty())
    return DataSet()->RecordAt(0);
  GoToCurrentRecord();
  return DataSet()->CurrentRecord();
}

void TKXDataSource::NotifyActiveChange()
{
  const std::vector<TFieldDataLink*> Links = FLinks;
  for (TFieldDataLink* Link : Links)
    if (std::find(FLinks.begin(), FLinks.end(), Link) != FLinks.end())
      Link->ActiveChanged();
}

void TKXDataSource::NotifyDataChange()
{
  const std::vector<TFieldDataLink*> Links = FLinks;
  for (TFieldDataLink* Link : Links)
    if (std::find(FLinks.begin(), FLinks.end(), Link) != FLinks.end())
      Link->RecordChanged();
}

QStringList MergeFieldNames(const TDbDataset& DataSet)
{
  QStringList Names;
  for (const QString& Name : DataSet.FieldNames())
    if (!SystemColumns.contains(Name, Qt::CaseSensitive))
      Names.append(Name);
  return Names;
}

TFieldDataLink::~TFieldDataLink()
{
  SetDataSource(nullptr);
}

void TFieldDataLink::SetDataSource(TKXDataSource* Value)
{
  if (FDataSource == Value)
    return;
  if (FDataSource != nullptr)
    std::erase(FDataSource->FLinks, this);
  FDataSource = Value;
  if (FDataSource != nullptr)
    FDataSource->FLinks.push_back(this);
}

void TFieldDataLink::SetFieldName(const QString& Value)
{
  FFieldName = Value;
  RecordChanged();
}

std::optional<TDbField> TFieldDataLink::Field() const
{
  return FDataSource != nullptr ? FDataSource->CurrentField(FFieldName) : std::nullopt;
}

QString TFieldDataLink::DisplayText() const
{
  const std::optional<TDbField> Found = Field();
  return Found && !DataSet()->IsEmpty() ? Found->DisplayText() : QString();
}

QString TFieldDataLink::DisplayTextIn(const TDbRecord& Record) const
{
  return FFieldName.isEmpty() ? QString() : Record.DisplayText(FFieldName);
}

TDbRecord TFieldDataLink::CurrentRecord() const
{
  return FDataSource != nullptr ? FDataSource->CurrentRecord() : TDbRecord();
}

void TFieldDataLink::ActiveChanged()
{
  if (OnActiveChange)
    OnActiveChange();
}

void TFieldDataLink::RecordChanged()
{
  if (OnDataChange)
    OnDataChange();
}

/*
 * Steps the shared record cursor through the rows to refresh picture copies or to show one field's
 * values to a caller. Run and ForEachFieldValue both work inside Restoring, which takes the
 * cursor's listener away and afterwards puts the row and then the listener back.
 */
#include "designer/print/KXDImageFieldWalk.h"

#include "document/KXDImage.h"
#include "platform/Exceptions.h"
#include "platform/db/DbDataset.h"

#include <optional>
#include <utility>

TKXImageFieldWalk::TKXImageFieldWalk(TDbDataset& Records, const TKXImageFieldCopies& Copies)
    : FRecords(Records), FCopies(Copies)
{
}

int TKXImageFieldWalk::Total(const std::vector<TKXImage*>& Pictures, bool OnePicture) const
{
  if (OnePicture)
    return FRecords.RecordCount();
  int Total = 0;
  for (const TKXImage* Picture : Pictures)
    if (!Picture->DataField().isEmpty())
      Total += FRecords.RecordCount();
  return Total;
}

template <typename TWork> auto TKXImageFieldWalk::Restoring(TWork Work)
{
  const int Remembered = FRecords.RecNo();
  const auto Listener = std::exchange(FRecords.OnDataChange, nullptr);
  const auto Restore = [&] {
    // A cursor that stood on no record, a closed data set or a remembered row past the present end
    // is left where it is. The move comes before the listener returns, so the listener does not
    // hear it.
    if (Remembered > 0 && FRecords.Active() && Remembered <= FRecords.RecordCount())
      GoToRecord(Remembered);
    FRecords.OnDataChange = Listener;
  };
  try {
    auto Result = Work();
    Restore();
    return Result;
  } catch (const EKXError&) {
    Restore();
    throw;
  }
}

int TKXImageFieldWalk::Run(const std::vector<TKXImage*>& Pictures, const std::function<bool(int Visited)>& Advance)
{
  return Restoring([&] { return Walk(Pictures, Advance); });
}

bool TKXImageFieldWalk::ForEachFieldValue(const QString& FieldName,
                                          const std::function<bool(const TDbField& Field)>& Visit)
{
  const std::optional<TDbField> Field = FRecords.FindField(FieldName);
  if (!Field)
    return true;
  return Restoring([&] {
    for (int Number = 1; Number <= FRecords.RecordCount(); ++Number) {
      GoToRecord(Number);
      if (!Visit(*Field))
        return false;
    }
    return true;
  });
}

int TKXImageFieldWalk::Walk(const std::vector<TKXImage*>& Pictures, const std::function<bool(int Visited)>& Advance)
{
  int Visited = 0;
  int Made = 0;
  for (const TKXImage* Picture : Pictures) {
    if (Picture->DataField().isEmpty())
      continue;
    const std::optional<TDbField> Field = FRecords.FindField(Picture->DataField());
    const int Scale = Picture->ImageOptions()->Scale;
    for (int Number = 1; Number <= FRecords.RecordCount(); ++Number) {
      // A picture whose field the records lack still advances once per record, so Visited reaches
      // what Total promised: two pictures naming a field over 50 records give 100 either way.
      if (Field) {
        GoToRecord(Number);
        const QString Text = Field->DisplayText();
        if (!Text.isEmpty() &&
            FCopies.UpdateCopy(FCopies.FilesOf(Text, Scale), Scale) == TKXImageFieldCopies::TCopyState::Made)
          ++Made;
      }
      if (!Advance(++Visited))
        return Made;
    }
  }
  return Made;
}

void TKXImageFieldWalk::GoToRecord(int Number)
{
  // MoveBy takes a distance, so from record 3 to record 7 it is 4; a cursor already in place is
  // not moved.
  if (FRecords.RecNo() != Number)
    FRecords.MoveBy(Number - FRecords.RecNo());
}

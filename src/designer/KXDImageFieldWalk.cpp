/*
 * Steps through the records for each picture bound to a data field and has the copy of each named
 * image file updated. Run wraps the walk: it silences the record set's listener, then restores the
 * position and the listener. Total gives the number of steps for a progress display, and Advance
 * can end the walk early.
 */
#include "designer/KXDImageFieldWalk.h"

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

int TKXImageFieldWalk::Run(const std::vector<TKXImage*>& Pictures, const std::function<bool(int Visited)>& Advance)
{
  const int Remembered = FRecords.RecNo();
  const auto Listener = std::exchange(FRecords.OnDataChange, nullptr);
  // The listener returns last, so it does not hear the move back. The old position is skipped if
  // the set was closed or has become shorter.
  const auto Restore = [&] {
    if (Remembered > 0 && FRecords.Active() && Remembered <= FRecords.RecordCount())
      GoToRecord(Remembered);
    FRecords.OnDataChange = Listener;
  };
  int Made = 0;
  try {
    Made = Walk(Pictures, Advance);
  } catch (const EKXError&) {
    Restore();
    throw;
  }
  Restore();
  return Made;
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
      // A field missing from the records makes no copies, but its steps still count, so Visited
      // can reach Total.
      if (Field) {
        GoToRecord(Number);
        const QString Text = Field->DisplayText();
        if (!Text.isEmpty() && FCopies.UpdateCopy(FCopies.FilesOf(Text, Scale), Scale))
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
  // MoveBy is relative: from record 5 to record 2 it moves by -3.
  if (FRecords.RecNo() != Number)
    FRecords.MoveBy(Number - FRecords.RecNo());
}

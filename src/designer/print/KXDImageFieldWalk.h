#pragma once

#include "document/KXDImageFieldCopies.h"

#include <QString>

#include <functional>
#include <vector>

class TDbDataset;
class TDbField;
class TKXImage;

// One pass over the linked records that brings the copies of data pictures
// up to date: for each picture, every record from the first. The cursor is
// placed on each record in turn, whoever moved it meanwhile; its listeners
// hear nothing of the walk, and it returns to the record it stood on, also
// after an error.
class TKXImageFieldWalk {
public:
  TKXImageFieldWalk(TDbDataset& Records, const TKXImageFieldCopies& Copies);

  // The records a run visits: the record count once for each picture that
  // names a field, or once in all for one picture whatever it names.
  int Total(const std::vector<TKXImage*>& Pictures, bool OnePicture) const;
  // Visits the records; Advance hears how many were visited after each and
  // ends the run by answering false. Gives the number of copies made.
  int Run(const std::vector<TKXImage*>& Pictures, const std::function<bool(int Visited)>& Advance);
  // Visits the field named FieldName in every record, from the first, as
  // the picture copies do, whether or not a picture shows it; Visit ends the
  // walk by answering false, and so does this then. None for a field the
  // records lack.
  bool ForEachFieldValue(const QString& FieldName, const std::function<bool(const TDbField& Field)>& Visit);

private:
  // Does Work with the cursor's listeners muted, back on the record it stood on afterwards.
  template <typename TWork> auto Restoring(TWork Work);
  int Walk(const std::vector<TKXImage*>& Pictures, const std::function<bool(int Visited)>& Advance);
  void GoToRecord(int Number);

  TDbDataset& FRecords;
  TKXImageFieldCopies FCopies;
};

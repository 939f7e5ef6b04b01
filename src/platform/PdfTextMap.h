#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

// The text map (ToUnicode CMap) of a font in a PDF file that Qt wrote. Qt's
// writer puts at most 100 ranges in a block; from the second block on it
// leaves in front of each block's ranges a copy of what it wrote before,
// whose first bytes are overwritten by the heap's own (process memory).
// Each block still ends with the ranges its count names, in order, and
// those alone are the map.
class TPdfTextMap {
public:
  // Reads the map's ranges; Problem() says why when they do not make a map.
  explicit TPdfTextMap(const QByteArray& CMap);

  const QString& Problem() const { return FProblem; }
  // Some block holds more than its ranges.
  bool Damaged() const { return FDamaged; }
  // Names the text of codes the map left out, a range each.
  void Name(const std::map<int, QString>& Characters);
  // Some codes were named since the map was read.
  bool Added() const { return FAdded; }
  int RangeCount() const { return static_cast<int>(FRanges.size()); }
  // The map written anew: only its ranges, at most 100 to a block.
  QByteArray Written() const;
  // The text of each code the map names.
  std::map<int, QString> Characters() const;

private:
  struct TRange {
    int First = 0;
    int Last = 0;
    QByteArray Line; // "<first> <last> <unicode>" or "<first> <last> [<unicode> ...]"
  };

  void ReadBlock(const QByteArray& Body, int Count);
  bool Ordered() const;

  std::vector<TRange> FRanges;
  bool FDamaged = false;
  bool FAdded = false;
  QString FProblem;
};

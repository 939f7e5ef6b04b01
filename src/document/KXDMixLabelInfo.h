#pragma once

#include <QString>

// The shapes of a mixed sheet. In a stock record every field is a list with
// one item per label shape, each item followed by "/"; the record of one
// shape holds the single items. Design streams store every field but
// ImageName, in this order.
struct TKXMixLBLInfo {
  QString Style;
  QString Left;
  QString Top;
  QString Height;
  QString Width;
  QString HRound;
  QString WRound;
  QString HoleStyle;
  QString HoleLeft;
  QString HoleTop;
  QString HoleHeight;
  QString HoleWidth;
  QString HoleHRound;
  QString HoleWRound;
  QString ImageName;
  bool operator==(const TKXMixLBLInfo&) const = default;
};

#pragma once

#include "platform/Rounding.h"

#include <cstdint>

// Millimetres are the stored truth of every length. These are the only
// conversions between millimetres, inches, the print engine's 1/100 mm and
// pixels; a pixel count is always rounded half-to-even.

constexpr long double MMPerInch = 25.4L;
constexpr long double HundredthsPerMM = 100;
constexpr long double HundredthsPerInch = HundredthsPerMM * MMPerInch;
// The same counts in whole numbers, for integer arithmetic and the fixed
// mapping modes of metafiles; a twip is a twentieth of a point.
constexpr int WholeHundredthsPerInch = static_cast<int>(HundredthsPerInch);
constexpr int TwipsPerInch = 1440;

constexpr long double InchesToMM(long double Inches)
{
  return Inches * MMPerInch;
}

constexpr long double MMToInches(long double MM)
{
  return MM / MMPerInch;
}

constexpr long double HundredthsToMM(long double Hundredths)
{
  return Hundredths / HundredthsPerMM;
}

constexpr long double HundredthsToInches(long double Hundredths)
{
  return Hundredths / HundredthsPerInch;
}

inline int MMToHundredths(long double MM)
{
  return static_cast<int>(Round(MM * HundredthsPerMM));
}

inline int InchesToHundredths(long double Inches)
{
  return static_cast<int>(Round(Inches * HundredthsPerInch));
}

// The resolution a view draws at: its pixels per inch scaled by a zoom in percent.
constexpr long double ZoomedPpi(long double Ppi, long double ZoomPercent)
{
  return Ppi * ZoomPercent / 100;
}

constexpr long double PixelsPerMM(long double Ppi)
{
  return Ppi / MMPerInch;
}

constexpr long double PpiOfPixelsPerMM(long double PixelsPerMillimetre)
{
  return PixelsPerMillimetre * MMPerInch;
}

inline int MMToPixels(long double MM, long double Ppi)
{
  return static_cast<int>(Round(MM * Ppi / MMPerInch));
}

inline int InchesToPixels(long double Inches, long double Ppi)
{
  return static_cast<int>(Round(Inches * Ppi));
}

inline int HundredthsToPixels(long double Hundredths, long double Ppi)
{
  return static_cast<int>(Round(Hundredths / HundredthsPerInch * Ppi));
}

constexpr long double PixelsToMM(long double Pixels, long double Ppi)
{
  return Pixels * MMPerInch / Ppi;
}

inline int PixelsToHundredths(long double Pixels, long double Ppi)
{
  return static_cast<int>(Round(Pixels * HundredthsPerInch / Ppi));
}

// Dots per metre of an image drawn at Ppi, so that its resolution travels with it.
inline int DotsPerMeter(long double Ppi)
{
  return static_cast<int>(Round(Ppi * 1000 / MMPerInch));
}

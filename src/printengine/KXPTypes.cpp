/*
 * Converts lengths between the page's whole hundredths of a millimetre and millimetres,
 * centimetres, inches and screen pixels. Lengths going into units are rounded to an integer, so a
 * value read back in its own unit can differ slightly. The pixel conversions take their resolution
 * from ScreenPixelsPerInch, which can also be called off the main thread.
 */
#include "printengine/KXPTypes.h"

#include "platform/Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <atomic>

int MeasureToUnits(TKXPMeasurement AUnits, long double X)
{
  switch (AUnits) {
  case KXPMillimeters:
    return static_cast<int>(Round(X * 100));
  case KXPCentimeters:
    return static_cast<int>(Round(X * 100 * 10));
  case KXPInches:
    return InchesToHundredths(X);
  case KXPUnits:
    break;
  }
  return static_cast<int>(Round(X));
}

int ScreenPixelsPerInch()
{
  // The screen belongs to the main thread: threads that lay out sheets take
  // what it read last, which it reads before they start.
  static std::atomic<int> LastRead{96};
  const QCoreApplication* App = QCoreApplication::instance();
  // Off the application's thread this gives the stored value, 96 until a screen has been read.
  if (App != nullptr && QThread::currentThread() != App->thread())
    return LastRead.load();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int Ppi = screen ? static_cast<int>(Round(screen->logicalDotsPerInchX())) : 96;
  LastRead.store(Ppi);
  return Ppi;
}

TKXPUnits TKXPUnits::FromUnits(int Units)
{
  TKXPUnits result;
  result.AsUnits = Units;
  result.AsMillimeters = HundredthsToMM(Units);
  result.AsCentimeters = Units / 1000.0L;
  result.AsInches = HundredthsToInches(Units);
  return result;
}

void TKXPValue::StoreAndAnnounce(long double Units)
{
  // Stored before the call so that the handler reads the new value; a handler that writes through
  // a unit view comes back here, while SetAsUnits stays silent.
  FValue = static_cast<int>(Round(Units));
  if (OnChange)
    OnChange(this);
}

void TKXPValue::SetAsMillimeters(long double Value)
{
  StoreAndAnnounce(Value * 100);
}

void TKXPValue::SetAsCentimeters(long double Value)
{
  StoreAndAnnounce(Value * 100 * 10);
}

void TKXPValue::SetAsInches(long double Value)
{
  StoreAndAnnounce(Value * HundredthsPerInch);
}

int TKXPValue::AsScreenPixels() const
{
  return HundredthsToPixels(FValue, ScreenPixelsPerInch());
}

void TKXPValue::SetAsScreenPixels(int Value)
{
  StoreAndAnnounce(Value * HundredthsPerInch / ScreenPixelsPerInch());
}

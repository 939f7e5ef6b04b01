#pragma once

#include <QLatin1String>

class QWidget;

// Gives Object the name the English interface texts, the window's callers and
// the tests find it by.
template <class T> T* Named(T* Object, const char* Name)
{
  Object->setObjectName(QLatin1String(Name));
  return Object;
}

// A new T on Parent under that name.
template <class T> T* Named(const char* Name, QWidget* Parent = nullptr)
{
  return Named(new T(Parent), Name);
}

#pragma once

#include "document/KXDObject.h"

#include <array>
#include <memory>

struct TObjectSize {
  long double Width = 0; // mm
  long double Height = 0;
};

// The size of an object made by a single click, by kind from otLabel to
// otGroupInfo; the surface and the group kinds have none.
inline constexpr std::array<TObjectSize, static_cast<size_t>(TObjectType::otGroupInfo) + 1> DefaultObjectSize = {{
    {40, 8},  {30, 20},   {20, 0},  {20, 0},  {20, 20}, {20, 20}, {30, 4.5L}, {30, 20}, {69.22L, 4.2L}, {50, 50},
    {50, 40}, {50, 3.5L}, {30, 20}, {20, 20}, {50, 30}, {80, 40}, {30, 30},   {30, 20}, {20, 20},       {50, 70},
    {50, 70}, {50, 40},   {40, 8},  {8, 40},  {50, 40}, {80, 40}, {50, 50},   {0, 0},   {0, 0},         {0, 0},
}};

// A new object of kind ot on Surface, as the kind's row of the factory makes
// it; none for kinds that are no object or not built yet.
std::unique_ptr<TKXGraphic> NewDesignObject(TObjectType ot, TKXDesignSurface& Surface);

#pragma once

#include <QString>

#include <cstdint>
#include <random>

// The monkey's one source of chance and its diary. Every choice of a run
// comes from the run's seed in the order the run asks, so the same seed
// takes the same steps again; every step is written out at once, so a run
// that ends the process still leaves the steps that led there.
class TMonkeyChoices {
public:
  explicit TMonkeyChoices(std::uint32_t Seed) : FEngine(Seed) {}

  // A number from 0 to Count - 1.
  int Below(int Count) { return Count <= 1 ? 0 : static_cast<int>(FEngine() % static_cast<std::uint32_t>(Count)); }
  // True once in Times.
  bool OneIn(int Times) { return Below(Times) == 0; }
  // An index into Weights, each as likely as its weight.
  template <class TWeights> int Weighted(const TWeights& Weights)
  {
    int Total = 0;
    for (const auto& Weight : Weights)
      Total += Weight;
    int Drawn = Below(Total);
    int Index = 0;
    for (const auto& Weight : Weights) {
      if (Drawn < Weight)
        return Index;
      Drawn -= Weight;
      ++Index;
    }
    return 0;
  }

  // A step the monkey took; counted.
  void Step(const QString& What);
  // What the program asked and the monkey answered within a step.
  void Note(const QString& What);
  int Steps() const { return FSteps; }

private:
  std::mt19937 FEngine;
  int FSteps = 0;
};

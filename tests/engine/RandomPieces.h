// Texts joined from random pieces with a fixed seed, for comparing the vector scanners with
// plain byte-by-byte references at every alignment and across the 16- and 64-byte steps.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora::test {

inline std::string RandomPieces(std::mt19937& rng, const std::vector<std::string_view>& pieces,
                                size_t count) {
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::string text;
  for (size_t i = 0; i < count; ++i) text += pieces[pick(rng)];
  return text;
}

}  // namespace kalvora::test

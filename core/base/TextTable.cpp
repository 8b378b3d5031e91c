#include "core/base/TextTable.h"

#include <utility>

#include "core/base/Languages.h"

namespace kalvora {

namespace {

TStrArray& Storage() {
  static TStrArray table;
  return table;
}

// Texts are there from the first use on, as the program object loads English at construction.
const TStrArray& Table() {
  if (Storage().empty()) LoadLanguage(langNumEN);
  return Storage();
}

}  // namespace

const std::string& Txt(int number) {
  static const std::string empty;
  const TStrArray& table = Table();
  if (number < 0 || static_cast<size_t>(number) >= table.size()) return empty;
  return table[static_cast<size_t>(number)];
}

int32_t TextCount() {
  return static_cast<int32_t>(Table().size());
}

void ReplaceTextTable(TStrArray texts) {
  Storage() = std::move(texts);
}

}  // namespace kalvora

// What the properties window shows of one item: the facts the list already holds in the item and
// its information records (nothing is read from the disk), each as the column type's caption and a
// text formatted like the list's cells. Information still pending or not read is left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalvora {

class TFileList;

struct TItemProperty {
  std::string Caption;
  std::string Text;
};

std::vector<TItemProperty> ItemProperties(const TFileList& list, int32_t itemIndex);

}  // namespace kalvora

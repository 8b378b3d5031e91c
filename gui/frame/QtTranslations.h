// Qt's own texts (the buttons and titles of its standard dialogs) in the interface language, taken
// from the translations installed with Qt; without them Qt's English stays.
#pragma once

#include <cstdint>

namespace kalvora {

// Replaces the previous language's translator; English needs none.
void InstallQtTranslations(int32_t language);

}  // namespace kalvora

// Opens a web page in the user's browser through xdg-open; when that cannot be started the user is
// told where the page is, instead of nothing happening.
#pragma once

#include <string>

class QWidget;

namespace kalvora {

void OpenWebPage(QWidget* parent, const std::string& address);

}  // namespace kalvora

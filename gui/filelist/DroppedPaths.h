// What a drop from a file manager brings the file list: its local files and folders. Other
// addresses (web pages, the trash, remote folders) are left out.
#pragma once

#include "core/common/Types.h"

class QMimeData;

namespace kalvora {

TStrArray LocalPathsOf(const QMimeData& data);

}  // namespace kalvora

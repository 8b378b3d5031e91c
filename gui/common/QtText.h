// The one crossing between the core's UTF-8 texts and Qt's strings.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/base/TextTable.h"

namespace kalvora {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToUtf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

// A text of the loaded language.
inline QString TxtQ(int number) {
  return ToQString(Txt(number));
}

}  // namespace kalvora

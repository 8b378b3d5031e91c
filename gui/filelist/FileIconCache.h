// File icons from the desktop icon theme, chosen by the MIME type that the file name alone
// suggests (painting never reads file content), looked up once per MIME type.
#pragma once

#include <QHash>
#include <QIcon>
#include <QMimeDatabase>

namespace kalvora {

class TFileIconCache {
 public:
  [[nodiscard]] QIcon IconFor(const QString& fileName, bool folder);
  // Theme look-ups done so far; each MIME type costs one.
  [[nodiscard]] int ThemeLookUps() const { return themeLookUps_; }

 private:
  QMimeDatabase mimes_;
  QHash<QString, QIcon> icons_;
  int themeLookUps_ = 0;
};

}  // namespace kalvora

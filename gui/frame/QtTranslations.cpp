/*
 * Keeps at most one translator for Qt's own texts installed. Each call first removes and deletes
 * the previous one, then, for a language other than English, loads "qtbase_" plus the Qt locale
 * from Qt's translations folder and installs it.
 */
#include "gui/frame/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "core/base/Languages.h"
#include "gui/common/QtText.h"

namespace kalvora {
namespace {

// Qt names its files by locale; the short codes of the table are not all locales.
QString QtLocaleOf(int32_t language) {
  // The two listed languages map to Qt's region-qualified names; every other language uses the
  // table's lower-case code as it stands.
  switch (language) {
    case langNumZHSIMP:
      return "zh_CN";
    case langNumPTBR:
      return "pt_BR";
    default:
      return ToQString(LanguageInfo(language).LowerCode);
  }
}

}  // namespace

void InstallQtTranslations(int32_t language) {
  static QTranslator* installed = nullptr;
  if (installed != nullptr) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  // A failed load below frees the translator through the unique_ptr and leaves none installed.
  if (language == langNumEN || QCoreApplication::instance() == nullptr) return;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load("qtbase_" + QtLocaleOf(language), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  installed = translator.release();
  QCoreApplication::installTranslator(installed);
}

}  // namespace kalvora

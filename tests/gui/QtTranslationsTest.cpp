// The toolkit's own texts follow the interface language when its translations are installed.
#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTest>

#include "core/base/Languages.h"
#include "gui/frame/QtTranslations.h"

namespace kalvora::test {

class QtTranslationsTest : public QObject {
  Q_OBJECT

 private slots:
  void StandardButtonTextsFollowTheLanguageAndEnglishRemovesTheTranslator() {
    // Without the German file the toolkit translations are taken to be missing, and the test is
    // skipped instead of failing.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
      QSKIP("the toolkit's translations are not installed");
    // The "QPlatformTheme" context is where the toolkit keeps the texts of its standard buttons.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    InstallQtTranslations(langNumDE);
    QCOMPARE(cancel(), QString("Abbrechen"));
    InstallQtTranslations(langNumRU);
    QCOMPARE(cancel(), QString("Отмена"));
    // English gives back the untranslated source text.
    InstallQtTranslations(langNumEN);
    QCOMPARE(cancel(), QString("Cancel"));
  }
};

}  // namespace kalvora::test

QTEST_MAIN(kalvora::test::QtTranslationsTest)
#include "QtTranslationsTest.moc"

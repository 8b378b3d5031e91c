/*
 * Builds what every window test shares: an environment whose HOME and XDG_CONFIG_HOME point into a
 * temporary folder, a main window created over it, and ways to act on dialogs and buttons as a
 * user would. WhenModal only arms a 10 ms polling timer, so it must be called before the action
 * that opens the dialog. The timer then fires from inside that dialog's own event loop, hands the
 * dialog to the callback and removes itself.
 */
#include "tests/gui/GuiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace kalvora::test {

TEnvironment TestEnvironment(const TempDir& home, const std::string& language) {
  // The home path with a trailing slash is passed as the second value.
  return TEnvironment({{"HOME", home.Path()}, {"XDG_CONFIG_HOME", home / ".config"}, {"LANGUAGE", language}},
                      home.Path() + "/");
}

TWindowFixture::TWindowFixture(const std::string& language, const TStrArray& arguments)
    : Window(std::make_unique<TMainWindow>(TestEnvironment(Home, language))) {
  Window->FormCreate(arguments);
}

void WhenModal(std::function<void(QWidget*)> answer) {
  auto* timer = new QTimer(qApp);
  // The counter lives in a shared int because the connected lambda is called by value on every
  // tick and must still count across calls.
  auto waited = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, answer = std::move(answer)] {
    QWidget* modal = QApplication::activeModalWidget();
    // 3000 ticks of the 10 ms timer make the thirty seconds.
    if (modal == nullptr && ++*waited < 3000) return;  // up to 30 s on a busy machine
    timer->stop();
    // deleteLater instead of delete, because this runs inside the timer's own timeout signal.
    timer->deleteLater();
    // When the time runs out with no dialog, answer is never called, and the test only sees its
    // captured values left unchanged.
    if (modal != nullptr) answer(modal);
  });
  timer->start(10);
}

void ShowAndWait(QWidget* widget) {
  widget->show();
  if (!QTest::qWaitForWindowExposed(widget)) qWarning("%s was not shown", qPrintable(widget->objectName()));
}

bool ClickButton(QWidget* parent, const QString& caption) {
  for (QAbstractButton* button : parent->findChildren<QAbstractButton*>()) {
    // Mnemonic ampersands are removed so "&Yes" matches "Yes"; hidden buttons are skipped and the
    // first visible match is the one clicked.
    if (button->text().remove('&') == caption && button->isVisible()) {
      QTest::mouseClick(button, Qt::LeftButton);
      return true;
    }
  }
  return false;
}

}  // namespace kalvora::test

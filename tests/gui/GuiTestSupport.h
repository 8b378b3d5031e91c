// What the window tests share: a main window over a home of its own, and answering a modal dialog
// the way a user would, by finding it once it is open.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "gui/app/MainWindow.h"
#include "tests/support/TempDir.h"

namespace kalvora::test {

// The process environment of a user whose home is the folder, with the interface language code.
TEnvironment TestEnvironment(const TempDir& home, const std::string& language = "en");

// A created main window (not shown) whose settings live in a temporary home.
struct TWindowFixture {
  explicit TWindowFixture(const std::string& language = "en", const TStrArray& arguments = {});
  TempDir Home;
  std::unique_ptr<TMainWindow> Window;
};

// Runs answer with the next modal widget as soon as one is open (polled on the event loop, for at
// most thirty seconds); the caller then does what opens it.
void WhenModal(std::function<void(QWidget*)> answer);

// Shows the widget and waits until it is on screen; a warning when it never gets there.
void ShowAndWait(QWidget* widget);

// Clicks the push button of that caption inside the widget; false when there is none.
bool ClickButton(QWidget* parent, const QString& caption);

}  // namespace kalvora::test

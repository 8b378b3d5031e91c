// The small modal question with two or three answers (the Convert command's "All" / "Only
// selected" / "Cancel").
#pragma once

#include <QString>

class QWidget;

namespace kalvora {

enum class TQuestionAnswer { Yes, No, Cancel };

// The first button answers Yes and is the default; an empty cancel caption leaves out the third
// button. Escape and closing the window answer Cancel.
TQuestionAnswer AskQuestion(QWidget* parent, const QString& caption, const QString& text, const QString& yes,
                            const QString& no, const QString& cancel);

}  // namespace kalvora

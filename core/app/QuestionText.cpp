/*
 * Wraps text to lines of at most lineLength code points. Each newline-separated paragraph, with a
 * trailing "\r" dropped, is wrapped on its own at spaces. Words longer than a line are cut on
 * code-point boundaries.
 */
#include "core/app/QuestionText.h"

namespace kalvora {
namespace {

size_t CodePoints(std::string_view text) {
  size_t count = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx).
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The byte length of the first count code points.
size_t PrefixBytes(std::string_view text, size_t count) {
  size_t at = 0;
  for (; at < text.size(); ++at)
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && count-- == 0) break;
  return at;
}

void WrapParagraph(std::string_view paragraph, size_t lineLength, TStrArray& lines) {
  std::string line;
  size_t lineCodePoints = 0;
  const auto flush = [&] {
    lines.push_back(std::move(line));
    line.clear();
    lineCodePoints = 0;
  };
  while (!paragraph.empty()) {
    const size_t space = paragraph.find(' ');
    std::string_view word = paragraph.substr(0, space);
    paragraph.remove_prefix(space == std::string_view::npos ? paragraph.size() : space + 1);
    size_t wordCodePoints = CodePoints(word);
    // The 1 counts the separating space.
    if (lineCodePoints > 0 && lineCodePoints + 1 + wordCodePoints > lineLength) flush();
    // A word longer than a line is cut.
    while (wordCodePoints > lineLength) {
      if (lineCodePoints > 0) flush();
      const size_t cut = PrefixBytes(word, lineLength);
      lines.emplace_back(word.substr(0, cut));
      word.remove_prefix(cut);
      // Example: a 25-code-point word with lineLength 10 gives two full lines and leaves 5 code
      // points for the current line.
      wordCodePoints -= lineLength;
    }
    if (lineCodePoints > 0) {
      line += ' ';
      ++lineCodePoints;
    }
    line.append(word);
    lineCodePoints += wordCodePoints;
  }
  // An empty paragraph still yields one empty line, so blank lines in the text are kept.
  flush();
}

}  // namespace

TStrArray WrapQuestionText(std::string_view text, size_t lineLength) {
  TStrArray lines;
  for (;;) {
    const size_t end = text.find('\n');
    std::string_view paragraph = text.substr(0, end);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, lineLength, lines);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace kalvora

// Build tool: turns the text tables lang/<code>.txt into one C++ source that defines BuiltInTexts
// (core/base/TextTable.h). It refuses what would load wrongly: malformed lines, unknown escapes,
// numbers outside the table or in the ranges the loader computes itself, a number given twice,
// text that is not UTF-8, and numbers that English does not have.
// Usage: kalvora_embed_texts OUTPUT.cpp en.txt OTHER.txt...   (English first)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One language's table: the code is the file name up to its first dot, and the texts are keyed by
// number in a std::map, so each table is written out in ascending number order.
struct Table {
  std::string code;
  std::map<int, std::string> texts;
};

// These are the numbers the loader fills in itself. ReadTable rejects any of them in any table,
// even where the text would otherwise be valid.
bool IsComputed(int number) {
  return number == 0 || (number >= 333 && number <= 339) || (number >= 390 && number <= 398) ||
         number == 426 || (number >= 744 && number <= 757) || (number >= 762 && number <= 765);
}

// Each lead byte sets the sequence length: 0xC2 to 0xDF gives 2 bytes, 0xE0 to 0xEF gives 3, and
// 0xF0 to 0xF4 gives 4. Any other byte of 0x80 or above fails, including a continuation byte with
// no lead. The decoded value must then reach the minimum for its length, so E0 80 80 decodes to 0,
// which is below 0x800, and is rejected as overlong. It must also stay at or below 0x10FFFF and
// outside 0xD800 to 0xDFFF.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned min = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      min = 0x10000;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails here, before any byte past the end is read.
    if (i + length > text.size()) return false;
    // The mask keeps only the payload bits of the lead byte: 0x7F >> 2 is 0x1F (five bits) for
    // length 2, 0x0F for length 3 and 0x07 for length 4.
    unsigned value = lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// \n line feed, \t tab, \s space (kept at the ends of a text, where editors would trim it), \\ backslash.
bool Unescape(std::string_view raw, std::string& out) {
  out.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out += raw[i];
      continue;
    }
    // A backslash at the very end of the text has nothing to escape, so the line is refused.
    if (++i == raw.size()) return false;
    switch (raw[i]) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 's':
        out += ' ';
        break;
      case '\\':
        out += '\\';
        break;
      // Any other escaped character is refused rather than copied through, so a typo cannot slip
      // into the output unnoticed.
      default:
        return false;
    }
  }
  return true;
}

bool Fail(const std::string& file, size_t line, const std::string& message) {
  std::cerr << file << ":" << line << ": " << message << "\n";
  return false;
}

// Stops at the first bad line. On failure the table may hold only the lines read so far, and main
// then gives up.
bool ReadTable(const std::string& path, Table& table) {
  // Binary mode keeps every CR, so the check below sees Windows line ends instead of the stream
  // dropping them.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, 0, "cannot open");
  const size_t slash = path.find_last_of('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  table.code = name.substr(0, name.find('.'));
  std::string line;
  size_t lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') return Fail(path, lineNumber, "CR line end (use LF)");
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    // The tab must sit at position 1 to 3, so the number has one to three characters; the loop
    // below then demands that each one is a digit.
    if (tab == std::string::npos || tab == 0 || tab > 3)
      return Fail(path, lineNumber, "expected NUMBER<TAB>text");
    int number = 0;
    for (size_t i = 0; i < tab; ++i) {
      if (line[i] < '0' || line[i] > '9') return Fail(path, lineNumber, "number expected before the tab");
      number = number * 10 + (line[i] - '0');
    }
    if (number < 1 || number > 772) return Fail(path, lineNumber, "number outside 1 to 772");
    if (IsComputed(number)) return Fail(path, lineNumber, "number is set by the loader, not by a table");
    std::string text;
    if (!Unescape(std::string_view(line).substr(tab + 1), text))
      return Fail(path, lineNumber, "unknown escape (use \\n, \\t, \\s or \\\\)");
    if (!IsValidUtf8(text)) return Fail(path, lineNumber, "not UTF-8");
    // This check runs after unescaping, so "\s" alone is one space and passes, while a line with
    // nothing after the tab fails.
    if (text.empty()) return Fail(path, lineNumber, "empty text (leave the number out instead)");
    // emplace leaves the map as it is and reports false when the number is already present.
    if (!table.texts.emplace(number, text).second) return Fail(path, lineNumber, "number given twice");
  }
  return true;
}

// Octal escapes end after three digits, so no following character can join them.
std::string CppLiteral(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Printable ASCII other than the quote and the backslash is copied as it is. Every other byte
    // becomes a three-digit octal escape: byte 0xC3 gives \303, and a quote gives \042.
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      literal += c;
    } else {
      char escaped[5];
      // The buffer holds the backslash, three digits and the terminator. The largest byte, 255, is
      // 377 in octal, so three digits always suffice.
      std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
      literal += escaped;
    }
  }
  return literal + "\"";
}

}  // namespace

// argv[1] is the output file and argv[2] onward are the tables. All tables are checked before
// anything is written.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: kalvora_embed_texts OUTPUT.cpp en.txt OTHER.txt...\n";
    return 2;
  }
  // The tables keep the order of the command line, so front() is the file given first, which the
  // usage line says must be English.
  std::vector<Table> tables(static_cast<size_t>(argc - 2));
  for (int i = 2; i < argc; ++i)
    if (!ReadTable(argv[i], tables[static_cast<size_t>(i - 2)])) return 1;
  const Table& english = tables.front();
  std::set<std::string> codes;
  // Codes must be unique across tables. Every number a table uses must also exist in English; the
  // English table passes its own check trivially.
  for (const Table& table : tables) {
    if (!codes.insert(table.code).second) {
      Fail(table.code, 0, "language given twice");
      return 1;
    }
    for (const auto& entry : table.texts) {
      if (english.texts.count(entry.first) == 0) {
        Fail(table.code, 0, "number " + std::to_string(entry.first) + " is missing in English");
        return 1;
      }
    }
  }

  // The whole source is built in memory, and the output file is opened only after every check has
  // passed. A failing run therefore leaves an existing output file untouched.
  std::ostringstream out;
  out << "// Generated from lang/*.txt by lang/EmbedTexts.cpp at build time; edit the data files.\n"
         "#include \"core/base/TextTable.h\"\n\nnamespace kalvora {\n\nnamespace {\n\n";
  for (const Table& table : tables) {
    out << "constexpr TTextEntry kTexts_" << table.code << "[] = {\n";
    for (const auto& [number, text] : table.texts)
      out << "    {" << number << ", " << CppLiteral(text) << "},\n";
    out << "};\n\n";
  }
  out << "}  // namespace\n\nstd::span<const TTextEntry> BuiltInTexts(std::string_view fileCode) {\n";
  // The generated BuiltInTexts compares the code against each table in turn, and an unknown code
  // gets an empty span.
  for (const Table& table : tables)
    out << "  if (fileCode == \"" << table.code << "\") return kTexts_" << table.code << ";\n";
  out << "  return {};\n}\n\n}  // namespace kalvora\n";

  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out.str();
  // The exit status reflects the stream state after writing, so a failed open or write gives 1.
  return file ? 0 : 1;
}

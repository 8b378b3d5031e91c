/*
 * Formats numbers, file sizes and date-times as cell text, and reads the date pattern and number
 * separators from the system locale. Numbers are printed with to_chars and then regrouped with the
 * locale's separators. A date-time is a day count whose fraction is the time of day; it is split
 * into a civil date and hours, minutes and seconds, then laid out by a pattern of letter runs (y,
 * m, d, h, n, s). ShortDateFromStrftime and DateFormatFromShortDate build that pattern from the
 * locale's strftime date format.
 */
#include "core/filelist/ValueFormat.h"

#include <langinfo.h>
#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace kalvora {

namespace {

constexpr int64_t kUnixEpochDays = 25569;  // 1970-01-01 as a date-time

// Appends the digits of an unsigned decimal text with a separator before every group of three.
void AppendGrouped(std::string& out, std::string_view digits, const TNumberFormat& number) {
  // A separator goes before position i when the digits left from i form whole groups of three:
  // "1234567" with "," gives "1,234,567".
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += number.ThousandsSeparator;
    out += digits[i];
  }
}

void AppendPlain(std::string& out, uint64_t value) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

// Pads to at least two digits; larger values print in full, so 123 stays "123".
void AppendTwoDigits(std::string& out, uint64_t value) {
  if (value < 10) out += '0';
  AppendPlain(out, value);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& year, int& month, int& day) {
  // Shifts the count so years start on 1 March, putting leap days at year end, and splits it into
  // 400-year eras of 146097 days. The negative branch makes the division round down. Tracing z =
  // 0: era 4, day of era 135080, year of era 369, day of year 306, giving 1970-01-01.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Inside a shifted year the months run from March (0) to February (11), so January and February
  // belong to the next civil year.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2);
}

size_t RunLength(std::string_view text, size_t pos, char letter) {
  size_t end = pos;
  while (end < text.size() && (text[end] | 0x20) == letter) ++end;
  return end - pos;
}

bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

// The sign stays outside the grouping: -1234 with "," gives "-1,234".
void AppendInteger(std::string& out, int64_t value, const TNumberFormat& number) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string_view digits(buffer, static_cast<size_t>(end - buffer));
  if (!digits.empty() && digits[0] == '-') {
    out += '-';
    digits.remove_prefix(1);
  }
  AppendGrouped(out, digits, number);
}

void AppendFixed(std::string& out, double value, int decimals, bool grouped, const TNumberFormat& number) {
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // If to_chars fails, nothing is appended.
  if (result.ec != std::errc()) return;
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  if (!text.empty() && text[0] == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  // With decimals 0 there is no point, and substr(0, npos) takes the whole text.
  const std::string_view whole = text.substr(0, point);
  if (grouped)
    AppendGrouped(out, whole, number);
  else
    out += whole;
  if (point != std::string_view::npos) {
    out += number.DecimalSeparator;
    out += text.substr(point + 1);
  }
}

void AppendFileSize(std::string& out, int64_t bytes, const TFileSizeFormat& size,
                    const TNumberFormat& number) {
  static constexpr const char* kUnits[] = {" Byte", " KB", " MB", " GB", " TB"};
  // Units are powers of 1024: with best unit and one decimal place, 1536 bytes gives "1.5 KB".
  int unit = 0;
  switch (size.Type) {
    case TSizeType::sizeTypeBestUnit:
      unit = bytes < 1024                 ? 0
             : bytes < 1048576            ? 1
             : bytes < 1073741824         ? 2
             : bytes < (int64_t{1} << 40) ? 3
                                          : 4;
      break;
    case TSizeType::sizeTypeByte:
      unit = 0;
      break;
    case TSizeType::sizeTypeKB:
      unit = 1;
      break;
    case TSizeType::sizeTypeMB:
      unit = 2;
      break;
    case TSizeType::sizeTypeGB:
      unit = 3;
      break;
    case TSizeType::sizeTypeTB:
      unit = 4;
      break;
  }
  // Bytes print as an exact integer; any larger unit divides by 2^(10*unit) and prints in fixed
  // notation with grouping.
  if (unit == 0)
    AppendInteger(out, bytes, number);
  else
    AppendFixed(out, static_cast<double>(bytes) / std::ldexp(1.0, 10 * unit), size.DecimalPlaces, true,
                number);
  if (size.IncludeUnit) out += kUnits[unit];
}

void AppendDateTime(std::string& out, TDateTime value, std::string_view pattern) {
  // Whole days and the time of day are apart even before 1899-12-30: -1.25 is 29 December, 06:00.
  const double wholeDays = std::trunc(value);
  // The fraction is taken as an absolute value, so a negative date still gets a positive time of
  // day, rounded to the nearest millisecond.
  int64_t ms = std::llround(std::fabs(value - wholeDays) * 86400000.0);
  int64_t days = static_cast<int64_t>(wholeDays);
  // Rounding can reach a whole day: 1.9999999999 rounds to 86400000 ms and becomes day 2 at
  // 00:00:00.
  if (ms >= 86400000) {
    ms -= 86400000;
    ++days;
  }
  int64_t year = 0;
  int month = 0, day = 0;
  // The day count starts at 1899-12-30, so subtracting 25569 rebases it on 1970-01-01.
  CivilFromDays(days - kUnixEpochDays, year, month, day);
  const int64_t seconds = ms / 1000;
  // Hours, minutes and seconds of the day; the milliseconds are dropped.
  const int64_t fields[] = {seconds / 3600, seconds / 60 % 60, seconds % 60};

  for (size_t i = 0; i < pattern.size();) {
    const char letter = static_cast<char>(pattern[i] | 0x20);
    const size_t run = RunLength(pattern, i, letter);
    // A run of two or more letters prints a padded two-digit field and consumes two letters; a
    // single letter prints the field unpadded. So "ddd" prints the day as dd, then as d.
    size_t used = run >= 2 ? 2 : 1;
    int64_t field = 0;
    switch (letter) {
      case 'y':
        // Four or more y's print the year padded to four digits and consume four letters. One to
        // three y's print the last two digits, so 2005 gives "05", and the +100 keeps negative
        // years within 0 to 99.
        used = run >= 4 ? 4 : run;
        if (used == 4)
          AppendLeadingZeros(out, year, 4);
        else
          AppendTwoDigits(out, static_cast<uint64_t>((year % 100 + 100) % 100));
        i += used;
        continue;
      case 'm':
        field = month;
        break;
      case 'd':
        field = day;
        break;
      case 'h':
        field = fields[0];
        break;
      case 'n':
        field = fields[1];
        break;
      case 's':
        field = fields[2];
        break;
      default:
        out += pattern[i++];
        continue;
    }
    if (used == 2)
      AppendTwoDigits(out, static_cast<uint64_t>(field));
    else
      AppendPlain(out, static_cast<uint64_t>(field));
    i += used;
  }
}

void AppendLeadingZeros(std::string& out, int64_t value, int digits) {
  if (value < 0) out += '-';
  // The magnitude is computed in unsigned arithmetic, so the most negative value needs no signed
  // negation. Zeros pad it after the sign: -5 with 4 digits gives "-0005".
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
  for (auto n = end - buffer; n < digits; ++n) out += '0';
  out.append(buffer, end);
}

std::string DateFormatFromShortDate(std::string_view shortDate) {
  // Appends a time part and lowercases every ASCII letter. The time uses nn for minutes, so the
  // later "m" search finds only the date's month.
  std::string format(shortDate);
  format += " hh:nn:ss";
  for (char& c : format)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
  const auto widen = [&format](std::string_view wide, std::string_view narrow) {
    if (format.find(wide) != std::string::npos) return false;
    const size_t pos = format.find(narrow);
    if (pos == std::string::npos) return false;
    format.replace(pos, narrow.size(), wide);
    return true;
  };
  // Each widen replaces only the first match and does nothing when the wide form is already
  // present. For example, "m/d/yy" becomes "mm/dd/yyyy hh:nn:ss".
  widen("dd", "d");
  widen("mm", "m");
  // A two-letter year is widened to four letters; only when no "yy" exists is a single y widened.
  if (!widen("yyyy", "yy")) widen("yyyy", "y");
  return format;
}

// Turns a strftime date format into the letter pattern AppendDateTime reads: "%d.%m.%Y" gives
// "dd.mm.yyyy". Literal characters pass through unchanged, and a '%' at the very end is copied as
// is.
std::string ShortDateFromStrftime(std::string_view strftimeFormat) {
  std::string out;
  for (size_t i = 0; i < strftimeFormat.size(); ++i) {
    const char c = strftimeFormat[i];
    if (c != '%' || i + 1 == strftimeFormat.size()) {
      out += c;
      continue;
    }
    char conversion = strftimeFormat[++i];
    bool noPadding = false;
    // Flags and the E/O modifiers of glibc change padding or the numerals, not the field.
    while (i + 1 < strftimeFormat.size() &&
           (conversion == '-' || conversion == '_' || conversion == '0' || conversion == '^' ||
            conversion == '#' || conversion == 'E' || conversion == 'O')) {
      // Only the '-' flag drops padding: "%-d" gives "d", while "%_d" still gives "dd".
      noPadding = noPadding || conversion == '-';
      conversion = strftimeFormat[++i];
    }
    switch (conversion) {
      case 'd':
        out += noPadding ? "d" : "dd";
        break;
      case 'e':
        out += 'd';
        break;
      case 'm':
        out += noPadding ? "m" : "mm";
        break;
      case 'b':
      case 'h':
      case 'B':
        // Month names have no letter of their own, so they become numeric months.
        out += "mm";
        break;
      case 'y':
        out += "yy";
        break;
      case 'Y':
      case 'G':
        out += "yyyy";
        break;
      case 'D':
        out += "mm/dd/yy";
        break;
      case 'F':
        out += "yyyy-mm-dd";
        break;
      case 'H':
        out += "hh";
        break;
      case 'k':
        out += 'h';
        break;
      case 'M':
        out += "nn";
        break;
      case 'S':
        out += "ss";
        break;
      case 'n':
      case 't':
        out += ' ';
        break;
      case '%':
        out += '%';
        break;
      default:
        break;  // week days, era names and the like have no letter
    }
  }
  return out;
}

std::string SystemShortDateFormat() {
  // This fallback is used when no locale can be built from the environment.
  std::string format = "%m/%d/%y";
  if (locale_t locale = newlocale(LC_TIME_MASK, "", nullptr)) {
    // The format is copied into the std::string before freelocale, because nl_langinfo_l returns
    // text owned by the locale object.
    format = nl_langinfo_l(D_FMT, locale);
    freelocale(locale);
  }
  return ShortDateFromStrftime(format);
}

TNumberFormat SystemNumberFormat() {
  // This fallback (no thousands separator, "." as decimal) is used when no locale can be built
  // from the environment.
  TNumberFormat number{"", "."};
  if (locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", nullptr)) {
    const std::string_view codeset = nl_langinfo_l(CODESET, locale);
    // Only these two spellings of the codeset count as UTF-8; any other spelling falls to the
    // ASCII check.
    const bool utf8 = codeset == "UTF-8" || codeset == "utf8";
    const char* thousands = nl_langinfo_l(THOUSEP, locale);
    const char* decimal = nl_langinfo_l(RADIXCHAR, locale);
    // Texts in the list are UTF-8; a separator in another character set becomes a plain space.
    number.ThousandsSeparator = utf8 || IsAscii(thousands) ? thousands : " ";
    number.DecimalSeparator = utf8 || IsAscii(decimal) ? decimal : ",";
    freelocale(locale);
  }
  return number;
}

}  // namespace kalvora

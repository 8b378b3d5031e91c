// Value formatting of the file list's cells: numbers with the locale's separators (passed in, so
// tests need no installed locale), the file size rule, date-times by a pattern of the letters
// d dd m mm y yy yyyy h hh n nn s ss (other characters are copied). Everything appends to a caller's string,
// so a cell costs no allocation beyond its own text. The system look-ups at the end read the user's locale
// from the environment without changing the process locale. Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/Types.h"
#include "core/filelist/FileListItems.h"

namespace kalvora {

struct TNumberFormat {
  std::string ThousandsSeparator = ",";
  std::string DecimalSeparator = ".";
};

struct TFileSizeFormat {
  TSizeType Type = TSizeType::sizeTypeBestUnit;
  int DecimalPlaces = 3;
  bool IncludeUnit = true;
};

// Integer with thousands separators.
void AppendInteger(std::string& out, int64_t value, const TNumberFormat& number);
// Exactly `decimals` decimals; thousands separators in the integer part when grouped.
void AppendFixed(std::string& out, double value, int decimals, bool grouped, const TNumberFormat& number);
void AppendFileSize(std::string& out, int64_t bytes, const TFileSizeFormat& size,
                    const TNumberFormat& number);

void AppendDateTime(std::string& out, TDateTime value, std::string_view pattern);
// value padded with "0" to digits digits (a sign stays in front).
void AppendLeadingZeros(std::string& out, int64_t value, int digits);

// The list's date-time pattern from a short date pattern in the letters above: a space and
// "hh:nn:ss" appended, lower-cased, and day, month and year widened to dd, mm and yyyy.
std::string DateFormatFromShortDate(std::string_view shortDate);
// A strftime date format (nl_langinfo(D_FMT)) in the pattern letters.
std::string ShortDateFromStrftime(std::string_view strftimeFormat);

// The user's locale (LC_ALL, LC_TIME / LC_NUMERIC, LANG); the C locale's values when unset.
std::string SystemShortDateFormat();
TNumberFormat SystemNumberFormat();

}  // namespace kalvora

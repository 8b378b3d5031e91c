// Value formatting of the file list's cells: numbers with the locale's separators (passed in, so
// tests need no installed locale), the file size rule, date-times by a pattern of the letters
// d dd m mm y yy yyyy h hh n nn s ss (other characters are copied), aspect ratios, durations and the
// fixed patterns of the custom number columns. Everything appends to a caller's string, so a cell
// costs no allocation beyond its own text. The system look-ups at the end read the user's locale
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
// A DOS packed date (high word) and time (low word), as used by archive and FAT entries.
TDateTime PackedFileDateToDateTime(int64_t packed);

// Width and height reduced to "16:9" when a reduced term is below 20, else the quotient "1.78".
void AppendAspectRatio(std::string& out, int64_t width, int64_t height, const TNumberFormat& number);
// Seconds rounded half to even; MM:SS below one hour, else HH:MM:SS.
void AppendDuration(std::string& out, double seconds);
// HH:MM:SS always.
void AppendSecondsHMS(std::string& out, int64_t seconds);
// MM:SS below one hour, else HH:MM:SS.
void AppendSecondsMSorHMS(std::string& out, int64_t seconds);
// The pattern "#.##": at most two decimals, no trailing zeros, no leading zero, nothing for 0.
void AppendUpToTwoDecimals(std::string& out, double value, const TNumberFormat& number);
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

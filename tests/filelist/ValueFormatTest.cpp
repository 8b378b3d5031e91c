/*
 * Checks the text formatters for file sizes, date-time values, locale date patterns and plain
 * numbers. Each test runs a table of inputs and compares against the exact string expected. Every
 * formatter appends to a caller's string, so Text runs one append on an empty string and returns
 * the result. kEnglish and kGerman swap the thousands and decimal separators, so one table shows
 * both orders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/filelist/ValueFormat.h"

namespace kalvora {
namespace {

// The first field is the thousands separator and the second is the decimal separator, as
// "1,234,567" and "1.234.567 Byte" below show.
const TNumberFormat kEnglish{",", "."};
const TNumberFormat kGerman{".", ","};

// Starts from an empty string, so the comparison sees only what the one append call wrote.
std::string Text(const std::function<void(std::string&)>& append) {
  std::string out;
  append(out);
  return out;
}

TEST(ValueFormat, FileSizeRule) {
  struct Case {
    int64_t bytes;
    TSizeType type;
    int decimals;
    bool unit;
    const TNumberFormat* number;
    const char* text;
  } cases[] = {
      {1023, TSizeType::sizeTypeBestUnit, 3, true, &kEnglish, "1,023 Byte"},
      {1536, TSizeType::sizeTypeBestUnit, 3, true, &kEnglish, "1.500 KB"},
      {0, TSizeType::sizeTypeBestUnit, 3, true, &kEnglish, "0 Byte"},
      {1024, TSizeType::sizeTypeBestUnit, 3, true, &kEnglish, "1.000 KB"},
      {1048575, TSizeType::sizeTypeBestUnit, 2, true, &kEnglish, "1,024.00 KB"},  // rounds, stays KB
      {1048576, TSizeType::sizeTypeBestUnit, 1, true, &kEnglish, "1.0 MB"},
      {5368709120, TSizeType::sizeTypeBestUnit, 2, true, &kEnglish, "5.00 GB"},
      {int64_t{3} << 40, TSizeType::sizeTypeBestUnit, 0, true, &kEnglish, "3 TB"},
      {1234567, TSizeType::sizeTypeByte, 3, true, &kGerman, "1.234.567 Byte"},
      {1536, TSizeType::sizeTypeKB, 2, false, &kGerman, "1,50"},
      {1536, TSizeType::sizeTypeMB, 4, true, &kEnglish, "0.0015 MB"},
      {2147483648, TSizeType::sizeTypeGB, 3, true, &kGerman, "2,000 GB"},
  };
  // Best unit divides by the largest 1024 step the byte count reaches: 1536/1024 = 1.5 gives
  // "1.500 KB" with three decimals. 1048575 is one byte short of 1 MB, so it stays KB and 1023.999
  // rounds up to "1,024.00". A fixed unit divides regardless of size: 1536/1048576 = 0.00146 gives
  // "0.0015 MB". A count shown in bytes gets no decimals, whatever count is asked.
  for (const Case& c : cases) {
    // With the unit flag false the suffix is dropped, as in "1,50".
    const TFileSizeFormat size{c.type, c.decimals, c.unit};
    EXPECT_EQ(Text([&](std::string& out) { AppendFileSize(out, c.bytes, size, *c.number); }), c.text)
        << c.bytes;
  }
}

TEST(ValueFormat, DateTimePatterns) {
  // 2024-03-05 07:08:09 is day 45356 after 1899-12-30.
  const TDateTime march5 = 45356 + (7 * 3600 + 8 * 60 + 9) / 86400.0;
  struct Case {
    TDateTime value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {march5, "dd.mm.yyyy hh:nn:ss", "05.03.2024 07:08:09"},
      {march5, "d/m/yy h:n:s", "5/3/24 7:8:9"},
      {march5, "yyyy-mm-dd", "2024-03-05"},
      {march5, "MM/DD/YYYY HH:NN", "03/05/2024 07:08"},
      {0, "dd.mm.yyyy hh:nn:ss", "30.12.1899 00:00:00"},
      {45356.5, "hh:nn:ss", "12:00:00"},
      {45356 + 86399.9996 / 86400.0, "dd hh:nn:ss", "06 00:00:00"},  // rounds to the millisecond
      {-1.25, "dd.mm.yyyy hh:nn", "29.12.1899 06:00"},
      {march5, "yy\xE5\xB9\xB4", "24\xE5\xB9\xB4"},  // other characters stay
  };
  // Pattern letters match in either case, single letters drop the zero padding and "yy" keeps two
  // digits. 86399.9996 s rounds to 86400.000 at millisecond precision, so both the day and the
  // hour roll over. For -1.25 the whole part counts back one day to 29.12, while the .25 fraction
  // still reads forward as 06:00.
  for (const Case& c : cases)
    EXPECT_EQ(Text([&](std::string& out) { AppendDateTime(out, c.value, c.pattern); }), c.text) << c.pattern;
}

TEST(ValueFormat, DateFormatFromTheLocale) {
  struct Case {
    const char* strftime;
    const char* shortDate;
    const char* dateFormat;
  } cases[] = {
      {"%m/%d/%y", "mm/dd/yy", "mm/dd/yyyy hh:nn:ss"},    // C and en_US
      {"%d.%m.%Y", "dd.mm.yyyy", "dd.mm.yyyy hh:nn:ss"},  // de_DE
      {"%Y-%m-%d", "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss"},  // sv_SE
      {"%F", "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss"},
      {"%D", "mm/dd/yy", "mm/dd/yyyy hh:nn:ss"},
      {"%e/%-m/%Y", "d/m/yyyy", "dd/mm/yyyy hh:nn:ss"},
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
       "yyyy\xE5\xB9\xB4mm\xE6\x9C\x88"
       "dd\xE6\x97\xA5",
       "yyyy\xE5\xB9\xB4mm\xE6\x9C\x88"
       "dd\xE6\x97\xA5 hh:nn:ss"},
      {"%a %d %b %Ey", " dd mm yy", " dd mm yyyy hh:nn:ss"},
  };
  // As the rows show, %d %m %y %Y %F %D %e %-m and %b turn into pattern letters, %a vanishes
  // (leaving its space) and %Ey reads as yy. DateFormatFromShortDate then pads single letters to
  // two, widens a two-digit year to four and appends " hh:nn:ss".
  for (const Case& c : cases) {
    EXPECT_EQ(ShortDateFromStrftime(c.strftime), c.shortDate) << c.strftime;
    EXPECT_EQ(DateFormatFromShortDate(ShortDateFromStrftime(c.strftime)), c.dateFormat) << c.strftime;
  }
  // The single "y" becomes "yyyy" only when there is no "yy".
  EXPECT_EQ(DateFormatFromShortDate("D.M.Y"), "dd.mm.yyyy hh:nn:ss");
}

TEST(ValueFormat, NumbersAndLeadingZeros) {
  struct Case {
    std::function<void(std::string&)> append;
    const char* text;
  } cases[] = {
      {[](std::string& o) { AppendLeadingZeros(o, 7, 3); }, "007"},
      {[](std::string& o) { AppendLeadingZeros(o, 12345, 4); }, "12345"},
      {[](std::string& o) { AppendLeadingZeros(o, -5, 2); }, "-05"},
      {[](std::string& o) { AppendInteger(o, -1234567, kEnglish); }, "-1,234,567"},
      {[](std::string& o) { AppendInteger(o, 999, kEnglish); }, "999"},
      {[](std::string& o) {
         AppendInteger(o, 1000, TNumberFormat{"", "."});
       },
       "1000"},
      {[](std::string& o) {
         AppendFixed(o, 1234.5, 2, true, TNumberFormat{"\xE2\x80\xAF", ","});
       },
       "1\xE2\x80\xAF"
       "234,50"},
  };
  // Zero padding applies to the digits, not the sign, so -5 with width 2 gives "-05". A number
  // longer than the width is not cut. An empty thousands separator leaves digits unbroken, and a
  // separator may be several bytes long.
  for (const Case& c : cases) EXPECT_EQ(Text(c.append), c.text);
}

}  // namespace
}  // namespace kalvora

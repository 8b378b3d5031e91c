/*
 * Tests TTextConverterObj from file to file: LoadFromFile reads a source and detects its code
 * page, mark and line break, and SaveToFile writes the text with the chosen code page, mark and
 * line break, returning a numeric status. Each test writes a source into a TempDir, sets the
 * converter's public option fields (often through TOptions and Apply), loads, saves, and compares
 * the status and bytes with expectations, in several tests computed from the free functions
 * DecodeBytes, EncodeText, ConvertLineBreakText and DetectLineBreak. The statuses seen here are 1
 * for written bytes that differ from the source, 2 for bytes that match it, 7 for a source changed
 * meanwhile, 8 for a source cut inside a unit and 9 for a target that cannot be written. Several
 * tests build sources of megabytes so that reading, converting and writing happen in pieces.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/engine/TextCodecs.h"
#include "core/engine/TextConverterObjects.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using namespace std::string_literals;
using test::FileExists;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The rows below that write through the system ANSI code page expect Windows-1252.
const bool kAnsiIs1252 = setenv("KALVORA_ANSI_CODEPAGE", "1252", 1) == 0;

// The defaults match those of a new converter, which InitialValues checks, so a designated
// initializer only lists what a case changes; the rows show bom 3 keeping the source's mark, 1 and
// 0 asking for one and 2 asking for none.
struct TOptions {
  uint32_t cpRead = cpAutoDetect;
  uint32_t cpWrite = cpKeep;
  uint32_t bom = 3;
  uint32_t lbRead = lbAutoDetect;
  uint32_t lbWrite = lbKeep;
};

// Sets all five options every time, so a converter reused across rows keeps nothing from an
// earlier row.
void Apply(const TOptions& o, TTextConverterObj& converter) {
  converter.CodePageRead = o.cpRead;
  converter.CodePageWrite = o.cpWrite;
  converter.CodePageWriteBOM = o.bom;
  converter.LineBreakRead = o.lbRead;
  converter.LineBreakWrite = o.lbWrite;
}

TEST(TextConverterObj, InitialValues) {
  const TTextConverterObj converter;
  EXPECT_EQ(converter.CodePageRead, cpAutoDetect);
  EXPECT_EQ(converter.CodePageWrite, cpKeep);
  EXPECT_EQ(converter.CodePageWriteBOM, 3u);
  EXPECT_EQ(converter.LineBreakRead, lbAutoDetect);
  EXPECT_EQ(converter.LineBreakWrite, lbKeep);
  EXPECT_FALSE(converter.SaveOnlyIfChanged);
  // A new converter holds its text as one whole string, not as lines.
  EXPECT_EQ(converter.Representation(), trWholeText);
}

TEST(TextConverterObj, ConvertsFilesAsAsked) {
  // Rows that write through the ANSI code page expect Windows-1252, which the setenv at the top of
  // the file arranges.
  ASSERT_TRUE(kAnsiIs1252);
  struct Case {
    const char* what;
    std::string source;
    TOptions options;
    std::string written;
    int32_t result;
  } cases[] = {
      {"UTF-16LE with BOM, all keep: byte-identical",
       "\xFF\xFE"
       "a\0\r\0\n\0b\0"s,
       {},
       "\xFF\xFE"
       "a\0\r\0\n\0b\0"s,
       2},
      {"UTF-16LE with BOM, BOM no: forced",
       "\xFF\xFE"
       "a\0"s,
       {.bom = 2},
       "a\0"s,
       1},
      {"BOM choice 7 behaves like keep",
       "\xFF\xFE"
       "a\0"s,
       {.bom = 7},
       "\xFF\xFE"
       "a\0"s,
       2},
      {"UTF-8 with BOM, BOM no: 65002 always writes its mark, the bytes stay",
       "\xEF\xBB\xBF"
       "a",
       {.bom = 2},
       "\xEF\xBB\xBF"
       "a",
       2},
      {"ASCII, BOM yes: ASCII never writes a mark, the bytes stay", "abc", {.bom = 1}, "abc", 2},
      {"ASCII as UTF-8, BOM choice 0 means yes",
       "abc",
       {.cpWrite = cpUTF8, .bom = 0},
       "\xEF\xBB\xBF"
       "abc",
       1},
      {"Windows-1252 read as UTF-8, kept: written through the ANSI code page",
       "a\x80",
       {.cpRead = cpUTF8},
       "a?",
       1},
      {"one byte C3 detects as ASCII and reads as Latin-1", "\xC3", {}, "?", 1},
      {"CR LF to LF", "a\r\nb\r\n", {.lbWrite = lbLF}, "a\nb\n", 1},
      {"LF asked for a file in LF", "a\nb", {.lbWrite = lbLF}, "a\nb", 2},
      {"mixed text: only CR LF pairs change", "a\r\nb\nc", {.lbWrite = lbCR}, "a\rb\nc", 1},
      {"CR LF text read as LF, written CR", "a\r\nb", {.lbRead = lbLF, .lbWrite = lbCR}, "a\r\rb", 1},
      {"CR LF text read as LF, written LF: nothing changes",
       "a\r\nb",
       {.lbRead = lbLF, .lbWrite = lbLF},
       "a\r\nb",
       2},
      {"written type equals detected: read type ignored",
       "a\nb",
       {.lbRead = lbCR, .lbWrite = lbLF},
       "a\nb",
       2},
      {"no line break at all", "abc", {.lbWrite = lbCRLF}, "abc", 2},
      {"LS to LF",
       "a\xE2\x80\xA8"
       "b",
       {.lbWrite = lbLF},
       "a\nb",
       1},
      {"ASCII source gains NEL: the ASCII writer turns it into ?", "a\r\nb", {.lbWrite = lbNEL}, "a?b", 1},
      {"empty file as UTF-16LE with BOM", "", {.cpWrite = cpUTF16LE, .bom = 1}, "\xFF\xFE", 1},
      {"UTF-8 to UTF-16BE with BOM and CR LF",
       "\xC3\xA9\n",
       {.cpWrite = cpUTF16BE, .bom = 1, .lbWrite = lbCRLF},
       "\xFE\xFF\0\xE9\0\r\0\n"s,
       1},
      {"UTF-16BE source, LF", "\xFE\xFF\0a\0\r\0\n\0b"s, {.lbWrite = lbLF}, "\xFE\xFF\0a\0\n\0b"s, 1},
      {"Windows-1252 to UTF-8",
       "caf\xE9\r\n",
       {.cpRead = cpWin1252, .cpWrite = cpUTF8, .bom = 2},
       "caf\xC3\xA9\r\n",
       1},
      {"UTF-8 mark read as Windows-1252 becomes text",
       "\xEF\xBB\xBF"
       "a",
       {.cpRead = cpWin1252, .cpWrite = cpUTF8, .bom = 2},
       "\xC3\xAF\xC2\xBB\xC2\xBF"
       "a",
       1},
      {"UTF-8 to Windows-1252, CR LF",
       "\xE2\x82\xAC\n",
       {.cpWrite = cpWin1252, .lbWrite = lbCRLF},
       "\x80\r\n",
       1},
  };
  // The status is 1 when the written bytes differ from the source and 2 when they match, whatever
  // was asked for. Where lbRead is set, that type is what gets replaced: reading a CR LF text as
  // LF replaces only the LF, so a, CR, LF, b written as CR becomes a, CR, CR, b. When the written
  // type equals the detected one, the read type is ignored.
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", c.source);
    TTextConverterObj converter;
    Apply(c.options, converter);
    ASSERT_TRUE(converter.LoadFromFile(dir / "in")) << c.what;
    EXPECT_EQ(converter.SaveToFile(dir / "out"), c.result) << c.what;
    EXPECT_EQ(ReadFile(dir / "out"), c.written) << c.what;
  }
}

TEST(TextConverterObj, LoadSetsTheDetectedMembers) {
  ASSERT_TRUE(kAnsiIs1252);
  struct Case {
    std::string source;
    uint32_t cpRead;
    uint32_t codePage;
    bool bom;
    uint32_t lineBreak;
    std::string text;
  } cases[] = {
      {"\xFF\xFE"
       "a\0\n\0"s,
       cpAutoDetect, cpUTF16LE, true, lbLF, "a\n"},
      {"\xEF\xBB\xBF"
       "a\r\n",
       cpAutoDetect, cpUTF8BOM, true, lbCRLF, "a\r\n"},
      {"caf\xE9\r", cpAutoDetect, cpANSI, false, lbCR, "caf\xC3\xA9\r"},
      {"caf\xC3\xA9", cpAutoDetect, cpUTF8, false, lbNone, "caf\xC3\xA9"},
      {"\xEF\xBB\xBF"
       "a",
       cpWin1252, cpUTF8BOM, true, lbNone,
       "\xC3\xAF\xC2\xBB\xC2\xBF"
       "a"},
      {"\xFF\xFE"
       "a\0"s,
       cpUTF8, cpUTF16LE, true, lbNone,
       "\xFF\xFE"
       "a\0"s},
  };
  // Text and OriginalText hold UTF-8: a Windows-1252 byte comes back as a two-byte UTF-8 sequence.
  // A forced cpRead still leaves DetectedCodePage and DetectedBOM reporting what the source's mark
  // shows, while the mark's bytes become part of the text.
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", c.source);
    TTextConverterObj converter;
    converter.CodePageRead = c.cpRead;
    ASSERT_TRUE(converter.LoadFromFile(dir / "in")) << c.text;
    EXPECT_EQ(converter.LastLoadAccess(), TFileAccess::Ok);
    EXPECT_EQ(converter.DetectedCodePage(), c.codePage) << c.text;
    EXPECT_EQ(converter.DetectedBOM(), c.bom) << c.text;
    EXPECT_EQ(converter.DetectedLineBreak(), c.lineBreak) << c.text;
    EXPECT_EQ(converter.OriginalText(), c.text);
    EXPECT_EQ(converter.Text(), c.text);
  }
}

// The converter uses UTF-8 and ASCII text where it lies instead of calling the codecs; what it
// reads and writes must still be exactly what the codecs give, for every identifier.
TEST(TextConverterObj, ReadsAndWritesWhatTheCodecsGive) {
  const uint32_t codePages[] = {cpASCII,   cpANSI,    cpAutoDetect, cpKeep,      cpBinary,
                                cpUTF1,    cpSCSU,    cpBOCU1,      cpUTFEBCDIC, cpUTF16LE,
                                cpUTF16BE, cpWin1250, cpWin1251,    cpWin1252,   cpWin1253,
                                cpUTF32LE, cpUTF32BE, cpGB18030,    cpUTF7NoBOM, cpUTF7,
                                cpUTF8,    cpUTF8BOM, cpISO88591,   cpISO88592,  4242};
  const std::string sources[] = {"ab\r\nc", "a\xC3\xA9\xE2\x82\xAC\n",
                                 "\xEF\xBB\xBF"
                                 "x\r\n",
                                 "\xFF\xFE"
                                 "a\0"s,
                                 "+/v8-A"};
  TempDir dir;
  TTextConverterObj converter;  // one object for all, as in a batch
  for (const std::string& source : sources) {
    WriteFile(dir / "in", source);
    for (const uint32_t codePage : codePages) {
      const std::string row =
          "source " + testing::PrintToString(source) + ", identifier " + std::to_string(codePage);
      converter.CodePageRead = codePage;
      ASSERT_TRUE(converter.LoadFromFile(dir / "in")) << row;
      // Auto detect (reading) and keep (writing) stand for the detected identifier.
      const uint32_t readAs = codePage == cpAutoDetect ? converter.DetectedCodePage() : codePage;
      const uint32_t writeAs = codePage == cpKeep ? converter.DetectedCodePage() : codePage;
      std::string decoded;
      // The expected original text is what DecodeBytes gives for the identifier actually used to
      // read.
      DecodeBytes(source, readAs, decoded);
      EXPECT_EQ(converter.OriginalText(), decoded) << row;
      converter.CodePageWrite = codePage;
      // A source that ends inside a UTF-16 or UTF-32 unit is not saved (marks are whole units).
      const size_t unit = readAs == cpUTF16LE || readAs == cpUTF16BE   ? 2
                          : readAs == cpUTF32LE || readAs == cpUTF32BE ? 4
                                                                       : 1;
      // For example, the second source is 7 bytes long, so read as UTF-16LE or UTF-16BE it is cut
      // (7 % 2 = 1), the save must give 8, and no file may be written.
      const bool cutOff = source.size() % unit != 0;
      for (const bool bom : {true, false}) {
        // 1 asks for a mark and 2 for none.
        converter.CodePageWriteBOM = bom ? 1 : 2;
        std::filesystem::remove(dir / "out");  // a new file each time: no sync needed
        std::string encoded;
        EncodeText(decoded, writeAs, bom, encoded);
        // Expected status: 8 for a cut source, otherwise 2 when the encoded bytes equal the source
        // and 1 when they differ.
        EXPECT_EQ(converter.SaveToFile(dir / "out"), cutOff ? 8 : encoded == source ? 2 : 1) << row;
        if (cutOff) {
          EXPECT_FALSE(FileExists(dir / "out")) << row;
        } else {
          EXPECT_EQ(ReadFile(dir / "out"), encoded) << row << ", BOM " << bom;
        }
      }
    }
  }
}

// The characters a save loses are counted by the save itself, and beforehand in memory without
// writing; counting first does not change what the save writes.
TEST(TextConverterObj, CountsTheCharactersTheTargetCannotHold) {
  ASSERT_TRUE(kAnsiIs1252);
  std::string manyLines;
  // 300000 lines of two bytes each make 600000 bytes, so the count has to add up across pieces.
  for (int i = 0; i < 300000; ++i) manyLines += "\xB3\n";  // ISO 8859-2 for U+0142, more than a piece
  struct Case {
    const char* what;
    std::string source;
    TOptions options;
    uint64_t lost;
  } cases[] = {
      {"omega into ISO 8859-1", "\xCE\xA9 ohm\n", {.cpWrite = cpISO88591}, 1},
      {"Chinese into Windows-1251",
       "\xD0\x96\xE4\xB8\xAD\xE6\x96\x87\r\n",
       {.cpWrite = cpWin1251, .lbWrite = lbLF},
       2},
      {"the Unicode forms hold everything", "\xE4\xB8\xAD\xF0\x9F\x98\x80", {.cpWrite = cpUTF16LE}, 0},
      {"ASCII into ASCII", "a?b\r\n", {.cpWrite = cpASCII}, 0},
      {"a code page written back into itself",
       "\xCF\xF0\xE8\r\n",
       {.cpRead = cpWin1251, .cpWrite = cpWin1251},
       0},
      {"read as Windows-1251, kept as the detected ANSI code page",
       "\xCF\xF0\xE8\r\n",
       {.cpRead = cpWin1251},
       3},
      {"read as 7-bit ASCII (ISO 8859-1), written as ASCII",
       "caf\xE9",
       {.cpRead = cpASCII, .cpWrite = cpASCII},
       1},
      {"line separators ISO 8859-1 has no byte for", "a\nb\n", {.cpWrite = cpISO88591, .lbWrite = lbLS}, 2},
      {"NEL that ISO 8859-1 holds", "a\nb\n", {.cpWrite = cpISO88591, .lbWrite = lbNEL}, 0},
      {"NEL that Windows-1252 lacks, in its own code page",
       "caf\xE9\r\n\r\n",
       {.cpRead = cpWin1252, .cpWrite = cpWin1252, .lbWrite = lbNEL},
       2},
      {"a large ISO 8859-2 source into ISO 8859-1",
       manyLines,
       {.cpRead = cpISO88592, .cpWrite = cpISO88591},
       300000},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", c.source);
    TTextConverterObj converter;
    Apply(c.options, converter);
    ASSERT_TRUE(converter.LoadFromFile(dir / "in")) << c.what;
    // Counting works in memory only; the next check shows that it created no file.
    EXPECT_EQ(converter.CountLostCharacters(), c.lost) << c.what;
    EXPECT_FALSE(FileExists(dir / "counted")) << c.what;
    // In the NEL row for Windows-1252, each of the two line breaks written as NEL is a character
    // the row says that code page lacks, so 2 are lost.
    const int32_t result = converter.SaveToFile(dir / "counted");
    EXPECT_EQ(converter.LostCharacters(), c.lost) << c.what;

    // A second converter that never counted must give the same status, count and bytes, which
    // shows that counting first leaves nothing behind that changes the save.
    TTextConverterObj uncounted;
    Apply(c.options, uncounted);
    ASSERT_TRUE(uncounted.LoadFromFile(dir / "in")) << c.what;
    EXPECT_EQ(uncounted.SaveToFile(dir / "saved"), result) << c.what;
    EXPECT_EQ(uncounted.LostCharacters(), c.lost) << c.what;
    EXPECT_EQ(ReadFile(dir / "counted"), ReadFile(dir / "saved")) << c.what;
  }
}

TEST(TextConverterObj, FailedLoadKeepsThePreviousFile) {
  TempDir dir;
  WriteFile(dir / "in",
            "\xFF\xFE"
            "a\0\r\0\n\0"s);
  std::filesystem::create_directory(dir / "folder");
  TTextConverterObj converter;
  ASSERT_TRUE(converter.LoadFromFile(dir / "in"));
  const struct {
    const char* path;
    TFileAccess access;
  } failures[] = {{"missing", TFileAccess::Missing}, {"folder", TFileAccess::Unreadable}};
  for (const auto& f : failures) {
    // A failed load keeps the detected members and text of the last good load, while
    // LastLoadAccess tells the failures apart: Missing for an absent path, Unreadable for a
    // folder.
    EXPECT_FALSE(converter.LoadFromFile(dir / f.path)) << f.path;
    EXPECT_EQ(converter.LastLoadAccess(), f.access) << f.path;
    EXPECT_EQ(converter.DetectedCodePage(), cpUTF16LE) << f.path;
    EXPECT_TRUE(converter.DetectedBOM()) << f.path;
    EXPECT_EQ(converter.DetectedLineBreak(), lbCRLF) << f.path;
    EXPECT_EQ(converter.OriginalText(), "a\r\n") << f.path;
  }
  converter.LineBreakWrite = lbLF;
  // The save still works from the earlier UTF-16LE load: only CR LF becomes LF, the mark stays,
  // and the status is 1.
  EXPECT_EQ(converter.SaveToFile(dir / "out"), 1);
  EXPECT_EQ(ReadFile(dir / "out"),
            "\xFF\xFE"
            "a\0\n\0"s);
}

TEST(TextConverterObj, UnwritableTargetGivesNineAndStaysAsItWas) {
  TempDir dir;
  WriteFile(dir / "in", "a\r\nb");
  WriteFile(dir / "readonly.txt", "old");
  ASSERT_EQ(chmod((dir / "readonly.txt").c_str(), 0444), 0);
  std::filesystem::create_directory(dir / "folder");
  WriteFile(dir / "plain", "old");
  TTextConverterObj converter;
  converter.LineBreakWrite = lbLF;
  ASSERT_TRUE(converter.LoadFromFile(dir / "in"));
  for (const char* target : {"readonly.txt", "folder", "plain/sub/out.txt"}) {
    // All three targets give 9: a read-only file, a folder, and a path through a plain file.
    EXPECT_EQ(converter.SaveToFile(dir / target), 9) << target;
  }
  EXPECT_EQ(ReadFile(dir / "readonly.txt"), "old");
  EXPECT_EQ(ReadFile(dir / "plain"), "old");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST(TextConverterObj, SavingAgainWritesTheSameText) {
  // A second save once doubled the conversion: LF to CR LF gave CR CR LF.
  TempDir dir;
  WriteFile(dir / "in", "a\nb\n");
  TTextConverterObj converter;
  converter.LineBreakWrite = lbCRLF;
  ASSERT_TRUE(converter.LoadFromFile(dir / "in"));
  EXPECT_EQ(converter.SaveToFile(dir / "out1"), 1);
  // Each save converts from the loaded text, not from the previous save's output, so out2 matches
  // out1.
  EXPECT_EQ(converter.SaveToFile(dir / "out2"), 1);
  EXPECT_EQ(ReadFile(dir / "out1"), "a\r\nb\r\n");
  EXPECT_EQ(ReadFile(dir / "out2"), "a\r\nb\r\n");
  converter.LineBreakWrite = lbCR;
  EXPECT_EQ(converter.SaveToFile(dir / "out3"), 1);
  EXPECT_EQ(ReadFile(dir / "out3"), "a\rb\r");
  converter.LineBreakWrite = lbLF;
  // Writing LF again gives the loaded bytes, so the status is 2.
  EXPECT_EQ(converter.SaveToFile(dir / "out4"), 2) << "back to the text as loaded";
  EXPECT_EQ(ReadFile(dir / "out4"), "a\nb\n");
}

TEST(TextConverterObj, SaveOnlyIfChangedSkipsUnchangedTexts) {
  TempDir dir;
  WriteFile(dir / "in", "a\nb");
  TTextConverterObj converter;
  converter.SaveOnlyIfChanged = true;
  ASSERT_TRUE(converter.LoadFromFile(dir / "in"));
  // With SaveOnlyIfChanged set and nothing to change, the status is 2 and no file is created.
  EXPECT_EQ(converter.SaveToFile(dir / "unchanged"), 2);
  EXPECT_FALSE(FileExists(dir / "unchanged"));
  converter.CodePageWriteBOM = 2;  // forced: written, but the bytes are the same
  // The forced mark choice makes the save write the file even though the bytes are the same, and
  // the status stays 2.
  EXPECT_EQ(converter.SaveToFile(dir / "forced"), 2);
  EXPECT_EQ(ReadFile(dir / "forced"), "a\nb");
  converter.CodePageWriteBOM = 3;
  converter.LineBreakWrite = lbCR;
  EXPECT_EQ(converter.SaveToFile(dir / "changed"), 1);
  EXPECT_EQ(ReadFile(dir / "changed"), "a\rb");
}

TEST(TextConverterObj, AFileSavedOverItselfWithItsOwnBytesIsNotWritten) {
  struct Case {
    const char* what;
    std::string source;
    uint32_t codePageWrite;
    uint32_t lineBreakWrite;
    int32_t result;
    std::string after;
  } cases[] = {
      {"kept as it is", "a\r\nb\r\n", cpKeep, lbKeep, 2, "a\r\nb\r\n"},
      {"the encoding it has, asked for", "caf\xC3\xA9\n", cpUTF8, lbLF, 2, "caf\xC3\xA9\n"},
      {"UTF-16 written as UTF-16",
       "\xFF\xFE"
       "a\0\n\0"s,
       cpUTF16LE, lbLF, 2,
       "\xFF\xFE"
       "a\0\n\0"s},
      {"line breaks change", "a\r\nb\r\n", cpKeep, lbLF, 1, "a\nb\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir / "in";
    WriteFile(path, c.source);
    // Setting a fixed old time lets a rewrite show in st_mtime even when the clock is coarse.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    TTextConverterObj converter;
    converter.CodePageWrite = c.codePageWrite;
    converter.LineBreakWrite = c.lineBreakWrite;
    converter.CodePageWriteBOM = 3;
    ASSERT_TRUE(converter.LoadFromFile(path)) << c.what;
    EXPECT_EQ(converter.SaveToFile(path), c.result) << c.what;
    EXPECT_EQ(ReadFile(path), c.after) << c.what;
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // Status 2 must mean that the file was neither replaced (same inode) nor rewritten (same
    // mtime); status 1 must show a change in one of them.
    const bool untouched = after.st_ino == before.st_ino && after.st_mtime == before.st_mtime;
    EXPECT_EQ(untouched, c.result == 2) << c.what;
  }
}

TEST(TextConverterObj, AUtf16OrUtf32SourceCutInsideAUnitFails) {
  struct Case {
    const char* what;
    std::string source;
    uint32_t codePageRead;
  } cases[] = {
      {"UTF-16LE with mark, one byte more",
       "\xFF\xFE"
       "a\0b\0c"s,
       cpAutoDetect},
      {"UTF-16BE read as such", "\0a\0"s, cpUTF16BE},
      {"UTF-32LE, two bytes short", "a\0\0\0b\0"s, cpUTF32LE},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", c.source);
    TTextConverterObj converter;
    converter.CodePageRead = c.codePageRead;
    converter.CodePageWrite = cpUTF8;
    ASSERT_TRUE(converter.LoadFromFile(dir / "in")) << c.what;
    // Saving over the source itself gives 8 and leaves its bytes as they were; for example, the
    // UTF-32LE row has 6 bytes, 2 short of a second 4-byte unit, and the marked UTF-16LE row has
    // 7.
    EXPECT_EQ(converter.SaveToFile(dir / "in"), 8) << c.what;
    EXPECT_EQ(ReadFile(dir / "in"), c.source) << c.what;
  }
}

TEST(TextConverterObj, AStopRequestAbandonsTheSave) {
  struct Case {
    const char* what;
    uint32_t codePageWrite;
    uint32_t lineBreakWrite;
  } cases[] = {
      {"written as it is", cpKeep, lbKeep},
      {"line breaks converted in pieces", cpKeep, lbLF},
      {"encoded in pieces", cpUTF16LE, lbKeep},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "in", "a\r\nb\r\n");
    // The stop flag is already set before the save starts, so each way of writing must stop and
    // give stfStopped.
    std::atomic<bool> stop{true};
    TTextConverterObj converter;
    converter.Stop = &stop;
    converter.CodePageWrite = c.codePageWrite;
    converter.LineBreakWrite = c.lineBreakWrite;
    ASSERT_TRUE(converter.LoadFromFile(dir / "in")) << c.what;
    for (const char* target : {"in", "new"})
      EXPECT_EQ(converter.SaveToFile(dir / target), stfStopped) << c.what;
    EXPECT_EQ(ReadFile(dir / "in"), "a\r\nb\r\n") << c.what;
    // Only the source remains: no new target and no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << c.what;
    stop = false;
    // Clearing the flag lets the same converter save normally.
    EXPECT_NE(converter.SaveToFile(dir / "new"), stfStopped) << c.what;
    EXPECT_TRUE(FileExists(dir / "new")) << c.what;
  }
}

// Another process changes the source after it was loaded, or after its new content was written but
// before the rename; the save fails and the source stays as that process left it.
TEST(TextConverterObj, ASourceChangedWhileItIsConvertedIsNotWrittenOver) {
  enum TWhen { kAfterLoad, kBeforeRename };
  const std::string small = "a\r\nb\r\n";
  // 2 MiB of lines is large enough for the source to be mapped, as the case named "mapped and cut"
  // relies on.
  std::string large;  // mapped
  while (large.size() < (size_t{2} << 20)) large += "a line\r\n";
  const struct {
    const char* what;
    const std::string& old;
    std::function<void(const std::string&)> change;
  } changes[] = {
      {"appended", small, [](const std::string& path) { std::ofstream(path, std::ios::app) << "more\r\n"; }},
      {"cut", small, [](const std::string& path) { std::filesystem::resize_file(path, 2); }},
      {"rewritten with as many bytes", small, [](const std::string& path) { WriteFile(path, "x\r\ny\r\n"); }},
      {"replaced by another file", small,
       [](const std::string& path) {
         WriteFile(path + ".other", "other\n");
         std::filesystem::rename(path + ".other", path);
       }},
      {"mapped and cut", large, [](const std::string& path) { std::filesystem::resize_file(path, 4096); }},
  };
  // Five changes, two moments and two targets make 20 rows, each in a TempDir of its own.
  for (const auto& c : changes) {
    for (const TWhen when : {kAfterLoad, kBeforeRename}) {
      for (const char* target : {"in", "new"}) {
        const std::string row = std::string(c.what) +
                                (when == kAfterLoad ? " after loading" : " before the rename") + ", target " +
                                target;
        TempDir dir;
        const std::string path = dir / "in";
        WriteFile(path, c.old);
        // An old date, so that a rewrite shows even within the clock's granularity.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
        TTextConverterObj converter;
        converter.LineBreakWrite = lbLF;
        ASSERT_TRUE(converter.LoadFromFile(path)) << row;
        if (when == kAfterLoad) {
          c.change(path);
          const std::string changed = ReadFile(path);
          // A change made after loading is caught by SaveToFile itself, which gives 7 and leaves
          // the source as the change left it.
          EXPECT_EQ(converter.SaveToFile(dir / target), 7) << row;
          EXPECT_EQ(ReadFile(path), changed) << row;
        } else {
          TSafeSaveFile file;
          // WriteToFile prepares and writes into file without committing and gives 1, so the
          // change can come before the rename, and the commit then reports SourceChanged.
          ASSERT_EQ(converter.WriteToFile(dir / target, file), 1) << row;
          c.change(path);
          const std::string changed = ReadFile(path);
          EXPECT_EQ(file.Commit(TSaveSync::Each), TSaveResult::SourceChanged) << row;
          EXPECT_EQ(ReadFile(path), changed) << row;
        }
        // In every row nothing else remains in the folder: no new target and no temporary file,
        // only the source.
        EXPECT_FALSE(FileExists(dir / "new")) << row;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << row;
      }
    }
  }
}

TEST(TextConverterObj, RepresentationSplitsAtReadAndJoinsWithWriteCharacters) {
  TempDir dir;
  WriteFile(dir / "in", "a\r\nb\r\n");
  TTextConverterObj converter;
  converter.LineBreakWrite = lbLF;
  ASSERT_TRUE(converter.LoadFromFile(dir / "in"));
  converter.SetRepresentation(trLines);
  EXPECT_EQ(converter.Representation(), trLines);
  // Splitting at the read break, CR LF, leaves an empty last line after the final break: "a", "b",
  // "".
  EXPECT_EQ(converter.Lines(), (TStrArray{"a", "b", ""}));
  EXPECT_EQ(converter.SaveToFile(dir / "out"), 1);
  // Saving joins the lines with the write break, LF, and returns the converter to the whole-text
  // form.
  EXPECT_EQ(converter.Representation(), trWholeText);
  EXPECT_EQ(converter.Text(), "a\nb\n");
  EXPECT_EQ(ReadFile(dir / "out"), "a\nb\n");
  EXPECT_EQ(converter.OriginalText(), "a\r\nb\r\n");
}

// Large texts go to the file in pieces; what is written must still be what converting and
// encoding the whole text gives, whatever the encoding, the line break and the piece size.
TEST(TextConverterObj, WritesInPiecesWhatTheWholeTextGives) {
  std::string text = "\xC3\xA9";  // starts with UTF-8, so it is read as it is
  const char* words[] = {"plain words",
                         "caf\xC3\xA9 \xE2\x82\xAC",
                         "\xF0\x9F\x98\x80 emoji",
                         "~+\\ run",
                         "a\xE2\x80\xA8"
                         "b",
                         "\t-"};
  const char* breaks[] = {"\r\n", "\n", "\r", "\r\r\n", "\r\n"};
  // i % 6 and i % 5 cycle independently, so every word meets every break within 30 lines.
  for (int i = 0; i < 70000; ++i) text.append(words[i % 6]).append(breaks[i % 5]);
  for (int i = 0; i < 120000; ++i) text.append("word\r");           // longer than a piece, CR only
  text.append(size_t{3} << 20, 'z').append("\r\nend\xE2\x82\xAC");  // longer than any piece, no break
  TempDir dir;
  WriteFile(dir / "in", text);
  TTextConverterObj converter;
  converter.CodePageWriteBOM = 1;
  ASSERT_TRUE(converter.LoadFromFile(dir / "in"));
  ASSERT_EQ(converter.DetectedLineBreak(), lbCRLF);
  for (const uint32_t codePage : {cpUTF8, cpUTF16LE, cpUTF32BE, cpUTF7, cpWin1252, cpASCII}) {
    for (const uint32_t lineBreak : {lbKeep, lbLF, lbCR, lbLS}) {
      std::string converted = text;
      // The expectation is built from the whole text at once, with CR LF as the detected type,
      // which the assertion above confirms.
      ConvertLineBreakText(text, lbAutoDetect, lineBreak, lbCRLF, converted);
      std::string expected;
      EncodeText(converted, codePage, true, expected);
      ASSERT_TRUE(converter.LoadFromFile(dir / "in"));
      converter.CodePageWrite = codePage;
      converter.LineBreakWrite = lineBreak;
      std::filesystem::remove(dir / "out");
      EXPECT_EQ(converter.SaveToFile(dir / "out"), 1);
      // EXPECT_TRUE on == keeps multi-megabyte strings out of the failure message, which EXPECT_EQ
      // would print.
      EXPECT_TRUE(ReadFile(dir / "out") == expected)
          << "identifier " << codePage << ", line break " << lineBreak;
      EXPECT_TRUE(converter.Text() == converted) << "identifier " << codePage << ", line break " << lineBreak;
    }
  }
}

// A decoded source is read and written piece by piece; a surrogate pair, a CR LF or a lone CR just
// before, on or after the place where the source is cut must come out as decoding the whole file
// gives, and the texts asked for afterwards must be the whole ones.
TEST(TextConverterObj, DecodesInPiecesWhatTheWholeSourceGives) {
  // 256 KiB of source bytes, the size at which the spot is placed relative to the cut.
  constexpr size_t kSourcePiece = size_t{256} << 10;
  // Lines ended by LF or by CR alone; each filler character is one UTF-16 unit.
  std::string fillers[] = {"a", "\xC3\xA9", "b", "", " "};
  auto filler = [&fillers](size_t characters) {
    std::string text;
    for (size_t i = 0; i < characters; ++i) text += fillers[i % 5];
    return text;
  };
  const struct {
    uint32_t codePage;
    size_t unit;
  } sources[] = {{cpUTF16LE, 2}, {cpUTF16BE, 2}, {cpUTF32LE, 4}, {cpWin1252, 1}};
  TempDir dir;
  TTextConverterObj converter;
  converter.CodePageWriteBOM = 1;
  for (const auto& [source, lineEnd] : {std::pair{sources[0], "\n"},
                                        {sources[1], "\r"},
                                        {sources[2], "\r"},
                                        {sources[3], "\n"},
                                        {sources[3], "\r"}}) {
    // Element 3 of fillers becomes the line end, so every fifth filler character is a line break.
    fillers[3] = lineEnd;
    for (const std::string spot : {"\xF0\x9F\x98\x80", "\r\n", "\r"}) {
      for (const size_t before : {1, 2, 3}) {
        // Each filler character takes one unit, so kSourcePiece / unit minus before characters put
        // the spot about 1 to 3 units from the cut; for UTF-16 that is 262144 / 2 = 131072
        // characters less before.
        const std::string text = filler(kSourcePiece / source.unit - before) + spot +
                                 filler(kSourcePiece / source.unit) + "\r\nend";
        std::string bytes, decoded, converted, expected;
        EncodeText(text, source.codePage, true, bytes);
        WriteFile(dir / "in", bytes);
        DecodeBytes(bytes, source.codePage, decoded);
        // The line break detected on the whole decoded text is the reference that the piecewise
        // reading must reproduce.
        const uint32_t found = DetectLineBreak(decoded);
        for (const uint32_t codePage : {cpUTF8, cpUTF16BE, cpUTF7}) {
          for (const uint32_t lineBreak : {lbKeep, lbLF, lbLS}) {
            const std::string row = "source " + std::to_string(source.codePage) + " with " +
                                    testing::PrintToString(lineEnd) + ", spot " +
                                    testing::PrintToString(spot) + " " + std::to_string(before) +
                                    " before the cut, target " + std::to_string(codePage) + ", line break " +
                                    std::to_string(lineBreak);
            converted = decoded;
            ConvertLineBreakText(decoded, lbAutoDetect, lineBreak, found, converted);
            EncodeText(converted, codePage, true, expected);
            converter.CodePageRead = source.codePage;
            converter.CodePageWrite = codePage;
            converter.LineBreakWrite = lineBreak;
            ASSERT_TRUE(converter.LoadFromFile(dir / "in")) << row;
            std::filesystem::remove(dir / "out");
            // The status is 2 when the expected encoding equals the source's bytes, else 1.
            EXPECT_EQ(converter.SaveToFile(dir / "out"), expected == bytes ? 2 : 1) << row;
            EXPECT_EQ(converter.DetectedLineBreak(), found) << row;
            EXPECT_TRUE(ReadFile(dir / "out") == expected) << row;
            EXPECT_TRUE(converter.OriginalText() == decoded) << row;
            EXPECT_TRUE(converter.Text() == converted) << row;
          }
        }
      }
    }
  }
}

// A source without signature is classified while it is converted, assuming UTF-8 and the first
// piece's line-break type; whatever a later piece shows, the file, the status and what the
// converter reports afterwards must be those of detecting first.
TEST(TextConverterObj, DetectingWhileConvertingGivesWhatDetectingFirstGives) {
  ASSERT_TRUE(kAnsiIs1252);
  // 1200 << 10 = 1228800 bytes, past the first piece, so what comes late in each source lies
  // beyond it.
  constexpr size_t kBeyondFirstPiece = size_t{1200} << 10;  // mapped, read in pieces
  auto lines = [](const char* line, size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += line;
    return text;
  };
  const struct {
    const char* what;
    std::string source;
  } sources[] = {
      {"ASCII, CR LF", lines("ascii line\r\n", kBeyondFirstPiece)},
      {"ASCII, then UTF-8 late", lines("ascii\n", kBeyondFirstPiece) + "caf\xC3\xA9\n"},
      {"UTF-8, then a byte UTF-8 cannot have", lines("caf\xC3\xA9\n", kBeyondFirstPiece) + "\xE9t\xE9\n"},
      {"not UTF-8 at once", "\xE9t\xE9\n" + lines("plain\n", kBeyondFirstPiece)},
      {"LF, then one CR LF late", lines("lf line\n", kBeyondFirstPiece) + "crlf\r\n"},
      {"no line break in the first piece", std::string(kBeyondFirstPiece, 'x') + "\nend\n"},
      {"control character late", lines("text\r\n", kBeyondFirstPiece) + "\x01\r\n"},
      {"control character at once", "\x01" + lines("text\r\n", kBeyondFirstPiece)},
      {"UTF-8 cut inside its last character", lines("ok\n", kBeyondFirstPiece) + "\xE2\x82"},
      {"two bytes", "a\n"},
  };
  const TOptions options[] = {
      {},
      {.lbWrite = lbLF},
      {.lbWrite = lbCRLF},
      {.lbWrite = lbNEL},
      {.bom = 1},
      {.cpWrite = cpWin1252, .lbWrite = lbCRLF},
      {.cpWrite = cpUTF16LE},
      {.cpWrite = cpUTF8, .bom = 2, .lbWrite = lbLS},
  };
  TempDir dir;
  // Both converters are reused across all rows; Apply resets their options each time.
  TTextConverterObj onTheWay;
  TTextConverterObj detectingFirst;
  for (const auto& [what, source] : sources) {
    WriteFile(dir / "in", source);
    for (size_t o = 0; o < std::size(options); ++o) {
      for (const bool refuseBinary : {false, true}) {
        const std::string row =
            std::string(what) + ", options " + std::to_string(o) + (refuseBinary ? ", text files only" : "");
        Apply(options[o], onTheWay);
        Apply(options[o], detectingFirst);
        onTheWay.RefuseBinary = detectingFirst.RefuseBinary = refuseBinary;
        ASSERT_TRUE(detectingFirst.LoadFromFile(dir / "in"));
        // Asking for the detected code page right after loading makes detectingFirst classify the
        // source before saving, as the next check confirms with DetectsWhileWriting false;
        // onTheWay is asked nothing before its save.
        const uint32_t detected = detectingFirst.DetectedCodePage();
        EXPECT_FALSE(detectingFirst.DetectsWhileWriting()) << row;
        std::filesystem::remove(dir / "expected");
        // The expected status may be a refusal; then no file exists, and the check on onTheWay
        // compares that too.
        const int32_t expectedResult = detectingFirst.SaveToFile(dir / "expected");
        ASSERT_TRUE(onTheWay.LoadFromFile(dir / "in"));
        EXPECT_TRUE(onTheWay.DetectsWhileWriting()) << row;
        std::filesystem::remove(dir / "out");
        EXPECT_EQ(onTheWay.SaveToFile(dir / "out"), expectedResult) << row;
        EXPECT_EQ(FileExists(dir / "out"), FileExists(dir / "expected")) << row;
        if (FileExists(dir / "expected"))
          EXPECT_TRUE(ReadFile(dir / "out") == ReadFile(dir / "expected")) << row;
        // Asked only after its save, onTheWay must report the same code page, line break, count of
        // lost characters and text.
        EXPECT_EQ(onTheWay.DetectedCodePage(), detected) << row;
        EXPECT_EQ(onTheWay.DetectedLineBreak(), detectingFirst.DetectedLineBreak()) << row;
        EXPECT_EQ(onTheWay.LostCharacters(), detectingFirst.LostCharacters()) << row;
        EXPECT_TRUE(onTheWay.Text() == detectingFirst.Text()) << row;
      }
    }
  }
}

TEST(TextConverterObj, LargeFileConvertedInPlace) {
  TempDir dir;
  std::string crlf, lf;
  for (int i = 0; i < 200000; ++i) {
    // Every seventh line carries a two-byte UTF-8 sequence, so the file is detected as cpUTF8.
    const std::string line = "line " + std::to_string(i) + (i % 7 == 0 ? " \xC3\xA9" : "");
    crlf += line + "\r\n";
    lf += line + "\n";
  }
  WriteFile(dir / "big.txt", crlf);
  TTextConverterObj converter;
  converter.LineBreakWrite = lbLF;
  ASSERT_TRUE(converter.LoadFromFile(dir / "big.txt"));
  EXPECT_EQ(converter.DetectedCodePage(), cpUTF8);
  // Source and target are the same path, so the large file is replaced by its converted bytes,
  // with status 1.
  EXPECT_EQ(converter.SaveToFile(dir / "big.txt"), 1);
  EXPECT_EQ(ReadFile(dir / "big.txt"), lf);
  EXPECT_EQ(converter.OriginalText(), crlf) << "the loaded text outlives the replaced file";
}

}  // namespace
}  // namespace kalvora

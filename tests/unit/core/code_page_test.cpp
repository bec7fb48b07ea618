/*
 * Checks the conversions between Windows-1252 and UTF-8 on tables of byte strings written as hex
 * escapes. Text goes from the code page to UTF-8 and back, and host text of either encoding is
 * turned into UTF-8. The remaining tests cover what has no Windows-1252 form and the shortening of
 * UTF-8 to a number of bytes.
 */
#include "core/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

// Each case is checked in both directions, so a row must be a true pair: byte 0x96 becomes E2 80
// 93, and those three bytes become 0x96 again.
TEST(CodePage, Windows1252BytesBecomeTheirCharacters) {
  const struct {
    const char* what;
    std::string cp1252, utf8;
  } cases[] = {
      {"ASCII", "Broca 44", "Broca 44"},
      {"dash and apostrophe, the control range of Latin-1", "V1 \x96 left\x92s",
       "V1 \xE2\x80\x93 left\xE2\x80\x99s"},
      {"euro, trade mark, Y with diaeresis", "\x80\x99\x9F", "\xE2\x82\xAC\xE2\x84\xA2\xC5\xB8"},
      {"the Latin-1 half", "r\xE9gion \xA0\xFF", "r\xC3\xA9gion \xC2\xA0\xC3\xBF"},
      {"a free byte keeps its number", "\x81\x9D", "\xC2\x81\xC2\x9D"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8) << c.what;
    std::string back;
    EXPECT_TRUE(utf8ToCp1252(c.utf8, back)) << c.what;
    EXPECT_EQ(back, c.cp1252) << c.what;
  }
}

// Validity is judged over the whole text. A single byte that breaks UTF-8, such as the E9 before a
// "c", makes every byte of it read as Windows-1252, so the 0x96 further on becomes a dash.
TEST(CodePage, AHostTextIsUtf8WhenItIsValidUtf8AndElseWindows1252) {
  const struct {
    const char* what;
    std::string text, utf8;
  } cases[] = {
      {"ASCII", "Broca 44", "Broca 44"},
      {"Windows-1252",
       "Gyrus pr\xE9"
       "central \x96",
       "Gyrus pr\xC3\xA9"
       "central \xE2\x80\x93"},
      {"UTF-8 within Windows-1252", "\xC3\x84\xE2\x80\x93\xC3\xA9", "\xC3\x84\xE2\x80\x93\xC3\xA9"},
      {"UTF-8 beyond it", "\xE8\x84\x91", "\xE8\x84\x91"},
      {"a cut UTF-8 sequence is Windows-1252", "\xE8\x84", "\xC3\xA8\xE2\x80\x9E"},
      // Windows-1252 bytes that happen to form UTF-8 read as UTF-8: "\xC3\xA9" is "é".
      {"the one ambiguity", "\xC3\xA9", "\xC3\xA9"},
      {"a byte 0xFF", "v\xFF", "v\xC3\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(hostTextToUtf8(c.text), c.utf8) << c.what;
}

TEST(CodePage, EveryByteComesBack) {
  std::string all;
  // The counter is an int because a char could not reach 256 to end the loop. Byte 0 is included,
  // so the text must be carried by its length and not end at a null.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string back;
  ASSERT_TRUE(utf8ToCp1252(cp1252ToUtf8(all), back));
  EXPECT_EQ(back, all);
}

TEST(CodePage, TextsWithoutAWindows1252FormAreRefusedAndLeaveTheTarget) {
  const struct {
    const char* what;
    std::string utf8;
  } cases[] = {
      {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"an emoji", "a\xF0\x9F\x98\x80"},
      {"a control character the code page has no byte for", "\xC2\x80"},
      {"Latin-1 bytes are no UTF-8", "r\xE9gion"},
      {"an overlong form", "\xC0\xAF"},
      {"a cut sequence", "ab\xE2\x82"},
      {"a surrogate", "\xED\xA0\x80"},
  };
  for (const auto& c : cases) {
    // The target starts with a known text, so a conversion that fails halfway, as after the "ab"
    // of the cut sequence, would show if it had already written something.
    std::string out = "kept";
    EXPECT_FALSE(utf8ToCp1252(c.utf8, out)) << c.what;
    EXPECT_EQ(out, "kept") << c.what;
  }
}

// The limit counts bytes, not characters. The name is 7 bytes long with its é in bytes 2 and 3, so
// a limit of 2 falls inside the é and leaves "r", while 3 keeps it whole.
TEST(CodePage, Utf8IsCutBetweenCharacters) {
  const struct {
    const char* what;
    std::string text;
    size_t limit;
    std::string cut;
  } cases[] = {
      {"short enough", "r\xC3\xA9gion", 7, "r\xC3\xA9gion"},
      {"inside a two-byte character", "r\xC3\xA9gion", 2, "r"},
      {"after it", "r\xC3\xA9gion", 3, "r\xC3\xA9"},
      {"inside a four-byte character", "ab\xF0\x9F\x98\x80", 5, "ab"},
      {"nothing fits", "\xE2\x80\x93", 2, ""},
      {"not UTF-8: cut at the limit", "\xE9\xE9\xE9", 2, "\xE9\xE9"},
  };
  for (const auto& c : cases) EXPECT_EQ(cutUtf8(c.text, c.limit), c.cut) << c.what;
}

}  // namespace
}  // namespace varnel

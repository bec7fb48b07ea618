/*
 * Runs giftiCharacterData over a table of input and expected output strings, covering valid UTF-8,
 * bytes that have to be read as Latin-1, control characters and the CDATA end mark.
 */
#include "gifti/gifti_text.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel {
namespace {

TEST(GiftiCharacterData, KeepsUtf8TakesOtherTextAsLatin1AndBlanksControls) {
  const struct {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"plain ASCII", "Broca area 44", "Broca area 44"},
      {"UTF-8 kept",
       "Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80",
       "Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"Latin-1 converted",
       "Gr\xF6\xDF"
       "e",
       "Gr\xC3\xB6\xC3\x9F"
       "e"},
      {"an overlong form is not UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"a surrogate is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0 "},
      {"a cut sequence is not UTF-8", "ab\xE2\x82", "ab\xC3\xA2 "},
      {"line ends and tabs", "two\r\nlines\tand\x7F", "two  lines and "},
      {"C1 controls, as UTF-8 or Latin-1",
       "a\xC2\x85"
       "b",
       "a b"},
      {"non-characters", "x\xEF\xBF\xBEy\xEF\xBF\xBF", "x y "},
      {"the end of a CDATA section", "a]]>b]]]>c]>", "a]] >b]]] >c]>"},
      {"markup characters stay", "<a & \"b\">", "<a & \"b\">"},
      {"empty", "", ""},
  };
  // In the cut sequence E2 82, each byte is taken as Latin-1: E2 becomes C3 A2, while 82 is a C1
  // control and becomes a blank. The label is streamed so a failure names its case.
  for (const auto& c : cases) EXPECT_EQ(giftiCharacterData(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace varnel

#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace varnel {

// Texts in the host's code page, Windows-1252 (the Western one), and in UTF-8.

// Each byte as its Windows-1252 character in UTF-8. The five bytes that code
// page leaves free (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control
// characters of the same numbers, as Windows reads them, so that every text
// comes back from utf8ToCp1252 as it was.
std::string cp1252ToUtf8(std::string_view text);

// A text the host or one of its files holds, in UTF-8: as it is when it is
// valid UTF-8 (a text beyond ASCII that is, was written in UTF-8, as the patch
// import writes names the code page cannot hold), else read as Windows-1252.
std::string hostTextToUtf8(std::string_view text);

// The UTF-8 text in Windows-1252; false, `out` left as it was, when the text is
// not valid UTF-8 or holds a character that code page has not.
bool utf8ToCp1252(std::string_view text, std::string& out);

// The longest start of a UTF-8 text that fits `limit` bytes without cutting a
// character in two; cut at `limit` bytes when a byte before that starts no
// UTF-8 character.
std::string cutUtf8(std::string_view text, size_t limit);

// The character that starts at `at` and its length in bytes; 0 for a byte
// that starts no valid UTF-8 sequence (overlong forms, surrogates and
// numbers beyond U+10FFFF included).
size_t nextUtf8(std::string_view text, size_t at, char32_t& c);

// Appends a character (at most U+10FFFF, no surrogate) in UTF-8.
void appendUtf8(char32_t c, std::string& out);

}  // namespace varnel

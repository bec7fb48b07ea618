#pragma once
#include <optional>
#include <string>

#include "core/varnel_parameters.h"

namespace varnel {

// How an export writes the values of its arrays.
enum class GiftiEncoding { Ascii, Base64Binary, GZipBase64Binary };

// The compression level of GZipBase64Binary: the fastest. Random float32
// values shrink little more at higher levels.
inline constexpr int kGZipLevel = 1;

// The encoding a value of kExportEncodingParameter asks for; none for a value
// that names no encoding.
std::optional<GiftiEncoding> encodingOfParameter(int value);
int parameterOfEncoding(GiftiEncoding encoding);

// The encoding a word names: the short word (ascii, base64, gzip) or the
// encoding's GIFTI name (ASCII, Base64Binary, GZipBase64Binary).
std::optional<GiftiEncoding> encodingOfWord(const std::string& word);

// The GIFTI name, as the Encoding attribute writes it, and gifticlib's code.
const char* giftiNameOfEncoding(GiftiEncoding encoding);
int giftiCodeOfEncoding(GiftiEncoding encoding);
// The encoding of gifticlib's code; none for one an export does not write.
std::optional<GiftiEncoding> encodingOfGiftiCode(int code);

// What kExportEncodingParameter takes, for messages: "0 (ASCII), 1 (...), ...".
std::string encodingParameterValues();

}  // namespace varnel

#pragma once
#include <string>

namespace varnel {

// A text of ours as GIFTI character data (a label name, a metadata value):
// UTF-8, where a text that is not valid UTF-8 is taken as Latin-1, the host's
// own 8-bit text; control characters and the two non-characters XML refuses
// become blanks, and "]]>", which would end gifticlib's CDATA section early,
// becomes "]] >".
std::string giftiCharacterData(const std::string& text);

}  // namespace varnel

// Text conversion between UTF-8 (our tools' text) and CP932 (the game's stage files), through glibc iconv.
#pragma once

#include <string>

namespace stagekit {

// UTF-8 to CP932. False when the text is not valid UTF-8 or holds a character CP932 lacks;
// bad then names the first such character (as UTF-8, or as \xNN for a stray byte).
bool Utf8ToCp932(const std::string& utf8, std::string& cp932, std::string& bad);

// CP932 to UTF-8; a byte that starts no valid CP932 character becomes U+FFFD and decoding goes on.
std::string Cp932ToUtf8(const std::string& cp932);

} // namespace stagekit

// Text from stage files: Shift-JIS (code page 932) bytes to Unicode.
#pragma once

#include <string>

#include <QString>

namespace platform {

// Decodes CP932 bytes; a byte sequence that is not valid CP932 becomes U+FFFD and decoding goes on.
QString DecodeCp932(const char* bytes, std::size_t length);
QString DecodeCp932(const std::string& bytes);

} // namespace platform

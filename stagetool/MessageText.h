// Text that comes from files or the command line, made safe to show: nothing in it reaches a terminal raw.
#pragma once

#include <cstddef>
#include <string>

namespace stagetool {

// Bytes as lowercase hexadecimal, no separators.
std::string HexBytes(const std::string& bytes);

// Bytes for messages: printable ASCII as it is, every other byte (and the backslash) as \xNN.
std::string Printable(const unsigned char* bytes, std::size_t length);

// UTF-8 text with its control characters (C0, DEL, C1) and any byte that is no part of valid UTF-8 written as
// \xNN; every other character as it is.
std::string EscapeControls(const std::string& utf8);

// A path or a piece of text for a message: EscapeControls, the backslash written as \x5c too, in double quotes.
std::string Quoted(const std::string& text);

} // namespace stagetool

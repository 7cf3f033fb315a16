// Escaping for messages and for the comments of written XSB.
#include "stagetool/MessageText.h"

#include <cstdio>

namespace stagetool {

namespace {

void AppendEscaped(std::string& out, unsigned char byte)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", byte);
    out += buf;
}

// Length of the valid UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t Utf8SequenceAt(const std::string& text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // bounds of the second byte
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

std::string Escape(const std::string& utf8, bool backslash)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = Utf8SequenceAt(utf8, i);
        if (length == 0) {
            AppendEscaped(out, b);
            ++i;
        } else if (length == 1) {
            if (b < 0x20 || b == 0x7F || (backslash && b == '\\'))
                AppendEscaped(out, b);
            else
                out += static_cast<char>(b);
            ++i;
        } else {
            // U+0080 .. U+009F, the C1 controls, are C2 80 .. C2 9F.
            if (b == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
                AppendEscaped(out, b);
                AppendEscaped(out, static_cast<unsigned char>(utf8[i + 1]));
            } else {
                out.append(utf8, i, length);
            }
            i += length;
        }
    }
    return out;
}

} // namespace

std::string HexBytes(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

std::string Printable(const unsigned char* bytes, std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char b = bytes[i];
        if (b >= 0x20 && b < 0x7F && b != '\\')
            text += static_cast<char>(b);
        else
            AppendEscaped(text, b);
    }
    return text;
}

std::string EscapeControls(const std::string& utf8) { return Escape(utf8, false); }

std::string Quoted(const std::string& text) { return "\"" + Escape(text, true) + "\""; }

} // namespace stagetool

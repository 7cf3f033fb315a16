// CP932 <-> UTF-8 through iconv, one conversion descriptor per direction and thread.
#include "io/Cp932.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace io {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

// Owns one iconv descriptor.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    // Back to the initial shift state, so that one descriptor serves call after call.
    void Reset()
    {
        if (Ok())
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    ~Iconv()
    {
        if (Ok())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; answers false at the first input it cannot convert, leaving pos there.
    bool Convert(const char* in, std::size_t length, std::size_t& pos, std::string& out)
    {
        char buffer[256];
        while (pos < length) {
            char* src = const_cast<char*>(in) + pos;
            std::size_t srcLeft = length - pos;
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            pos = length - srcLeft;
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence its first byte announces (1 for a stray byte).
std::size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    return 1;
}

// Opening a descriptor costs more than converting a name, and the tool converts one per stage: each thread keeps
// one per direction.
Iconv& ToCp932()
{
    thread_local Iconv conv("CP932", "UTF-8");
    conv.Reset();
    return conv;
}

Iconv& FromCp932()
{
    thread_local Iconv conv("UTF-8", "CP932");
    conv.Reset();
    return conv;
}

} // namespace

bool Utf8ToCp932(const std::string& utf8, std::string& cp932, std::string& bad)
{
    cp932.clear();
    bad.clear();
    Iconv& conv = ToCp932();
    if (!conv.Ok()) {
        bad = "(no CP932 converter on this system)";
        return false;
    }
    std::size_t pos = 0;
    if (conv.Convert(utf8.data(), utf8.size(), pos, cp932))
        return true;
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    const std::size_t length = Utf8Length(lead);
    if (length == 1 && lead >= 0x80) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", lead);
        bad = hex;
    } else {
        bad = utf8.substr(pos, length);
    }
    return false;
}

std::string Cp932ToUtf8(const char* bytes, std::size_t length)
{
    std::string utf8;
    Iconv& conv = FromCp932();
    if (!conv.Ok()) {
        for (std::size_t i = 0; i < length; ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80)
                utf8 += static_cast<char>(b);
            else
                utf8 += kReplacement;
        }
        return utf8;
    }
    std::size_t pos = 0;
    while (!conv.Convert(bytes, length, pos, utf8)) {
        utf8 += kReplacement; // for the byte that starts no character
        ++pos;
    }
    return utf8;
}

std::string Cp932ToUtf8(const std::string& cp932) { return Cp932ToUtf8(cp932.data(), cp932.size()); }

} // namespace io

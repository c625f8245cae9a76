#include "Cp936.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// The length of the UTF-8 sequence at the start of s, or 1 when it is not one.
std::size_t Utf8SequenceLength(std::string_view s)
{
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 1;
    if (n > s.size())
        return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 1;
    return n;
}

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv: no conversion from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in; at a sequence that cannot be converted, writes "?"
    // and goes on after skip(rest) bytes.
    template <class Skip>
    std::string Convert(std::string_view in, Skip skip)
    {
        std::string out;
        char buf[256];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            const std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            const int err = errno;
            out.append(buf, static_cast<std::size_t>(dst - buf));
            in.remove_prefix(in.size() - srcLeft);
            if (rc != static_cast<std::size_t>(-1) || err == E2BIG)
                continue;
            out += '?'; // EILSEQ, or EINVAL: a sequence cut short at the end
            in.remove_prefix(err == EILSEQ ? skip(in) : in.size());
        }
        return out;
    }

private:
    iconv_t m_cd;
};

// glibc knows code page 936 as "CP936"; "GBK" is the same table elsewhere.
Converter OpenWithCp936(bool toCp936)
{
    try {
        return toCp936 ? Converter("CP936", "UTF-8") : Converter("UTF-8", "CP936");
    } catch (const std::runtime_error&) {
        return toCp936 ? Converter("GBK", "UTF-8") : Converter("UTF-8", "GBK");
    }
}

} // namespace

std::string Cp936ToUtf8(std::string_view cp936)
{
    return OpenWithCp936(false).Convert(cp936, [](std::string_view) { return std::size_t{1}; });
}

std::string Utf8ToCp936(std::string_view utf8)
{
    return OpenWithCp936(true).Convert(utf8, Utf8SequenceLength);
}

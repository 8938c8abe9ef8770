#include "rk/os/Text.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace rk::os {
namespace {

// GB18030 is GBK's superset, so one converter serves both directions for every GBK text.
constexpr const char* kGbkCharset = "GB18030";
constexpr const char* kUtf8Charset = "UTF-8";
constexpr char kReplacement = '?';
constexpr std::size_t kChunkBytes = 256;

/// One iconv descriptor, closed on scope exit.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    /// Converts the whole input; an invalid or truncated sequence costs one input byte and one '?'.
    std::string convert(std::string_view input) {
        std::string result;
        if (!valid())
            return std::string(input.size(), kReplacement);
        result.reserve(input.size() * 2);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        std::array<char, kChunkBytes> chunk{};
        while (inLeft > 0) {
            char* out = chunk.data();
            std::size_t outLeft = chunk.size();
            const std::size_t done = iconv(m_cd, &in, &inLeft, &out, &outLeft);
            result.append(chunk.data(), chunk.size() - outLeft);
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip the offending byte and start the next sequence afresh.
            result.push_back(kReplacement);
            ++in;
            --inLeft;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return result;
    }

private:
    iconv_t m_cd;
};

} // namespace

std::string toGbk(std::string_view utf8) {
    Converter converter(kGbkCharset, kUtf8Charset);
    return converter.convert(utf8);
}

std::string toUtf8(std::string_view gbk) {
    Converter converter(kUtf8Charset, kGbkCharset);
    return converter.convert(gbk);
}

} // namespace rk::os

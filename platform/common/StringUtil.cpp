#include "platform/common/StringUtil.h"

#include "platform/common/CharsetCodec.h"
#include "platform/common/CodeConv.h"

#include <cstring>
#include <vector>

CZynStringUtil::CZynStringUtil(const char16_t* text, int length) {
    if (text) wide_.assign(text, length < 0 ? std::char_traits<char16_t>::length(text)
                                            : static_cast<std::size_t>(length));
    haveWide_ = true;
}

CZynStringUtil::CZynStringUtil(const char* bytes, int length) {
    if (bytes) ansi_.assign(bytes, length < 0 ? std::strlen(bytes) : static_cast<std::size_t>(length));
    haveAnsi_ = true;
}

void CZynStringUtil::makeAnsi() {
    if (haveAnsi_) return;
    std::vector<long> unmappable;
    std::u16string text = wide_;
    // Characters that the code page cannot hold become "?", as the system converter does;
    // their number is kept.
    if (ZynCharsetCodec::encode(CodeConv::GetDefaultCharset(), text.data(), text.size(), false,
                                ansi_, &unmappable) &&
        !unmappable.empty()) {
        for (long i : unmappable) text[static_cast<std::size_t>(i)] = u'?';
        std::vector<long> again;
        ZynCharsetCodec::encode(CodeConv::GetDefaultCharset(), text.data(), text.size(), false,
                                ansi_, &again);
    }
    loss_ += static_cast<int>(unmappable.size());
    haveAnsi_ = true;
}

void CZynStringUtil::makeWide() {
    if (haveWide_) return;
    int invalid = 0;
    ZynCharsetCodec::decode(CodeConv::GetDefaultCharset(), ansi_.data(), ansi_.size(), wide_,
                            &invalid, true);
    loss_ += invalid;
    haveWide_ = true;
}

const char* CZynStringUtil::get_ansi() {
    makeAnsi();
    return ansi_.c_str();
}

int CZynStringUtil::get_ansi_length() {
    makeAnsi();
    return static_cast<int>(ansi_.size());
}

const char16_t* CZynStringUtil::get_wide_char() {
    makeWide();
    return wide_.c_str();
}

int CZynStringUtil::get_wide_char_length() {
    makeWide();
    return static_cast<int>(wide_.size());
}

// CZynEventUrl: the file URLs inside an event handler's text. They are the string arguments
// of the script library's calls (functions named "zyn...") that name a file, numbered in the
// order they stand; setUrl replaces one of them in place, written in the quotes it had, so
// the rest of the handler stays exactly as it was.
#pragma once

#include "platform/windows/CString.h"

#include <cstddef>
#include <string>
#include <vector>

class CZynEventUrl {
public:
    CZynEventUrl() = default;
    virtual ~CZynEventUrl() = default;

    // Takes a handler's text and finds its URLs.
    void setEventString(const CString& text);
    CString getEventString() const { return CString(text_); }
    // The number of URLs found.
    int getUrlCount() const { return static_cast<int>(urls_.size()); }
    // URL i, unescaped; false (url untouched) past the last one.
    bool getUrl(int i, CString& url) const;
    // Writes url in place of URL i, as a literal in the quote it had (zynJsQuote); false
    // past the last.
    bool setUrl(int i, const CString& url);

private:
    struct Literal {
        std::size_t begin = 0;  // the opening quote
        std::size_t end = 0;    // one past the closing quote
        std::u16string value;
    };
    void scan();

    std::u16string text_;
    std::vector<Literal> urls_;
};

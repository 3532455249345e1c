// CZynIcuRegExp: the regular-expression engine of find and replace, over ICU's regular
// expressions. The toolkit registers its maker as numbered feature 40219; the document
// helper makes one engine per search and deletes it after.
#pragma once

#include "platform/toolkit/ZynRegExpIF.h"

#include <memory>
#include <string>

class CQelHTMLDocUtil;

// The numbered toolkit feature that makes a regular-expression engine.
constexpr int ZYN_FEATURE_REGEXP = 40219;

// The function feature 40219 registers: a new engine for the document helper's search (the
// helper may be null); the caller deletes it.
using ZynCreateRegExpFunc = CZynRegExpIF* (*)(CQelHTMLDocUtil* docUtil);

class CZynIcuRegExp : public CZynRegExpIF {
public:
    CZynIcuRegExp();
    ~CZynIcuRegExp() override;
    CZynIcuRegExp(const CZynIcuRegExp&) = delete;
    CZynIcuRegExp& operator=(const CZynIcuRegExp&) = delete;

    // A pattern ICU cannot read finds nothing. A search runs over the whole text, so that
    // anchors and look-arounds see the characters beyond `from`.
    bool find(const std::u16string& pattern, const std::u16string& text, int from,
              bool matchCase, bool backward, int& matchStart, int& matchLength) override;

    // The maker feature 40219 registers.
    static CZynRegExpIF* create(CQelHTMLDocUtil* docUtil);

private:
    struct Compiled;
    // The pattern compiled for the case mode; kept while the same pattern is asked again
    // (a search asks once per text node). Null for a pattern ICU refuses.
    Compiled* compile(const std::u16string& pattern, bool matchCase);

    std::unique_ptr<Compiled> compiled_;
};

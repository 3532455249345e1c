/*
 * Turns the content of a page's input-mode META into a mode text and a map of parameters, and
 * turns these back into content. Parsing pulls tokens one by one and fills the two fields; the
 * getters, setters and writer then work on those fields, and the numeric mode is derived from the
 * text at each call. Changing the mode leaves the parameters in the map, but only free layout
 * writes them out. The static readers at the end fetch the content through the toolbox and run it
 * through a temporary object.
 */
#include "editing/InputModeMetaData.h"

#include "editing/DomUtil.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/WideNumbers.h"

#include <optional>

namespace {

// White space and control characters as the C library's wide classification knows them.
bool isBlankOrControl(char16_t c) {
    if (c <= 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    switch (c) {
    case 0x1680: case 0x2028: case 0x2029: case 0x205F: case 0x3000:
        return true;
    default:
        // 0x2007 is left out here, as 0xA0 is above: both are no-break spaces, so they stay inside
        // a token instead of ending it.
        return (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A);
    }
}

bool isSeparator(char16_t c) {
    switch (c) {
    case u'\t': case u' ': case u'"': case u'(': case u')': case u',': case u'/': case u':':
    case u';': case u'<': case u'=': case u'>': case u'?': case u'@': case u'[': case u'\\':
    case u']': case u'{': case u'}':
        return true;
    default:
        return false;
    }
}

// Hands out the tokens of a content one by one.
class Tokenizer {
public:
    explicit Tokenizer(const char16_t* text) : text_(text ? text : u"") {}

    // Each call either moves pos_ past at least one character or reports the end, so a loop over
    // the tokens terminates. The text a="x y";b yields a, =, "x y", ; and b.
    std::optional<std::u16string> next() {
        while (pos_ < text_.size() && isBlankOrControl(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) return std::nullopt;
        const size_t start = pos_;
        const char16_t first = text_[pos_];
        // The quote is tested before the other separators because it is one itself; as a plain
        // separator it would let a quoted value break apart at its blanks and semicolons.
        if (first == u'"') {
            const size_t close = text_.find(u'"', start + 1);
            // Without a closing quote the token takes the rest of the text, including what looks
            // like further parameters.
            pos_ = close == std::u16string::npos ? text_.size() : close + 1;
        } else if (isSeparator(first)) {
            ++pos_;
        } else {
            while (pos_ < text_.size() && !isBlankOrControl(text_[pos_]) && !isSeparator(text_[pos_])) ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

private:
    std::u16string text_;
    size_t pos_ = 0;
};

}  // namespace

CInputModeMetaDataBase::CInputModeMetaDataBase() : mode(kModeUndefined) {}

CInputModeMetaDataBase::~CInputModeMetaDataBase() = default;

void CInputModeMetaDataBase::reset() {
    mode = kModeUndefined;
    parameters.RemoveAll();
}

void CInputModeMetaDataBase::setParam(const char16_t* key, const char16_t* value) {
    if (!key || !*key) return;
    if (!value || !*value)
        parameters.RemoveKey(key);
    else
        parameters.SetAt(key, value);
}

CString CInputModeMetaDataBase::getParam(const char16_t* key) const {
    CString value;
    if (key) parameters.Lookup(key, value);
    return value;
}

CInputModeMetaData::CInputModeMetaData() = default;

CInputModeMetaData::~CInputModeMetaData() = default;

// The mode is set only after type, slash and subtype have been read. So "flm" alone returns false
// with the mode still undefined, while "mode/flm; pagewidth" returns false with free layout
// already in place.
bool CInputModeMetaData::parse(const char16_t* content) {
    reset();
    Tokenizer tokens(content);
    std::optional<std::u16string> type = tokens.next();
    if (!type) {
        mode = kModeStandard;
        return true;
    }
    std::optional<std::u16string> slash = tokens.next();
    if (!slash || *slash != u"/") return false;
    std::optional<std::u16string> subtype = tokens.next();
    if (!subtype) return false;
    // Joining the tokens drops blanks between them: "mode / flm" is stored as "mode/flm", the
    // exact text getMode compares with.
    mode = CString(*type + u"/" + *subtype);
    for (;;) {
        std::optional<std::u16string> semicolon = tokens.next();
        if (!semicolon) return true;
        if (*semicolon != u";") return false;
        std::optional<std::u16string> key = tokens.next();
        if (!key) return true;  // a trailing ";"
        std::optional<std::u16string> equals = tokens.next();
        if (!equals || *equals != u"=") return false;
        std::optional<std::u16string> value = tokens.next();
        if (!value) return false;
        // A key that occurs twice keeps its last value.
        setParam(key->c_str(), value->c_str());
    }
}

// The empty text that setMode(1) leaves also falls through to the standard mode.
int CInputModeMetaData::getMode() const {
    if (mode == kModeFreeLayout) return InputMode::DOCINPUTMODE_FREELAYOUT;
    if (mode == kModeUndefined) return InputMode::DOCINPUTMODE_UNDEFINED;
    return InputMode::DOCINPUTMODE_STANDARD;
}

void CInputModeMetaData::setMode(unsigned value) {
    switch (value) {
    case 0: case 3: mode = kModeUndefined; break;
    case 1: mode.Empty(); break;
    case 2: mode = kModeFreeLayout; break;
    default: break;
    }
}

namespace {

// A quoted value read up to the end of its content has no closing quote: it gets one, so that
// what follows it in the written content is not read as part of it.
CString closedValue(const CString& value) {
    const std::u16string& text = value.str();
    // The size test catches a lone quote, which is both first and last character and would
    // otherwise pass as closed; it becomes a pair of quotes.
    if (!text.empty() && text.front() == u'"' && (text.size() == 1 || text.back() != u'"')) return value + u"\"";
    return value;
}

}  // namespace

// Parameter order is not preserved: "mode/flm; pageheight=600; pagewidth=800" comes back with
// pagewidth first, and the other parameters follow in the map's own order.
void CInputModeMetaData::write(CString& out) const {
    out.Empty();
    switch (getMode()) {
    case InputMode::DOCINPUTMODE_FREELAYOUT: {
        out = mode;
        // The page size first, in a fixed order; then whatever else the page brought along.
        for (const char16_t* key : {kPageWidth, kPageHeight}) {
            CString value;
            if (parameters.Lookup(key, value)) out += CString(u"; ") + key + u"=" + closedValue(value);
        }
        POSITION pos = parameters.GetStartPosition();
        while (pos) {
            CString key, value;
            parameters.GetNextAssoc(pos, key, value);
            // The two sizes were written above and must not appear twice. GetNextAssoc has already
            // advanced pos, so skipping an entry cannot stall the loop.
            if (key == kPageWidth || key == kPageHeight) continue;
            out += u"; " + key + u"=" + closedValue(value);
        }
        break;
    }
    case InputMode::DOCINPUTMODE_UNDEFINED:
        out = mode;
        break;
    default:
        break;
    }
}

int CInputModeMetaData::getPageWidth() const {
    CString value;
    // Text that does not start with a number gives 0, not -1. That includes a quoted "800", since
    // the stored value keeps its quotes.
    return parameters.Lookup(kPageWidth, value) ? _wtoi(value.GetString()) : -1;
}

int CInputModeMetaData::getPageHeight() const {
    CString value;
    return parameters.Lookup(kPageHeight, value) ? _wtoi(value.GetString()) : -1;
}

// Works in any mode, but the size reaches the written content only in free layout.
void CInputModeMetaData::setPageWidth(int value) {
    if (value > 0) {
        CString text;
        text.Format(u"%d", value);
        setParam(kPageWidth, text.GetString());
    } else {
        setParam(kPageWidth, nullptr);
    }
}

void CInputModeMetaData::setPageHeight(int value) {
    if (value > 0) {
        CString text;
        text.Format(u"%d", value);
        setParam(kPageHeight, text.GetString());
    } else {
        setParam(kPageHeight, nullptr);
    }
}

namespace {

CString nameMeta(const DomUtil& toolbox, const char16_t* name) {
    return CString(toolbox.getMeta(u"NAME", name, nullptr));
}

}  // namespace

CString CInputModeMetaData::readPageContent(const DomUtil& toolbox, bool& fromOld) {
    fromOld = false;
    CString content = nameMeta(toolbox, kMetaName);
    if (content.IsEmpty()) {
        content = nameMeta(toolbox, kOldMetaName);
        // Stays false when neither name has content, so true means that the returned text came
        // from the old name.
        fromOld = !content.IsEmpty();
    }
    return content;
}

InputMode::DocInputMode CInputModeMetaData::readPageMode(const DomUtil& toolbox) {
    CProgOptionEngineer* program = CProgOptionEngineer::getInstance();
    // A missing options object counts as input modes being off.
    if (!program || program->inputModeEnabled == 0) return InputMode::DOCINPUTMODE_STANDARD;
    const CString oldest = nameMeta(toolbox, kOldestMetaName);
    // Case is ignored here, unlike in the content. An oldest META with any other text, or none,
    // leaves the decision to the content.
    if (oldest.CompareNoCase(u"FLM") == 0) return InputMode::DOCINPUTMODE_FREELAYOUT;
    if (oldest.CompareNoCase(u"UNDEF") == 0) return InputMode::DOCINPUTMODE_UNDEFINED;
    bool fromOld = false;
    CInputModeMetaData data;
    // The result of parse is not needed: after a malformed content the mode read so far counts,
    // which is undefined if the type was incomplete. A page without these METAs parses as empty
    // and is standard.
    data.parse(readPageContent(toolbox, fromOld).GetString());
    return static_cast<InputMode::DocInputMode>(data.getMode());
}

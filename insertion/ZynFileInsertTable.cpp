// The table insertions of CZynFileInsert: pasted tab text, a text file as a tab table and a
// CSV file as a table.
#include "insertion/ZynFileInsert.h"

#include "insertion/Csv2html.h"
#include "insertion/Tab2html.h"
#include "platform/site/FileProperty.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

#include <memory>
#include <string_view>

namespace {

// A converter's result, freed with delete[] once it is copied out.
CString takeText(char16_t* text) {
    // Ownership is taken before the copy, so the buffer is freed even if building the CString
    // throws. A null result becomes an empty string.
    std::unique_ptr<char16_t[]> owned(text);
    return owned ? CString(owned.get()) : CString();
}

}  // namespace

// Returns 1 when the text went through the table converter. With 0, out still matters: text
// without a line end comes back escaped, while text with line ends that is not tab text leaves out
// empty.
int CZynFileInsert::tab_insert_mem(const char16_t* text, CString& out) {
    CWaitCursor wait;
    out.Empty();
    const CString escaped = read_mem(text, false);
    if (!text || std::u16string_view(text).find(u"\r\n") == std::u16string_view::npos) {
        out = escaped;
        return 0;
    }
    if (!Tab2html::isTabText(text)) return 0;
    Tab2html converter;
    out = takeText(converter.convert_mem(text, false));
    return 1;
}

int CZynFileInsert::tab_insert_file(BasePropertyIF* file, CString& out, bool force) {
    CWaitCursor wait;
    out.Empty();
    if (!file) return 0;
    // Read raw: the converter is given the file's characters, not text already turned into HTML
    // source.
    const CString text = readProperty(file, true);
    if (text.IsEmpty()) return 0;
    Tab2html converter;
    out = takeText(converter.convert_mem(text.GetString(), force));
    return 1;
}

int CZynFileInsert::csv_insert_file(BasePropertyIF* file, CString& out, bool tbody, bool border,
                                    bool alignNumbers) {
    CWaitCursor wait;
    out.Empty();
    if (!file) return 0;
    const CString text = readProperty(file, true);
    if (text.IsEmpty()) return 0;
    const COptionEngineer* options = COptionEngineer::getInstance();
    // Upper case is the default, also when there is no option engineer.
    const bool upperTags = !(options && options->lowerCaseTags);
    const bool upperAttrs = !(options && options->lowerCaseAttributes);
    Csv2html converter;
    out = takeText(converter.convert_mem(text.GetString(), upperTags, upperAttrs, tbody, border, alignNumbers));
    // Success is judged by the result, so a converter that yields nothing gives 0.
    return out.IsEmpty() ? 0 : 1;
}

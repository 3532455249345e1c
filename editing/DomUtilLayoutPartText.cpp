// DomUtil: the date lines of layout parts and the writing of an element's text, and the
// reading of part and template files.
#include "editing/DomUtil.h"
#include "editing/LayoutPartClock.h"
#include "editing/VozAdoUtDoc.h"

#include "editing/EditingServices.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/files/ZOZFile.h"
#include "platform/windows/Services.h"

#include <ctime>

namespace LayoutPartClock {

std::int64_t currentSecond() { return ZynPlatform::now(); }

namespace {

// Splits by the time zone of the process. localtime_r writes into the caller's struct, so no
// static buffer is shared between threads.
std::tm localFields(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm fields{};
    localtime_r(&t, &fields);
    return fields;
}

}  // namespace

CString stamp(std::int64_t seconds) {
    const std::tm f = localFields(seconds);
    CString out;
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024, 14:07:09 has tm_year 124 and
    // tm_mon 2 and gives 240305140709. Years a century apart give the same two digits.
    out.Format(u"%02d%02d%02d%02d%02d%02d", f.tm_year % 100, f.tm_mon + 1, f.tm_mday, f.tm_hour,
               f.tm_min, f.tm_sec);
    return out;
}

CString dateLine(std::int64_t seconds) {
    const std::tm f = localFields(seconds);
    CString out;
    // _checkDate() reads this form back by position, so the year must fill four places and the
    // other fields two, zeros included, as in 2024年03月05日 14時07分.
    out.Format(u"%04d年%02d月%02d日 %02d時%02d分", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday,
               f.tm_hour, f.tm_min);
    return out;
}

}  // namespace LayoutPartClock

namespace {

const char16_t kDateLineId[] = u"ZYN_LP_H0";

// The two characters before the first `marker`; false when the marker is missing or stands
// too early.
bool twoBefore(const CString& text, char16_t marker, CString& out) {
    // In 2024年03月05日 the 月 is at index 7, so the two characters from index 5 on are taken, 03. On
    // false, out keeps what it had.
    const int at = text.Find(marker);
    if (at < 2) return false;
    out = text.Mid(at - 2, 2);
    return true;
}

}  // namespace

// A failed read returns false with text emptied. True can come with empty text too, when nothing
// is decoded, so setLayoutParts() tests for both.
bool DomUtil::readLayoutFileText(const CString& path, std::u16string& text) {
    text.clear();
    if (path.IsEmpty()) return false;
    ZOZFile file(path, ZOZFile::modeRead, 1);
    void* data = nullptr;
    unsigned long size = 0;
    unsigned long error = 0;
    const int read = file.readdata(&data, size, error);
    file.close(error);
    if (!read) {
        delete[] static_cast<char*>(data);
        return false;
    }
    // Part and template files come in whatever charset their maker wrote: they are read as
    // pages are, never in one fixed code page.
    text = CVozAdoUtDoc::decodePage(data, size);
    delete[] static_cast<char*>(data);
    return true;
}

// Only the ASCII digits pass: a sign, a space or a full-width digit makes the answer false.
bool DomUtil::_isNumber(const CString& text) {
    if (text.IsEmpty()) return false;
    for (char16_t c : text.str())
        if (c < u'0' || c > u'9') return false;
    return true;
}

// True means that the element holds no complete date and time and may be overwritten, so blank
// text gives true and a missing element false. Only digits at the expected places count, not their
// range: month 13 passes.
bool DomUtil::_checkDate(Element* element) const {
    if (!element) return false;
    CString text(element->getText());
    text.Trim();
    if (text.IsEmpty()) return true;
    CString year, month, day, hour, minute;
    if (text.Find(u'/') < 0) {
        if (text.Find(u'年') != 4) return true;
        year = text.Left(4);
        if (!twoBefore(text, u'月', month) || !twoBefore(text, u'日', day) ||
            !twoBefore(text, u'時', hour) || !twoBefore(text, u'分', minute))
            return true;
    } else {
        const int first = text.Find(u'/');
        if (first != 4) return true;
        year = text.Left(4);
        const int second = text.Find(u'/', first + 1);
        // In 2024/03/05 14:07 second is 7, with 03 before it and 05 after it. With a one-digit
        // month, as in 2024/3/05, the two characters before second are /3, which the digit test at
        // the end rejects.
        if (second < 2 || second + 3 > text.GetLength()) return true;
        month = text.Mid(second - 2, 2);
        day = text.Mid(second + 1, 2);
        const int colon = text.Find(u':');
        if (colon < 2 || colon + 3 > text.GetLength()) return true;
        hour = text.Mid(colon - 2, 2);
        minute = text.Mid(colon + 1, 2);
    }
    return !_isNumber(year + month + day + hour + minute);
}

void DomUtil::_fixDate(Element* element) {
    if (!element) return;
    _setText(element, LayoutPartClock::dateLine(LayoutPartClock::currentSecond()));
}

// The old children go first in every case, so an empty text clears the element. False comes back
// only for a null element.
bool DomUtil::_setText(Element* element, const CString& text) {
    if (!element) return false;
    deleteAllChild(element, false);
    if (isTagExist(EID_PRE, element, true)) {
        // Preformatted text keeps its line ends as they are: one text node.
        if (Text* node = createTextNodeUt(u"", false)) {
            element->appendChild(node);
            if (!text.IsEmpty()) insertString(node, 0, text.str(), false, 0, false);
        }
        return true;
    }
    CZynInsertionIF* insertion = zynService<CZynInsertionIF>();
    if (!insertion) {
        // Without the insertion's conversion the text goes in as text, never as markup.
        if (!text.IsEmpty())
            if (Text* node = createTextNodeUt(text.str().c_str(), false)) element->appendChild(node);
        return true;
    }
    CString markup;
    insertion->textToMarkup(text, markup);
    if (markup.IsEmpty()) markup = text;
    // A lone space would collapse to nothing when the page is shown; the entity keeps it as a
    // visible blank.
    if (markup.CompareNoCase(u" ") == 0) markup = u"&nbsp;";
    if (markup.IsEmpty()) return true;
    DocumentFragment* fragment = createSubTree(markup.GetString(), unsigned(markup.GetLength()));
    if (!fragment) return true;
    if (Node* first = fragment->getFirstChild()) moveNodeParent(element, first, nullptr, true);
    getDocument()->deleteNodes(fragment);
    return true;
}

bool DomUtil::setManagedPartsDateAndTime(Element* part) {
    if (!part) return false;
    CString id(part->getAttribute(u"ID"));
    id.MakeUpper();
    if (id.Find(u"ZYN_LPT") != 0) return false;
    // ZYN_LPT01M passes by its last letter and ZYN_LPT01M_CN3 by the second test, since a _CN tail
    // hides the M from the first; ZYN_LPT01 fails both.
    const bool managed = (!id.IsEmpty() && id[id.GetLength() - 1] == u'M') || id.Find(u"M_CN") >= 0;
    if (!managed) return false;
    ZynElementArray found;
    if (getElementByAttributrNameAndPartOfValue(found, u"ID", kDateLineId, true, part) <= 0)
        return false;
    // Only the first match is written, and without asking _checkDate(), so a complete date already
    // there is replaced as well.
    _setText(found[0], LayoutPartClock::dateLine(LayoutPartClock::currentSecond()));
    return true;
}

void DomUtil::setDiaryDateAndTime(Element* part) {
    if (!part) return;
    CString id(part->getAttribute(u"ID"));
    id.MakeUpper();
    // A diary box is known by this prefix alone and needs no M in its ID.
    if (id.Find(u"ZYN_LPT_DBOX") != 0) return;
    ZynElementArray found;
    if (getElementByAttributrNameAndPartOfValue(found, u"ID", kDateLineId, true, part) <= 0)
        return;
    _setText(found[0], LayoutPartClock::dateLine(LayoutPartClock::currentSecond()));
}

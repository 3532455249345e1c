// DomUtil: the numbering of layout parts ("_CN" suffixes and their anchors) and the small
// id questions the part and template code share.
#include "editing/DomUtil.h"
#include "editing/LayoutPartClock.h"

#include "platform/dom/ElementIDDef.h"
#include "platform/toolkit/Engineers.h"
#include "platform/windows/Services.h"

#include <string>

namespace {

// Numbering needs the program option and both engineers.
bool numberingEnabled() {
    // Both pointers are tested before the option is read. With numbering off, setID returns false,
    // _getElementTime gives an empty string and the markup form of resetID hands its input back.
    const CProgOptionEngineer* options = CProgOptionEngineer::getInstance();
    return options && CDOMEngineer::getInstance() && options->layoutPartIdsEnabled != 0;
}

bool isHtmlElement(Node* node) {
    // The node type is tested first because the cast below is valid for elements only.
    if (!node || node->getNodeType() != Node::ELEMENT_NODE) return false;
    const CDOMEngineer* dom = CDOMEngineer::getInstance();
    return dom && dom->IsHTMLTag(CString(static_cast<Element*>(node)->getTagName()));
}

CString idOf(const Element* element) { return CString(element->getAttribute(u"ID")); }

bool endsWith(const CString& text, char16_t c) {
    return !text.IsEmpty() && text[text.GetLength() - 1] == c;
}

// The stamps of one numbering run: parts stamped within one second get a counter.
class RunStamps {
public:
    CString next(int sequence) {
        CString stamp = LayoutPartClock::stamp(LayoutPartClock::currentSecond());
        // previous_ holds the bare stamp, without the counter. Were the counter stored too, a
        // third part in the same second would look new and get the first part's stamp again. With
        // stamp S and sequence 0 the parts get S, S1, S2.
        if (stamp != previous_) {
            counter_ = 0;
            previous_ = stamp;
        } else {
            ++counter_;
            stamp.AppendFormat(u"%d", counter_);
        }
        if (sequence > 0) stamp.AppendFormat(u"%d", sequence);
        return stamp;
    }

private:
    CString previous_;
    int counter_ = 0;
};

}  // namespace

// Accepts a known prefix followed by a number and optional trailing M's: "ZYN_LPT_CBOX_12M" leaves
// "12M", then "12". No prefix is the start of another, so the first match decides.
bool DomUtil::_checkTagID(const CString& id) const {
    static const char16_t* const kPrefixes[] = {
        u"ZYN_LP_C",      u"ZYN_LP_F",      u"ZYN_LP_H",      u"ZYN_LP_P",
        u"ZYN_LP_T",      u"ZYN_LPT_CBOX_", u"ZYN_LPT_DBOX_", u"ZYN_LPT_IBOX_",
        u"ZYN_LPT_PBOX_", u"ZYN_LPT_SPBOX_", u"ZYN_LPT_TBOX_",
    };
    for (const char16_t* prefix : kPrefixes) {
        const std::u16string_view p(prefix);
        if (id.str().compare(0, p.size(), p) != 0) continue;
        CString rest = id.Mid(int(p.size()));
        rest.TrimRight(u'M');
        return _isNumber(rest);
    }
    return false;
}

// Cuts the new id at "_CN" and looks for the rest inside the old one: "ZYN_LP_H0_CN5" matches
// "ZYN_LP_H0_CN9". This is containment, not equality, so the order of the arguments matters.
bool DomUtil::_isSameID(const std::u16string& newId, const std::u16string& oldId) const {
    std::u16string cut = newId;
    const std::size_t at = newId.find(u"_CN");
    if (at != std::u16string::npos && at > 0) cut = newId.substr(0, at);
    return oldId.find(cut) != std::u16string::npos;
}

// Keeps the marker, giving "_CN12", where _getElementTime returns only "12".
CString DomUtil::_extractCN(const CString& id) const {
    const int at = id.Find(u"_CN");
    return at < 0 ? CString() : id.Mid(at);
}

CString DomUtil::_getElementTime(Node* node) const {
    if (!numberingEnabled() || !isHtmlElement(node)) return CString();
    const CString id = idOf(static_cast<Element*>(node));
    const int at = id.Find(u"_CN");
    return at > 0 ? id.Mid(at + 3) : CString();
}

// Gives each part one stamp S, shared by its top, its anchor and its members: "ZYN_LPT_CBOX_3M"
// becomes "ZYN_LPT_CBOX_3M_CN" plus S, and the anchor is named "CN" plus S.
bool DomUtil::setID(Node* root, bool setDate, int sequence, const CString& dateText,
                    const CString& category) {
    if (!numberingEnabled()) return false;
    ZynElementArray tops;
    if (getElementByAttributrNameAndPartOfValue(tops, u"ID", u"ZYN_LPT", true, root) <= 0)
        return false;
    RunStamps stamps;
    bool numbered = false;
    for (Element* top : tops) {
        CString id = idOf(top);
        // The upper-case form is also what gets written back as the new id.
        id.MakeUpper();
        // Only unnumbered managed tops are numbered; the run ends at any other (what was
        // numbered before it keeps its numbers).
        if (id.Find(u"ZYN_LPT") < 0 || id.Find(u"M_CN") >= 0 || !endsWith(id, u'M'))
            return false;
        const CString stamp = stamps.next(sequence);
        const CString dateLine = LayoutPartClock::dateLine(LayoutPartClock::currentSecond());
        top->setAttribute(u"ID", (id + u"_CN" + stamp).str());
        if (Element* anchor = createElementbyId(EID_A)) {
            anchor->setAttribute(u"NAME", (u"CN" + stamp).str());
            top->insertBefore(anchor, top->getFirstChild());
        }
        numbered = true;

        ZynElementArray members;
        // The underscore after "LP" keeps ids such as "ZYN_LPT_CBOX_3M" out of the member search.
        getElementByAttributrNameAndPartOfValue2(members, u"ID", u"ZYN_LP_", true, top, u"ZYN_LP_");
        for (Element* member : members) {
            const CString q = idOf(member);
            const int cn = q.Find(u"CN");
            // An old stamp is replaced, not extended: in "ZYN_LP_H0_CN7" cn is 10, so the first 12
            // characters stay and the new stamp follows. Such a member keeps its text.
            if (cn >= 1) {
                member->setAttribute(u"ID", (q.Left(cn + 2) + stamp).str());
                continue;
            }
            // A given date text wins over setDate; with neither, the text stays.
            if (q == u"ZYN_LP_H0") {
                if (!dateText.IsEmpty()) _setText(member, dateText);
                else if (setDate) _setText(member, dateLine);
            } else if (q == u"ZYN_LP_F0" && !category.IsEmpty()) {
                _setText(member, u"カテゴリー：" + category);
            }
            member->setAttribute(u"ID", (q + u"_CN" + stamp).str());
        }
    }
    return numbered;
}

// Renews stamps on parts that already have one. Unlike setID, it skips a top that does not fit and
// goes on with the next.
void DomUtil::resetID(Node* root, int sequence) {
    if (!numberingEnabled() || !root) return;
    ZynElementArray tops;
    getElementByAttributrNameAndPartOfValueEx(tops, u"ID", u"ZYN_LPT", true, root);
    RunStamps stamps;
    for (Element* top : tops) {
        const CString id = idOf(top);
        const int managed = id.Find(u"M_CN");
        if (managed <= 0) continue;
        const CString stamp = stamps.next(sequence);
        // The 4 is the length of "M_CN", so the marker stays and only what follows it changes.
        top->setAttribute(u"ID", (id.Left(managed + 4) + stamp).str());
        const NodeList anchors = top->getElementsByTagName(u"A");
        for (int i = 0; i < anchors.getLength(); ++i) {
            auto* anchor = static_cast<Element*>(anchors.item(i));
            // Only the first anchor whose name starts with "CN" is renamed; later ones keep their
            // names.
            if (CString(anchor->getAttribute(u"NAME")).Find(u"CN") != 0) continue;
            anchor->setAttribute(u"NAME", (u"CN" + stamp).str());
            break;
        }
        ZynElementArray members;
        getElementByAttributrNameAndPartOfValue2(members, u"ID", u"ZYN_LP_", true, top, u"ZYN_LP_");
        for (Element* member : members) {
            const CString q = idOf(member);
            const int cn = q.Find(u"CN");
            if (cn >= 1) member->setAttribute(u"ID", (q.Left(cn + 2) + stamp).str());
        }
    }
}

// The argument itself is not changed. Whenever renumbering cannot be done, the same text is
// returned.
CString DomUtil::resetID(CString& markup) {
    if (markup.IsEmpty()) return CString();
    if (!numberingEnabled() || !getDocument()) return markup;
    DocumentFragment* fragment = createSubTree(markup.GetString(), unsigned(markup.GetLength()));
    if (!fragment) return markup;
    ZynElementArray tops;
    if (getElementByAttributrNameAndPartOfValue(tops, u"ID", u"ZYN_LPT", true, fragment) <= 0) {
        getDocument()->deleteNodes(fragment);
        return markup;
    }
    // Each call starts its own RunStamps, so the index keeps parts of one second apart: the first
    // stamps of three calls are S, S1 and S2.
    for (int i = 0; i < tops.GetSize(); ++i) resetID(tops[i], i);
    const CString result(fragment->getMarkup());
    getDocument()->deleteNodes(fragment);
    return result.IsEmpty() ? markup : result;
}

// Walks the tree and passes the stamp down by value, so a part's new stamp reaches its own
// descendants but not its siblings. With keepStamp the caller's stamp is used throughout, and
// without a document no anchors are made.
void DomUtil::ChangeID(Node* node, const CString& stamp, Document* document, bool keepStamp) {
    if (!node || !numberingEnabled()) return;
    CString s = stamp;
    if (isHtmlElement(node)) {
        auto* element = static_cast<Element*>(node);
        const CString id = idOf(element);
        if (_checkTagID(id)) {
            if (id.Find(u"ZYN_LPT") == 0) {
                if (!keepStamp) {
                    // Two parts dropped within one second must not share their ids and
                    // anchors: a stamp given out before gets the next counter.
                    s = LayoutPartClock::stamp(LayoutPartClock::currentSecond());
                    // std::stoll throws on text that does not begin with a number, so the stamp
                    // must stay numeric and within its range.
                    const int counter = ZynPlatform::sameStampCounter(std::stoll(s.toUtf8()));
                    if (counter > 0) s.AppendFormat(u"%d", counter);
                }
                if (document) {
                    if (Element* anchor = document->createDefElement(EID_A)) {
                        anchor->setAttribute(u"NAME", (u"CN" + s).str());
                        element->insertBefore(anchor, element->getFirstChild());
                    }
                }
            }
            element->setAttribute(u"ID", (id + u"_CN" + s).str());
        }
    }
    // The first child is read after the anchor went in, so the walk visits the anchor too; having
    // a NAME but no ID, it is left as it is.
    for (Node* child = node->getFirstChild(); child; child = child->getNextSibling())
        ChangeID(child, s, document, keepStamp);
}

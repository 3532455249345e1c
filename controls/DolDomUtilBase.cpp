/*
 * Gathers the values that can be offered for an attribute of a node, and answers questions about
 * its declared type. getAttributeValues appends from its sources in a fixed order: the values
 * declared for the element type, language codes, values tied to the element's kind, then class and
 * ID names from the style sheets. It neither clears the list first nor removes duplicates, so a
 * value known to two sources can appear twice. The style-sheet collectors share one routine that
 * can fill a list, an array or both.
 */
#include "controls/DolDomUtilBase.h"

#include "controls/Targets.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/css/CCSSFileManager.h"
#include "platform/dom/AttrType.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/ElementType.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/host/CZynCoreAdapterIF.h"
#include "platform/toolkit/Engineers.h"

#include <iterator>

namespace CDolDomUtilBase {

const char16_t* const kLanguageCodes[2] = {u"ja", u"en"};
// The unsigned sizes come first, then the signed ones, which HTML takes as relative to the base
// size. Values are offered in the order of this table.
const char16_t* const kFontSizes[14] = {u"1",  u"2",  u"3", u"4",  u"5",  u"6",  u"7",
                                        u"-2", u"-1", u"0", u"+1", u"+2", u"+3", u"+4"};
const char16_t* const kFormEncodings[3] = {u"multipart/form-data", u"application/x-www-form-urlencoded",
                                           u"text/plain"};
const char16_t* const kFormCharsets[4] = {u"iso-2022-jp", u"UTF-8", u"Shift_JIS", u"EUC-JP"};

namespace {

// N is deduced from the table, so a table can grow without a count to correct here.
template <size_t N>
void appendAll(CStringList& values, const char16_t* const (&list)[N]) {
    for (const char16_t* value : list) values.AddTail(CString(value));
}

// Holds the CSS library's file manager for one call, whichever way the call leaves.
class HeldFileManager {
public:
    HeldFileManager() : manager_(CCSSFileManager::Instance()) {
        if (manager_) manager_->AddRef();
    }
    ~HeldFileManager() {
        if (manager_) manager_->Release();
    }
    // A copy would call Release a second time for a single AddRef.
    HeldFileManager(const HeldFileManager&) = delete;
    HeldFileManager& operator=(const HeldFileManager&) = delete;
    CCSSFileManager* get() const { return manager_; }

private:
    CCSSFileManager* manager_;
};

void appendName(const CString& name, CStringList* list, CStringArray* array) {
    if (list) list->AddTail(name);
    if (array) array->Add(name);
}

enum class SheetNames { Classes, Ids };

// Adds nothing unless the attribute is the one that fits the kind, so callers may pass any
// attribute name. Names are appended without their mark, whichever of the two sources they come
// from.
void collectStyleSheetNames(SheetNames kind, const CString& attribute, CStringList* list, CStringArray* array,
                            CCSSDataManager* manager, bool fromLists) {
    if (attribute.CompareNoCase(kind == SheetNames::Classes ? u"class" : u"id") != 0) return;
    // Held until the function returns by any path, so the file manager stays referenced while
    // names are read from the data manager it may have supplied.
    HeldFileManager files;
    if (!files.get()) return;
    // A manager given by the caller takes precedence; the current one is used only in place of
    // null.
    if (!manager) manager = files.get()->GetCurrentObject();
    if (!manager) return;
    if (fromLists) {
        // The manager lists selector names with their mark ("." or "#") in front.
        const auto names = kind == SheetNames::Classes ? manager->GetClasses() : manager->GetIds();
        // The first character is dropped without looking at it, so ".note" gives "note". The empty
        // test is needed because substr(1) throws on an empty string.
        for (const std::u16string& name : names)
            if (!name.empty()) appendName(CString(name.substr(1)), list, array);
        return;
    }
    const char16_t mark = kind == SheetNames::Classes ? u'.' : u'#';
    // Here the mark is optional: for classes, ".note" and "note" both give "note". The empty test
    // comes first because name[0] is read next.
    auto append = [&](const CString& name) {
        if (name.IsEmpty()) return;
        appendName(name[0] == mark ? name.Mid(1) : name, list, array);
    };
    if (kind == SheetNames::Classes) {
        const CClassArray* classes = manager->GetClassArrayPointer();
        if (!classes) return;
        for (const CClassArray::Item& item : classes->GetClassList()) append(item.name);
    } else {
        const CStringArray* ids = manager->GetIdArray();
        if (!ids) return;
        for (int i = 0; i < ids->GetSize(); ++i) append(ids->GetAt(i));
    }
}

// A null at any step gives null, which isBooleanAttribute and isURI take as false and
// getAttributeValues as no declared values.
const AttrType* declaredAttribute(Node* node, const CString& attribute) {
    const Element* element = zyndom::asElement(node);
    const ElementType* type = element ? element->getElementType() : nullptr;
    return type ? type->getAttrType(attribute.str()) : nullptr;
}

// Offers the named anchors of the element's own document as links within the page: an A or AREA
// with NAME "top" gives "#top". Those without a NAME are skipped.
void addAnchorValues(CStringList& values, Element* element) {
    static const int kinds[] = {EID_A, EID_AREA};
    DomUtBase util(element->getOwnerDocument());
    ZynElementArray anchors;
    util.getElementByTagIdEx(anchors, kinds, static_cast<int>(std::size(kinds)), false, nullptr);
    for (int i = 0; i < anchors.GetSize(); ++i) {
        const std::u16string name = anchors[i]->getAttribute(u"NAME");
        if (!name.empty()) values.AddTail(CString(u"#" + name));
    }
}

// The values the element's kind adds for the attribute (compared without case).
void addElementValues(CStringList& values, Element* element, const CString& attribute) {
    auto is = [&](const char16_t* name) { return attribute.CompareNoCase(name) == 0; };
    switch (element->getElementID()) {
    case EID_A:
    case EID_AREA:
        if (is(u"TARGET")) addTargetValues(values, element);
        else if (is(u"HREF")) addAnchorValues(values, element);
        break;
    case EID_BASE:
        if (is(u"TARGET")) addTargetValues(values, element);
        else if (is(u"SIZE")) addFontSizeValues(values);
        break;
    case EID_FONT:
        if (is(u"SIZE")) addFontSizeValues(values);
        break;
    case EID_FORM:
        if (is(u"TARGET")) addTargetValues(values, element);
        else if (is(u"ENCTYPE")) appendAll(values, kFormEncodings);
        else if (is(u"accept-charset")) appendAll(values, kFormCharsets);
        break;
    default:
        break;
    }
}

}  // namespace

void getAttributeValues(Node* node, const CString& attribute, CStringList& values, CCSSDataManager* manager) {
    if (!node) return;
    // Declared, language and kind-specific values need an element; the style-sheet names further
    // down are looked up for any node that is not null.
    if (Element* element = zyndom::asElement(node)) {
        if (const AttrType* declared = declaredAttribute(node, attribute))
            for (const std::u16string& value : declared->getValues())
                if (!value.empty()) values.AddTail(CString(value));
        if (attribute.CompareNoCase(u"LANG") == 0 || attribute.CompareNoCase(u"HREFLANG") == 0 ||
            attribute.CompareNoCase(u"XML:LANG") == 0)
            appendAll(values, kLanguageCodes);
        addElementValues(values, element, attribute);
    }
    // Both calls are made for every attribute, but at most one adds names, since each compares the
    // attribute with its own name first. The last argument selects the manager's selector lists
    // rather than its class and ID arrays.
    getClassAttributeValues(node, attribute, values, manager, true);
    getIdAttributeValues(node, attribute, values, manager, true);
}

void getClassAttributeValues(Node* /*node*/, const CString& attribute, CStringList& values, CCSSDataManager* manager,
                             bool fromLists) {
    collectStyleSheetClasses(attribute, &values, nullptr, manager, fromLists);
}

void getIdAttributeValues(Node* /*node*/, const CString& attribute, CStringList& values, CCSSDataManager* manager,
                          bool fromLists) {
    collectStyleSheetIds(attribute, &values, nullptr, manager, fromLists);
}

// Splits at spaces, keeping order and duplicates, and runs of spaces yield no empty names. For " a
// b" the first name starts at 1 and ends at 2; the search resumes at 2, finds "b" at 4 and, with
// no space after it, takes the rest and ends the loop.
void getClasses(const std::u16string& classValue, CStringArray& classes) {
    classes.RemoveAll();
    size_t at = 0;
    while (at < classValue.size()) {
        const size_t start = classValue.find_first_not_of(u' ', at);
        // Reached when only spaces remain, as after the last name in "a ".
        if (start == std::u16string::npos) break;
        const size_t end = classValue.find(u' ', start);
        classes.Add(CString(classValue.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start)));
        at = end == std::u16string::npos ? classValue.size() : end;
    }
}

bool isBooleanAttribute(Node* node, const CString& attribute) {
    const AttrType* declared = declaredAttribute(node, attribute);
    return declared && declared->isBooleanType();
}

bool isURI(Node* node, const CString& attribute) {
    const AttrType* declared = declaredAttribute(node, attribute);
    return declared && declared->getDataType() == AttrType::TYPE_URI;
}

void collectStyleSheetClasses(const CString& attribute, CStringList* list, CStringArray* array,
                              CCSSDataManager* manager, bool fromLists) {
    collectStyleSheetNames(SheetNames::Classes, attribute, list, array, manager, fromLists);
}

void collectStyleSheetIds(const CString& attribute, CStringList* list, CStringArray* array, CCSSDataManager* manager,
                          bool fromLists) {
    collectStyleSheetNames(SheetNames::Ids, attribute, list, array, manager, fromLists);
}

void addFontSizeValues(CStringList& values) { appendAll(values, kFontSizes); }

void addTargetValues(CStringList& values, Element* element) {
    if (!element) return;
    // Any missing step, from the application to its adapter, leaves the frame manager null;
    // Targets is still built, with the element's document alone.
    CZynCoreAdapterIF* adapter = nullptr;
    if (CZynAppEngineer* app = CZynAppEngineer::getInstance()) adapter = app->getCurrentAdapterIF(false);
    CFrmManagerIF* frames = adapter ? adapter->getFrmManager() : nullptr;
    Zovede::eDom::Targets(element->getOwnerDocument(), frames, true).getLists(values, false);
}

}  // namespace CDolDomUtilBase

/*
 * Edits an HTML page so that it works as a SCORM content object, builds the elements of e-learning
 * pages and recognises them again. No page state is cached between calls: the service holds only
 * the document pointer and works through DomUtil, the script-data classes and CZynEnumObj. Handler
 * edits share one pattern: read the statement list, take out old copies, insert, write the list
 * back. Order in the BODY handlers matters, since the SCORM start goes first on load and the SCORM
 * end last on unload, while test statements are put last on load and first on unload.
 */
#include "page_features/ZynElbSvc.h"

#include "editing/DomUtil.h"
#include "platform/common/PathFunctions.h"
#include "platform/common/Url.h"
#include "platform/common/VykCommon.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/SourceFormat.h"
#include "platform/scriptdata/CZynScrCodeDataElKinds.h"
#include "platform/windows/Exceptions.h"
#include "platform/scriptdata/CZynEnumObj.h"
#include "platform/scriptdata/CZynScrCodeDataElbBase.h"

#include <exception>
#include <string>
#include <vector>

namespace {

constexpr const char16_t* kOnLoad = u"OnLoad";
constexpr const char16_t* kOnUnload = u"OnUnload";
constexpr const char16_t* kOnClick = u"OnClick";

bool contains(const CStringArray& statements, const char16_t* statement) {
    for (const CString& s : statements)
        if (s == CString(statement)) return true;
    return false;
}

// Callers pass names in upper case; only a well-formed document gets them folded, by adding 32 to
// A-Z, so "CLASSID" becomes "classid". A null element or one without an owner document keeps the
// upper-case form.
std::u16string attrName(const Element* element, const char16_t* upper) {
    std::u16string name = upper;
    const Document* doc = element ? element->getOwnerDocument() : nullptr;
    if (doc && doc->isWellFormed())
        for (char16_t& c : name)
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
    return name;
}

// The elements of a kind within the element, in document order.
std::vector<Element*> familyOf(const Element* element, int id) {
    std::vector<Element*> out;
    for (Node* node : element->getFamilyElementsByID(id))
        if (node && node->isElement()) out.push_back(static_cast<Element*>(node));
    return out;
}

void removeAll(CStringArray& statements, const char16_t* statement) {
    // Runs from the end because RemoveAt shifts the later entries down: with two equal neighbours,
    // a forward loop would step over the second one.
    for (int i = statements.GetSize() - 1; i >= 0; --i)
        if (statements[i] == CString(statement)) statements.RemoveAt(i);
}

// Puts the statement first (or last) into the BODY handler, taking out every copy of it and
// of the statements it replaces; answers the write's result.
bool putStatement(const CZynEnumObj& events, const char16_t* event, const char16_t* statement,
                  bool first, const std::vector<const char16_t*>& replaced) {
    CStringArray statements;
    events.getBodyEventData(event, statements);
    // The old copies go before the insert, so adding a statement that is already present moves it
    // to the new place instead of doubling it. With "first", the list [b, a] and statement a give
    // [a, b].
    removeAll(statements, statement);
    for (const char16_t* other : replaced) removeAll(statements, other);
    if (first)
        statements.InsertAt(0, CString(statement));
    else
        statements.Add(statement);
    return events.setBodyEventData(event, statements);
}

// Takes the statements out of the BODY handler; a handler left empty is removed.
void takeStatements(const CZynEnumObj& events, const char16_t* event,
                    const std::vector<const char16_t*>& taken) {
    CStringArray statements;
    events.getBodyEventData(event, statements);
    // A handler without statements is left as it is, so neither a write nor a removal reaches the
    // page.
    if (statements.IsEmpty()) return;
    for (const char16_t* statement : taken) removeAll(statements, statement);
    if (statements.IsEmpty())
        events.removeBodyEventData(event);
    else
        events.setBodyEventData(event, statements);
}

// The same for an element's handler.
bool putElementStatement(const CZynEnumObj& events, Element* element, const char16_t* event,
                         const CString& statement) {
    CStringArray statements;
    events.getEventActionData(element, event, statements);
    // Taking the statement out before the Add keeps it single and makes it the last one to run,
    // even when it stood earlier in the handler.
    removeAll(statements, statement);
    statements.Add(statement);
    return events.setEventActionData(element, event, statements);
}

}  // namespace

bool CZynElbSvc::enableSCORM(bool enable, bool initZero) {
    if (!doc_) return false;
    // A std::exception from any step turns into a plain false for the caller. Steps finished
    // before it are not rolled back here, so false does not mean that the page is unchanged.
    try {
        return enable ? switchOn(initZero) : switchOff();
    } catch (const std::exception&) {
        return false;
    }
}

// The three steps do not depend on each other: a failed one does not stop the next, and the
// outcomes are joined only in the return value. Running it again on an enabled page keeps the
// matching META and the existing script, and rewrites just the handlers.
bool CZynElbSvc::switchOn(bool initZero) {
    // 1. The version META.
    DomUtil util(doc_);
    bool versionOk = CString(util.getMeta(u"NAME", kVersionMetaName, nullptr)).CompareNoCase(kVersion) == 0;
    if (!versionOk) versionOk = util.setMeta(u"NAME", kVersionMetaName, kVersion, nullptr) != nullptr;

    // 2. The SCORM API script, referenced by the file URL of the installation's file.
    CZynScrCodeDataElbBase core(doc_);
    bool scriptOk = core.getCoreScriptPosition() != -1;
    // A position of -1 means that the page has no core script yet. The lookup comes first so that
    // enabling twice does not insert a second reference.
    if (!scriptOk) {
        const CString folder = CVykCommon::getProductFolder(kScriptFolder, 0);
        if (!folder.IsEmpty()) {
            const CString path = concat_path(folder, CZynScrCodeDataElbBase::kCoreScriptName);
            CString src = Url::fromLocalPath(path);
            // When no URL can be formed from the path, the plain path serves as the source, so the
            // script is still referenced.
            if (src.IsEmpty()) src = path;
            scriptOk = core.insertElbScriptCore(src);
        }
    }

    // 3. The handler statements. One form of the start statement replaces the other, so
    // that the communication is never started twice.
    const CZynEnumObj events(doc_);
    // With initZero, a load handler of ["ZynSCOInit();", "a();"] becomes ["ZynSCOInit(0);",
    // "a();"]. Being first, the start runs before page statements that may rely on the
    // communication.
    const bool loadOk = putStatement(events, kOnLoad, initZero ? kInitZero : kInit, true,
                                     {initZero ? kInit : kInitZero});
    // Both handler writes are stored in variables before the && chain; called inside it, the
    // unload write would be skipped whenever an earlier part had failed.
    const bool unloadOk = putStatement(events, kOnUnload, kExit, false, {});
    return versionOk && scriptOk && loadOk && unloadOk;
}

bool CZynElbSvc::switchOff() {
    // 1. The version METAs of the HEAD.
    if (Element* head = doc_->getHEADElement(nullptr, false)) {
        // The matching nodes are gathered first and deleted in a second loop, so the family is not
        // changed while it is being walked. The match is on the name alone, so METAs with another
        // version value go too.
        std::vector<Node*> metas;
        for (Node* node : head->getFamilyElementsByID(EID_META))
            if (node && node->isElement() &&
                CString(static_cast<Element*>(node)->getAttribute(u"name")).CompareNoCase(kVersionMetaName) == 0)
                metas.push_back(node);
        for (Node* meta : metas) doc_->deleteNodes(meta);
    }
    // 2. The SCORM API script.
    CZynScrCodeDataElbBase(doc_).deleteElbScriptCore();
    // 3. The handler statements.
    const CZynEnumObj events(doc_);
    // Both start forms are taken out, because the page does not tell here which value of initZero
    // it was enabled with.
    takeStatements(events, kOnLoad, {kInit, kInitZero});
    takeStatements(events, kOnUnload, {kExit});
    return true;
}

// Tests the same parts that switchOn puts in place, but not the position of the statements: a page
// whose start statement is no longer first still counts as enabled. The statements must match
// exactly, while the version is compared without case.
bool CZynElbSvc::isSCORMEnabled() const {
    if (!doc_) return false;
    DomUtil util(doc_);
    if (CString(util.getMeta(u"NAME", kVersionMetaName, nullptr)).CompareNoCase(kVersion) != 0)
        return false;
    if (CZynScrCodeDataElbBase(doc_).getCoreScriptPosition() == -1) return false;
    const CZynEnumObj events(doc_);
    CStringArray load, unload;
    events.getBodyEventData(kOnLoad, load);
    events.getBodyEventData(kOnUnload, unload);
    return (contains(load, kInit) || contains(load, kInitZero)) && contains(unload, kExit);
}

// The common path of the builders. The element is made before the BODY is looked up, so a kind
// that cannot be created leaves the page untouched.
Element* CZynElbSvc::addElement(Element* parent, int elementId) {
    if (!doc_) return nullptr;
    Element* element = doc_->createDefElement(elementId);
    if (!element) return nullptr;
    if (!parent) parent = doc_->getBODYElement(nullptr, true);
    if (!parent || !parent->appendChild(element)) {
        // The new element has no place in the tree at this point and the caller gets only null, so
        // it has to be deleted here.
        doc_->deleteNodes(element);
        return nullptr;
    }
    return element;
}

void CZynElbSvc::setAttr(Element* element, const char16_t* upperName, const CString& value) const {
    // Ignoring null lets the builders pass the result of addElement straight on: a failed
    // addRootDiv or addObjectParam skips its attributes and returns null.
    if (element) element->setAttribute(attrName(element, upperName), value.str());
}

Element* CZynElbSvc::addRootDiv(Element* parent, const CString& id) {
    Element* div = addElement(parent, EID_DIV);
    setAttr(div, u"ID", id);
    return div;
}

// Builds from the outside in, with each part attached before its children are made. Rows 2 and
// columns 3 give two TRs of three TDs; zero rows leave an empty TBODY, and zero columns give TRs
// without cells.
Element* CZynElbSvc::addTableElement(Element* parent, int rows, int columns) {
    Element* table = addElement(parent, EID_TABLE);
    if (!table) return nullptr;
    Element* tbody = addElement(table, EID_TBODY);
    if (!tbody) return table;
    // The rows go into the TBODY's own document.
    CZynElbSvc rowSvc(tbody->getOwnerDocument());
    for (int r = 0; r < rows; ++r) {
        Element* tr = rowSvc.addElement(tbody, EID_TR);
        // Stays true only while the row and its cells have been made; the inner loop tests it
        // first, so no cell is asked for under a null TR.
        bool complete = tr != nullptr;
        for (int c = 0; complete && c < columns; ++c) {
            if (!rowSvc.addElement(tr, EID_TD)) {
                doc_->deleteNodes(tr);
                complete = false;
            }
        }
        if (!complete) {
            // Deleting the TABLE takes the finished rows with it, so the caller never receives a
            // partly filled grid.
            doc_->deleteNodes(table);
            return nullptr;
        }
    }
    return table;
}

Element* CZynElbSvc::addSpanElement(Element* parent) { return addElement(parent, EID_SPAN); }
Element* CZynElbSvc::addImgElement(Element* parent) { return addElement(parent, EID_IMG); }
Element* CZynElbSvc::addInputElement(Element* parent) { return addElement(parent, EID_INPUT); }
Element* CZynElbSvc::addObjectElement(Element* parent) { return addElement(parent, EID_OBJECT); }
Element* CZynElbSvc::addBrElement(Element* parent) { return addElement(parent, EID_BR); }

Element* CZynElbSvc::addObjectParam(Element* object, const CString& name, const CString& value) {
    // Without this test, the null parent would make addElement put the PARAM into the BODY.
    if (!object) return nullptr;
    Element* param = addElement(object, EID_PARAM);
    setAttr(param, u"NAME", name);
    setAttr(param, u"VALUE", value);
    return param;
}

void CZynElbSvc::setSpanID(Element* element, const CString& id) { setAttr(element, u"ID", id); }
void CZynElbSvc::setObjectID(Element* element, const CString& id) { setAttr(element, u"ID", id); }
void CZynElbSvc::setImgSrc(Element* element, const CString& src) { setAttr(element, u"SRC", src); }
void CZynElbSvc::setInputType(Element* element, const CString& type) { setAttr(element, u"TYPE", type); }
void CZynElbSvc::setInputName(Element* element, const CString& name) { setAttr(element, u"NAME", name); }
void CZynElbSvc::setInputValue(Element* element, const CString& value) { setAttr(element, u"VALUE", value); }
void CZynElbSvc::setObjectClassID(Element* element, const CString& classId) {
    setAttr(element, u"CLASSID", classId);
}

namespace {

CString decimal(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}

}  // namespace

void CZynElbSvc::setObjectWidth(Element* element, int width) {
    // Zero is a valid size and is written as "0"; only negative values leave the attribute as it
    // was.
    if (width >= 0) setAttr(element, u"WIDTH", decimal(width));
}

void CZynElbSvc::setObjectHeight(Element* element, int height) {
    if (height >= 0) setAttr(element, u"HEIGHT", decimal(height));
}

Element* CZynElbSvc::getTableCellElement(Element* element, int row, int column) const {
    // The range is checked before the element, so a negative position throws even when the element
    // is null. It also makes the size_t casts below sound, as -1 would turn into a huge index.
    if (row < 0 || column < 0) throw CInvalidArgException();
    if (!element) return nullptr;
    const std::vector<Element*> tbodies = familyOf(element, EID_TBODY);
    // Only the first TBODY is searched, so row 0 is its first TR and the rows of later TBODYs
    // cannot be reached by a higher number.
    const Element* section = tbodies.empty() ? element : tbodies.front();
    const std::vector<Element*> trs = familyOf(section, EID_TR);
    if (size_t(row) >= trs.size()) return nullptr;
    const std::vector<Element*> tds = familyOf(trs[size_t(row)], EID_TD);
    return size_t(column) < tds.size() ? tds[size_t(column)] : nullptr;
}

void CZynElbSvc::setTableCellAlignment(Element* element, int row, int column, const CString& align) {
    // A cell that does not exist comes back as null, which setAttr ignores; a negative position
    // still throws out of this call.
    setAttr(getTableCellElement(element, row, column), u"ALIGN", align);
}

void CZynElbSvc::setTableCellValignment(Element* element, int row, int column, const CString& valign) {
    setAttr(getTableCellElement(element, row, column), u"VALIGN", valign);
}

// Joins the product folder, the sub-folder if one is given, and the file name, then turns the path
// into a URL. The unknown folder is caught first, as joining would otherwise give a bare relative
// path.
CString CZynElbSvc::scriptSource(int subFolder, const char16_t* fileName) {
    CString folder = CVykCommon::getProductFolder(kScriptFolder, 0);
    if (folder.IsEmpty()) return CString();
    if (subFolder >= 0) folder = concat_path(folder, CVykCommon::getProductSubFolder(subFolder));
    const CString path = concat_path(folder, fileName);
    CString src = Url::fromLocalPath(path);
    return src.IsEmpty() ? path : src;
}

bool CZynElbSvc::insertElqScriptCore() {
    // The null test stands first in the && so that the script-data object is never built, nor the
    // source worked out, without a document.
    return doc_ && CZynScrCodeDataElq(doc_).insertElScriptCore(scriptSource(kElqSubFolder, kElqCoreName));
}
bool CZynElbSvc::insertEllScriptCore() {
    return doc_ && CZynScrCodeDataEll(doc_).insertEllScriptCore(scriptSource(kEllSubFolder, kEllCoreName));
}
bool CZynElbSvc::insertEltScriptCore() {
    return doc_ && CZynScrCodeDataElt(doc_).insertElScriptCore(scriptSource(kEltSubFolder, kEltCoreName));
}
bool CZynElbSvc::insertElqScriptCode(const CString& text) {
    return doc_ && CZynScrCodeDataElq(doc_).insertElScriptCode(text);
}
bool CZynElbSvc::insertEltScriptCode(const CString& text) {
    return doc_ && CZynScrCodeDataElt(doc_).insertElScriptCode(text);
}
bool CZynElbSvc::insertElqScriptData(const CString& text) {
    return doc_ && CZynScrCodeDataElq(doc_).insertElScriptData(text);
}
bool CZynElbSvc::insertEltScriptData(const CString& text) {
    return doc_ && CZynScrCodeDataElt(doc_).insertElScriptData(text);
}

bool CZynElbSvc::addOnclickEventActionData(Element* element, const CString& statement) {
    if (!doc_ || !element) return false;
    return putElementStatement(CZynEnumObj(doc_), element, kOnClick, statement);
}

void CZynElbSvc::setInputOnclickAction(Element* element, const CString& statement) {
    addOnclickEventActionData(element, statement);
}

// The counterpart of addOnclickEventActionData. Each equal copy goes, and other statements keep
// their order: [a, b, a] without a leaves [b], while [a] without a removes the handler itself.
void CZynElbSvc::deleteOnclickEventActionData(Element* element, const CString& statement) {
    if (!doc_ || !element) return;
    const CZynEnumObj events(doc_);
    CStringArray statements;
    events.getEventActionData(element, kOnClick, statements);
    if (statements.IsEmpty()) return;
    removeAll(statements, statement);
    if (statements.IsEmpty())
        events.removeEventActionData(element, kOnClick);
    else
        events.setEventActionData(element, kOnClick, statements);
}

bool CZynElbSvc::addEltOnloadEventData(const CString& statement) {
    // Put last so that test code runs after the SCORM start, which switchOn places first. This
    // holds whichever of the two calls is made earlier.
    return doc_ && putStatement(CZynEnumObj(doc_), kOnLoad, statement, false, {});
}

bool CZynElbSvc::addEltOnunloadEventData(const CString& statement) {
    // Put first so that the test can still report before the communication ends: ["ZynSCOExit();"]
    // with "x();" added becomes ["x();", "ZynSCOExit();"].
    return doc_ && putStatement(CZynEnumObj(doc_), kOnUnload, statement, true, {});
}

namespace elb {

namespace {

// The comparison is exact, including case, unlike the parameter names of the player below; a
// missing element gives false.
bool nameIs(const Element* element, const char16_t* name) {
    return element && CString(element->getAttribute(u"name")) == CString(name);
}

bool startsNoCase(const CString& text, const char16_t* prefix) {
    const CString p(prefix);
    return text.GetLength() >= p.GetLength() && text.Left(p.GetLength()).CompareNoCase(p) == 0;
}

bool endsNoCase(const CString& text, const char16_t* suffix) {
    const CString s(suffix);
    return text.GetLength() >= s.GetLength() && text.Right(s.GetLength()).CompareNoCase(s) == 0;
}

// A name such as "ZYN_TAG_ARRAY[0].image" passes by its prefix and ending, while
// "ZYN_TAG_ARRAY[0].title" fails. For "ZYN_MOVIE_ARRAY" the prefix alone decides. A parameter with
// an empty value names no file and is left out.
bool isFileParam(const Element* param) {
    if (param->getElementID() != EID_PARAM) return false;
    if (param->getAttribute(u"value").empty()) return false;
    const CString name = param->getAttribute(u"name");
    if (startsNoCase(name, u"ZYN_MOVIE_ARRAY")) return true;
    return startsNoCase(name, u"ZYN_TAG_ARRAY") &&
           (endsNoCase(name, u".image") || endsNoCase(name, u".movie") || endsNoCase(name, u".url"));
}

template <typename Visit>
int eachFileParam(const Element* player, Visit visit) {
    if (!isELLPlayerObject(player)) return 0;
    int count = 0;
    // Walks the direct children only, so parameters of an object nested in the player are not
    // counted. The next sibling is read after the visit, so a visitor must not unlink or delete
    // the node it is given.
    for (Node* child = player->getFirstChild(); child; child = child->getNextSibling()) {
        if (!child->isElement()) continue;
        Element* param = static_cast<Element*>(child);
        if (!isFileParam(param)) continue;
        visit(param);
        ++count;
    }
    return count;
}

}  // namespace

bool isELLPlayerObject(const Element* element) {
    return element && element->getElementID() == EID_OBJECT &&
           CString(element->getAttribute(u"id")) == CString(kPlayerId);
}

bool isELLPlayerButton(const Element* element) {
    return nameIs(element, u"ZYN_eLBButtonPlay") || nameIs(element, u"ZYN_eLBButtonPause") ||
           nameIs(element, u"ZYN_eLBButtonStop");
}

bool isELTStartButton(const Element* element) { return nameIs(element, u"ZYN_ELT_START"); }
bool isELTCheckButton(const Element* element) { return nameIs(element, u"ZYN_ELT_CHECK"); }
bool isELTButton(const Element* element) { return isELTStartButton(element) || isELTCheckButton(element); }
bool isSCODoneButton(const Element* element) { return nameIs(element, u"ZYN_SCO_DONE"); }
bool isSCOSuspendButton(const Element* element) { return nameIs(element, u"ZYN_SCO_SUSPEND"); }
bool isSCOButton(const Element* element) { return isSCODoneButton(element) || isSCOSuspendButton(element); }
bool isELBButton(const Element* element) { return isSCOButton(element) || isELTButton(element); }

// Uses the same walk as getFixupSubjectParamArray, so on an unchanged player entry i here is the
// value of entry i there.
int getXferSubjectValueArray(const Element* player, CStringArray& values) {
    values.RemoveAll();
    return eachFileParam(player, [&](Element* param) { values.Add(CString(param->getAttribute(u"value"))); });
}

int getFixupSubjectParamArray(const Element* player, CTypedPtrArray<CPtrArray, Element*>& params) {
    params.RemoveAll();
    // Stores plain pointers to elements that stay in the page; they are usable only as long as
    // those elements exist.
    return eachFileParam(player, [&](Element* param) { params.Add(param); });
}

void formatSource(Element* element) {
    if (element) ZynSourceFormatter::format(element);
}

}  // namespace elb

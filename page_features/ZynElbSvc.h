// CZynElbSvc: the e-learning page service, built over one page for one operation. A page is
// a SCORM 1.2 content object when it carries the SCORM version META (NAME "SCORM_VERSION",
// CONTENT "1.2"), the SCORM API script and the start and end statements of the SCORM
// communication in BODY's load and unload handlers.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

class Document;
class Element;

class CZynElbSvc {
public:
    static constexpr const char16_t* kVersionMetaName = u"SCORM_VERSION";
    static constexpr const char16_t* kVersion = u"1.2";
    static constexpr const char16_t* kInit = u"ZynSCOInit();";
    static constexpr const char16_t* kInitZero = u"ZynSCOInit(0);";
    static constexpr const char16_t* kExit = u"ZynSCOExit();";
    // The product folder that holds the SCORM API script.
    static constexpr int kScriptFolder = 39;

    // document: not owned; null allowed (every operation then answers false).
    explicit CZynElbSvc(Document* document) : doc_(document) {}
    virtual ~CZynElbSvc() = default;
    CZynElbSvc(const CZynElbSvc&) = delete;
    CZynElbSvc& operator=(const CZynElbSvc&) = delete;

    // enable true: puts the version META, the SCORM API script and the handler statements
    // in place ("ZynSCOInit(0);" with initZero, else "ZynSCOInit();", first in the load
    // handler, replacing the other form; "ZynSCOExit();" last in the unload handler); true
    // when all three are in place. enable false: removes the version METAs, the SCORM API
    // script and the three statements (a handler left without statements is removed);
    // true. False without a document.
    bool enableSCORM(bool enable, bool initZero);
    // True when the page carries the version META ("1.2"), the SCORM API script, a start
    // statement in the load handler and the end statement in the unload handler.
    bool isSCORMEnabled() const;

    // Builders. Each makes the element, appends it as the last child of the parent (null:
    // the BODY) and answers it; null without a document, when the element cannot be made or
    // the append fails (the new element is then deleted).
    Element* addRootDiv(Element* parent, const CString& id);
    // TABLE > TBODY > rows x (TR > columns x TD); answers the TABLE. A row that cannot be
    // completed removes the whole TABLE (null); without a TBODY the bare TABLE is answered.
    Element* addTableElement(Element* parent, int rows, int columns);
    Element* addSpanElement(Element* parent);
    Element* addImgElement(Element* parent);
    Element* addInputElement(Element* parent);
    Element* addObjectElement(Element* parent);
    Element* addBrElement(Element* parent);
    // A PARAM under the object with NAME and VALUE.
    Element* addObjectParam(Element* object, const CString& name, const CString& value);

    // Setters: the attribute (upper case; lower case in a well-formed page) gets the value
    // as it stands; a null element is ignored.
    void setSpanID(Element* element, const CString& id);
    void setObjectID(Element* element, const CString& id);
    void setImgSrc(Element* element, const CString& src);
    void setInputType(Element* element, const CString& type);
    void setInputName(Element* element, const CString& name);
    void setInputValue(Element* element, const CString& value);
    void setObjectClassID(Element* element, const CString& classId);
    // The size in decimal. A negative size means nothing to a page and writes nothing.
    void setObjectWidth(Element* element, int width);
    void setObjectHeight(Element* element, int height);

    // The TD at column of the TR at row of the element's first TBODY (else of the element
    // itself); TH cells are not counted. Null when there is none. A negative row or column
    // throws CInvalidArgException.
    Element* getTableCellElement(Element* element, int row, int column) const;
    // ALIGN / VALIGN of that cell when it exists (negative positions throw as above).
    void setTableCellAlignment(Element* element, int row, int column, const CString& align);
    void setTableCellValignment(Element* element, int row, int column, const CString& valign);

    // The core scripts of the three kinds, referenced from the product's script folder.
    bool insertElqScriptCore();
    bool insertEllScriptCore();
    bool insertEltScriptCore();
    bool insertElqScriptCode(const CString& text);
    bool insertEltScriptCode(const CString& text);
    bool insertElqScriptData(const CString& text);
    bool insertEltScriptData(const CString& text);

    // Handler statements (exact comparison; a statement is never doubled, adding it again
    // moves it). Click: put last / taken out (a handler left empty is removed).
    bool addOnclickEventActionData(Element* element, const CString& statement);
    void setInputOnclickAction(Element* element, const CString& statement);
    void deleteOnclickEventActionData(Element* element, const CString& statement);
    // BODY load handler: put last. BODY unload handler: put first.
    bool addEltOnloadEventData(const CString& statement);
    bool addEltOnunloadEventData(const CString& statement);

    // Product sub-folders of the core scripts within folder kScriptFolder, and their files.
    static constexpr int kElqSubFolder = 119;
    static constexpr int kEllSubFolder = 118;
    static constexpr int kEltSubFolder = 117;
    static constexpr const char16_t* kElqCoreName = u"ZynQuestion80.js";
    static constexpr const char16_t* kEllCoreName = u"ZynELLec80.js";
    static constexpr const char16_t* kEltCoreName = u"ZynELTest80.js";

private:
    Element* addElement(Element* parent, int elementId);
    void setAttr(Element* element, const char16_t* upperName, const CString& value) const;
    // The page address of a script file of the product's script folder (sub-folder -1:
    // the folder itself); empty when the folder is unknown.
    static CString scriptSource(int subFolder, const char16_t* fileName);

    bool switchOn(bool initZero);
    bool switchOff();

    Document* doc_;
};

// Recognisers of the elements of an e-learning page. Only the player-object test looks at
// the element's kind; the NAME tests take an element of any kind; null is none of them.
namespace elb {

constexpr const char16_t* kPlayerId = u"ZYN_eLBPlayer";

bool isELLPlayerObject(const Element* element);
bool isELLPlayerButton(const Element* element);
bool isELTStartButton(const Element* element);
bool isELTCheckButton(const Element* element);
bool isELTButton(const Element* element);
bool isSCODoneButton(const Element* element);
bool isSCOSuspendButton(const Element* element);
bool isSCOButton(const Element* element);
// A SCORM button or a test button (not the player's buttons).
bool isELBButton(const Element* element);

// The player's file parameters: its direct PARAM children with a VALUE whose NAME begins
// with "ZYN_MOVIE_ARRAY", or begins with "ZYN_TAG_ARRAY" and ends with ".image", ".movie" or
// ".url" (without case). The VALUEs, resp. the PARAMs; out is emptied first; answers the
// count (0 for anything but the player object).
int getXferSubjectValueArray(const Element* player, CStringArray& values);
int getFixupSubjectParamArray(const Element* player, CTypedPtrArray<CPtrArray, Element*>& params);
// Re-formats the element's source text (tag case and line breaks of its subtree).
void formatSource(Element* element);

}  // namespace elb

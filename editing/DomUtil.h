// DomUtil: the editing toolbox over one page. It is bound to a Document (and, where CSS
// matters, to the page's CCSSDataManager, which may be null) and offers the editing
// commands, queries and small tree edits of the editor: selection commands, wrapping and
// unwrapping, character formatting, alignment, indent and direction, Delete, Backspace and
// copy, tag deletion, insertion at the caret, Enter, and the table operations on a cell
// matrix. It keeps no selection and no history: each operation reads the document's
// selection, caret and elements and the toolkit's options when it runs, changes the tree
// and returns. It never refreshes the views; the caller does.
//
// Callers build one on the stack for one operation; the host keeps one per document.
// The toolbox owns its cell matrix and nothing else: the document, the CSS manager and
// every node passed in belong to the caller.
//
// Conventions of every member: null nodes, elements and documents and empty strings give
// false, null, 0, -1 or an empty string as each member says, and nothing changes. Element
// kinds are ElementIDDef ids. Every removal of a node from the page goes through
// deleteVfxRO (which clears what depends on the node first) or the virtual deleteNodes.
//
// The members are defined in the editing/DomUtil*.cpp files, one file per family.
#pragma once

#include "editing/VozAdoUtTblOption.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

#include <cstddef>
#include <string>
#include <vector>

class CCSSDataManager;
class CRule;
class CZynScrSlideShowData;
class DocumentFragment;
struct DesignTemplateAreas;
class DomUtTblMatrix;
namespace dom {
class Range;
}

class DomUtil : public DomUtBase {
public:
    // The per-node step that selectFunc runs over the selection. The "can" steps change
    // nothing: they collect the nodes the step would act on.
    enum funcId {
        FUNC_ADD_INDENT = 1,
        FUNC_REMOVE_INDENT = 2,
        FUNC_CAN_ADD_INDENT = 4,
        FUNC_CAN_REMOVE_INDENT = 8,
        FUNC_ALIGN = 16,
        FUNC_CAN_ALIGN = 32,
        FUNC_LARGER_FONT = 64,
        FUNC_SMALLER_FONT = 128,
        FUNC_MODIFY_FONT = 256,
        FUNC_DIR_ATTR = 512,
    };

    // An alignment request: the value written (V) and the cell attribute (K) it goes to.
    enum dom_align {
        ALIGN_CLEAR_VERTICAL = 0,    // V empty, K "VALIGN"
        ALIGN_CLEAR_HORIZONTAL = 1,  // V empty, K "HALIGN"
        ALIGN_LEFT = 2,              // "left", "HALIGN"
        ALIGN_CENTER = 4,            // "center", "HALIGN"
        ALIGN_RIGHT = 8,             // "right", "HALIGN"
        ALIGN_TOP = 16,              // "top", "VALIGN"
        ALIGN_MIDDLE = 32,           // "middle", "VALIGN"
        ALIGN_BOTTOM = 64,           // "bottom", "VALIGN"
    };

    // The alignment of a table or block that getAlign reads and changeAlign writes.
    enum DomUtTblAlign {
        TBLALIGN_NONE = 0,
        TBLALIGN_DIV_LEFT = 1,    // left through a wrapping DIV
        TBLALIGN_DIV_RIGHT = 2,   // right through a wrapping DIV
        TBLALIGN_CENTER = 4,      // a CENTER, or a DIV ALIGN "center"
        TBLALIGN_LEFT = 8,        // ALIGN "left" on the element itself
        TBLALIGN_RIGHT = 16,      // ALIGN "right" on the element itself
    };

    // Where a table edit goes relative to a cell.
    enum DomUtTblDir {
        TBLDIR_RIGHT = 1,  // after its column
        TBLDIR_LEFT = 2,   // before its column
        TBLDIR_ABOVE = 4,  // before its row
        TBLDIR_BELOW = 8,  // after its row
    };

    // The loop direction of a data-bound table (INNERLOOPDIRECTION).
    enum DomUtTblLoopDir {
        LOOPDIR_NONE = 0,
        LOOPDIR_VERTICAL = 1,
        LOOPDIR_HORIZONTAL = 2,
    };

    // ===== Construction and settings =========================================================

    // Binds the toolbox to the page and its CSS manager (null allowed), makes an empty cell
    // matrix and reads the font-size option (COptionEngineer::fontSizeStyle) once.
    explicit DomUtil(Document* document, CCSSDataManager* cssManager = nullptr);
    virtual ~DomUtil();
    // A copy shares the document and the CSS manager and copies the flags, the table options
    // and absUrl. It never shares the cell matrix: a copy gets a new empty one, and
    // assignment keeps the target's own.
    DomUtil(const DomUtil& other);
    DomUtil& operator=(const DomUtil& other);

    void setCssMgr(CCSSDataManager* cssManager);
    CCSSDataManager* getCssMgr() const { return cssManager; }
    void setAbsUrl(const CString& url);

    // ===== Element predicates (a null element gives false) ===================================

    bool isHiddenInput(Element* element) const;
    bool isIPTitleDiv(Element* element) const;
    bool isZynElement(Element* element) const;
    bool isDiaryItem(Element* element) const;
    bool isTableLayout(Element* element) const;
    bool isELQuestionnaireElement(Element* element) const;
    bool isELLectureElement(Element* element) const;
    bool isELTestElement(Element* element) const;
    bool isFlashContentsObject(Element* element) const;
    bool isRollOverLink(Element* element) const;
    // Positioned absolutely by its inline style; false without a CSS manager.
    bool isLayoutDiv(Element* element) const;
    bool isSlideShowDiv(Element* element, CZynScrSlideShowData* data) const;
    bool isSlideShowDiv(Element* element) const;
    bool isRemovableDiv(Node* node) const;
    bool isWebCameraImg(Node* node) const;
    bool canCopy(Node* node) const;

    // ===== Nearest-element searches (from the node up; a null node: the caret's) ============

    Element* getNearestParagraph(Node* node) const;
    int getNearestPARAGRAPH(Node* node) const;
    Element* isLayoutDivExist(Node* node) const;
    Element* isCssDivExist(const CString& property, Node* node) const;
    Element* getRollOverImg(Node* node) const;
    Element* getRollOverLink(Node* node) const;

    // ===== CSS queries (false or null without a CSS manager) =================================

    bool IsStyleValueDefined(Element* element, CString property, CString value) const;
    bool getCssDiv(Element* element, const CString& property, CString& value,
                   bool existenceOnly) const;
    CRule* getCssDivRule(Element* element, const CString& property) const;

    // ===== Collectors (fill the caller's array, answer its final size) =======================

    int getHiddenInput(ZynElementArray& list, Element* under) const;
    int getAdvancedAttrElement(ZynElementArray& list, Node* node) const;
    int getSlideShowDiv(ZynElementArray& list, Node* node) const;
    int getAllAreaElement(Element* map, ZynElementArray& list) const;

    // ===== Small tree edits ==================================================================

    bool deleteEmptyLink(Node* node);
    bool removeEmptyAttributeElement(Node* node);
    void deleteLogicalElements(Node* root, bool includeRoot, const int* ids, int count);
    void copyAdvancedAttribute(Element* from, Element* to);
    bool setIndentation(Element* element, const std::u16string& indent);
    // Parses markup into a new fragment of the page (the caller owns it until it inserts
    // it); null without a document.
    DocumentFragment* createSubTree(const char16_t* html, unsigned length) const;
    // An element of the kind with the children it needs (DomUtBase::createSubTree).
    Element* createSubTree(int elementId) const;

    // ===== HEAD, form, map and camera wrappers over the part helpers =========================

    bool createTitleString(CString& title, Node* scope) const;
    Element* setDocumentTitle(const CString& title, bool overwrite, Node* scope);
    Element* getDocumentTitle(CString& title, bool compact, Node* scope) const;
    bool setPI(const std::u16string& text, const std::u16string& root);
    std::u16string getPI() const;
    Element* setMeta(const std::u16string& attrName, const std::u16string& key,
                     const std::u16string& content, Element* head);
    Element* setMetaEx(const std::u16string& attrName, const std::u16string& key,
                       const std::u16string& content, bool first, Element* head,
                       bool createHead);
    std::u16string getMeta(const std::u16string& attrName, const std::u16string& key,
                           Element* head) const;
    Element* setMetaKeyWords(const std::vector<std::u16string>& words);
    std::vector<std::u16string> getMetaKeyWords() const;
    Element* setMetaDescription(const std::u16string& text);
    std::u16string getMetaDescription() const;
    Element* setBase(const CString& value, const CString& attrName, Node* scope);
    bool getBase(CString& value, const CString& attrName, Node* scope) const;
    Element* setBaseTarget(const CString& target, Node* scope);
    bool getBaseTarget(CString& target, Node* scope) const;
    Element* setBaseURL(const CString& url, Node* scope);
    bool getBaseURL(CString& url, Node* scope) const;
    Element* setIsIndex(const std::u16string& prompt, Element* head);
    bool hasRssLink(const CString& href, const CString& title, const CString& type,
                    Node* scope) const;
    Element* setRssLink(const CString& href, const CString& title, const CString& type,
                        bool replace, Node* scope);
    bool removeRssLink(const CString& href, const CString& title, const CString& type,
                       Node* scope);
    Element* getMapElement(const CString& name, bool create, Node* start) const;
    bool checkRadioButton(Element* input, bool checked, const CString& name);
    bool getSubjectAddress(const CString& href, CString& address, CString& subject,
                           CString& rest) const;
    int getLinkHref(CStringArray& out, bool unique, Node* scope) const;
    int getInputId(CStringArray& out, bool unique, Node* scope) const;
    int getEncType(CStringArray& out, bool unique, Node* scope) const;
    bool getWebCameraImgId(Node* node, CString& id) const;

    // ===== Static string and path functions ==================================================

    static constexpr std::size_t npos = std::u16string::npos;
    // Lower- / upper-case the text in place (full Unicode simple case mapping); answer 0.
    static int MakeLower(std::u16string& text);
    static int MakeUpper(std::u16string& text);
    // The index of the last occurrence of the character; npos when absent.
    static std::size_t LastChar(const std::u16string& text, char16_t c);
    static std::size_t LastYen(const std::u16string& text);    // the backslash
    static std::size_t LastSharp(const std::u16string& text);  // "#"
    // The existing local path lies below the root folder and every component below the root
    // is spelled with the exact case the file system has.
    static bool checkPath(const std::u16string& path, const std::u16string& root);

    // ===== Link text =========================================================================

    // The text that stands for a link, made from its HREF.
    CString get_href_value_as_link_text_basetag(Element* anchor, unsigned codePage) const;

    // ===== Selection commands ================================================================

    Node* selection(Node* node, int offset, int length, bool flag);
    Node* selection(Node* start, int startOffset, Node* end, int endOffset, bool flag);
    bool selectAll(bool doSelect, Element* root);
    bool selectAllEx(bool doSelect, Element* root);
    bool selectFunc(funcId id, ZynNodeArray& changed, Node** common, bool descendAll,
                    int elementId, bool splitEdges, dom_align align, bool useCenter,
                    Element* model, Element* removeModel);
    bool selectFunc(funcId id, bool descendAll, int elementId, bool splitEdges, dom_align align,
                    bool useCenter, Element* model, Element* removeModel);
    bool selectionFunction(ZynNodeArray& changed, Node* node, Node* start, Node* end, funcId id,
                           bool descendAll, int elementId, dom_align align, bool useCenter,
                           bool create, Element* model, Element* removeModel);
    bool selectionFunction(Node* node, Node* start, Node* end, funcId id, bool descendAll,
                           int elementId, dom_align align, bool useCenter, bool create,
                           Element* model, Element* removeModel);
    bool canInsertElementToSelection(Element* element) const;
    bool canInsertElementToSelection(int elementId) const;
    // The nearest node holding both ends of the first selection (its node when the ends
    // share one); null without a selection, so that callers fall back on the caret.
    Node* getCommonParent() const;
    bool canSetDirAttrToMultiSelectedCells(const std::u16string& dir) const;
    bool setDirAttrToMultiSelectedCells(const std::u16string& dir);
    bool canSetDirAttrToSelectedElements(const std::u16string& dir) const;
    bool setDirAttrToSelectedElements(const std::u16string& dir);
    bool replaceStringEx(const char16_t* text, bool record, Document::Selection* selection);
    bool replaceStringEx(const char16_t* text, bool record);
    bool replaceStringEx(const char16_t* text, bool record, dom::Range& range);
    Node* deleteSelection(int& offset, bool setCursor, bool cleanRollOvers, bool cleanLayoutDivs);
    void handleRollOverSelection();

    // ===== Wrapping and unwrapping the selection =============================================

    Element* insertTag2Selection(int elementId, bool setCursor);
    Element* insertTag2Selection(Element* element, bool setCursor);
    bool insertToContainedNode(Node* node, Element** wrapper, Node** replaced,
                               Node** replacement, Node* start, Node* end, bool breakBlocks);
    bool insertToContainedNode(Node* node, Element** wrapper, Node* start, Node* end,
                               bool breakBlocks);
    Element* createPara2Selection(int blockId, bool setCursor);
    Node* deleteTagFromSelection(int elementId, bool setCursor);
    Node* deleteTagFromSelection(Element* element, bool setCursor);
    bool deleteFromContainedNode(Node* node, int elementId, Node** start, Node** end);

    // ===== Character formatting ==============================================================
    // The per-node steps take a Node: the selection walk hands them text nodes as well as
    // elements (a text is wrapped or joined to the formatting element before it).

    int setFontSize(Element* font, int step, bool allowRemove);
    static bool canRemoveFontSizeAttr(Element* font);
    int getBaseFontSize(Element* element) const;
    bool largerFontLocal(Node* node, int elementId, int& size, bool create);
    bool smallerFontLocal(Node* node, int elementId, int& size, bool create);
    bool changeFontSize(Element* element, int step, int elementId);
    bool changeChildFontSize(Element* element, int step, int elementId);
    bool breakFontSize(Element* element, int step, int elementId, Node* caret, int offset);
    bool changeBigSmall(Node* node, int step);
    bool modifyFontLocal(Node* node, int elementId, Element* model, bool create,
                         Element* removeModel);
    bool modifyChildFont(Element* element, int elementId, Element* model, Element* removeModel,
                         bool create);
    bool modifyFont(Element* model, Element* removeModel);
    bool largerFont();
    bool smallerFont();
    // colour: red in the low byte, then green, then blue (COLORREF).
    void setOrRemoveColor(Element* element, const CString& attrName, unsigned long colour);

    // ===== Alignment, indent and text direction ==============================================
    // A null node means the selection, or the caret without one. `found` (may be null) takes
    // the element aligned; when aligning took that element out of the page (an undone CENTER,
    // an emptied DIV) it takes the element that now holds the content. With `apply` false
    // nothing changes: only `found` is filled. `noToggle` false removes a value that is
    // already there (a second press undoes the first).

    bool chgAlign(dom_align align, bool useCenter, Node** found, bool apply, Node* node,
                  int offset);
    bool chgAlignLocal(Node* node, dom_align align, bool useCenter, Node** found, bool apply,
                       bool noToggle);
    bool changeAlign(Element* element, DomUtTblAlign align, bool useCenter);
    DomUtTblAlign getAlign(Element* element) const;
    bool chgIndent(bool add, Node* node, int offset);
    bool addIndentLocal(Node* node, bool apply, Node* last);
    bool removeIndentLocal(Node* node, bool apply, Node* last);
    bool setDirAttr(Element* element, const std::u16string& dir);
    bool canSetDirAttr(const Element* element) const;

    // ===== Delete, Backspace, dependent objects and copy =====================================

    bool deleteByKey(bool backspace, bool unused);
    // Deletes the node from the page after clearing what depends on it (roll-over images,
    // layout DIV effects, slide-show scripts, image titles, as the clean-up flags allow).
    void deleteVfxRO(Node* node);
    bool resetRO(Element* img, bool flag);
    void deleteLayoutDiv(Element* div);
    void deleteSlideShowDiv(Element* div);
    bool assignUniqueLayerID(Element* element);
    Element* copyLayoutDiv(Element* div);
    Node* copySelection();

    // ===== Tag deletion ======================================================================

    bool deleteHandle(bool apply, bool withContent, Node* node, int offset, Node* target,
                      bool deep, bool dropParent);
    bool canDelete(Node* node, int offset, Node* target);
    bool _moveToNext(Node* next, Node* source, bool apply);
    bool _moveToPrev(Node* previous, Node* source, bool apply);
    bool _moveChildToNext(Node* to, Node* source, Node* first, Node* last, bool apply);
    bool _moveChildToPrev(Node* to, Node* source, Node* first, Node* last, bool apply);

    // ===== Insertion at the caret ============================================================
    // A null position means the caret (or the selection, where the member treats one).

    Element* insertTag(int elementId, bool setCursor, bool flag, Node* position, int offset);
    Element* insertTag(Element* element, bool setCursor, bool flag, Node* position, int offset);
    Element* insertEspTag(int elementId, bool setCursor, bool flag, Node* position, int offset);
    Element* insertEspTag(Element* element, bool setCursor, bool flag, Node* position,
                          int offset);
    Element* insertTagWithCData(int elementId, const char16_t* text, bool setCursor, bool flag,
                                Node* position, int offset);
    Element* insertTagWithCData(Element* element, const char16_t* text, bool setCursor,
                                bool flag, Node* position, int offset);
    Element* insertTagToBody(int elementId, bool atStart, bool setCursor, bool flag);
    Element* insertTagToBody(Element* element, bool atStart, bool setCursor, bool flag);
    void insertNodeEx(Node* position, int offset, int value, Node* node, bool setCursor,
                      bool flag1, bool flag2);
    void insertNode(Node* position, int offset, int value, Node* node, bool setCursor,
                    bool flag);
    int insertCharHandling(const CString& text, int replaceObject, bool flag,
                           Text::SpaceMode mode);
    Node* getInsertedSubTree(const char16_t* html, unsigned length, Node** position,
                             int& offset, Node** first, Node** last, Element** body,
                             Element** head, bool deleteSel, bool wrapAtCaret, int startKind,
                             int scopeKind);
    Node* getInsertedHeadSubTree(const char16_t* html, unsigned length, Node** position,
                                 int& offset, Node** first, Node** last, Element** head,
                                 int startKind);
    Node* getInsertedBodySubTree(const char16_t* html, unsigned length, Node** position,
                                 int& offset, Node** first, Node** last, Element** body,
                                 int startKind);
    Node* insertSubTree(const char16_t* html, unsigned length, int startKind, bool setCursor,
                        bool copyHead, bool copyBodyAttributes);
    // listKind -1: the list's own kind.
    bool listCheck(Element* list, int listKind);
    Node* removeTextTag(int elementId, Node* node, int offset, int endOffset, bool setCursor);
    Node* removeTextTagEx(int elementId, bool setCursor, Node* node, int offset);
    Element* createParagraph(int elementId, bool setCursor, Node* position, int offset);
    Node* getROverCursorPos(Node* node, int& offset) const;

    // ===== Enter =============================================================================

    bool EnterHandling(bool shift, bool paragraphOnEnter, bool setCursor);

    // ===== Tables: matrix, spans and queries =================================================

    int getColSpan(Element* cell) const;
    int getRowSpan(Element* cell) const;
    int getColSpanAndFix(Element* cell);
    int getRowSpanAndFix(Element* cell);
    void setColSpan(Element* cell, int n);
    void setRowSpan(Element* cell, int n);
    Element* getTableElement(Node* node) const;
    Element* getNearestTABLETag(Node* node) const;
    Element* getNearestTDTag(Node* node) const;
    Element* getTBodyElement(Node* node, bool option) const;
    Element* getTBodyElement(Node* node) const;
    Element* getChildTBodyElement(Element* table) const;
    Element* getNthTr(Node* node, int n) const;
    Element* nextTdNode(Node* node, int col, int rowIndex, bool nodeIsRow);
    // The cell of the current matrix at (col, row); the node is not used.
    Element* TdNode(Node* node, int col, int row);
    int getTableRowCount(Element* element, bool rebuild);
    int getTableColCount(Element* element, bool rebuild);
    int getTableRowPos(Element* cell, bool rebuild);
    int getTableColPos(Element* cell, bool rebuild);
    // x takes the cell's left column, y its top row.
    bool getRowColPoint(Node* node, CPoint* point);
    int getAllNodeOfRows(int firstCol, int count, Node* node, ZynNodeArray& out,
                         bool skipContinued);
    // rect takes inclusive grid coordinates (left, top, right, bottom).
    bool isRectangle(ZynNodeArray& cells, Node** topLeft, CRect* rect, bool& fullWidth,
                     bool& fullHeight);
    bool isRectangle(ZynNodeArray& cells, Node** topLeft, CRect* rect);

    // Cell sizes: the digits of the value make the number, every other character the unit.
    int getSize(const std::u16string& value, CString& unit) const;
    int getCellWidth(Element* element, CString& unit) const;
    int getCellHeight(Element* element, CString& unit) const;
    CSize getCellSize(Element* element, CString& widthUnit, CString& heightUnit) const;
    void setCellSize(Element* element, const CSize& size, const CString& widthUnit,
                     const CString& heightUnit);

    // Blank cells.
    bool InsertToBlankCell2Src(Element* cell);
    bool InsertToBlankCell(Element* cell, int withSpace);
    void insertToBlankCell(Node* node);

    // Tables that other parts of the product put into pages.
    bool isLinkMenuTable(Node* node) const;
    int getWPGSlide(ZynElementArray& list, Node* node) const;
    int getWPGThumbTable(ZynElementArray& list, Node* node) const;
    int getWPGAlbumTable(ZynElementArray& list, Node* node) const;
    int getDiaryTable(ZynElementArray& list, Node* node) const;
    bool isWPGSlide(Element* element) const;
    bool isWPGThumbTable(Element* element) const;
    bool isWPGAlbumTable(Element* element) const;
    bool isDiaryTable(Element* element) const;
    Element* isWPGSlideExist(Node* node) const;
    Element* isWPGThumbTableExist(Node* node) const;
    Element* isWPGAlbumTableExist(Node* node) const;
    Element* isDiaryTableExist(Node* node) const;

    // ===== Tables: rows and columns ==========================================================

    void insertCols(Node* node, int count, DomUtTblDir dir, bool flag);
    void insertRows(Node* node, int count, DomUtTblDir dir, bool flag);
    bool breakCol(Node* node, DomUtTblDir dir, bool flag);
    bool breakRow(Node* node, DomUtTblDir dir, bool flag);
    bool breakTableByCol(Node* node, DomUtTblDir dir, bool flag);
    bool breakTableByRow(Node* node, DomUtTblDir dir, bool flag);
    void splitCols(Node* node, int n, DomUtTblDir dir, bool setCursor);
    void splitRows(Node* node, int n, DomUtTblDir dir, bool flag);
    bool selectCols(Node* node);
    bool selectRows(Node* node);
    void splitTable(Node* node, DomUtTblDir dir);

    // ===== Tables: repair, cell kinds, classes, copy and paste, captions, loops ==============

    Element* formatTable(Node* node);
    Element* changeCellType(int fromKind, int toKind, Element* cell);
    bool changeTopRow(bool toHeader, Node* table, bool allRows);
    // classes: exactly ten names (table, TH, bottom row, odd row, even row, first cell,
    // last cell, odd place, even place, any other cell).
    bool attachTableStyleClass(Node* table, CStringArray& classes);
    bool removeAllTableClass(Node* node, const CString& tableClass,
                             const CStringArray& cellClasses);
    bool removeAllTableClass(Node* node);
    bool IsTblTopCol(Node* table, Node* cell, bool check);
    bool IsTblBottomRow(Node* table, Node* cell, bool check);
    bool IsTblOddRow(Node* table, Node* cell, bool check);
    bool IsTblEvenRow(Node* table, Node* cell, bool check);
    bool IsTblLeftCol(Node* table, Node* cell, bool check);
    bool IsTblRightCol(Node* table, Node* cell, bool check);
    bool IsTblOddCol(Node* table, Node* cell, bool check);
    bool IsTblEvenCol(Node* table, Node* cell, bool check);
    // rect: inclusive grid coordinates.
    Element* copyMultiCell(Node* cell, CRect rect, bool cut);
    Element* copyMultiCellAndGetSize(bool cut, CRect* rect);
    Element* copyMultiCell(bool cut);
    Element* copyCols(Node* node);
    Element* copyRows(Node* node);
    bool canPasteRowCol(Node* table, Node* clipTable, bool rows, const CRect& cells);
    bool canPasteRow(Node* table, Node* clipTable, const CRect& cells);
    bool canPasteCol(Node* table, Node* clipTable, const CRect& cells);
    bool pasteCols(Node* node, Node* clip, DomUtTblDir dir, bool flag, const CRect& rect);
    bool pasteRows(Node* node, Node* clip, DomUtTblDir dir, bool flag, const CRect& rect);
    bool replaceCell(Node* table, Node* clip, const CRect& cells, bool setCursor);
    Element* getCaption(Node* node, bool& top, CString& text) const;
    Element* getCaption(Node* node, bool& top) const;
    void insertCaption(Node* node, std::u16string text, DomUtTblDir dir, bool keepText);
    void deleteCaption(Node* node, bool withContent, bool setCursor);
    void removeCaption(Node* node);
    DomUtTblLoopDir getInnerLoopDirection(Node* node) const;
    int getInnerLoopStartIndex(Node* node) const;
    int getInnerLoopEndIndex(Node* node) const;
    bool setInnerLoopStartIndex(Node* node, int index);
    bool setInnerLoopEndIndex(Node* node, int index);

    // ===== Tables: merging ===================================================================

    bool PrepareMerge(Node* target, Node* firstSource);
    bool mergeCols(Node* node, int count, DomUtTblDir dir, bool setCursor);
    bool mergeRows(Node* node, int count, DomUtTblDir dir, bool setCursor);
    bool mergeColRow(Node* cell, int cols, int rows, bool setCursor);
    bool canMergeCell();
    bool mergeCell();

    // ===== Tables: deleting, creating and inserting ==========================================

    void deleteRows(Node* node, bool withContent, bool setCursor, bool otherWay,
                    bool lastRowDeletesTable);
    void deleteCols(Node* node, bool withContent, bool setCursor, bool otherWay, bool unused);
    bool deleteMultiCell(bool byRows, ZynNodeArray& cells, bool withContent);
    void deleteTable(Node* node, bool withContent, bool setCursor);
    bool removeEmptyTr(Node* node);
    Element* createAUTable(int rows, int cols, Node** firstCell);
    Element* createTable(int rows, int cols, Node** firstCell);
    Element* createTable(int rows, int cols);
    Element* insertTable(int rows, int cols, bool setCursor, Node* at, int offset);

    // ===== Layout parts ======================================================================
    // A layout part is a block put into a page from a part file: a top element whose ID
    // begins with "ZYN_LPT" holding members whose IDs begin with "ZYN_LP_T", "ZYN_LP_C",
    // "ZYN_LP_P", "ZYN_LP_H" or "ZYN_LP_F" ("ZYN_LP_H0" is its date line, "ZYN_LP_F0" its
    // category line). A top ID ending in "M" is a managed part. Parts standing in a page
    // several times are told apart by a numbering suffix, "_CN" + the time stamp
    // "%y%m%d%H%M%S" of the numbering (then a same-second counter, then a sequence
    // number), on the top and its members, and by an A named "CN" + the same digits as the
    // top's first child. Times are the local time of ZynPlatform::now().

    // Replaces the part `target` by the part of the file at `path` (its charset detected),
    // carrying the old part's member contents over; with `keepNumbering` the old suffix is
    // kept (or the new part numbered afresh with `sequence`, `dateText` and `category`).
    // False, page unchanged, for a free-layout page, a null or non-element target, a file
    // that cannot be read or one without BODY.
    bool setLayoutParts(Node* target, CString& path, bool unused, bool keepNumbering,
                        int sequence, const CString& dateText, const CString& category);
    void setLayoutPartsElement(Element* oldPart, Element* newBody, const CString& suffix,
                               bool unused, bool fixDates);
    // Numbers the parts under `root` afresh (unnumbered managed tops only; the run stops
    // with false at the first other top, the earlier ones keeping their numbers). True
    // when at least one part was numbered; false with the option layoutPartIdsEnabled off.
    bool setID(Node* root, bool setDate, int sequence, const CString& dateText,
               const CString& category);
    // Renumbers the numbered managed parts under the root / in the markup.
    void resetID(Node* root, int sequence);
    CString resetID(CString& markup);
    // Numbers the unnumbered parts of a dropped subtree with `stamp`; unless `keepStamp` a
    // top takes the current time, a second stamp within one second getting a counter.
    void ChangeID(Node* node, const CString& stamp, Document* document, bool keepStamp);
    // Writes the date line of a managed part / of a diary box.
    bool setManagedPartsDateAndTime(Element* part);
    void setDiaryDateAndTime(Element* part);

    // ===== Design templates ==================================================================
    // A design template gives a page its frame: its element's ID begins with
    // "ZYN_LAYOUTTABLE_" (or "_ZYN_LAYOUTTABLE_"; case ignored) and the rest is its name.

    // The first template element under the root in the order of the ID search (an element
    // root limits the search; any other node, or null, searches the whole page), or null.
    Element* getDesignTemplate(Node* root) const;
    bool isDesignTemplate() const;
    // The page template's name in its own case; empty when the page has none.
    CString getDesignTemplateInfo();
    // Puts the template file of the wizard's layout record (a CZynTmplWzLayoutXmlData::
    // CLayoutItem) on the page, keeping the page's own areas: they take the places of the
    // template's areas of the same ID in the new frame; a file without template removes the
    // page's, unpacking its areas in front of it. Then the template's logo is converted and
    // its images copied (into the open site's folders with toSite, else the temporary
    // folder) and the page's images pointed at them. allowFreeLayout counts only on a page in
    // free-layout input mode. keepExtraAreas: contents of page areas the template lacks are
    // kept, wrapped, at the end of the contents area. The id "unchange" keeps the page as it
    // is (true). False, with the page untouched, for a null record, an empty id or path, a
    // page template of the other form, a file that cannot be read or has no BODY, and a
    // template without contents area for a page without template; true once applied or
    // removed, or when neither side has a template. The views are the caller's to refresh.
    bool setDesignTemplate(void* layoutItem, bool allowFreeLayout, bool toSite, bool keepExtraAreas);

    // ===== HEAD and BODY carried out and back ================================================
    // The HEAD's standard content (BASE, TITLE, LINK, STYLE, META, scripts and server-script
    // elements) stays where it is; its other elements, with the comments and texts that
    // follow each, are the user's extra markup.

    // Appends a LINK (ID, REL "stylesheet", HREF) to the HEAD; false for an empty id or
    // href. A LINK of the same ID already there is not looked for.
    bool setThemeCssFile(CString& id, CString& href);
    // A detached deep copy of the HEAD (the caller deletes it), null without HEAD.
    Element* copyHeadAttribute();
    // A new detached BODY with the page BODY's presentation attributes (BACKGROUND, BGCOLOR,
    // TEXT, LINK, VLINK, ALINK) that are set; null without BODY.
    Element* copyBodyAttribute();
    // The markup of the HEAD's extra content; empty when there is none.
    CString readHtmlFromHead();
    // Puts the markup's top-level nodes into the HEAD, parsed. Without scriptsOnly the old
    // extra content goes first and every node the HEAD may hold is appended; with it only
    // scripts are taken and html is given back what was left. The answer names the tags of
    // the nodes the HEAD cannot hold (joined by ","), which are not inserted.
    CString writeHtmlToHead(CString& html, bool scriptsOnly);

    // ===== Layout-part helpers (also used by the design templates) ===========================

    bool _moveElementBToBeforeA(Element* a, Element* b, bool wrap);
    bool _checkTagID(const CString& id) const;
    bool _isSameID(const std::u16string& newId, const std::u16string& oldId) const;
    CString _extractCN(const CString& id) const;
    CString _getElementTime(Node* node) const;
    bool _isBlankElement(Element* element) const;
    bool _insertDivElement(Element* area);
    // Resizes the old member's images to the width of the new member's first image.
    void _fixupImageSize(Element* oldMember, Element* newMember);
    // True when the element's text is NOT a date line (either written form).
    bool _checkDate(Element* element) const;
    void _fixDate(Element* element);
    bool _setText(Element* element, const CString& text);
    static bool _isNumber(const CString& text);
    // The text of a part or template file, its charset detected as a page's is (a byte
    // order mark, the file's own declaration, the content). False when it cannot be read.
    static bool readLayoutFileText(const CString& path, std::u16string& text);

    // ===== Fields ============================================================================
    // The clean-up flags of deleteVfxRO (all true after construction).
    bool cleanLayoutDivs = true;
    bool cleanRollOvers = true;
    bool cleanSlideShowDivs = true;
    bool cleanIPTitleDivs = true;  // acts only with a non-empty absUrl
    // Font-size options, read from COptionEngineer::fontSizeStyle at construction.
    bool absoluteFontSize = false;    // SIZE written absolute ("%d")
    bool fontSizeByBigSmall = false;  // larger and smaller through BIG and SMALL
    // Table options, set by the toolbox's owner.
    CVozAdoUtTblOption tblOption;
    bool fillBlankCells = false;
    bool fillBlankCellsWithSpace = false;
    // The page's absolute URL, handed to the image-title clean-up.
    CString absUrl;

protected:
    // ---- construction helpers -------------------------------------------------------------
    Element* createTableElementByID(unsigned elementId) const;

    // ---- virtual cell sizes (CZynTableLayoutUtil replaces them with laid-out sizes) ------
    virtual bool getRealCellSize(Element* cell, CSize& size) const;
    virtual int getRealCellHeight(Element* cell) const;
    virtual int getRealCellWidth(Element* cell) const;

    // ---- layout parts ---------------------------------------------------------------------
    void _swapIDElementOfLayoutParts(const std::u16string& family, Element* oldPart,
                                     Element* newBody, const CString& suffix, bool unused,
                                     bool fixDates);
    void _setTopIDElementOfLayoutParts(Element* newBody, const CString& suffix);

    // ---- design templates -----------------------------------------------------------------
    // Converts a template's logo file into a format the page shows, path then naming the
    // converted file; false when it cannot (CZynElemFunc::convertImageFormat). Virtual so
    // that a derived toolbox may convert otherwise.
    virtual bool convertTemplateLogo(CString& path) const;
    // The areas of a template (or page) under root (null: the whole page).
    void findDesignTemplateAreas(DesignTemplateAreas& areas, Element* frame, Node* root) const;
    // The table-form steps: the new frame, holding the page's areas, replaces the page's
    // (or takes the page's content when it has none; false without a contents area), and
    // the page's frame is unpacked when the file has none. The fragment is discarded.
    bool applyTableTemplate(DesignTemplateAreas& fresh, DesignTemplateAreas& page,
                            DocumentFragment* fragment, Element* pageBody, bool keepExtraAreas,
                            bool variant);
    void removeTableTemplate(DesignTemplateAreas& page, bool keepExtraAreas);
    // The free-layout steps, placing through the CSS data manager: the new header is made as
    // tall as the page's (the template's later areas moving down by the difference); the
    // page's origin is where its contents began.
    void fitFreeTemplateHeader(DesignTemplateAreas& fresh, DesignTemplateAreas& page, Element* templateBody);
    void findFreeTemplateOrigin(DesignTemplateAreas& page);
    // The template's areas receive the children of the page's, the page's free elements
    // move along with the contents area and the template goes under them; a page without
    // template keeps its content after the template's. False without "ZYN_LAYOUT_END".
    bool applyFreeTemplate(DesignTemplateAreas& fresh, DesignTemplateAreas& page, DocumentFragment* fragment,
                           Element* templateBody, Element* pageBody);
    // Keeps the contents area (without its ID) and the free DIVs, and drops the frame.
    void removeFreeTemplate(DesignTemplateAreas& page);
    // Wraps the area's contents and appends the wrapper to the contents area; false when
    // there is no contents area or nothing to keep.
    bool keepAreaInContents(Element* area, Element* contents);
    // The logo and spacer images of the template at templatePath, for the IMGs under body.
    void supplyDesignTemplateImages(const CString& templatePath, bool toSite, Element* body);

    // ---- character formatting -------------------------------------------------------------
    std::u16string _convertFontAttrSizeToStyleSize(const std::u16string& size) const;
    bool _changeFontSize(Node* node, int elementId, int step, int& size, bool create);

    // ---- Delete and Backspace -------------------------------------------------------------
    bool _deleteOnSel(bool unused);
    bool _deleteOnCursor(bool backspace);
    bool _mergeBlockAfter(Element* block);
    bool _mergeBlockBefore(Element* block);
    bool _moveBlockCursor(Element* block, bool backspace, bool inside);
    Node* _setSafeLayoutCursor(Node* from, bool backward);
    bool _isEmptyNode(Node* node, bool blockToo) const;
    bool _isEmptyNode(Node* node) const;
    bool _isEmptyBlock(Element* element) const;
    bool _isLineElement(Node* node) const;
    bool _canMergeBlock(Element* block) const;
    Node* _skipEmptyText(Node* node, bool backward) const;

    // ---- insertion ------------------------------------------------------------------------
    Element* SpecialLI(Element* item);
    Node* getInsertPoint(int& offset, bool deleteSel);

    // ---- Enter ----------------------------------------------------------------------------
    Element* breakLi(Element* block, Node* node, int offset, bool setCursor, int blockKind);
    bool EnterHandlingLi(Node* node, int offset, bool shift, bool setCursor, int itemKind);
    bool EnterHandlingBreak(Node* node, int offset, bool shift, bool paragraphOnEnter,
                            bool setCursor);
    bool EnterHandlingBr(Node* node, int offset, bool shift, bool paragraphOnEnter,
                         bool setCursor);
    Element* createEmptyBreakNode();
    // After Enter: a caret at an element the layout does not show moves into a text there (a
    // new empty one when none stands beside it), where typed text stays.
    void keepCaretForTyping();

    // ---- tables ---------------------------------------------------------------------------
    void createMatrix(Element* start, bool fix);
    Element* getNextCursorPos(Node* cell, int col, int row);
    int getBorderSize(Element* table) const;
    int getCellSpacingSize(Element* table, CString& unit) const;
    int getCellPaddingSize(Element* table, CString& unit) const;
    int getSpacingSize(Element* table, bool withSpacing) const;
    void setCellWidth(Element* element, int n, const CString& unit);
    void setCellHeight(Element* element, int n, const CString& unit);
    Element* copyTable(Element* table, bool deep) const;
    Element* copyTr(Element* row, bool deep) const;
    Element* copyCell(Element* cell, bool deep, bool dropSize, bool dropSpans) const;
    bool adjustTableSize(Element* table, CSize size);
    bool adjustTableSizeForParent(Element* table, Element* cell);
    bool adjustInnerImage(Element* cell, CSize size);
    bool mergeColsLocal(Node* node, int span, DomUtTblDir dir, bool setCursor, bool swap);
    bool mergeRowsLocal(Node* node, int span, DomUtTblDir dir, bool setCursor, bool swap);
    bool canMergeCellLocal(Node** topLeft, CRect* rect);
    bool moveTDData(Node* from, Node* to, bool atStart);
    void removeInvalidTD(Element* cell);
    Element* createTableCols(int count, Node** firstCell);
    Element* insertTableLoc(Node* at, int offset, int value, int rows, int cols,
                            Node** firstCell, bool setCursor);
    Element* insertTableSelection(int rows, int cols, bool setCursor);
    // deleteVfxRO, and when the caret's node left the page with the node, the caret goes
    // where the node stood (its former parent at its former index).
    void deleteKeepingCaret(Node* node);
    // Puts the children of `holder` at (parent, index), in a new P under BODY.
    void moveContentOutOfTable(Node* holder, Node* parent, int index, bool setCursor);
    // With the caret on `element`: to its child's place in the parent, else to the end of
    // `last`, else to the start of `fallback`.
    void keepCaretOff(Element* element, Node* last, Node* fallback);

    // The cell matrix of the row group last built by createMatrix; owned.
    DomUtTblMatrix* cellMatrix = nullptr;
    // The page's style sheets; not owned, may be null.
    CCSSDataManager* cssManager = nullptr;

private:
    // ---- tables ---------------------------------------------------------------------------
    // Builds the matrix of the cell's row group and finds the cell's top-left slot in it;
    // false when the matrix does not hold the cell.
    bool placeCellInMatrix(Element* cell, int& top, int& left);
    // The cell that `node` is in and the cell's table; a cell standing outside any table is
    // cleaned away and null comes back.
    Element* cellInTable(Node* node, Element*& table);

    // ---- collectors -----------------------------------------------------------------------
    void _getAdvancedAttrElement(ZynElementArray& list, Node* node) const;
    int getVfxDiv(ZynElementArray& list, Node* node) const;
    int getRollOverImage(ZynElementArray& list, Node* node) const;

    // ---- selection commands ---------------------------------------------------------------
    // The leaf test of canInsertElementToSelection: every leaf from `start` up to `last`
    // (within `boundary`) lies inside an element of the kind or has no place for it.
    bool _isSelected(const Element* element, Node* start, Node* boundary, Node* last,
                     bool selectedOnly) const;
    // The DIR test of canSetDirAttrToSelectedElements.
    bool _isUnderDirAttribute(const std::u16string& dir, Node* start, Node* boundary,
                              Node* last, bool selectedOnly) const;

    // ---- wrapping -------------------------------------------------------------------------
    bool _deleteElementEx(Node* node, int startOffset, int endOffset, int elementId);
    Element* _isAttrExistIgnoreBreak(Element* model, Node* node, bool includeSelf,
                                     bool ignoreBreak) const;

    // ---- direction ------------------------------------------------------------------------
    bool _setDirAttr(Element* element, const std::u16string& name, const std::u16string& value);
    bool _canSetAttribute(const Element* element, const std::u16string& name,
                          const std::u16string& value) const;
    bool _changeDirAttr(Node* node, int elementId, Element* model, bool create,
                        Element* removeModel);
    bool _changeDirAttrInChildElements(Element* element, int elementId, Element* model,
                                       Element* removeModel, bool create);

    // ---- copy of the selection ------------------------------------------------------------
    Node* copyNodesInSelection(bool setCursor, Node* target, bool adapt, bool keepSameKind);
    bool _copyNodeInSelection(Node* target, Node* node, Node* start, Node* end, bool adapt,
                              bool keepSameKind);
    Node* copySelectedNodes(Node* node, Node* start, Node* end);
    Node* _copySelectedNodes(Node* node, Node* start, Node* end);

    // ---- Enter ----------------------------------------------------------------------------
    void LiBreak(Node* item, bool setCursor, int itemKind);

    // ---- tables ---------------------------------------------------------------------------
    bool _HasTblTarget(Node* table, Node* cell);
};

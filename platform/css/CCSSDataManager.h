// The style data of a page. A page's manager holds the style sheets of its STYLE elements
// and, through one manager each, the files that its LINK elements (REL="stylesheet") and
// @import rules name, resolved against the page's BASE or location. It answers which rules
// style an element (cascade of CSS 2.1: priority, specificity, order; media "all" and
// "screen"; the inline style above every rule), lists class and id names, and lets rules be
// found, changed, added and saved: embedded sheets go back into their STYLE elements, linked
// files are written whole or not at all.
//
// Three layers: CCSSDMgrCore holds sheets and writes them, CCSSDMgr adds edit transactions
// (EditStart, then EditEndOk or EditEndCancel), CCSSDataManager adds the page: its elements,
// the linked sheets, the queries and the editors. Rules, property tables and resolved styles
// handed out stay valid until the next Update (and, for resolved styles, until the next call
// of the same query).
#pragma once

#include "platform/css/CCSSStyleSheet.h"
#include "platform/css/CPropertyTable.h"
#include "platform/css/CssFileIO.h"
#include "platform/dom/Node.h"
#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

#include <memory>
#include <string>
#include <vector>

class CCSSDataManager;
class CWnd;
class CZynDocumentAdapter;
class Document;
class Element;

// The class names of a page's style sheets.
class CClassArray {
public:
    struct Item {
        CString name;  // with its period: ".note"
    };
    const std::vector<Item>& GetClassList() const { return items_; }
    int GetCount() const { return static_cast<int>(items_.size()); }

private:
    friend class CCSSDataManager;
    std::vector<Item> items_;
};

class CCSSDMgrCore {
public:
    CCSSDMgrCore() = default;
    virtual ~CCSSDMgrCore();
    CCSSDMgrCore(const CCSSDMgrCore&) = delete;
    CCSSDMgrCore& operator=(const CCSSDMgrCore&) = delete;

    // The address of this manager's data: the page's location, or the file of a linked
    // sheet. Rules of this manager's own sheets carry this same object.
    const CAddressName* GetAddressName() const { return &address_; }

    // The sheets this manager holds itself: a page's STYLE elements in order, or the one
    // sheet of a linked file.
    int GetStyleSheetCount() const { return static_cast<int>(sheets_.size()); }
    CCSSStyleSheet* GetStyleSheet(int index) const;
    // The sheet holding the rule, when it is one of this manager's own.
    bool OwnsRule(const CRule* rule) const;

    // A linked file: its local path and encoding; whether it was read (a missing file, or
    // one of a page whose manager leaves linked files unread, gives an empty sheet that is
    // not read, and that Save writes nowhere when it was left unread).
    CString GetFilePath() const { return filePath_; }
    bool IsLoaded() const { return loaded_; }
    const zyncss::FileEncoding& GetFileEncoding() const { return encoding_; }

    // Some sheet changed since it was read or last saved.
    bool IsModified() const;

    // Writes the data back. For a linked sheet: its file (path null) or the file at path,
    // through a temporary file and a rename; an address that is no local file, a file read
    // with characters lost, or text the encoding cannot hold give false and nothing is
    // written. For a page: every changed embedded sheet goes into its STYLE element and
    // every changed linked file is written. True when everything was written.
    virtual bool Save(const char16_t* path = nullptr);

    // The id names ("#main") of the rules, in order of appearance, each once.
    const CStringArray* GetIdArray();

protected:
    struct OwnSheet {
        std::unique_ptr<CCSSStyleSheet> sheet;
        NodeRef element;          // the STYLE element of an embedded sheet
        std::u16string source;    // the text it was read from or last written as
        std::u16string media;     // MEDIA of the STYLE (or LINK) element, lower case
    };

    // Every sheet whose rules count for the queries, in cascade order, with its media.
    struct CascadeEntry {
        CCSSStyleSheet* sheet = nullptr;
        std::u16string media;
    };
    virtual std::vector<CascadeEntry> cascade() const;
    // The class (".name") or ID ("#name") selectors of the cascade's style rules, each once,
    // in the order met.
    std::vector<std::u16string> selectorNames(zyncss::SimpleSelector::Kind kind) const;
    bool saveFile(const char16_t* path);
    // Re-reads the sheet of a linked file.
    void loadFile(const CString& address, const std::u16string& linkCharset);

    CAddressName address_;
    std::vector<OwnSheet> sheets_;
    CString filePath_;
    std::u16string linkCharset_;
    zyncss::FileEncoding encoding_;
    bool loaded_ = false;
    // Whether style-sheet files are read: a linked sheet's own (loadFile) and, for a page's
    // manager, those of the sheets the page links (its linked managers take the setting over).
    bool readsFiles_ = true;
    CStringArray idArray_;
};

class CCSSDMgr : public CCSSDMgrCore {
public:
    // Starts an edit: the sheets' texts are remembered so that EditEndCancel can put them
    // back. Transactions do not nest: a second EditStart starts over.
    void EditStart();
    bool IsEditing() const { return editing_; }
    // Ends the edit and keeps the changes: embedded sheets are written into their STYLE
    // elements, the page is marked modified and, unless quiet, told of the style change.
    // False when an embedded sheet could not be written (its element changed meanwhile).
    bool EditEndOk(int flags, CWnd* parent, bool quiet);
    // Ends the edit and puts the sheets back as they were at EditStart (the sheets that
    // changed are read again, so their old rule pointers are no longer valid).
    void EditEndCancel(int flags);

    // Sets one property of a rule of this manager to a value given as number and unit
    // (kind CSSVALUE_NUMBER) or as text (CSSVALUE_TEXT). For image properties a bare
    // address becomes url(...). Answers the rule, or null when the rule is not this
    // manager's, the id is unknown or the value cannot be written.
    CRule* ChangeRuleValue(CRule* rule, int propertyId, const CString& text, double number, int kind);

protected:
    // Writes changed embedded sheets into their elements; false when one could not be.
    virtual bool commitEmbedded();
    virtual void notifyChange(bool quiet);

private:
    bool editing_ = false;
    std::vector<std::u16string> snapshot_;
};

class CCSSDataManager : public CCSSDMgr {
public:
    // Kinds of DoEdit and getEditRule.
    enum EditKind { Edit_Attrib = 0, Edit_Element = 1, Edit_ID = 2, Edit_Class = 3 };
    // Results of DoEdit.
    enum EditResult { COMPLETE_CANCEL = 0, COMPLETE_NOCHANGE = 1, COMPLETE_DATACHANGED = 2 };

    // A page's manager over the host's adapter (not owned); reads the page at once.
    explicit CCSSDataManager(CZynDocumentAdapter* adapter);
    // Whether a page's manager reads the files of the sheets the page links and imports. A
    // caller that reads those files itself, each from a file it holds open, leaves them
    // Unread: each is held as an empty sheet, as a missing file is, while the page's own style
    // data (its STYLE elements and attributes, its LINK HREFs and @import addresses) is read
    // as ever.
    enum class LinkedFiles { Read, Unread };

    // A page's manager over a document and its location (a local path or URL); docRoot:
    // the folder its root-relative references start from (CZynDocumentAdapter::getDocRoot).
    CCSSDataManager(Document* document, const CString& location, const CString& baseHref = CString(),
                    const CString& docRoot = CString(), LinkedFiles linkedFiles = LinkedFiles::Read);
    ~CCSSDataManager() override;

    CZynDocumentAdapter* GetAdapter() const { return adapter_; }
    Document* GetDocument() const;
    // The manager of the page this linked sheet belongs to; null for a page's manager.
    CCSSDataManager* GetParentManager() const { return parent_; }
    // The folder root-relative references of the page and of its sheets start from (the
    // adapter's CZynDocumentAdapter::getDocRoot); empty when the page has none.
    CString docRoot() const;

    // Reads the page's style data again: its STYLE and LINK elements, the files they and
    // their @import rules name. flag 0 keeps linked sheets already read (and their
    // unsaved changes); any other flag reads every file again.
    void Update(int flag);

    // The manager of the sheet at this address: this one, or one of the page's linked or
    // imported sheets; null when the page has none there.
    CCSSDataManager* GetManagerByAddress(const CString& address);
    // The linked and imported sheets, in the order they were found.
    int GetLinkedManagerCount() const { return static_cast<int>(linked_.size()); }
    CCSSDataManager* GetLinkedManager(int index) const;

    // Reads one more style-sheet file (and what it imports) as a linked sheet of the page,
    // for URL listing and saving; it takes no part in the cascade and is dropped by the
    // next Update. Nothing when it is already one of the page's sheets.
    void addLinkedSheet(const CString& address);

    // Rules by selector over every sheet of the page, in cascade order.
    std::vector<CRule*> FindRules(const CString& selector) const;
    // Adds a style rule to the page's last STYLE element (a STYLE element is made in HEAD
    // when the page has none) and writes it there. Null for a bad selector or declarations.
    CRule* AddRule(const CString& selector, const CString& declarations);
    // Removes a rule of one of the page's sheets (written back like any change).
    bool RemoveRule(CRule* rule);

    // Queries. The element's "defined style": every property that rules matching the
    // element, or its inline style, give it, each with the rule that wins; the inline style
    // is a rule with an empty selector. Null (and *table null) when nothing styles it.
    CRule* getDefinedStyle(Element* element, CPropertyTable** table);
    // The style resolved for the element: its defined style and what it inherits. pseudo
    // and flags are reserved (pass "" and 0).
    CRule* QueryStyle(const CString& pseudo, Element* element, int flags);
    // Fills the table with the element's defined and inherited properties and lists every
    // rule that gives it one, in cascade order. False when no rule does.
    bool QueryAllInheritedStyle(Element* element, CPropertyTable& table, std::vector<CRule*>& rules);

    // Presentational attributes and the CSS that overrides them.
    CString GetOverwritePropertyName(Element* element, const CString& attribute) const;
    CString GetOverwritePropertyNameIfStyleDefined(Element* element, const CString& attribute);
    bool GetOverwritePropertyNameAndValueIfStyleDefined(Element* element, const CString& attribute, CString& name,
                                                        CString& value);
    // Does the element's defined style give the property (or the property standing for an
    // attribute of that name) this value (compared ignoring case)?
    bool IsOverwritePropertyDefined(Element* element, const CString& property, const CString& value);

    // Class names (".note") and ids ("#main") of the page's rules, each once, in order.
    std::vector<std::u16string> GetClasses() const;
    std::vector<std::u16string> GetIds() const;
    CClassArray* GetClassArrayPointer();

    // Editors. They run as dialogs through the installed UI handler (ZynUi): the request's
    // kind is the member's name, `in` carries "selector" and "style" (the declarations as
    // text) and more, and the handler answers IDOK with a new "style" (and "selector").
    int DoEdit(Element* element, int editKind, const CString& selector, const CString& text, bool flag,
               int page);
    int EditRuleDlg(CRule* rule, int flags);
    bool ShowRuleEditorDlg();
    CString createRuleEditorDlg(unsigned& kind, unsigned type, bool& confirmed, const CString& tag);
    CString exportStyleAttrDlg(unsigned& kind, unsigned type, bool& confirmed, Element* element,
                               bool styleAttributeOnly);
    int EditStyleAttribute(Element* element, int& page, const CString& text, bool extended);
    // The rule that an edit of that kind would change for the element: selector text when
    // given, else the element's type, "#id" or ".class". count gets how many rules have that
    // selector; with create a missing rule is added to the page; searchLinked looks in
    // linked sheets too. Null when there is none.
    CRule* getEditRule(int& count, Element* element, int editKind, const CString& text, bool create,
                       bool searchLinked);
    void SetAdvancedStyleSettingFlag(int flag) { advancedFlag_ = flag; }
    int GetAdvancedStyleSettingFlag() const { return advancedFlag_; }

    // Re-formatting (CssFormat.h). The automatic switch is the user's option, kept here for
    // the editors; the indent is the number of spaces per level.
    void SetAutoFormatFlag(bool on) { autoFormat_ = on; }
    bool GetAutoFormatFlag() const { return autoFormat_; }
    void SetIndent(int indent) { indent_ = indent < 0 ? 0 : indent; }
    int GetIndent() const { return indent_; }
    // Re-formats the page's embedded style sheets and writes them into their STYLE
    // elements; with includeLinked the linked and imported sheets too (in memory, written
    // by Save). Answers how many sheets changed. Rules handed out before are no longer
    // valid for the sheets that changed.
    int ReformatDocument(bool includeLinked);

    bool Save(const char16_t* path = nullptr) override;

protected:
    std::vector<CascadeEntry> cascade() const override;
    bool commitEmbedded() override;
    void notifyChange(bool quiet) override;

private:
    friend class CCSSControl;

    // A linked sheet's manager.
    CCSSDataManager(CCSSDataManager* parent, const CString& address);

    struct Source {
        bool linked = false;
        NodeRef element;            // STYLE or LINK
        int sheetIndex = -1;        // embedded: index into sheets_
        CCSSDataManager* manager = nullptr;  // linked
        std::u16string media;
    };
    // Resolved styles handed out, kept until the next call of the same query.
    struct Resolved {
        std::unique_ptr<CRule> style;
        std::unique_ptr<CPropertyTable> table;
        std::unique_ptr<CRule> inlineRule;
    };

    // For CCSSControl and CCSSStyleAdapter.
    CString pageBase() const { return baseAddress(); }
    CCSSStyleSheet* sheetOfElement(const Element* style) const;
    // Writes the page's changed STYLE elements and marks the page modified.
    bool commitPage();
    // Puts a linked sheet back to a text (its rules are read again).
    void restoreSheet(const std::u16string& text, bool modified);
    void init();
    CString baseAddress() const;
    CCSSDataManager* linkManager(const CString& address, const std::u16string& charset, bool reload);
    void loadImports(CCSSStyleSheet* sheet, const CString& base, int depth, bool reload);
    void appendCascade(std::vector<CascadeEntry>& out, CCSSStyleSheet* sheet, const CString& base,
                       const std::u16string& media, int depth) const;
    CCSSDataManager* importedManager(const CRule* import, const CString& base) const;
    CCSSDataManager* managerOfRule(const CRule* rule);
    CString baseOfSheet(const CCSSStyleSheet* sheet) const;

    // Offers the declarations of every matching rule (and the inline style) to the table.
    void collect(Element* element, CPropertyTable& table, std::vector<CRule*>* rules, bool inheritedOnly,
                 std::unique_ptr<CRule>* inlineRule);
    void addInherited(Element* element, CPropertyTable& table, std::vector<CRule*>* rules,
                      std::vector<std::unique_ptr<CRule>>& inlineRules);
    std::unique_ptr<CRule> styleOf(const CPropertyTable& table) const;
    CCSSStyleSheet* embeddedSheet(bool create);
    CString selectorFor(Element* element, int editKind, const CString& text) const;

    CZynDocumentAdapter* adapter_ = nullptr;
    std::unique_ptr<CZynDocumentAdapter> ownAdapter_;
    CCSSDataManager* parent_ = nullptr;
    std::vector<Source> sources_;
    std::vector<std::unique_ptr<CCSSDataManager>> linked_;
    // During Update: the linked managers read before, offered for reuse.
    std::vector<std::unique_ptr<CCSSDataManager>>* previous_ = nullptr;
    Resolved defined_;
    Resolved queried_;
    std::vector<std::unique_ptr<CRule>> inheritedInline_;
    CClassArray classArray_;
    int advancedFlag_ = 0;
    bool autoFormat_ = false;
    int indent_ = 4;
};

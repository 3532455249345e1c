// The records of the layout catalogues: a theme groups designs, a design groups layouts,
// and each of them may declare shared parts (page fragments with a fixed element id that
// every page of the layout carries). ZynStdLayoutType tells where an entry was read from.
// The catalogue subclasses (CSS and HTML layouts) add the lists of children.
#pragma once

#include "platform/windows/Arrays.h"
#include "platform/windows/CString.h"

// Sources of catalogue entries, used as a bit set.
enum ZynStdLayoutType : unsigned {
    STDLAYOUT_NONE = 0,
    STDLAYOUT_PRODUCT = 1,            // product folder 90, shared by both catalogues
    STDLAYOUT_PRODUCT_CSS = 2,        // product folder 86
    STDLAYOUT_PRODUCT_HTML = 4,       // product folder 88
    STDLAYOUT_USER = 16,              // product folder 89; shared parts the user registers
    STDLAYOUT_USER_CSS = 32,          // product folder 85
    STDLAYOUT_USER_HTML = 64,         // product folder 87
    STDLAYOUT_EXTERNAL_CSS = 512,     // installed external material packages
    STDLAYOUT_EXTERNAL_HTML = 1024,
    STDLAYOUT_SITE = 8192,            // an item taken from the current site's top page
    STDLAYOUT_USER_MASK = 0x70,
};

// One shared part. Ids compare exactly (case-sensitive).
class CSTDShareId {
public:
    CSTDShareId(const CString& id, const CString& name, const CString& desc,
                const CString& ownerThemeId, const CString& ownerDesignId,
                const CString& ownerLayoutId, ZynStdLayoutType layoutType);
    virtual ~CSTDShareId() = default;

    CString getId() const { return id; }
    CString getName() const { return name; }
    CString getDesc() const { return desc; }
    CString getShareType() const { return shareType; }
    ZynStdLayoutType getLayoutType() const { return layoutType; }
    void setShareType(const CString& type) { shareType = type; }
    void setFragment(const CString& markup) { fragment = markup; }
    const CString& getFragment() const { return fragment; }
    const CString& getOwnerThemeId() const { return ownerThemeId; }
    const CString& getOwnerDesignId() const { return ownerDesignId; }
    const CString& getOwnerLayoutId() const { return ownerLayoutId; }
    void setOwnerThemeId(const CString& id_) { ownerThemeId = id_; }
    void setOwnerDesignId(const CString& id_) { ownerDesignId = id_; }
    void setOwnerLayoutId(const CString& id_) { ownerLayoutId = id_; }
    bool isSameId(const CSTDShareId* other) const { return other && other->id == id; }
    bool isSameId(const CString& other) const { return other == id; }
    // A new record (the caller owns it); the fragment only with withFragment.
    CSTDShareId* clone(bool withFragment) const;

private:
    CString id;
    CString fragment;
    CString name;
    CString desc;
    CString ownerThemeId;
    CString ownerDesignId;
    CString ownerLayoutId;
    CString shareType;
    ZynStdLayoutType layoutType;
};

using CSTDShareIdArray = CTypedPtrArray<CPtrArray, CSTDShareId*>;

// What the three levels have in common: the theme they belong to, their texts, and their
// shared parts, which they own (deleted with them). The catalogue readers fill the fields
// directly.
class CStdLayoutEntry {
public:
    CStdLayoutEntry() = default;
    virtual ~CStdLayoutEntry();
    CStdLayoutEntry(const CStdLayoutEntry&) = delete;
    CStdLayoutEntry& operator=(const CStdLayoutEntry&) = delete;

    CString getThemeId() const { return themeId; }
    CString getName() const { return name; }
    CString getDesc() const { return desc; }
    CString getGroupName() const { return groupName; }
    CSTDShareIdArray* getSharedItemArray() { return &sharedItems; }

    CString themeId;
    CString name;
    CString desc;
    CString groupName;
    CSTDShareIdArray sharedItems;
};

class CStdLayoutTheme : public CStdLayoutEntry {};

class CStdLayoutDesign : public CStdLayoutEntry {
public:
    CString getDesignId() const { return designId; }
    CString getPreviewPath() const { return previewPath; }

    CString designId;
    CString previewPath;
};

class CStdLayoutLayout : public CStdLayoutEntry {
public:
    CString getDesignId() const { return designId; }
    // Pages built from the layout carry it as the BODY element's id.
    CString getLayoutId() const { return layoutId; }
    CString getPreviewPath() const { return previewPath; }

    CString designId;
    CString layoutId;
    CString previewPath;

protected:
    // Gives a copy the ids, preview and texts (not the shared parts), as clone does.
    void copyTextsInto(CStdLayoutLayout& copy) const {
        copy.themeId = themeId;
        copy.designId = designId;
        copy.layoutId = layoutId;
        copy.previewPath = previewPath;
        copy.name = name;
        copy.desc = desc;
        copy.groupName = groupName;
    }
};

// One entry of the template chooser's list (the caller owns the entries).
class CStdLayoutUserItem {
public:
    CStdLayoutUserItem(bool isCss, const CString& htmlFilePath, const CString& title,
                       const CString& desc, const CString& previewFilePath)
        : htmlFilePath(htmlFilePath), desc(desc), title(title),
          previewFilePath(previewFilePath), css(isCss) {}

    CString getHTMLFilePath() const { return htmlFilePath; }
    CString getTitle() const { return title; }
    CString getDesc() const { return desc; }
    CString getPreviewFilePath() const { return previewFilePath; }
    bool isCss() const { return css; }

private:
    CString htmlFilePath;
    CString desc;
    CString title;
    CString previewFilePath;
    bool css;
};

using CStdLayoutUserItemArray = CTypedPtrArray<CPtrArray, CStdLayoutUserItem*>;

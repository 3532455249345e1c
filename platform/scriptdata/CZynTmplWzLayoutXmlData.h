// CZynTmplWzLayoutXmlData: the template wizard's layout catalogue: the page layouts the
// wizard and the quick bar offer, each with its design templates in table and in
// free-layout form.
//
// The catalogue is a small XML file of our own, "layouts.xml" in product folder
// kProductFolder (CVykCommon::getProductFolder), read with pugixml:
//
//   <layouts>
//     <layout id="unchange" wizard="yes" quickBar="no" name="Keep the layout"
//             listText="..." description="..." thumbnail="..."
//             table="table/unchange.html" div="div/unchange.html"/>
//   </layouts>
//
// Every attribute is optional (absent: empty). The two switches say whether the wizard
// and the quick bar list the layout ("yes", any case). Template and thumbnail paths that
// are relative are taken relative to the catalogue file's folder. A file that is missing
// or not well formed gives an empty catalogue (isLoaded false).
#pragma once

#include "platform/windows/CObject.h"
#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"

class CZynTmplWzLayoutXmlData {
public:
    static constexpr int kProductFolder = 63;
    static constexpr const char16_t* kFileName = u"layouts.xml";

    class CLayoutItem : public CObject {
    public:
        CLayoutItem() = default;
        ~CLayoutItem() override = default;
        CLayoutItem(const CLayoutItem&) = default;
        CLayoutItem& operator=(const CLayoutItem&) = default;

        CString id;                 // the layout id ("unchange": keep the page's layout)
        CString wizardSwitch;       // "yes": the wizard lists it
        CString quickBarSwitch;     // "yes": the quick bar lists it
        CString name;               // second text of its list entry
        CString listText;           // first text of its list entry
        CString description;
        CString thumbnailPath;
        CString tableTemplatePath;  // the design template in table form
        CString divTemplatePath;    // the design template in free-layout form
    };

    // Loads "layouts.xml" of the product folder.
    CZynTmplWzLayoutXmlData();
    // Loads the file at the path.
    explicit CZynTmplWzLayoutXmlData(const CString& path);
    virtual ~CZynTmplWzLayoutXmlData();
    CZynTmplWzLayoutXmlData(const CZynTmplWzLayoutXmlData&) = delete;
    CZynTmplWzLayoutXmlData& operator=(const CZynTmplWzLayoutXmlData&) = delete;

    bool isLoaded() const { return loaded_; }

    // Iteration in catalogue order; null at the end.
    CLayoutItem* GetHeadItem();
    CLayoutItem* GetNextItem();

private:
    void load(const CString& path);

    CObList items_;  // of CLayoutItem*, owned
    POSITION pos_ = nullptr;
    bool loaded_ = false;
};

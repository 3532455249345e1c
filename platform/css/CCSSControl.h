// The url() references of a page's style data and of the style sheets it links, as lists of
// URL objects that link rewriting reads, marks and hands back. GetUrls lists them; the
// caller sets on each object a new URL and an action; SetUrls writes the new references
// into the page (STYLE elements, STYLE attributes, LINK HREFs) and into the linked files.
//
// Two sets: (links 0, urls 1) lists the url() references (images, fonts, ...) of the page's
// STYLE elements and STYLE attributes and of every linked or imported sheet; (links 1,
// urls 0) lists the references to style sheets (LINK HREFs and @import addresses). The
// owner of a reference is the page (its path as given) or the sheet file that holds it.
#pragma once

#include "platform/css/CssFileIO.h"
#include "platform/windows/CString.h"

#include <map>
#include <string>
#include <vector>

class CCSSDataManager;
class SiteIF;

// One url() reference.
class CCSSUrlObject {
public:
    CString absUrl;       // the referenced file, resolved against its owner (a path or URL)
    CString writtenUrl;   // the reference as written
    CString ownerPath;    // the page or style sheet that holds it
    int linkValue = 0;    // 1 for a reference to a style sheet, else 0
    CString newUrl;       // the new address of the referenced file
    CString newRelUrl;    // the new reference as it is to be written (empty: computed)
    CString newOwnerPath; // where the owner will be (empty: where it is)
    int action = 0;       // CCSSControl::action_*
    int type = 0;         // CCSSControl::Type_*
    // Where the reference stands, for SetUrls.
    int ownerKind = 0;
    int ownerIndex = 0;
    int refIndex = 0;
};

class CCSSControl {
public:
    // What SetUrls does with an object.
    enum Action {
        action_nop = 0,               // nothing
        action_auto_updatenow = 1,    // write newRelUrl, or the reference from the (new) owner to newUrl
        action_auto_updatelater = 2,  // the same, for references held by a style sheet file
        action_change = 3,            // write newRelUrl (newUrl when it is empty)
        action_changepath = 4,        // write the reference from the (new) owner to absUrl
    };
    // Kinds of reference.
    enum Type {
        Type_Url = 0,        // url() in a style sheet
        Type_Import = 1,     // @import
        Type_Link = 2,       // HREF of a LINK naming a style sheet
        Type_StyleAttr = 3,  // url() in a STYLE attribute
    };

    // The references of the page of `manager`, or, without one, of the file at `path` (a
    // style sheet, or a page read for the call). path is the owner path of the page's own
    // references. cssPath, when given, names one more style sheet counted as linked.
    std::vector<CCSSUrlObject> GetUrls(CCSSDataManager* manager, const CString& path, int links, int urls,
                                       const CString& cssPath);
    // Writes the references marked with an action. Objects must come from GetUrls over the
    // same data, unchanged since then; an object whose reference is no longer where it was
    // is skipped. set: 0 for the first set, 1 for the second. excludeExternal: leave
    // references to other machines alone. Linked files are written whole or not at all
    // (to newOwnerPath when every object of the file names the same one); references held
    // by a page read from a file (no manager) are not written back. Answers how many
    // references were rewritten.
    int SetUrls(SiteIF* site, CCSSDataManager* manager, const CString& path, const std::vector<CCSSUrlObject>& objects,
                int set, int excludeExternal, int cssOption, int reserved);
    // The same for the page's own style data only (no linked files).
    std::vector<CCSSUrlObject> miniGetUrls(CCSSDataManager* manager, int links, int urls);
    int miniSetUrls(SiteIF* site, CCSSDataManager* manager, const std::vector<CCSSUrlObject>& objects, int set);

    // The reference an object's action writes; empty for action_nop.
    static CString newReference(const CCSSUrlObject& object);

private:
    // A sheet's text as SetUrls last wrote it at a place.
    struct Written {
        CString owner;
        std::u16string text;
        zyncss::FileEncoding encoding;
    };
    // The text SetUrls last wrote at `out` for the sheet `owner`, when the file there (or
    // the current write run's pending file) still holds it.
    bool writtenBefore(const CString& owner, const CString& out, std::u16string& text,
                       zyncss::FileEncoding& encoding) const;

    std::map<std::u16string, Written> written_;  // by the local path written
};

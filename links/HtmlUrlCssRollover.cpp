// The page rewriter's style-sheet URL sets and roll-over targets: filling them, offering
// their URLs to the adders, and new names for pasted roll-overs whose names clash with
// those of the destination page.
#include "links/HtmlUrlManipulator.h"

#include "platform/css/CCSSBaseEngineer.h"
#include "platform/css/CCSSDataManager.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/dom/NodeCast.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/domutil/DomUtBaseCore.h"
#include "platform/scriptdata/CZynEnumObj.h"
#include "platform/scriptdata/CZynRollOverStatus.h"
#include "platform/scriptdata/CZynRollOverSvc.h"
#include "platform/scriptdata/CZynUnqObj.h"
#include "platform/site/ZOZUtil.h"

#include <memory>
#include <utility>

// ---- Style sheets -----------------------------------------------------------------------

int CHtmlUrlManipulator::enumCssUrls(const CString& path) { return enumVirtualCssUrls(path, CString()); }

// Runs in a fixed order: the alternate-sheet switch first, then both sets are listed, then each
// object goes to the adder. When the switch was turned on it is still on at return, so
// restoreAlternateStyleSheet has to follow once the URLs have been read.
int CHtmlUrlManipulator::enumVirtualCssUrls(const CString& path, const CString& cssPath) {
    CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(false);
    if (css_ && document_) {
        // A page that links alternate sheets has their references read too: the switch is on
        // while the library lists them, and put back by restoreAlternateStyleSheet.
        bool linksAlternate = false;
        if (Element* head = document_->getHEADElement(nullptr, false)) {
            ZynElementArray links;
            // The whole rel value is compared without regard to case, so "Alternate Stylesheet"
            // counts too. One such LINK in the head settles it.
            DomUtBase(document_).getElementByTagId(links, EID_LINK, false, head);
            for (Element* link : links)
                if (link && CString(link->getAttribute(u"rel")).CompareNoCase(u"alternate stylesheet") == 0) {
                    linksAlternate = true;
                    break;
                }
        }
        if (linksAlternate && engineer) {
            // Saved only on the first switch-on. With the host's value false, a second enumeration
            // before the restore would otherwise read back the true set below and save that as the
            // host's choice.
            if (!alternateSheetChanged_) savedAlternateSheet_ = engineer->getAlternateStyleSheet();
            alternateSheetChanged_ = true;
            engineer->setAlternateStyleSheet(true);
            // The style data is updated after the switch changes and before GetUrls reads it
            // below, so the listing is made with the alternate sheets on.
            css_->Update(1);
        }
    }
    // Emptied even when there is no engineer or control, so both loops below then add nothing and
    // the answer is 0, not the objects of an earlier page.
    cssFirst_.clear();
    cssSecond_.clear();
    if (engineer && engineer->getControl()) {
        // The page's style data as it stands in the editor (its file may be older, or not
        // exist yet); a page without its manager is read from path.
        CCSSDataManager* manager = css_ && document_ && css_->GetDocument() == document_ ? css_ : nullptr;
        cssFirst_ = engineer->getControl()->GetUrls(manager, path, 0, 1, cssPath);
        cssSecond_ = engineer->getControl()->GetUrls(manager, path, 1, 0, cssPath);
    }
    int sum = 0;
    // An object is named to the adder by its position and its set, so the sets must keep their
    // order for as long as those indices are in use.
    for (std::size_t i = 0; i < cssFirst_.size(); ++i) sum += addCssObjectUrl(static_cast<UINT>(i), true);
    for (std::size_t j = 0; j < cssSecond_.size(); ++j) sum += addCssObjectUrl(static_cast<UINT>(j), false);
    return sum;
}

void CHtmlUrlManipulator::restoreAlternateStyleSheet() {
    CCSSBaseEngineer* engineer = CCSSBaseEngineer::getInstance(false);
    // The flag makes this a no-op unless an enumeration turned the switch on, and a second call
    // does nothing. Clearing it lets the next enumeration save the host's value afresh.
    if (!css_ || !engineer || !alternateSheetChanged_) return;
    alternateSheetChanged_ = false;
    // Back to what the host had chosen; a switch the host had on stays on.
    if (engineer->getAlternateStyleSheet() != savedAlternateSheet_) {
        engineer->setAlternateStyleSheet(savedAlternateSheet_);
        css_->Update(1);
    }
}

// ---- Roll-over targets ------------------------------------------------------------------

int CHtmlUrlManipulator::enumRolloverUrls(SiteIF* /*site*/) {
    if (!document_) return 0;
    CZynRollOverStatus* status = rollOverStatus();
    for (Node* n = document_->getFirstChild(); n; n = document_->findNextNode(n, document_, false, false)) {
        Element* e = zyndom::asElement(n);
        if (!e || e->getElementID() != EID_A || !status->isRollOverSource(e)) continue;
        // Owned through targetArrays_ from the Add below; the destructor deletes it.
        auto* targets = new RovrTargetArray;
        rollOverSvc()->getRollOverTargetInfoArray(e, *targets);
        targetArrays_.Add(targets);
    }
    return targetArrays_.GetSize();
}

// Offers the images of the targets that enumRolloverUrls gathered, three calls of addEventUrl for
// each target. A null scope takes every target, otherwise only those whose element passes the
// isParentNode test against scope.
int CHtmlUrlManipulator::enumRolloverUrlsEx(SiteIF* site, Node* scope) {
    const CString docRoot = ZOZUtil::getSiteDocRoot(site, srcPath_, docRootMode_, nullptr);
    int sum = 0;
    for (int a = 0; a < targetArrays_.GetSize(); ++a) {
        RovrTargetArray* targets = targetArrays_[a];
        if (!targets) continue;
        for (int t = 0; t < targets->GetSize(); ++t) {
            const CRovrTarget& target = (*targets)[t];
            // All three images are passed with each call and k picks one, so k = 0 stands for
            // image1 and k = 2 for image3. The order of the Adds fixes that meaning.
            CStringArray images;
            images.Add(target.image1);
            images.Add(target.image2);
            images.Add(target.image3);
            for (int k = 0; k < 3; ++k)
                if (!scope || DomUtBaseCore::isParentNode(target.element, scope))
                    sum += addEventUrl(target.element, images, k, docRoot);
        }
    }
    return sum;
}

// ---- Names of pasted roll-overs ---------------------------------------------------------

bool CHtmlUrlManipulator::assignRolloverNames(CStringArray& names) {
    // With no roll-over service made yet there are no targets to rename, so the name attribute is
    // taken off each roll-over IMG instead. Here the answer tells whether any was removed.
    if (!rollOverSvc_) {
        if (!document_) return false;
        bool stripped = false;
        const NodeList images = document_->getElementsByTagName(u"IMG");
        for (Node* n : images) {
            Element* img = zyndom::asElement(n);
            if (!img || !img->isRollOver() || !img->getAttributeNode(u"name")) continue;
            img->removeAttribute(u"name");
            stripped = true;
        }
        return stripped;
    }

    std::unique_ptr<CZynUnqObj> unique;
    std::unique_ptr<CZynEnumObj> enumerator;
    // Both helpers are made at the first clash or the first target without an element; a run that
    // meets neither builds none.
    const auto makeObjects = [&] {
        if (!unique) unique = std::make_unique<CZynUnqObj>(document_);
        if (!enumerator) enumerator = std::make_unique<CZynEnumObj>(document_);
    };
    // Keeps targets that share a name together: if two targets are called "btn" and "btn" clashes,
    // the first gets a fresh name and the second finds that same name here.
    std::vector<std::pair<CString, CString>> memo;  // old name, new name
    // Holds its own copy of the old name, because the target's name may be overwritten as soon as
    // the entry is made.
    struct Rename {
        Element* element;
        CString oldName;
        CString newName;
    };
    std::vector<Rename> renames;

    for (int a = 0; a < targetArrays_.GetSize(); ++a) {
        RovrTargetArray* targets = targetArrays_[a];
        if (!targets) continue;
        bool changed = false;
        for (int t = 0; t < targets->GetSize(); ++t) {
            // A copy, so a new name reaches the array only through the assignment back below.
            CRovrTarget copy = (*targets)[t];
            if (copy.element) {
                for (int i = 0; i < names.GetSize(); ++i) {
                    if (names[i] != copy.name) continue;
                    makeObjects();
                    CString newName;
                    for (const auto& [from, to] : memo)
                        if (from == copy.name) {
                            newName = to;
                            break;
                        }
                    if (newName.IsEmpty()) {
                        newName = unique->zynUnqAssignUniqueName(u"ZYN_ROLLOVER", names);
                        if (!newName.IsEmpty()) memo.emplace_back(copy.name, newName);
                    }
                    // When no unique name could be had, the target keeps its old name and nothing
                    // is recorded.
                    if (!newName.IsEmpty()) {
                        renames.push_back({copy.element, copy.name, newName});
                        Element* parent = copy.element->getParentElement();
                        if (rollOverStatus()->isRollOverSourcePair(copy.element, parent)) {
                            copy.name = newName;
                            (*targets)[t] = copy;
                            changed = true;
                        }
                        // The new name counts as taken for later targets. The list grows while it
                        // is being searched, but the break below ends the search at the first
                        // clash.
                        names.Add(newName);
                    }
                    break;
                }
            } else {
                // A target without an element has nothing to rename; its preload data and the
                // events of the sources that refer to its name are removed instead.
                rollOverSvc_->removePreloadData(copy.name, copy.image3, copy.image2);
                makeObjects();
                ZynElementArray sources;
                enumerator->getRovrSourceInfo(copy.name, sources);
                for (Element* source : sources) rollOverSvc_->removeEvent(source, copy.name);
            }
        }
        // Written once for the whole array, after its last target, so the attributes are set from
        // the finished names.
        if (changed) rollOverSvc_->setRollOverAttributes(*targets);
    }
    // Any entry in renames came after makeObjects, so the enumerator exists whenever this loop has
    // work.
    for (const Rename& r : renames) rollOverSvc_->changeName(r.element, r.oldName, r.newName, enumerator.get());
    return true;
}

/*
 * Collects target names once, in the constructor, and afterwards serves them from entries_. The
 * sources are read in a fixed order: reserved targets, TARGET attributes in the page, the frame
 * manager's names, then inline frames. Each entry passes through add, which refuses a label
 * already listed, so the earliest source wins and the list order is the order of discovery. Later
 * changes to the page do not show until a new object is built.
 */
#include "controls/Targets.h"

#include "platform/common/VykExpandComboBox.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/domutil/DomUtBase.h"
#include "platform/host/FrmManagerIF.h"
#include "platform/windows/CString.h"
#include "platform/windows/ResourceIds.h"

#include <algorithm>

namespace Zovede::eDom {

const std::vector<Targets::Reserved>& Targets::reservedTargets() {
    // Built once on first use (a function-local static, so a first use from two threads
    // still builds it once) and kept for the run; sorted by name, which fixes the order in
    // which the lists show them.
    static const std::vector<Reserved> table = [] {
        std::vector<Reserved> t{
            {u"_blank", IDS_TARGET_BLANK}, {u"_self", IDS_TARGET_SELF}, {u"_parent", IDS_TARGET_PARENT}, {u"_top", IDS_TARGET_TOP}};
        std::sort(t.begin(), t.end(), [](const Reserved& a, const Reserved& b) { return a.name < b.name; });
        return t;
    }();
    return table;
}

bool Targets::isReservedName(const std::u16string& value) {
    // A lower-case copy is compared, so "_Blank" in a page counts as "_blank".
    CString lower(value);
    lower.MakeLower();
    const auto& table = reservedTargets();
    return std::any_of(table.begin(), table.end(), [&](const Reserved& r) { return r.name == lower.str(); });
}

Targets::Targets(Document* document, CFrmManagerIF* frameManager, bool useNames) : useNames_(useNames) {
    entries_.clear();
    for (const Reserved& reserved : reservedTargets()) {
        if (useNames_) {
            add({reserved.name, reserved.name});
            continue;
        }
        CString text;
        text.LoadString(reserved.textId);
        if (!text.IsEmpty()) add({text.str(), reserved.name});
    }

    DomUtBase util(document);
    ZynElementArray found;
    util.getElementByAttributrName(found, u"TARGET", nullptr);
    for (int i = 0; i < found.GetSize(); ++i) {
        const std::u16string value = found[i]->getAttribute(u"TARGET");
        // The reserved check is needed besides the one in add. When the reserved targets are
        // listed by their texts, a page's "_blank" matches no label and would appear as a second
        // entry.
        if (!value.empty() && !isReservedName(value)) add({value, value});
    }

    if (frameManager) {
        CStringArray names;
        frameManager->getFrameNames(names);
        // Counts what the manager reported, even if add then refuses the names as duplicates.
        hasFrames_ = names.GetSize() > 0;
        // Frame names are the host's and are listed as they stand, reserved-looking or not.
        for (int i = 0; i < names.GetSize(); ++i) add({names[i].str(), names[i].str()});
    }

    // The array still holds the elements with TARGET, so it is emptied before it collects the
    // inline frames.
    found.RemoveAll();
    util.getElementByTagId(found, EID_IFRAME, false, nullptr);
    for (int i = 0; i < found.GetSize(); ++i) {
        const std::u16string name = found[i]->getAttribute(u"NAME");
        if (!name.empty() && !isReservedName(name)) add({name, name});
    }
}

Targets::~Targets() = default;

Targets::const_iterator Targets::find(const Twin& key) const {
    // The comparison is case-sensitive and looks at labels alone: "Main" and "main" are two
    // entries.
    return std::find_if(entries_.begin(), entries_.end(), [&](const Twin& e) { return !e.empty() && e.label == key.label; });
}

bool Targets::add(const Twin& entry) {
    if (entry.empty() || find(entry) != entries_.end()) return false;
    entries_.push_back(entry);
    return true;
}

void Targets::getLists(CStringList& out, bool /*flag*/) const {
    for (const Twin& e : entries_)
        if (!e.empty()) out.AddTail(CString(e.label));
}

void Targets::getNames(CVykExpandComboBox& combo) const {
    combo.SendMessage(CB_RESETCONTENT);
    for (const Twin& e : entries_)
        if (!e.empty()) combo.AddString(CString(e.label));
    // Comes after the strings, since the width depends on them.
    combo.AdjustDroppedWidth();
}

}  // namespace Zovede::eDom

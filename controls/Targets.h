// The window and frame names a link, form, BASE or image-map area can open in: the reserved
// targets, the targets the page already uses, the frames of its frameset and its inline
// frames. The host's link and attribute dialogs list them; the frameset picker that lets
// the user click a frame is FrameBorder.h.
#pragma once

#include "platform/windows/Lists.h"

#include <string>
#include <vector>

class CFrmManagerIF;
class CVykExpandComboBox;
class Document;

namespace Zovede::eDom {

// One list entry: what the list shows and the target name it stands for.
struct Twin {
    std::u16string label;
    std::u16string value;

    bool empty() const { return label.empty() && value.empty(); }
};

class Targets {
public:
    using Entries = std::vector<Twin>;
    using const_iterator = Entries::const_iterator;

    // Builds the list for the page (null: no page targets) and the frame manager (null: no
    // frames). useNames: reserved targets are listed by their names ("_blank"); otherwise by
    // their texts in the host's strings IDS_TARGET_BLANK to IDS_TARGET_TOP, and a missing text leaves its target out.
    Targets(Document* document, CFrmManagerIF* frameManager, bool useNames);
    ~Targets();
    Targets(const Targets&) = default;
    Targets& operator=(const Targets&) = default;

    // The first non-empty entry whose label equals the key's exactly; end() when none.
    const_iterator find(const Twin& key) const;
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    const Entries& entries() const { return entries_; }
    // The frame manager listed at least one frame name.
    bool hasFrames() const { return hasFrames_; }
    bool usesNames() const { return useNames_; }

    // Appends the label of every non-empty entry in order; the flag has no effect.
    void getLists(CStringList& out, bool flag) const;
    // Fills the combo box with the labels alone and widens its list to fit them.
    void getNames(CVykExpandComboBox& combo) const;

    // The reserved targets by name, each with the id of its text in the host's strings,
    // ordered by name: "_blank", "_parent", "_self", "_top".
    struct Reserved {
        std::u16string name;
        unsigned textId = 0;
    };
    static const std::vector<Reserved>& reservedTargets();
    // The value's lower-case form is one of the reserved names.
    static bool isReservedName(const std::u16string& value);

private:
    // Appends the entry unless it is empty or its label is listed already.
    bool add(const Twin& entry);

    bool hasFrames_ = false;
    Entries entries_;
    bool useNames_ = true;
};

}  // namespace Zovede::eDom

// Finding a shown text of the page.
#include "tools/CliTextSearch.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/Entities.h"

#include <algorithm>
#include <vector>

namespace zynedit {

namespace {

constexpr char16_t kEsc = 0x1B;

// One shown character: its text node and its place in the node's data.
struct ShownChar {
    Node* node;
    int from;  // offset of the character (of its ESC mark for a reference)
    int to;    // offset after it
};

// The shown characters from `start` on come from `node`. One record per text node, not per character: a large page's text is searched
// without a record for each of its characters.
struct Run {
    Node* node;
    std::size_t start;
};

bool isOpaque(const Node* node) {
    if (!node->isElement()) return false;
    const int id = static_cast<const Element*>(node)->getElementID();
    return (zynElementGroup(id) & ELEMGROUP_OPAQUE) != 0 || id == EID_STYLE || id == EID_TITLE;
}

// An element that ends the run of text a search may cross: everything but inline
// formatting and links (blocks, line breaks, images, table parts, ...).
bool breaksText(const Node* node) {
    if (!node->isElement()) return false;
    const int id = static_cast<const Element*>(node)->getElementID();
    const unsigned inlineClasses =
        ELEMTYPE_TEXT_ATTRIBUTE | ELEMTYPE_TEXT_ATTRIBUTE_EX | ELEMTYPE_TEXT_LGC_ATTRIBUTE | ELEMTYPE_LINK;
    return (zynElementTypeClass(id) & inlineClasses) == 0;
}

// The first `unit` in text from `from` on (npos when none), looked for eight units at a time:
// a page's text is read through twice (its reference marks, the text's first character), and
// a unit at a time that costs more than the rest of the search.
std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from) {
    if (from >= text.size()) return std::u16string_view::npos;
    const char16_t* const end = text.data() + text.size();
    const char16_t* const at = zynFindUnit(text.data() + from, end, unit);
    return at == end ? std::u16string_view::npos : std::size_t(at - text.data());
}

bool sameChar(char16_t page, char16_t wanted) {
    if (page == 0xA0) page = u' ';
    if (wanted == 0xA0) wanted = u' ';
    return page == wanted;
}

// A run of the page's shown text between breaks, with the text nodes its characters come from.
struct Shown {
    std::u16string text;
    std::vector<Run> runs;

    // The text node and offsets of shown character `index`.
    ShownChar place(std::size_t index) const {
        // The last run starting at or before the index holds it (empty text nodes before it
        // start at the same place and hold nothing).
        auto after = std::upper_bound(runs.begin(), runs.end(), index,
                                      [](std::size_t i, const Run& run) { return i < run.start; });
        if (after == runs.begin()) return {nullptr, 0, 0};
        const Run& run = *(after - 1);
        if (!run.node) return {nullptr, 0, 0};
        const std::u16string& data = static_cast<CharacterData*>(run.node)->data();
        std::size_t left = index - run.start;
        for (std::size_t i = 0; i < data.size(); ++i, --left) {
            const std::size_t from = i;
            if (data[i] == kEsc && i + 1 < data.size()) ++i;
            if (left == 0) return {run.node, static_cast<int>(from), static_cast<int>(i + 1)};
        }
        return {nullptr, 0, 0};
    }
};

// Hands the shown text of the page to `block` one run between breaks at a time (a text is
// never found across a break), so that a large page is searched without its whole text
// held at once. `block` answers false to stop.
template <typename Block>
void eachBlock(Document* document, Block&& block) {
    Node* root = document->getBODYElement(nullptr, false);
    if (!root) root = document;
    Shown shown;
    bool more = true;
    auto flush = [&] {
        if (!shown.text.empty()) more = block(static_cast<const Shown&>(shown));
        shown.text.clear();
        shown.runs.clear();
    };
    // Walked by child index, each level keeping the child it is at and whether it breaks the
    // text: going on to the next child takes no search of its parent's children, and an
    // element's kind is looked up once.
    struct Level {
        Node* parent;
        int at;
        bool breaks;
    };
    std::vector<Level> levels;
    Level level{root, 0, false};
    while (more) {
        if (level.at < level.parent->getChildLength()) {
            Node* node = level.parent->getChildNode(level.at);
            const bool breaks = breaksText(node);
            if (node->getNodeType() == Node::TEXT_NODE) {
                const std::u16string& data = static_cast<CharacterData*>(node)->data();
                shown.runs.push_back({node, shown.text.size()});
                // Runs between reference marks go across whole; a mark shows the character
                // after it (a mark at the very end shows itself).
                std::size_t i = 0;
                while (i < data.size()) {
                    const std::size_t mark = findUnit(data, kEsc, i);
                    if (mark == std::u16string::npos || mark + 1 >= data.size()) {
                        shown.text.append(data, i, std::u16string::npos);
                        break;
                    }
                    shown.text.append(data, i, mark - i);
                    shown.text += data[mark + 1];
                    i = mark + 2;
                }
            } else if (breaks) {
                flush();
            }
            if (node->hasChildNodes() && !isOpaque(node)) {
                levels.push_back(level);
                level = {node, 0, breaks};
                continue;
            }
            // Leaving the node for the next one in document order.
            if (breaks) flush();
            ++level.at;
            continue;
        }
        if (levels.empty()) break;
        if (level.breaks) flush();
        level = levels.back();
        levels.pop_back();
        ++level.at;
    }
    if (more) flush();
}

// Where `text` occurs in the shown text from `from` on: the place of its `nth` occurrence
// (npos when there are fewer), every occurrence counted in `count`.
std::size_t occurrence(const std::u16string& shown, const std::u16string& text, std::size_t from, int nth,
                       int& count) {
    count = 0;
    std::size_t found = std::u16string::npos;
    if (text.empty()) return found;
    // Only a space stands for another character (a no-break space): any other first
    // character is looked for directly.
    const char16_t first = text[0];
    const bool anySpace = first == u' ' || first == 0xA0;
    for (std::size_t at = from; at + text.size() <= shown.size(); ++at) {
        if (!anySpace) {
            at = findUnit(shown, first, at);
            if (at == std::u16string::npos || at + text.size() > shown.size()) break;
        }
        std::size_t k = 0;
        while (k < text.size() && sameChar(shown[at + k], text[k])) ++k;
        if (k != text.size()) continue;
        if (++count == nth) found = at;
    }
    return found;
}

}  // namespace

bool findText(Document* document, const std::u16string& text, int nth, TextHit& hit) {
    hit = TextHit();
    if (!document || text.empty() || nth < 1) return false;
    bool found = false;
    int count = 0;
    eachBlock(document, [&](const Shown& block) {
        int here = 0;
        const std::size_t at = occurrence(block.text, text, 0, found ? 0 : nth - count, here);
        if (at != std::u16string::npos) {
            const ShownChar first = block.place(at);
            const ShownChar last = block.place(at + text.size() - 1);
            hit.startNode = first.node;
            hit.startOffset = first.from;
            hit.endNode = last.node;
            hit.endOffset = last.to;
            found = true;
        }
        count += here;
        return true;  // every occurrence is counted
    });
    hit.occurrences = count;
    return found;
}

bool findRange(Document* document, const std::u16string& from, const std::u16string& to, TextHit& hit,
               int& missing) {
    hit = TextHit();
    missing = from.empty() ? 1 : to.empty() ? 2 : 0;
    if (!document || missing) return false;
    bool started = false, ended = false;
    eachBlock(document, [&](const Shown& block) {
        int count = 0;
        std::size_t searchFrom = 0;
        if (!started) {
            const std::size_t start = occurrence(block.text, from, 0, 1, count);
            if (start == std::u16string::npos) return true;
            const ShownChar first = block.place(start);
            hit.startNode = first.node;
            hit.startOffset = first.from;
            started = true;
            searchFrom = start + from.size();
        }
        const std::size_t end = occurrence(block.text, to, searchFrom, 1, count);
        if (end == std::u16string::npos) return true;
        const ShownChar last = block.place(end + to.size() - 1);
        hit.endNode = last.node;
        hit.endOffset = last.to;
        ended = true;
        return false;
    });
    if (!started || !ended) {
        missing = started ? 2 : 1;
        hit = TextHit();
        return false;
    }
    hit.occurrences = 1;
    return true;
}

}  // namespace zynedit

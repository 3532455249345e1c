// Runs a short sequence of the toolbox's editing commands on a page. The input is a page,
// optionally followed by a NUL byte and control bytes; without them the control bytes come
// from a hash of the page, so plain pages serve as seeds. An html5lib tree-construction file
// (starting "#data") gives one of its cases as the page. The control bytes pick a selection
// (text to text, an element position such as select-all makes, or a caret) and the commands.
// Checks: character formatting keeps the page's text (its texts in order); alignment,
// indent and the block kinds keep the order of the characters a reader sees (white space
// aside: the line ends between blocks show nothing);
// undoing the whole sequence gives the page's source back byte for byte, and redoing it
// gives the edited page again. The command-line host's report of each command is drawn too:
// the run of nodes it says changed, with the text before and after it on its lines, stands
// where the page changed, and the change listing drawn from it is the whole page's.
#include "FuzzEntry.h"

#include "editing/DomUtil.h"
#include "platform/dom/CharacterData.h"
#include "platform/dom/DOMImpl.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementIDDef.h"
#include "platform/windows/CString.h"
#include "tools/CliChangedBlock.h"
#include "tools/CliText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Pages may hold NUL characters: written whole, not as C strings.
void writeText(const char* label, const std::u16string& text) {
    const std::string bytes = zynUtf16ToUtf8(text);
    std::fprintf(stderr, "--- %s\n", label);
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fputc('\n', stderr);
}

[[noreturn]] void fail(const char* what, const std::u16string& before, const std::u16string& after) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    writeText("before", before);
    writeText("after", after);
    std::abort();
}

// The control bytes, read in turn; past their end they repeat a simple sequence.
class Control {
public:
    explicit Control(std::string_view bytes) : bytes_(bytes) {}
    unsigned next() {
        if (at_ < bytes_.size()) return static_cast<uint8_t>(bytes_[at_++]);
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) & 0xFF;
    }
    bool exhausted() const { return at_ >= bytes_.size(); }
    void seed(uint32_t s) { state_ = s; }

private:
    std::string_view bytes_;
    size_t at_ = 0;
    uint32_t state_ = 1;
};

uint32_t hashOf(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// One case of an html5lib tree-construction file: the text between "#data" and the next
// "#errors" (or the end).
std::string_view pickHtml5libCase(std::string_view file, unsigned pick) {
    std::vector<std::string_view> cases;
    size_t at = 0;
    while ((at = file.find("#data\n", at)) != std::string_view::npos) {
        size_t start = at + 6;
        size_t end = file.find("\n#errors", start);
        if (end == std::string_view::npos) end = file.size();
        cases.push_back(file.substr(start, end - start));
        at = end;
    }
    if (cases.empty()) return file;
    return cases[pick % cases.size()];
}

std::u16string allTexts(Document* doc) {
    std::u16string out;
    for (Node* n = doc->getFirstChild(); n; n = n->nextInTree(doc))
        if (n->isText()) out += static_cast<Text*>(n)->data();
    return out;
}

// The characters a reader sees, in order: the texts without their white space. The block
// commands may move the line ends that lay out the markup between blocks (they show
// nothing) and make block boundaries of inline ones, never move a character.
std::u16string readOrder(Document* doc) {
    std::u16string out;
    for (char16_t c : allTexts(doc))
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n' && c != u'\f') out += c;
    return out;
}

// The BODY's texts and elements in document order.
std::vector<Node*> nodesOf(Document* doc) {
    std::vector<Node*> out;
    Element* body = doc->getBODYElement();
    if (!body) return out;
    for (Node* n = body->getFirstChild(); n; n = n->nextInTree(body))
        if (n->isText() || n->isElement()) out.push_back(n);
    return out;
}

int lengthOf(Node* n) { return n->isText() ? static_cast<Text*>(n)->getLength() : n->getChildLength(); }

// Puts a selection or the caret where the control bytes say: text to text, a start or end
// between elements (as select-all and whole rows or tables make) or the caret.
void place(Document* doc, DomUtil& du, Control& c) {
    const unsigned how = c.next() % 4;
    std::vector<Node*> nodes = nodesOf(doc);
    std::vector<size_t> texts;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->isText()) texts.push_back(i);
    doc->eraseSelections();
    if (nodes.empty()) {
        doc->setLayoutCursor(doc->getBODYElement(), 0);
        return;
    }
    size_t ai, bi;
    if (how == 3 || texts.empty()) {
        ai = c.next() % nodes.size();
        bi = c.next() % 2 ? ai : c.next() % nodes.size();
    } else {
        ai = texts[c.next() % texts.size()];
        bi = texts[c.next() % texts.size()];
    }
    Node* a = nodes[ai];
    Node* b = nodes[bi];
    int ao = int(c.next() % unsigned(lengthOf(a) + 1));
    int bo = int(c.next() % unsigned(lengthOf(b) + 1));
    if (how == 0) {
        doc->setLayoutCursor(a, ao);
        return;
    }
    if (ai > bi || (ai == bi && ao > bo)) std::swap(a, b), std::swap(ao, bo);
    // An element is taken whole: from before its first child to after its last.
    if (!a->isText()) ao = 0;
    if (!b->isText()) bo = lengthOf(b);
    du.selection(a, ao, b, bo, false);
}

const int kFormats[] = {EID_B, EID_I, EID_U, EID_STRONG, EID_EM, EID_SPAN, EID_SUB, EID_SUP};
const int kBlocks[] = {EID_P, EID_H1, EID_H3, EID_DIV, EID_BLOCKQUOTE, EID_PRE, EID_ADDRESS};
const int kCaretTags[] = {EID_BR, EID_IMG, EID_HR, EID_B, EID_P, EID_TABLE};
const char16_t* const kFragments[] = {u"<b>x</b>y", u"<p>a</p><p>b</p>", u"<ul><li>i</li></ul>",
                                      u"t<br>u", u"<table><tr><td>c</td></tr></table>", u"&amp;<!-- c -->"};
const char16_t* const kTyped[] = {u"a", u" ", u"  x", u"\u3042", u"<&>"};

// What a command keeps of the page's text: nothing (the keys, typing, insertions), its texts
// exactly (character formatting), or the order of the characters a reader sees (the block
// commands).
enum class Keeps { Nothing, Texts, ReadOrder };

// With ZYN_FUZZ_TRACE set, each command's number and the selection or caret it runs on.
void trace(Document* doc, unsigned op) {
    if (!std::getenv("ZYN_FUZZ_TRACE")) return;
    auto name = [](const Node* n) {
        if (!n) return std::string("(none)");
        if (n->isText()) {
            std::string quoted(1, '"');
            quoted += zynUtf16ToUtf8(static_cast<const Text*>(n)->data().substr(0, 24));
            quoted += '"';
            return quoted;
        }
        return zynUtf16ToUtf8(n->getNodeName());
    };
    std::fprintf(stderr, "op %u on ", op);
    if (const Document::Selection* sel = doc->getFirstSelection())
        std::fprintf(stderr, "%s:%d .. %s:%d\n", name(sel->getStartNode()).c_str(), sel->getStartOffset(),
                     name(sel->getEndNode()).c_str(), sel->getEndOffset());
    else {
        int offset = 0;
        Node* caret = doc->getLayoutCursor(&offset);
        std::fprintf(stderr, "caret %s:%d\n", name(caret).c_str(), offset);
    }
}

Keeps runCommand(DomUtil& du, Control& c) {
    const unsigned op = c.next() % 16;
    trace(du.getDocument(), op);
    switch (op) {
    case 0:
    case 1: du.insertTag2Selection(kFormats[c.next() % std::size(kFormats)], true); return Keeps::Texts;
    case 2: du.deleteTagFromSelection(kFormats[c.next() % std::size(kFormats)], true); return Keeps::Texts;
    case 3: {
        static const DomUtil::dom_align aligns[] = {DomUtil::ALIGN_LEFT, DomUtil::ALIGN_CENTER,
                                                    DomUtil::ALIGN_RIGHT, DomUtil::ALIGN_CLEAR_HORIZONTAL};
        Node* found = nullptr;
        const unsigned a = c.next();
        du.chgAlign(aligns[a % 4], (a >> 2) & 1, &found, true, nullptr, 0);
        return Keeps::ReadOrder;
    }
    case 4: du.chgIndent(true, nullptr, 0); return Keeps::ReadOrder;
    case 5: du.chgIndent(false, nullptr, 0); return Keeps::ReadOrder;
    case 6: du.insertTag2Selection(kBlocks[c.next() % std::size(kBlocks)], true); return Keeps::ReadOrder;
    case 7: du.deleteTagFromSelection(kBlocks[c.next() % std::size(kBlocks)], true); return Keeps::ReadOrder;
    case 8: du.createPara2Selection(kBlocks[c.next() % std::size(kBlocks)], true); return Keeps::Nothing;
    case 9: du.deleteByKey(false, false); return Keeps::Nothing;
    case 10: du.deleteByKey(true, false); return Keeps::Nothing;
    case 11: du.EnterHandling(false, true, true); return Keeps::Nothing;
    case 12: du.EnterHandling(true, true, true); return Keeps::Nothing;
    case 13: du.insertCharHandling(CString(kTyped[c.next() % std::size(kTyped)]), 0, true, Text::SPACE_VISIBLE); return Keeps::Nothing;
    case 14: du.insertTag(kCaretTags[c.next() % std::size(kCaretTags)], true, false, nullptr, 0); return Keeps::Nothing;
    default: {
        const std::u16string fragment = kFragments[c.next() % std::size(kFragments)];
        du.insertSubTree(fragment.c_str(), unsigned(fragment.size()), -1, true, false, false);
        return Keeps::Nothing;
    }
    }
}

// The report zynedit prints of the open step's change, read from the nodes around it: the run
// as written before and after stands at one place of the page's source before and after,
// between the same texts, the lead just before it and the trail just after; a listing drawn
// from it, where it tells one, is the listing of the whole page before and after.
void checkChangeReport(Document* doc, const std::u16string& before, const std::u16string& after) {
    constexpr std::size_t kWidth = 160;
    const zynedit::ChangedRun run = zynedit::changedRun(doc, true, 2 * kWidth);
    if (!run.ok || !run.inPage) return;
    std::size_t same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
    // Counted on its own: the texts shared at the front and at the back may overlap.
    std::size_t sameEnd = 0;
    while (sameEnd < before.size() && sameEnd < after.size() &&
           before[before.size() - 1 - sameEnd] == after[after.size() - 1 - sameEnd])
        ++sameEnd;
    bool found = false;
    if (before.size() >= run.before.size() && after.size() >= run.after.size() &&
        before.size() - run.before.size() == after.size() - run.after.size()) {
        // The run starts within the texts both share at the front and ends within those at the back.
        const std::size_t from = before.size() - std::min(before.size(), sameEnd + run.before.size());
        for (std::size_t at = before.find(run.before, from); !found && at != std::u16string::npos && at <= same;
             at = before.find(run.before, at + 1)) {
            const std::size_t end = at + run.before.size();
            found = after.compare(at, run.after.size(), run.after) == 0 && before.size() - end <= sameEnd &&
                    at >= run.lead.size() && before.compare(at - run.lead.size(), run.lead.size(), run.lead) == 0 &&
                    before.compare(end, run.trail.size(), run.trail) == 0;
            if (run.before.empty() && at == before.size()) break;
        }
    }
    if (!found) fail("the change report's run is not where the page changed", before, after);
    if (run.before == run.after) return;
    bool exact = true;
    const std::vector<std::string> listed = zynedit::describeChange(
        run.lead + run.before + run.trail, run.lead + run.after + run.trail, run.leadCut, run.trailCut, exact, 8, kWidth);
    if (exact && listed != zynedit::describeChange(before, after, 8, kWidth))
        fail("the change listing is not the whole page's", before, after);
    if (std::getenv("ZYN_FUZZ_TRACE"))
        std::fprintf(stderr, "change report: %s\n", exact ? "listed from the run" : "left to the whole lines");
}

void run(std::string_view page, Control& c) {
    std::u16string text = zynUtf8ToUtf16(page);
    Document* doc = DOMImpl::createDocument(u"HTML");
    doc->parse(text.c_str(), int(text.size()));
    if (!doc->getBODYElement()) {
        DOMImpl::deleteDocument(doc);
        return;
    }
    doc->clearUndo();
    {
        DomUtil du(doc);
        const std::u16string original = doc->getSource();
        place(doc, du, c);
        const int count = 1 + int(c.next() % 4);
        int steps = 0;
        for (int i = 0; i < count; ++i) {
            if (i > 0 && c.next() % 4 == 0) place(doc, du, c);
            const std::u16string textsBefore = allTexts(doc);
            const std::u16string orderBefore = readOrder(doc);
            const std::u16string sourceBefore = doc->getSource();
            const Keeps keeps = runCommand(du, c);
            checkChangeReport(doc, sourceBefore, doc->getSource());
            doc->closeUndoStep();
            if (std::getenv("ZYN_FUZZ_TRACE"))
                std::fprintf(stderr, "command %d: %s\n", i, doc->getSource() == sourceBefore ? "no change" : "changed");
            if (keeps == Keeps::Texts && allTexts(doc) != textsBefore)
                fail("formatting changed the text", sourceBefore, doc->getSource());
            if (keeps == Keeps::ReadOrder && readOrder(doc) != orderBefore)
                fail("a block command changed the order of the text", sourceBefore, doc->getSource());
            steps = doc->getUndoStepCount();
        }
        const std::u16string edited = doc->getSource();
        while (doc->canUndo()) doc->undo();
        if (doc->getSource() != original) fail("undo does not give the page back", original, doc->getSource());
        for (int i = 0; i < steps && doc->canRedo(); ++i) doc->redo();
        if (doc->getSource() != edited) fail("redo does not give the edited page", edited, doc->getSource());
    }
    DOMImpl::deleteDocument(doc);
}

}  // namespace

ZYN_FUZZ_ENTRY(editing)(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) return 0;
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string_view page = all;
    std::string_view control;
    const size_t nul = all.rfind('\0');
    if (nul != std::string_view::npos) {
        page = all.substr(0, nul);
        control = all.substr(nul + 1);
    }
    Control c(control);
    c.seed(hashOf(all));
    if (page.substr(0, 6) == "#data\n") page = pickHtml5libCase(page, c.next() | (c.next() << 8));
    run(page, c);
    return 0;
}

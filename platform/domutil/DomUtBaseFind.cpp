// DomUtBase: find and replace over the character data of the page.
#include "platform/domutil/DomUtBase.h"

#include "platform/dom/TreeOps.h"
#include "platform/domutil/DomUtBaseText.h"
#include "platform/domutil/DomUtShownPath.h"
#include "platform/toolkit/ZynRegExpIF.h"

#include <vector>

using namespace zyn_dub;

namespace {

constexpr char16_t kEsc = u'\x1b';

// The characters of a node as the page shows them (references' ESC marks left out), with the
// index of each in the node's data.
struct Visible {
    std::u16string text;
    std::vector<int> at;  // at[i]: the data index of text[i]; at[size] = data size
};

Visible visibleOf(const std::u16string& data) {
    Visible v;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == kEsc && i + 1 < data.size()) continue;
        v.text += data[i];
        v.at.push_back(int(i));
    }
    v.at.push_back(int(data.size()));
    return v;
}

int visibleIndex(const Visible& v, int dataOffset) {
    int i = 0;
    while (i < int(v.text.size()) && v.at[size_t(i)] < dataOffset) ++i;
    return i;
}

// The data range of the visible run [from, from + length), a reference's ESC included.
void dataRange(const std::u16string& data, const Visible& v, int from, int length, int& start,
               int& end) {
    start = v.at[size_t(from)];
    if (start > 0 && data[size_t(start) - 1] == kEsc) --start;
    end = length > 0 ? v.at[size_t(from + length - 1)] + 1 : start;
}

char16_t fold(char16_t c, bool matchCase, bool widthFold) {
    if (widthFold) {
        if (c >= 0xFF01 && c <= 0xFF5E) c = char16_t(c - 0xFEE0);  // full-width ASCII
        else if (c == 0x3000) c = u' ';
        else if (c == 0xA0) c = u' ';
    }
    return matchCase ? c : zynToLower(c);
}

bool wordChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

struct Options {
    bool matchCase = false;
    bool wholeWord = false;
    bool regExp = false;
    bool widthFold = false;
    CZynRegExpIF* engine = nullptr;
};

// Finds the pattern in `text`: forward the first match starting at or after `from`, backward
// the last match ending at or before `from`.
bool findIn(const std::u16string& text, const std::u16string& pattern, int from, bool backward,
            const Options& o, int& start, int& length) {
    if (o.regExp && o.engine) {
        int s = 0, l = 0;
        int pos = from;
        for (int guard = 0; guard < 1 + int(text.size()); ++guard) {
            bool matched = false;
            try {
                matched = o.engine->find(pattern, text, pos, o.matchCase, backward, s, l);
            } catch (...) {
                return false;  // a pattern the engine cannot read finds nothing
            }
            if (!matched) return false;
            if (s < 0 || l < 0 || s + l > int(text.size())) return false;
            bool boundary = !o.wholeWord ||
                            ((s == 0 || !wordChar(text[size_t(s) - 1])) &&
                             (s + l >= int(text.size()) || !wordChar(text[size_t(s + l)])));
            if (boundary && (l > 0 || pattern.empty())) {
                start = s;
                length = l;
                return true;
            }
            pos = backward ? s + l - 1 : s + 1;
            if (pos < 0 || pos > int(text.size())) return false;
        }
        return false;
    }
    int n = int(pattern.size());
    if (n == 0 || n > int(text.size())) return false;
    auto matchesAt = [&](int i) {
        for (int k = 0; k < n; ++k)
            if (fold(text[size_t(i + k)], o.matchCase, o.widthFold) !=
                fold(pattern[size_t(k)], o.matchCase, o.widthFold))
                return false;
        if (o.wholeWord) {
            if (i > 0 && wordChar(text[size_t(i) - 1])) return false;
            if (i + n < int(text.size()) && wordChar(text[size_t(i + n)])) return false;
        }
        return true;
    };
    if (!backward) {
        for (int i = std::max(0, from); i + n <= int(text.size()); ++i)
            if (matchesAt(i)) return start = i, length = n, true;
    } else {
        for (int i = std::min(from, int(text.size())) - n; i >= 0; --i)
            if (matchesAt(i)) return start = i, length = n, true;
    }
    return false;
}

// The character data the search looks at; `shown`: whether the view shows the node.
bool searchable(const Node* n, unsigned targets, bool shown) {
    if (!targets) targets = DomUtBase::SEARCH_TEXT;
    if (n->getNodeType() == Node::TEXT_NODE) {
        if (!(targets & (DomUtBase::SEARCH_TEXT | DomUtBase::SEARCH_HIDDEN))) return false;
        return (targets & DomUtBase::SEARCH_HIDDEN) || shown;
    }
    if (n->getNodeType() == Node::COMMENT_NODE) return (targets & DomUtBase::SEARCH_COMMENT) != 0;
    return false;
}

// The same for a node met outside a walk: its ancestors are read once.
bool searchable(const Node* n, unsigned targets) {
    return searchable(n, targets, DomUtShownPath(n).isShown(n));
}

Node* lastInTree(Node* root) {
    Node* n = root;
    while (n->getLastChild()) n = n->getLastChild();
    return n == root ? nullptr : n;
}

// The searchable nodes of a scope, forward or backward in document order. The walk keeps
// whether the view shows the node it stands on, so each node costs the same whatever its
// depth.
class DataWalk {
public:
    DataWalk(Node* root, bool backward, unsigned targets)
        : root_(root), backward_(backward), targets_(targets), path_(nullptr) {}

    // The first searchable node after `node` in the scope (from its start without a node, or
    // with a node outside it); null when there is none.
    Node* after(Node* node) {
        at_ = nullptr;
        if (!root_) return nullptr;
        if (node && (node == root_ || root_->isAncestorOf(node))) return standOn(node), next();
        if (!backward_) return standOn(root_), next();
        Node* last = lastInTree(root_);
        if (!last) return nullptr;
        standOn(last);
        return searchable(last, targets_, path_.isShown(last)) ? last : next();
    }

    // Stands on `node`: whether it is searchable.
    bool standOnData(Node* node) {
        standOn(node);
        return searchable(node, targets_, path_.isShown(node));
    }

    // The next searchable node; null at the end of the scope.
    Node* next() {
        while (at_) {
            at_ = backward_ ? path_.previous(at_, root_) : path_.next(at_, root_);
            if (at_ && at_ != root_ && searchable(at_, targets_, path_.isShown(at_))) return at_;
        }
        return nullptr;
    }

private:
    void standOn(Node* node) {
        at_ = node;
        path_ = DomUtShownPath(node);
    }

    Node* root_;
    bool backward_;
    unsigned targets_;
    DomUtShownPath path_;
    Node* at_ = nullptr;
};

// The next searchable node after `node` in the scope (from its start without a node); null at
// the end unless `wrap`.
Node* nextData(Node* root, Node* node, bool backward, bool wrap, unsigned targets) {
    if (!root) return nullptr;
    DataWalk walk(root, backward, targets);
    if (Node* n = walk.after(node)) return n;
    return wrap && node ? walk.after(nullptr) : nullptr;
}

const std::u16string& dataOf(Node* n) { return static_cast<CharacterData*>(n)->data(); }

// Replaces the visible run [vs, vs + vl) of a node's data by `replacement`.
void replaceRun(Node* n, int vs, int vl, const std::u16string& replacement) {
    auto* c = static_cast<CharacterData*>(n);
    std::u16string data = c->getData();
    Visible v = visibleOf(data);
    int ds = 0, de = 0;
    dataRange(data, v, vs, vl, ds, de);
    if (de > ds) c->deleteData(ds, de - ds);
    if (!replacement.empty()) {
        if (auto* t = dynamic_cast<Text*>(c)) t->insert(ds, replacement, true, Text::SPACE_RAW);
        else c->insertData(ds, replacement);
    }
}

}  // namespace

Node* DomUtBase::searchNextCData(Node* scope, bool wrap, bool backward, Node* node,
                                 unsigned targets) const {
    Node* root = scope ? scope : document_;
    if (!root) return nullptr;
    if (!targets) targets = SEARCH_TEXT | SEARCH_HIDDEN;
    return nextData(root, node, backward, wrap, targets);
}

Node* DomUtBase::searchString(Node* start, unsigned targets, const char16_t* text, bool matchCase,
                              bool wholeWord, bool regExp, bool backward, bool wrap,
                              bool widthFold, bool select, Node* scope, int startOffset,
                              CZynRegExpIF* engine) const {
    if (!document_ || !text || !*text) return nullptr;
    Node* root = scope ? scope : static_cast<Node*>(document_);
    if (ZynTreeOps::docOf(root) != document_) return nullptr;
    std::u16string pattern(text);
    Options o{matchCase, wholeWord, regExp, widthFold, engine};
    // Where to begin: the given node, the end (start, going backward) of a selection, the caret.
    Node* node = start;
    int offset = startOffset;
    if (!node) {
        const Document::Selection* sel = getFirstSelection();
        if (sel && !sel->isCollapsed() && sel->getStartNode()) {
            node = backward ? sel->getStartNode() : sel->getEndNode();
            offset = backward ? sel->getStartOffset() : sel->getEndOffset();
        } else {
            node = getLayoutCursor(&offset);
        }
    } else if (offset < 0) {
        int caretOffset = 0;
        Node* caret = getLayoutCursor(&caretOffset);
        offset = caret == node ? caretOffset : -1;
    }
    if (node && !(node == root || root->isAncestorOf(node))) node = nullptr;
    // One walk goes through the whole search.
    DataWalk walk(root, backward, targets);
    bool inNode = node && walk.standOnData(node);
    if (!inNode) offset = -1;
    Node* first = inNode ? node : walk.after(node);
    if (!first && wrap) first = walk.after(nullptr);
    // A wrapped walk ends at the node it began with; a start node searched from an offset is
    // searched once more, on the other side of the offset.
    Node* anchor = first;
    bool partial = inNode && offset >= 0;
    auto report = [&](Node* n, const std::u16string& data, const Visible& v, int s, int l) {
        if (select) {
            int ds = 0, de = 0;
            dataRange(data, v, s, l, ds, de);
            document_->select(n, ds, n, de, false);
            document_->setLayoutCursor(n, backward ? ds : de);
        }
        return n;
    };
    Node* n = first;
    bool wrapped = false;
    while (n) {
        const std::u16string& data = dataOf(n);
        Visible v = visibleOf(data);
        int s = 0, l = 0;
        if (wrapped && n == anchor) {
            if (!partial) break;
            int limit = visibleIndex(v, offset);
            if (findIn(v.text, pattern, backward ? int(v.text.size()) : 0, backward, o, s, l) &&
                (backward ? s >= limit : s + l <= limit))
                return report(n, data, v, s, l);
            break;
        }
        int from = (n == node && partial) ? visibleIndex(v, offset) : (backward ? int(v.text.size()) : 0);
        if (findIn(v.text, pattern, from, backward, o, s, l)) return report(n, data, v, s, l);
        Node* next = walk.next();
        if (!next) {
            if (!wrap || wrapped) break;
            wrapped = true;
            next = walk.after(nullptr);
        }
        n = next;
    }
    return nullptr;
}

Node* DomUtBase::replaceString(Node* start, unsigned targets, Node** found, const char16_t* find,
                               const char16_t* replace, bool matchCase, bool wholeWord,
                               bool regExp, bool backward, bool wrap, bool widthFold, Node* scope,
                               int startOffset, CZynRegExpIF* engine) const {
    if (found) *found = nullptr;
    if (!document_ || !find || !*find) return nullptr;
    std::u16string pattern(find);
    std::u16string replacement(replace ? replace : u"");
    Options o{matchCase, wholeWord, regExp, widthFold, engine};
    // A selection that is exactly a hit is replaced first.
    const Document::Selection* sel = getFirstSelection();
    if (sel && !sel->isCollapsed() && sel->getStartNode() == sel->getEndNode() &&
        dynamic_cast<CharacterData*>(sel->getStartNode()) &&
        searchable(sel->getStartNode(), targets)) {
        Node* n = sel->getStartNode();
        int so = std::min(sel->getStartOffset(), sel->getEndOffset());
        int eo = std::max(sel->getStartOffset(), sel->getEndOffset());
        Visible v = visibleOf(dataOf(n));
        int vs = visibleIndex(v, so), ve = visibleIndex(v, eo);
        std::u16string selected = v.text.substr(size_t(vs), size_t(ve - vs));
        int s = 0, l = 0;
        if (findIn(selected, pattern, 0, false, o, s, l) && s == 0 && l == int(selected.size())) {
            NodeRef hold(n);
            replaceRun(n, vs, ve - vs, replacement);
            if (found) *found = n;
            Visible after = visibleOf(dataOf(n));
            int caretVisible = vs + (backward ? 0 : int(replacement.size()));
            int caret = after.at[size_t(std::min(caretVisible, int(after.text.size())))];
            document_->eraseSelections();
            document_->setLayoutCursor(n, caret);
            return searchString(n, targets, find, matchCase, wholeWord, regExp, backward, wrap,
                                widthFold, true, scope, caret, engine);
        }
    }
    return searchString(start, targets, find, matchCase, wholeWord, regExp, backward, wrap,
                        widthFold, true, scope, startOffset, engine);
}

Node* DomUtBase::replaceStringAll(Node* start, unsigned targets, bool& replaced,
                                  const char16_t* find, const char16_t* replace, bool matchCase,
                                  bool wholeWord, bool regExp, CZynRegExpIF* engine) const {
    replaced = false;
    if (!document_ || !find || !*find) return nullptr;
    Node* root = start ? start : static_cast<Node*>(document_);
    if (ZynTreeOps::docOf(root) != document_) return nullptr;
    std::u16string pattern(find);
    std::u16string replacement(replace ? replace : u"");
    Options o{matchCase, wholeWord, regExp, false, engine};
    // The nodes are listed first: replacing never makes new nodes, but the walk stays simple.
    std::vector<NodeRef> nodes;
    DomUtShownPath path(root);
    if (searchable(root, targets, path.isShown(root))) nodes.emplace_back(root);
    for (Node* n = path.next(root, root); n; n = path.next(n, root))
        if (searchable(n, targets, path.isShown(n))) nodes.emplace_back(n);
    Node* last = nullptr;
    for (const NodeRef& ref : nodes) {
        Node* n = ref.get();
        int from = 0;
        for (int guard = 0; guard < 1000000; ++guard) {
            Visible v = visibleOf(dataOf(n));
            int s = 0, l = 0;
            if (from > int(v.text.size()) || !findIn(v.text, pattern, from, false, o, s, l)) break;
            if (l == 0) {
                from = s + 1;
                continue;
            }
            replaceRun(n, s, l, replacement);
            replaced = true;
            last = n;
            from = s + int(replacement.size());
        }
    }
    return last;
}

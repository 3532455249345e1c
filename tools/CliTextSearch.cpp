// Finding a shown text of the page.
#include "tools/CliTextSearch.h"

#include "platform/dom/CharacterData.h"
#include "platform/dom/Document.h"
#include "platform/dom/Element.h"
#include "platform/dom/ElementTable.h"
#include "platform/dom/Entities.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zynedit {

namespace {

constexpr char16_t kEsc = 0x1B;

// One shown character: its text node and its place in the node's data.
struct ShownChar {
    Node* node;
    int from;  // offset of the character (of its ESC mark for a reference)
    int to;    // offset after it
};

// What the walk over the shown text needs to know of an element: whether it ends the run of
// text a search may cross (everything but inline formatting and links: blocks, line breaks,
// images, table parts, ...) and whether its content is no shown text.
enum ElementKind : std::uint8_t { kBreaksText = 1, kOpaque = 2 };

std::uint8_t kindOfId(int id) {
    const unsigned inlineClasses =
        ELEMTYPE_TEXT_ATTRIBUTE | ELEMTYPE_TEXT_ATTRIBUTE_EX | ELEMTYPE_TEXT_LGC_ATTRIBUTE | ELEMTYPE_LINK;
    const bool breaks = (zynElementTypeClass(id) & inlineClasses) == 0;
    const bool opaque = (zynElementGroup(id) & ELEMGROUP_OPAQUE) != 0 || id == EID_STYLE || id == EID_TITLE;
    return std::uint8_t((breaks ? kBreaksText : 0) | (opaque ? kOpaque : 0));
}

// The kinds of the elements a walk has met, by id, each looked up in the element table the
// first time: a page of many thousands of elements reads them from here.
class ElementKinds {
public:
    std::uint8_t of(const Element* element) {
        const int id = element->getElementID();
        // An unknown element is of the kind of id 0 (no row of the element table: it ends
        // the run).
        const std::size_t row = id > 0 && id <= EID_LAST ? std::size_t(id) : 0;
        if (!(kinds_[row] & kKnown)) kinds_[row] = std::uint8_t(kindOfId(int(row)) | kKnown);
        return kinds_[row];
    }

private:
    static constexpr std::uint8_t kKnown = 0x80;
    std::array<std::uint8_t, EID_LAST + 1> kinds_{};
};

// The first `unit` in text from `from` on (npos when none), looked for eight units at a time:
// a page's text is read through twice (its reference marks, the text's first character), and
// a unit at a time that costs more than the rest of the search.
std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from) {
    if (from >= text.size()) return std::u16string_view::npos;
    const char16_t* const end = text.data() + text.size();
    const char16_t* const at = zynFindUnit(text.data() + from, end, unit);
    return at == end ? std::u16string_view::npos : std::size_t(at - text.data());
}

// The character a text node's data shows at `i` (a reference's mark shows the one after it),
// with `i` moved past it.
char16_t nextShown(std::u16string_view data, std::size_t& i) {
    const char16_t c = data[i++];
    return c == kEsc && i < data.size() ? data[i++] : c;
}

bool sameChar(char16_t page, char16_t wanted) {
    if (page == 0xA0) page = u' ';
    if (wanted == 0xA0) wanted = u' ';
    return page == wanted;
}

// Calls `hit(at)` for each place of `shown` from `from` to before `to` where `text` begins
// (overlapping ones too), until it answers false; false then. A `from` past the start is where
// a character the text could begin with was seen already.
template <typename Hit>
bool eachOccurrence(std::u16string_view shown, std::u16string_view text, std::size_t to, Hit&& hit,
                    std::size_t from = 0) {
    // Only a space stands for another character (a no-break space): any other first
    // character is looked for directly.
    const char16_t first = text[0];
    const bool anySpace = first == u' ' || first == 0xA0;
    for (std::size_t at = from; at < to && at + text.size() <= shown.size(); ++at) {
        if (!anySpace && (at != from || from == 0)) {
            at = findUnit(shown, first, at);
            if (at == std::u16string::npos || at >= to || at + text.size() > shown.size()) break;
        }
        std::size_t k = 0;
        while (k < text.size() && sameChar(shown[at + k], text[k])) ++k;
        if (k == text.size() && !hit(at)) return false;
    }
    return true;
}

// A piece of a text node's shown characters: a stretch of its data with no reference mark,
// or the one character a mark shows.
struct Piece {
    Node* node;
    std::u16string_view chars;
    int offset;  // of the stretch, or of the mark
    bool mark;
    std::size_t quiet = 0;  // how many of its first characters are known to begin no occurrence

    ShownChar place(std::size_t i) const {
        return mark ? ShownChar{node, offset, offset + 2} : ShownChar{node, offset + int(i), offset + int(i) + 1};
    }
};

// An occurrence: its first and last shown characters and where it begins among all the
// shown characters handed over.
struct Found {
    ShownChar first;
    ShownChar last;
    std::uint64_t start;
};

// Looks for one text in the shown characters as they are handed to it, piece by piece. Of
// what it was handed it keeps only the characters an occurrence could still begin in (fewer
// than the text's), so that a run of text of any length is searched where it lies.
class Matcher {
public:
    explicit Matcher(std::u16string_view text)
        : text_(text), firstUnit_(text[0]), otherFirstUnit_(otherFirst(text[0])) {}

    // False when `hit` answered false (the search is over).
    template <typename Hit>
    bool feed(const Piece& piece, Hit&& hit) {
        const std::size_t n = text_.size();
        const std::uint64_t at = position_;
        position_ += piece.chars.size();
        settle();
        // Occurrences that begin in what was kept and end in this piece.
        if (carry_.size() > first_) {
            joined_.assign(std::u16string_view(carry_).substr(first_));
            joined_.append(piece.chars.substr(0, n - 1));
            const std::size_t kept = carry_.size() - first_;
            if (!eachOccurrence(joined_, text_, kept, [&](std::size_t k) {
                    return hit(Found{places_[first_ + k], piece.place(k + n - 1 - kept), at - kept + k});
                }))
                return false;
        }
        if (!eachOccurrence(
                piece.chars, text_, piece.chars.size(),
                [&](std::size_t i) { return hit(Found{piece.place(i), piece.place(i + n - 1), at + i}); },
                piece.quiet))
            return false;
        pending_ = piece;
        return true;
    }

    // Looks a text node's `data` over before it is handed over: npos when it can be passed
    // over whole (pass), nothing handed over before keeping a character an occurrence could
    // begin in and the data holding no reference's mark and no place an occurrence begins or
    // may begin (one running on past the data's end). Otherwise how many of its first units
    // are none of those (0 when what is kept may run on into it): the search of the data
    // begins there. Most text nodes of a page are told so by one quick look through them for
    // the text's first character, with no piece made of them.
    std::size_t lookOver(std::u16string_view data) {
        settle();
        if (carry_.size() != first_) {
            if (continuesInto(data)) return 0;
            // What is kept can begin no occurrence any more: one would run through this data.
            carry_.clear();
            places_.clear();
            first_ = 0;
        }
        const char16_t* const begin = data.data();
        const char16_t* const end = begin + data.size();
        for (const char16_t* at = begin;; ++at) {
            at = zynFindAnyUnit(at, end, kEsc, firstUnit_, otherFirstUnit_);
            if (at == end) return std::u16string_view::npos;
            if (!beginsNothing(at, end)) return std::size_t(at - begin);
        }
    }

    // Passes over `count` shown characters of a text node lookOver answered npos for.
    void pass(std::size_t count) { position_ += count; }

    // A break: no occurrence runs across it.
    void breakText() {
        pending_.reset();
        carry_.clear();
        places_.clear();
        first_ = 0;
    }

private:
    // What the piece before keeps is taken only once a piece follows it: before a break
    // (after most texts of a page) it is never looked at.
    void settle() {
        if (pending_) {
            keep(*pending_);
            pending_.reset();
        }
    }

    // Whether the text's first character at `at` (data up to `end`) begins no occurrence: one
    // of the text's next characters differs from the data's before the data ends or a
    // reference's mark stands in it.
    bool beginsNothing(const char16_t* at, const char16_t* end) const {
        if (*at == kEsc) return false;
        for (std::size_t k = 1; k < text_.size(); ++k) {
            if (at + k == end || at[k] == kEsc) return false;
            if (!sameChar(at[k], text_[k])) return true;
        }
        return false;
    }

    // Whether an occurrence begun in what is kept could run on into `data`: one of its ends
    // that begins the text is followed there by the text's next character. A reference's
    // mark at the data's start is left to the pieces to tell.
    bool continuesInto(std::u16string_view data) const {
        if (data.empty() || data[0] == kEsc) return true;
        for (std::size_t k = first_; k < carry_.size(); ++k) {
            const std::size_t kept = carry_.size() - k;  // fewer than the text's characters
            if (!sameChar(data[0], text_[kept])) continue;
            std::size_t i = 0;
            while (i < kept && sameChar(carry_[k + i], text_[i])) ++i;
            if (i == kept) return true;
        }
        return false;
    }

    // Keeps of what was handed over only its longest end that begins the text (shorter than
    // the text): an occurrence can begin nowhere else. Most pieces end in no such end, and
    // nothing of them is kept.
    void keep(const Piece& piece) {
        const std::size_t want = text_.size() - 1;
        const std::size_t size = piece.chars.size();
        const std::size_t from = size > want ? size - want : 0;
        const std::size_t fresh = size - from;
        if (carry_.size() == first_) {
            // Nothing kept before: the piece's end keeps nothing unless it holds the text's
            // first character.
            const char16_t* const begin = piece.chars.data() + from;
            const char16_t* const end = piece.chars.data() + size;
            const char16_t first = text_[0];
            const bool anySpace = first == u' ' || first == 0xA0;
            const char16_t* c = begin;
            while (c != end && !(anySpace ? (*c == u' ' || *c == 0xA0) : *c == first)) ++c;
            if (c == end) return;
        }
        const std::size_t old = std::min(carry_.size() - first_, want - fresh);  // kept ones still in reach
        const std::size_t total = old + fresh;
        auto at = [&](std::size_t j) {
            return j < old ? carry_[carry_.size() - old + j] : piece.chars[from + j - old];
        };
        std::size_t k = 0;
        for (; k < total; ++k) {
            if (!sameChar(at(k), text_[0])) continue;
            std::size_t i = 1;
            while (k + i < total && sameChar(at(k + i), text_[i])) ++i;
            if (k + i == total) break;
        }
        if (k == total) {
            // Nothing to keep, the common case.
            carry_.clear();
            places_.clear();
            first_ = 0;
            return;
        }
        if (k >= old) {
            carry_.clear();
            places_.clear();
            first_ = 0;
        } else {
            first_ = carry_.size() - old + k;
        }
        const std::size_t take = k >= old ? from + (k - old) : from;
        carry_.append(piece.chars.substr(take));
        for (std::size_t i = take; i < size; ++i) places_.push_back(piece.place(i));
        // The characters before first_ are let go of once they are as many as the text's,
        // so that each is moved once, not once a piece.
        if (first_ > want) {
            carry_.erase(0, first_);
            places_.erase(places_.begin(), places_.begin() + std::ptrdiff_t(first_));
            first_ = 0;
        }
    }

    // The unit a space matches besides itself (a no-break space, and the other way round);
    // any other unit matches only itself.
    static char16_t otherFirst(char16_t unit) {
        return unit == u' ' ? char16_t(0xA0) : unit == 0xA0 ? u' ' : unit;
    }

    std::u16string_view text_;
    char16_t firstUnit_;       // the text's first unit
    char16_t otherFirstUnit_;  // and the one that matches it too
    std::u16string carry_;           // the last shown characters (what is kept: from first_ on)
    std::vector<ShownChar> places_;  // theirs
    std::size_t first_ = 0;          // where what is kept begins in them
    std::u16string joined_;          // what was kept and the start of a piece
    std::uint64_t position_ = 0;
    std::optional<Piece> pending_;   // the last piece handed over, not yet kept from
};

// Hands the shown characters of a text node to `take` piece by piece (a reference's mark shows
// the character after it; a mark at the very end shows itself); false when `take` does. The
// first `quiet` units of the data hold no mark and begin no occurrence (Matcher::lookOver).
template <typename Take>
bool eachPiece(Node* node, std::size_t quiet, Take&& take) {
    const std::u16string_view data(static_cast<CharacterData*>(node)->data());
    std::size_t i = 0;
    while (i < data.size()) {
        const std::size_t mark = findUnit(data, kEsc, i < quiet ? quiet : i);
        if (mark == std::u16string::npos || mark + 1 >= data.size())
            return take(Piece{node, data.substr(i), int(i), false, i < quiet ? quiet - i : 0});
        if (mark > i && !take(Piece{node, data.substr(i, mark - i), int(i), false, i < quiet ? quiet - i : 0}))
            return false;
        if (!take(Piece{node, data.substr(mark + 1, 1), int(mark), true})) return false;
        i = mark + 2;
    }
    return true;
}

// Walks the shown text of BODY in document order: `text(node)` for each text node, `breaks()`
// where a text may not run on (at a break, a block's edges); `text` answers false to stop. No
// text is gathered: a run of any length costs what its nodes hold.
template <typename Text, typename Breaks>
void eachTextUnder(Node* root, Text&& text, Breaks&& breaks);

// Where the shown text is read from: BODY, else the whole document.
Node* textRoot(Document* document) {
    Node* root = document->getBODYElement(nullptr, false);
    return root ? root : document;
}

template <typename Text, typename Breaks>
void eachText(Document* document, Text&& text, Breaks&& breaks) {
    eachTextUnder(textRoot(document), text, breaks);
}

// The walk of eachText over the subtree of `root`, the root's own edges left out.
template <typename Text, typename Breaks>
void eachTextUnder(Node* root, Text&& text, Breaks&& breaks) {
    // Walked by child index, each level keeping the child it is at and whether its element
    // breaks the text: going on to the next child takes no search of its parent's children,
    // and what an element is comes from its id alone, looked at on entering it.
    struct Level {
        Node* parent;
        int at;
        bool breaks;
    };
    ElementKinds kinds;
    std::vector<Level> levels;
    Level level{root, 0, false};
    for (;;) {
        if (level.at < level.parent->getChildLength()) {
            Node* node = level.parent->getChildNode(level.at++);
            if (node->isText()) {
                if (!text(node)) return;
                continue;
            }
            if (!node->isElement()) continue;
            const std::uint8_t kind = kinds.of(static_cast<const Element*>(node));
            const bool breaking = (kind & kBreaksText) != 0;
            if (breaking) breaks();
            if (node->hasChildNodes() && !(kind & kOpaque)) {
                levels.push_back(level);
                level = {node, 0, breaking};
                continue;
            }
            // Leaving the element for the next node in document order.
            if (breaking) breaks();
            continue;
        }
        if (levels.empty()) break;
        if (level.breaks) breaks();
        level = levels.back();
        levels.pop_back();
    }
}

}  // namespace

bool findText(Document* document, const std::u16string& text, int nth, TextHit& hit) {
    hit = TextHit();
    if (!document || text.empty() || nth < 1) return false;
    int count = 0;
    Matcher matcher(text);
    eachText(
        document,
        [&](Node* node) {
            const std::u16string_view data(static_cast<CharacterData*>(node)->data());
            const std::size_t quiet = matcher.lookOver(data);
            if (quiet == std::u16string_view::npos) {
                matcher.pass(data.size());
                return true;
            }
            return eachPiece(node, quiet, [&](const Piece& piece) {
                return matcher.feed(piece, [&](const Found& found) {
                    if (++count == nth) {
                        hit.startNode = found.first.node;
                        hit.startOffset = found.first.from;
                        hit.endNode = found.last.node;
                        hit.endOffset = found.last.to;
                    }
                    return true;  // every occurrence is counted
                });
            });
        },
        [&] { matcher.breakText(); });
    if (count < nth) hit = TextHit();
    hit.occurrences = count;
    return count >= nth;
}

bool findRange(Document* document, const std::u16string& from, const std::u16string& to, TextHit& hit,
               int& missing) {
    hit = TextHit();
    missing = from.empty() ? 1 : to.empty() ? 2 : 0;
    if (!document || missing) return false;
    bool started = false, ended = false;
    std::uint64_t after = 0;  // where the shown text after `from` begins
    Matcher first(from), last(to);
    eachText(
        document,
        [&](Node* node) {
            // Once `from` is found its matcher is fed no more.
            const std::u16string_view data(static_cast<CharacterData*>(node)->data());
            const std::size_t quiet =
                std::min(started ? std::u16string_view::npos : first.lookOver(data), last.lookOver(data));
            if (quiet == std::u16string_view::npos) {
                if (!started) first.pass(data.size());
                last.pass(data.size());
                return true;
            }
            return eachPiece(node, quiet, [&](const Piece& piece) {
                // Both look at every piece until `from` is found; occurrences of `to` that
                // begin before its end are passed over.
                if (!started) {
                    first.feed(piece, [&](const Found& found) {
                        hit.startNode = found.first.node;
                        hit.startOffset = found.first.from;
                        after = found.start + from.size();
                        started = true;
                        return false;
                    });
                }
                return last.feed(piece, [&](const Found& found) {
                    if (!started || found.start < after) return true;
                    hit.endNode = found.last.node;
                    hit.endOffset = found.last.to;
                    ended = true;
                    return false;
                });
            });
        },
        [&] {
            first.breakText();
            last.breakText();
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

// ---- the gathered text --------------------------------------------------------------------

namespace zynedit {

namespace {

// Where a text may not run on, in the gathered text: no text looked for holds it (a command
// line's argument cannot), so none is found across it.
constexpr unsigned char kBreak = 0;

// The byte a shown character is gathered as: itself below 0x80, else 0x80 and its low seven
// bits (never a break's NUL).
unsigned char fold(char16_t c) { return c < 0x80 ? static_cast<unsigned char>(c) : static_cast<unsigned char>(0x80 | (c & 0x7F)); }

// White space a text node may hold alone (a no-break space shows as a space).
bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == 0xA0; }

bool allSpace(std::u16string_view text) { return std::all_of(text.begin(), text.end(), isSpace); }

// Copies a text node's data as shown characters' folds to `to` and answers how many: a
// reference's mark gives way to the character after it, and a no-break space is gathered as
// the space it matches. The data is copied whole first (the copy and the look for the two in
// one pass) and the rare marks and no-break spaces are then set right in the copy.
std::size_t copyShown(std::u16string_view data, unsigned char* to) {
    const std::size_t n = data.size();
    const char16_t* const from = data.data();
    bool special = false;
    std::size_t i = 0;
#ifdef __SSE2__
    // Sixteen units at a step.
    const __m128i mark = _mm_set1_epi16(short(kEsc));
    const __m128i noBreak = _mm_set1_epi16(short(0xA0));
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i low = _mm_set1_epi16(0x7F);
    const __m128i top = _mm_set1_epi16(0x80);
    const __m128i zero = _mm_setzero_si128();
    __m128i seen = _mm_setzero_si128();
    auto folded = [&](__m128i units) {
        // 0x80 where a unit is 0x80 or more, and the unit's low seven bits.
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, high), zero);
        return _mm_or_si128(_mm_and_si128(units, low), _mm_andnot_si128(ascii, top));
    };
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(folded(a), folded(b)));
        seen = _mm_or_si128(seen, _mm_or_si128(_mm_cmpeq_epi16(a, mark), _mm_cmpeq_epi16(a, noBreak)));
        seen = _mm_or_si128(seen, _mm_or_si128(_mm_cmpeq_epi16(b, mark), _mm_cmpeq_epi16(b, noBreak)));
    }
    if (i + 8 <= n) {
        // Eight more: a text node's data is often short.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(folded(a), folded(a)));
        seen = _mm_or_si128(seen, _mm_or_si128(_mm_cmpeq_epi16(a, mark), _mm_cmpeq_epi16(a, noBreak)));
        i += 8;
    }
    if (i < n && n >= 8) {
        // The last few as the end of the last eight: the units written twice get the same folds.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + n - 8), _mm_packus_epi16(folded(a), folded(a)));
        seen = _mm_or_si128(seen, _mm_or_si128(_mm_cmpeq_epi16(a, mark), _mm_cmpeq_epi16(a, noBreak)));
        i = n;
    }
    special = _mm_movemask_epi8(seen) != 0;
#endif
    for (; i < n; ++i) {
        const char16_t c = from[i];
        to[i] = fold(c);
        special |= (c == kEsc) | (c == 0xA0);
    }
    if (!special) return n;
    unsigned char* out = to;
    for (std::size_t i = 0; i < n;) {
        const char16_t c = nextShown(data, i);
        *out++ = fold(c == 0xA0 ? u' ' : c);
    }
    return std::size_t(out - to);
}

// How many shown characters a text node's data holds: a reference's mark and the character
// after it show one.
std::size_t shownLength(std::u16string_view data) {
    std::size_t marks = 0;
    for (std::size_t at = findUnit(data, kEsc, 0); at != std::u16string_view::npos && at + 1 < data.size();
         at = findUnit(data, kEsc, at + 2))
        ++marks;
    return data.size() - marks;
}

// The place in a text node's data of its `k`th shown character (from 0), as a piece gives it.
ShownChar placeIn(Node* node, std::size_t k) {
    const std::u16string_view data(static_cast<CharacterData*>(node)->data());
    std::size_t i = 0;
    while (i < data.size()) {
        const std::size_t mark = findUnit(data, kEsc, i);
        const std::size_t plain = (mark == std::u16string_view::npos ? data.size() : mark) - i;
        if (k < plain || mark == std::u16string_view::npos) break;
        k -= plain;
        // A mark at the very end shows itself.
        if (mark + 1 >= data.size()) return {node, int(mark), int(mark + 1)};
        if (k == 0) return {node, int(mark), int(mark + 2)};
        --k;
        i = mark + 2;
    }
    return {node, int(i + k), int(i + k + 1)};
}

}  // namespace

bool ShownTextIndex::current(const Document* document) const {
    return built_ && !following_ && document && document->getChangeCount() == changes_;
}

void ShownTextIndex::drop() {
    // An index never gathered holds nothing to let go of (and new tables would each take
    // their first block).
    if (shown_.data || entries_.size() > 0) {
        shown_ = Units();
        entries_ = Entries();
    }
    root_ = nullptr;
    built_ = following_ = false;
}

bool ShownTextIndex::gather(Node* root, Units& units, Entries& entries, std::size_t edges) {
    // The nodes first, with whether a break comes before them (in their start, for now), and
    // the data's lengths summed (a bound on the shown characters); then the characters, into
    // room taken once.
    std::size_t bound = 0;
    bool broken = false;
    // Whether a break (or the gathered text's edge) stands right before the last node, and
    // the last node is white space alone: one ahead of a break is left out.
    bool lastAfterBreak = true;
    bool atEdge = true;  // no node yet
    bool lastSpace = false;
    auto leaveOutSpace = [&] {
        if (!lastSpace || !lastAfterBreak) return;
        const std::size_t length = static_cast<CharacterData*>(entries.nodes.back())->data().size();
        bound -= length + entries.starts.back();
        entries.nodes.pop_back();
        entries.starts.pop_back();
        lastSpace = false;
        broken = true;
    };
    eachTextUnder(
        root,
        [&](Node* node) {
            const std::u16string_view data = static_cast<CharacterData*>(node)->data();
            if (data.empty()) return true;
            lastAfterBreak = broken || atEdge;
            atEdge = false;
            lastSpace = allSpace(data);
            entries.nodes.push_back(node);
            entries.starts.push_back(broken ? 1u : 0u);
            bound += data.size() + (broken ? 1 : 0);
            broken = false;
            return true;
        },
        [&] {
            leaveOutSpace();
            broken = true;
        });
    leaveOutSpace();
    if (bound + 2 * edges >= UINT32_MAX) return false;
    units.capacity = bound + 2 * edges;
    units.data.reset(new unsigned char[units.capacity]);
    unsigned char* const begin = units.data.get();
    unsigned char* at = begin + edges;
    auto start = entries.starts.begin();
    for (Node* const node : entries.nodes) {
        if (*start) *at++ = kBreak;
        *start++ = std::uint32_t(at - begin);
        at += copyShown(static_cast<CharacterData*>(node)->data(), at);
    }
    units.size = std::size_t(at - begin) + edges;
    return true;
}

void ShownTextIndex::build(Document* document) {
    drop();
    root_ = textRoot(document);
    // Places are kept in 32 bits: a page of more shown characters is searched node by node.
    if (!gather(root_, shown_, entries_, 0)) {
        drop();
        return;
    }
    built_ = true;
    changes_ = document->getChangeCount();

}

std::size_t ShownTextIndex::entryOf(std::size_t at) const {
    return std::size_t(std::upper_bound(entries_.starts.begin(), entries_.starts.end(), at,
                                        [](std::size_t value, std::uint32_t start) { return value < start; }) -
                       entries_.starts.begin()) -
           1;
}

bool ShownTextIndex::holds(std::size_t at, const std::u16string& wanted) const {
    // The folds found hold no break: the characters run on from one text node into the next.
    std::size_t e = entryOf(at);
    std::u16string_view data(static_cast<CharacterData*>(entries_.nodes[e])->data());
    std::size_t i = std::size_t(placeIn(entries_.nodes[e], at - entries_.starts[e]).from);
    for (const char16_t w : wanted) {
        if (i >= data.size()) {
            if (++e == entries_.size()) return false;
            data = static_cast<CharacterData*>(entries_.nodes[e])->data();
            i = 0;
        }
        if (!sameChar(nextShown(data, i), w)) return false;
    }
    return true;
}

bool ShownTextIndex::find(Document* document, const std::u16string& text, int nth, TextHit& hit) {
    hit = TextHit();
    if (!document || text.empty() || nth < 1) return false;
    // A text with a NUL, or of white space alone (which the index leaves out between blocks),
    // is looked for over the page.
    if (text.find(u'\0') != std::u16string::npos || allSpace(text)) return findText(document, text, nth, hit);
    if (!current(document)) build(document);
    if (!built_) return findText(document, text, nth, hit);
    std::u16string wanted(text);
    std::replace(wanted.begin(), wanted.end(), char16_t(0xA0), u' ');
    const std::size_t n = wanted.size();
    std::string folds(n, '\0');
    std::transform(wanted.begin(), wanted.end(), folds.begin(), [](char16_t c) { return char(fold(c)); });
    // Folds below 0x80 are the characters themselves: only a text with others is checked.
    const bool exact = std::all_of(wanted.begin(), wanted.end(), [](char16_t c) { return c < 0x80; });
    const unsigned char* const wantedFolds = reinterpret_cast<const unsigned char*>(folds.data());
    const unsigned char* const begin = shown_.data.get();
    const unsigned char* const end = begin + shown_.size;
    int count = 0;
    std::size_t found = 0;
    // Every occurrence is counted, overlapping ones too, in order.
    auto check = [&](const unsigned char* at) {
        if (!std::equal(wantedFolds + 1, wantedFolds + n, at + 1)) return;
        if (!exact && !holds(std::size_t(at - begin), wanted)) return;
        if (++count == nth) found = std::size_t(at - begin);
    };
    if (shown_.size >= n) {
        const unsigned char* p = begin;
        const unsigned char* const limit = end - (n - 1);  // after the last place an occurrence may begin
#ifdef __SSE2__
        // Sixteen places at a step, those whose first and last units are the text's looked at
        // further: in a page's text a unit alone is met too often.
        const __m128i head = _mm_set1_epi8(char(wantedFolds[0]));
        const __m128i tail = _mm_set1_epi8(char(wantedFolds[n - 1]));
        for (; limit - p >= 16; p += 16) {
            const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i lasts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 1));
            unsigned mask = unsigned(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(firsts, head), _mm_cmpeq_epi8(lasts, tail))));
            while (mask) {
                const unsigned bit = unsigned(__builtin_ctz(mask));
                check(p + bit);
                mask &= mask - 1;
            }
        }
#endif
        for (; p < limit; ++p)
            if (*p == wantedFolds[0]) check(p);
    }
    hit.occurrences = count;
    if (count < nth) return false;
    // The text node of a gathered character: the last entry starting at or before it.
    auto placeOf = [&](std::size_t at) {
        const std::size_t e = entryOf(at);
        return placeIn(entries_.nodes[e], at - entries_.starts[e]);
    };
    const ShownChar first = placeOf(found);
    const ShownChar last = placeOf(found + n - 1);
    hit.startNode = first.node;
    hit.startOffset = first.from;
    hit.endNode = last.node;
    hit.endOffset = last.to;
    return true;
}

void ShownTextIndex::follow(Document* document, unsigned long changeCount, Node* holder) {
    if (!built_ || following_ || changes_ != changeCount) {
        drop();
        return;
    }
    if (document->getChangeCount() == changeCount) {
        following_ = true;
        return;
    }
    // A change at or above the root (BODY replaced, the page's whole tree) is gathered anew.
    if (!holder || textRoot(document) != root_) {
        drop();
        return;
    }
    for (const Node* node = root_; node; node = node->getParentNode()) {
        if (node == holder) {
            drop();
            return;
        }
    }
    // The block gathered again: the nearest element holding the changes that ends the runs of
    // text, so that no run crosses its edges. A change inside an element whose content is no
    // shown text, or outside the root (the HEAD), changed nothing gathered.
    ElementKinds kinds;
    Node* block = nullptr;
    const Node* at = holder;
    for (; at && at != root_; at = at->getParentNode()) {
        if (!at->isElement()) continue;
        const std::uint8_t kind = kinds.of(static_cast<const Element*>(at));
        if (kind & kOpaque) break;
        if (!block && (kind & kBreaksText)) block = const_cast<Node*>(at);
    }
    if (at != root_) {
        following_ = true;
        return;
    }
    if (!block) {
        drop();
        return;
    }
    // The entries the block held before the edit lie between those before it and those after
    // it, which the edit left alone: each of them is in the block now, or was taken out of the
    // page by the edit (and is held by its undo step).
    // Which side of the block an entry stands on, told where its climb meets the block's:
    // by the child indices there, which the block's climb takes once.
    std::vector<const Node*> path;
    for (const Node* node = block; node; node = node->getParentNode()) path.push_back(node);
    std::vector<int> indices(path.size());
    for (std::size_t k = 0; k + 1 < path.size(); ++k) indices[k] = path[k]->getChildIndex();
    auto side = [&](const Node* entry) {
        for (const Node* child = entry;;) {
            const Node* parent = child->getParentNode();
            if (!parent) return 0;
            for (std::size_t k = 1; k < path.size(); ++k) {
                if (path[k] != parent) continue;
                if (path[k - 1] == child) return 0;
                return child->getChildIndex() < indices[k - 1] ? -1 : 1;
            }
            child = parent;
        }
    };
    std::deque<Node*>& nodes = entries_.nodes;
    std::deque<std::uint32_t>& starts = entries_.starts;
    const auto lowNode = std::partition_point(nodes.begin(), nodes.end(), [&](const Node* e) { return side(e) < 0; });
    const auto highNode = std::partition_point(lowNode, nodes.end(), [&](const Node* e) { return side(e) <= 0; });
    const std::size_t low = std::size_t(lowNode - nodes.begin());
    const std::size_t high = std::size_t(highNode - nodes.begin());
    // From the end of the text before the block (a node the edit left as it was) to the
    // start of the text after it.
    const std::size_t from =
        low == 0 ? 0 : starts[low - 1] + shownLength(static_cast<CharacterData*>(nodes[low - 1])->data());
    const std::size_t to = high == nodes.size() ? shown_.size : std::size_t(starts[high]);
    // The block's text as it stands, between breaks (the block's own edges).
    Units fresh;
    Entries added;
    if (!gather(block, fresh, added, 1)) {
        drop();
        return;
    }
    fresh.data[0] = kBreak;
    fresh.data[fresh.size - 1] = kBreak;
    unsigned char* units = shown_.data.get();
    if (fresh.size <= to - from) {
        // Written in place, the rest of the old text made breaks: nothing after it moves.
        std::copy(fresh.data.get(), fresh.data.get() + fresh.size, units + from);
        std::fill(units + from + fresh.size, units + to, kBreak);
    } else {
        const std::size_t grown = fresh.size - (to - from);
        const std::size_t size = shown_.size + grown;
        if (size >= UINT32_MAX) {
            drop();
            return;
        }
        if (size > shown_.capacity) {
            // Room for a few more edits that lengthen the text.
            const std::size_t capacity = size + size / 16 + 64;
            std::unique_ptr<unsigned char[]> larger(new unsigned char[capacity]);
            std::copy(units, units + from, larger.get());
            std::copy(units + to, units + shown_.size, larger.get() + from + fresh.size);
            shown_.data = std::move(larger);
            shown_.capacity = capacity;
            units = shown_.data.get();
        } else {
            std::copy_backward(units + to, units + shown_.size, units + size);
        }
        std::copy(fresh.data.get(), fresh.data.get() + fresh.size, units + from);
        shown_.size = size;
        for (std::size_t e = high; e < starts.size(); ++e) starts[e] += std::uint32_t(grown);
    }
    for (std::uint32_t& start : added.starts) start += std::uint32_t(from);
    // The block's entries take the place of its old ones, the rest moved once at most.
    const std::size_t old = high - low;
    const std::size_t fresher = added.size();
    if (fresher > old) {
        nodes.insert(nodes.begin() + std::ptrdiff_t(high), fresher - old, nullptr);
        starts.insert(starts.begin() + std::ptrdiff_t(high), fresher - old, 0u);
    } else {
        nodes.erase(nodes.begin() + std::ptrdiff_t(low + fresher), nodes.begin() + std::ptrdiff_t(high));
        starts.erase(starts.begin() + std::ptrdiff_t(low + fresher), starts.begin() + std::ptrdiff_t(high));
    }
    std::copy(added.nodes.begin(), added.nodes.end(), nodes.begin() + std::ptrdiff_t(low));
    std::copy(added.starts.begin(), added.starts.end(), starts.begin() + std::ptrdiff_t(low));
    following_ = true;
}

void ShownTextIndex::settle(Document* document) {
    if (!following_) return;
    following_ = false;
    changes_ = document->getChangeCount();
}

}  // namespace zynedit

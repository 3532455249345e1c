// Whether a page comes back as it was read, judged against its file: the page is written
// and encoded piece by piece and each piece compared with the next bytes of the file, so
// that neither the text the page was read as nor the text it writes is held whole. A save
// can make the same comparison as it writes (SaveRequest::check), so that a page saved
// right after opening, or after one edit (KnownEdit), is written once, not once for the
// check and once for the file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Document;

namespace zynedit {

struct ReadBack {
    enum Verdict {
        SAME,     // the page's bytes are the file's
        DIFFERS,  // they are not, or it cannot be told from the bytes (see below)
    };
    Verdict verdict = DIFFERS;
    bool holdsNul = false;  // the written page holds U+0000 (looked at up to the verdict)
};

// An edit the page is known to hold since it was opened: where the page as opened writes
// `was`, it now writes `now` (the source of the block an edit changed, before and after).
// A comparison told of it answers whether the page as opened is the file's, from the page
// as it is now: the page's first difference from the file must be that block's, and the
// rest the same. The page is so checked by the save that writes it after the edit, not
// written once more before the edit for the check alone. Several edits of blocks apart from
// each other are told in the order of the page, each the next difference allowed.
struct KnownEdit {
    std::u16string was;
    std::u16string now;
};

// Whether the bytes of a page are compared with its file at all: only UTF-8 and UTF-16 are,
// whose bytes and text go both ways unchanged, where in the Japanese charsets two
// characters can share bytes.
bool comparesBytes(int charset);

// Compares `document` as written in `charset` (with a byte-order mark when `bom`, for UTF-16
// as for UTF-8) with the bytes of the file at `path` (or of an open file, read from its
// start). Any charset comparesBytes refuses, a file that cannot be read or a character the
// charset cannot hold answers DIFFERS, for the caller to compare the texts.
// `edits`: the page holds them since it was opened (see KnownEdit), and the page as opened is
// compared; an edit whose characters the charset cannot hold answers DIFFERS.
ReadBack compareWithFile(const Document* document, const std::string& path, int charset, bool bom);
ReadBack compareWithFile(const Document* document, std::FILE* file, int charset, bool bom,
                         const std::vector<KnownEdit>* edits = nullptr);

// Whether the page's text is compared with its file's text read in the charset: in the
// charsets comparesBytes refuses and that read in pieces, Shift_JIS, EUC-JP and GB18030.
// Their bytes are compared first: bytes that are the file's are the page as read, and only
// bytes that differ (a character the charset writes back as other bytes) leave it to the
// texts.
bool comparesText(int charset);

// Units given in pieces, in order, compared with the units of another source handed out in
// blocks by next() (a file's bytes, or a text held whole): the pieces are never held
// whole. The known edits (expectEdit) are the only differences allowed, in their order.
template <typename Unit>
class PieceComparer {
public:
    using View = std::basic_string_view<Unit>;
    virtual ~PieceComparer() = default;
    // The next difference may be this one (after those told before it), in the source's
    // units: the source holds `was` where the pieces hold `now`. Their common start and end
    // are taken off here.
    void expectEdit(View was, View now);
    // False once a unit differs (beyond the known edit) or the source ended before them.
    bool compare(View piece);
    // Every unit so far was the source's, and the source ends there.
    bool sameToEnd();

protected:
    // The source's next units; empty at its end (or on an error, with fail()).
    virtual View next() = 0;
    void fail() { same_ = false; }

private:
    // Makes held_ hold units of the source; false at its end.
    bool pull();
    // The pieces first differ from the source here: the source must go on with the next
    // edit's `was`, and the pieces with its `now`.
    bool enterEdit();
    // The edit the pieces are in is matched: the next one, if any, is ahead.
    void passEdit();

    View held_;  // units of the source handed out and not compared yet
    bool ended_ = false;
    bool same_ = true;
    enum class Edit { None, Ahead, Inside };
    Edit edit_ = Edit::None;
    struct Expected {
        std::basic_string<Unit> was, now;
    };
    std::vector<Expected> edits_;
    std::size_t next_ = 0;   // the edit ahead or inside
    std::size_t nowAt_ = 0;  // units of its `now` the pieces have matched
};

extern template class PieceComparer<char>;
extern template class PieceComparer<char16_t>;

// Bytes given in pieces, in order, compared with a file's from where it stands.
class FileBytesComparer : public PieceComparer<char> {
public:
    explicit FileBytesComparer(std::FILE* file);

protected:
    View next() override;

private:
    std::FILE* file_;
    std::unique_ptr<char[]> block_;  // kPiece bytes, not cleared: fread writes what is read
};

// Text given in pieces, in order, compared with a text held whole.
class TextComparer : public PieceComparer<char16_t> {
public:
    explicit TextComparer(std::u16string_view text) : text_(text) {}

protected:
    View next() override;

private:
    std::u16string_view text_;
};

// The bytes of a known edit's texts in a charset comparesBytes or comparesText takes (no byte-order mark,
// line ends as they are); false when a character of them is one the charset cannot hold.
bool editBytes(const KnownEdit& edit, int charset, std::string& was, std::string& now);

// Tells the comparer of the edits (in the page's order) as bytes of the charset; false when
// a character of them is one the charset cannot hold (editBytes).
bool expectEdits(PieceComparer<char>& comparer, const std::vector<KnownEdit>& edits, int charset);

}  // namespace zynedit

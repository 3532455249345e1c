// What a page says about its own charset, from every place it can say it (a byte-order mark,
// the Content-Type META, an HTML5 META CHARSET, the XML declaration), and the one rule that
// picks the declaration that counts and decides whether the page's bytes are read in it.
//
// The page's bytes are scanned here (ZynDeclaredCharset::ofBytes, for files read without a
// tree: style sheets, frame pages, the pages of a site run); the page's tree is scanned by
// zyndoc::pageDeclarations (document/CharsetDeclaration.h). Both fill this record, and every
// reader of "the charset the page declares" (the load, the HEAD dressing, the save, the
// reports) asks it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ZynDeclaredCharset {
    // Whether browsers know the label (the charset names and aliases of the Encoding
    // Standard, those of charsets zynedit does not read too): a declaration naming one they
    // do not know ("latin-1", "ISO8859_1", "euc_jp") is ignored as they ignore it, and the
    // page is as undeclared as it is for them; it stays in the record (and the page) as
    // written. False for an empty name.
    static bool knownLabel(std::u16string_view name);
    // The name iconv knows a charset by that a label browsers know names, for a charset the
    // converter does not read ("koi8" KOI8-R, "latin2" ISO-8859-2, "korean" EUC-KR); empty for
    // a label of a charset it reads, or one browsers do not know.
    static std::string unreadCharsetName(std::u16string_view name);

    // Where the declaration that counts comes from.
    enum Source {
        NONE = 0,
        BYTE_ORDER_MARK,
        CONTENT_TYPE_META,  // <meta http-equiv="Content-Type" content="...; charset=NAME">
        CHARSET_META,       // <meta charset="NAME">
        XML_DECLARATION,    // <?xml ... encoding="NAME"?>; without an encoding it names UTF-8
    };

    int bom = 0;                 // the charset of a byte-order mark (CodeConv code), 0: none
    std::u16string contentType;  // the charset the Content-Type META names, as written
    std::u16string charsetMeta;  // the CHARSET of the first HTML5 META, as written
    bool xmlDeclaration = false; // the page starts with an XML declaration
    std::u16string xmlEncoding;  // its encoding, as written (empty: none given)
    // The META CHARSET comes before the Content-Type META in the page (when it has both).
    bool charsetMetaFirst = false;
    // Every META that names a charset browsers know, its name as written, in page order (the
    // first of each form among them). Empty in a record filled without it: the first of
    // each form then stand for them.
    std::vector<std::u16string> metas;
    // Set by a load that weighed the declarations against the page's bytes: the later
    // declaration it followed, naming a charset the converter does not read, because the
    // first did not read the bytes (the page was refused for it). Empty otherwise.
    std::u16string followedOther;

    // The declaration that counts, in this order: a byte-order mark, the first META in the
    // page that names a charset (a Content-Type META or a META CHARSET, as browsers take
    // it), the XML declaration.
    Source source() const;
    // The name it gives as written ("UTF-8" for an XML declaration without an encoding);
    // empty for none.
    std::u16string name() const;
    // The CodeConv code of that name; 0 when nothing is declared or the name has no code.
    int charset() const;
    // Whether anything names a charset at all.
    bool any() const { return source() != NONE; }
    // Whether a declaration names a charset by name or mark: an XML declaration without an
    // encoding alone only says that an XML reader takes the bytes as UTF-8 (which an ASCII
    // page is in any charset), and tells browsers nothing.
    bool namesCharset() const { return any() && !(source() == XML_DECLARATION && xmlEncoding.empty()); }
    // Whether the declaration that counts names a charset the converter does not read
    // (EUC-KR, KOI8-R, Big5...): such a page is never read as another legacy charset its
    // bytes happen to fit (settleUnread).
    bool unread() const { return any() && source() != BYTE_ORDER_MARK && charset() == 0; }
    // The name each declaration gives as written, in the order they count in: the
    // byte-order mark's, every META's as the page has them, the XML declaration's ("UTF-8"
    // for one without an encoding); labels browsers do not know are left out.
    std::vector<std::u16string> declarationNames() const;
    // Every code the declarations name, the one that counts first, then the others in the
    // order they count in; each once. A page whose declarations disagree is read in the
    // first of them that reads it.
    std::vector<int> codes() const;
    // The declaration browsers follow in these bytes, its name as written: the first one
    // whenever its charset reads them (reads), a later one that reads them only when the
    // first does not; the first when none does, empty when nothing is declared. A first
    // declaration naming a charset the converter does not read that reads the bytes is
    // followed, whatever the later ones say: such a page is refused naming it.
    std::u16string followed(const char* bytes, std::size_t length) const;
    // The name of a charset the converter does not read that the page is refused for: the
    // later declaration the load followed (followedOther), else the first when it names
    // such a charset (unread); empty otherwise.
    std::u16string unreadFollowed() const;
    // The code that every declaration names (a byte-order mark, each META, an XML declaration
    // that gives an encoding); 0 when none does, -1 when one names a charset without a code
    // or two name different charsets.
    int agreed() const;

    // Whether a declaration's name reads the bytes whole but for a few stray ill-formed
    // sequences (CodeConv::FewIllFormed): in the converter's charset of that name (namedIn),
    // or, for a charset the converter does not read, in ICU's converter of the charset
    // browsers read for the label (otherCharsetReads).
    static bool reads(std::u16string_view name, const char* bytes, std::size_t length);
    // Whether a label of a charset the converter does not read (EUC-KR, Big5, windows-1251,
    // TIS-620...) reads the bytes whole but for a few stray ill-formed sequences, as ICU
    // reads them in the charset browsers take the label for (EUC-KR as windows-949, Big5
    // with HKSCS, TIS-620 as windows-874). True where ICU cannot tell (no converter for it,
    // the labels browsers read as nothing); false for any other label.
    static bool otherCharsetReads(std::u16string_view name, const char* bytes, std::size_t length);
    // The charset a declaration naming `code` declares for these bytes: UTF-16 named in bytes
    // that do not start with its byte-order mark (an ASCII-compatible page) is UTF-8, as
    // browsers read it; any other code is itself.
    static int namedIn(int code, const char* bytes, std::size_t length);

    // Scans the start of a page's bytes (4 KB after a byte-order mark; a UTF-16 page is
    // known by its mark alone).
    static ZynDeclaredCharset ofBytes(const char* bytes, std::size_t length);

    // Where the value of `key` (ASCII, lower case: "charset", "encoding") lies in a
    // declaration's text (`text/html; charset=UTF-8`, `version="1.0" encoding='UTF-8'`, or a
    // META tag as the bytes hold it): its first character and length, without quotes. A
    // quoted value ends at its closing quote; an unquoted one at white space, ";", "?", ">"
    // or a quote (the end of the attribute that holds it). False when the key is not
    // followed by "=". The one reading of the value, for the bytes and for the tree.
    static bool findValue(std::u16string_view text, std::u16string_view key, std::size_t& at, std::size_t& length);

    // The one rule of a declared charset: the charset a page's bytes are read in, given the
    // charset it declares and the one its content was found to be in (ZynCharsetDetector).
    // The declared charset is kept when the bytes read in it but for a few stray
    // ill-formed sequences (CodeConv::FewIllFormed), unless the content is plainly in the
    // charset found (ZynCharsetDetector::plainlyIn): a byte-order mark, ISO-2022-JP's
    // escapes or well-formed UTF-8 beyond ASCII outweigh any declaration; mostly kana and
    // common kanji outweigh a declared windows-1252 (ISO-8859-1...), which every byte fits.
    // A page read as bytes of an ASCII-compatible charset is never read as UTF-16 because it
    // says so, and binary data declares nothing.
    static int settle(const char* bytes, std::size_t length, int declared, int found);
    // The same with the content's charset found only where the rule needs it (`find` runs
    // the detection), so that a page that plainly holds what it declares is read once.
    static int settle(const char* bytes, std::size_t length, int declared, const std::function<int()>& find);
    // Whether the content's evidence outweighs the declared charset (the part of settle that
    // does not read the bytes in the declared charset).
    static bool givesWay(const char* bytes, std::size_t length, int declared, int found);
    static bool givesWay(const char* bytes, std::size_t length, int declared, const std::function<int()>& find);
    // The rule for a page whose declaration names a charset the converter does not read
    // (unread): the content's charset (`find`) only where it is beyond doubt (a byte-order
    // mark, ISO-2022-JP's escapes, well-formed UTF-8 beyond ASCII), US-ASCII
    // (CodeConv::CHARSET_ASCII) for bytes that are all below 0x80, which every such
    // declaration reads alike, and else none (CodeConv::CHARSET_NONE): fitting a legacy
    // charset the page does not declare is no evidence against the one it declares.
    static int settleUnread(const char* bytes, std::size_t length, const std::function<int()>& find);
};

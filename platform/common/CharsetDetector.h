// Finding the charset of bytes: a byte-order mark, the escape sequences of ISO-2022-JP,
// strict UTF-8, and for the legacy multi-byte charsets (Shift_JIS, EUC-JP, GB18030) a
// score of how much the decoded text looks like Japanese or Chinese, with ICU's detector
// as a further hint. Codes are those of CodeConv::Charset.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ZynCharsetScore {
    int charset = 0;
    int invalid = 0;         // ill-formed sequences in the sample
    bool excluded = false;   // too many of them
    double score = 0;        // higher is likelier
    // Characters of the reading: kana, CJK ideographs (U+4E00..U+9FFF), and of those the
    // common kanji (Japanese candidates) or hanzi (GB18030), the evidence of its language.
    std::size_t kana = 0, han = 0, common = 0;
    // Kana and ideographs left out of those counts, and of the score, for standing alone
    // between Latin letters (windows-1252's punctuation or accented letters read in pairs).
    std::size_t lone = 0;
};

// A charset that text is in, as the refusal of a page names it.
struct ZynTextCharset {
    std::string name;   // as iconv and --input-charset name it
    bool read = false;  // zynedit reads it (windows-1252): --input-charset reads the page
};

class ZynCharsetDetector {
public:
    // Bytes looked at; longer data are judged by their beginning.
    static constexpr std::size_t kSampleBytes = 256 * 1024;

    // The charset named by a byte-order mark (4 UTF-8, 8 UTF-16LE, 9 UTF-16BE) and the
    // mark's length; 0 when there is none.
    static int bomCharset(const char* bytes, std::size_t length, std::size_t* bomLength);

    // The charset of the bytes judged by their content (and a byte-order mark): 6 for no
    // bytes, 7 when none fits (binary data, bytes that no candidate decodes cleanly, or whose
    // readings hold nothing that speaks for their language),
    // asciiCharset for pure ASCII text without ISO-2022-JP escapes. The candidates are
    // weighed on sampleBytes bytes from the first byte beyond ASCII (0: all the rest);
    // scores, when given, receives them.
    // A reading of Shift_JIS, EUC-JP or GB18030 that shows little of its language (Japanese
    // kanji without kana, rare hanzi) is no verdict when the bytes fit a charset zynedit does
    // not read better (foreignCharset); taken all the same, it is a guess, as is a reading of
    // a few characters (a heading): `guessed`, when given, is told whether the charset
    // returned is one. A guess gives way to the structure of other text the bytes are (Latin
    // text with windows-1252's marks and letters, Cyrillic, Greek, Korean, Thai or Big5 words),
    // and kana or an ideograph standing alone between Latin letters ("It稚s" for "It’s") is no
    // evidence of its language. Bytes that are UTF-8 but for a stray byte or two (nearlyUtf8)
    // are 7.
    static int detect(const char* bytes, std::size_t length, int asciiCharset,
                      std::vector<ZynCharsetScore>* scores = nullptr,
                      std::size_t sampleBytes = kSampleBytes, bool* guessed = nullptr);

    // The charsets the bytes beyond ASCII are text in, for the refusal of a page that declares
    // none and that detection does not read: EUC-KR or CP949 (Korean Hangul), TIS-620 or
    // windows-874 (Thai) by the structure of their text, else those ICU's detector names by the
    // statistics of their languages, windows-1252 (which zynedit reads) and the charsets zynedit
    // does not read (windows-1250, ISO-8859-2, windows-1251, KOI8-R, Big5...) weighed alike: the
    // one it is most confident of, with some confidence and more than in Shift_JIS, EUC-JP or
    // GB18030, and a second one whose confidence is close to it. Greek is named windows-1253 or
    // ISO-8859-7 by the bytes the two read differently. Latin text that ICU's statistics say
    // nothing of is named by its structure: windows-1252's letters and marks of typography
    // between and inside ASCII words (windows-1250 beside it where that reads other letters);
    // ISO-8859-15 is named beside windows-1252 where the two read the bytes differently, and
    // windows-1252 beside a Central European charset where it reads Latin text otherwise.
    // Cyrillic or Greek words of a few letters are named by their structure when one charset
    // alone (or Greek's two alike) reads them so, and where one alphabet reads the bytes as its
    // words no charset of the other is named. Text of a few characters that a charset reads as
    // its language's is named beside what the statistics name, and windows-1252 then only where
    // it reads the bytes as Latin text: a Korean word of common syllables, Big5's common hanzi, a
    // Thai word, Shift_JIS or EUC-JP text with a kanji after Latin letters ("Windows版"), Latin
    // text of letters of windows-1250, ISO-8859-2, windows-1254 or ISO-8859-9 where windows-1252
    // reads signs or rare letters. The charsets named may read the bytes alike (the refusal
    // tells). Empty when none is named, or for ASCII, UTF-8 bytes and nearlyUtf8.
    static std::vector<ZynTextCharset> textCharsets(const char* bytes, std::size_t length);
    // The charset zynedit does not read that textCharsets names first; empty when there is
    // none, or when it is windows-1252.
    static std::string foreignCharset(const char* bytes, std::size_t length);

    // Whether the bytes are UTF-8 but for a few ill-formed sequences (stray bytes of another
    // charset), with at least four times as many well-formed characters beyond ASCII, however
    // long the page: a UTF-8 page, which windows-1252 or a charset of two-byte text would read
    // wrong. *illFormed, when given, gets their count.
    static bool nearlyUtf8(const char* bytes, std::size_t length, std::size_t* illFormed = nullptr);

    // The charset whose reading of the whole bytes has the fewest ill-formed sequences, of
    // UTF-8, Shift_JIS, EUC-JP and GB18030 (the first of them on a tie); 0 for binary data
    // (looksBinary). For a page that no charset reads cleanly, to be read all the same.
    static int fewestIllFormed(const char* bytes, std::size_t length);

    // Whether the bytes are binary data rather than text in an ASCII-compatible charset: more
    // than a few NUL bytes (at most one in 1,000, one in any text, as CodeConv::FewIllFormed
    // counts stray bytes) or more than one control character in 100 that text does not hold.
    // Judged on the first kSampleBytes bytes.
    static bool looksBinary(const char* bytes, std::size_t length);

    // What one pass over the bytes tells of them, for the questions a declared charset is
    // weighed by: looksBinary, the place of the first byte beyond ASCII and of the first ESC
    // before it (length when there is none), and whether bytes all ASCII hold ISO-2022-JP's
    // escapes.
    struct ByteSurvey {
        bool binary = false;
        std::size_t firstNonAscii = 0;
        std::size_t firstEscape = 0;
        bool iso2022Escapes = false;
    };
    static ByteSurvey survey(const char* bytes, std::size_t length);

    // Whether the bytes are UTF-32 text, which no charset of CodeConv reads: they start with
    // its byte-order mark, or nearly every four bytes hold a character below U+10000 with
    // the same two zero bytes (judged on the first 4 KB).
    static bool looksUtf32(const char* bytes, std::size_t length);

    // Whether the bytes are so plainly in `charset` (as detect found them) that a declared
    // charset that every byte fits (windows-1252) gives way to it: a byte-order mark, UTF-16
    // known by its zero bytes, ISO-2022-JP's escapes in 7-bit bytes, well-formed UTF-8
    // beyond ASCII; in Shift_JIS, EUC-JP or GB18030, at least kPlainCharacters characters
    // beyond ASCII, half of them or more kana, CJK punctuation or the common kanji (hanzi)
    // of the language, with no more ill-formed sequences than a few stray ones. Judged on
    // a sample of kSampleBytes from the first byte beyond ASCII. `survey`, when given, is the
    // survey of the same bytes, which spares looking through them again.
    static constexpr std::size_t kPlainCharacters = 20;
    static bool plainlyIn(const char* bytes, std::size_t length, int charset, const ByteSurvey* survey = nullptr);
};

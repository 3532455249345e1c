// Cyrillic and Greek text in the charsets of one byte a letter (AlphabetText.h).
#include "platform/common/AlphabetText.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::size_t kFewestLetters = kZynFewestAlphabetLetters;

// Text of an alphabet read in a charset of it: every character beyond ASCII a letter of the
// alphabet or a mark of typography, no word of its letters mixed with ASCII letters or starting
// with a letter no word starts with (Russian й, ъ, ы, ь), a Greek capital with tonos first in its
// word, each word written as words are (lower case after its first letter, or all capitals) with
// a vowel in it, a word of three letters at least that is not all capitals (capitals are the
// bytes that lead two-byte characters), text of fewer than kFewestLetters letters starting with
// a capital as a heading does, and the share of vowels that the language holds (two to six and a
// half in ten letters; a word of capitals three in ten). Two-byte text read in a charset of one
// byte a character gives words of capitals and small letters at random with too few or too many
// vowels among them. The number of letters; 0 when it is no such text.
struct Alphabet {
    char16_t first, last;          // its letters, capitals and small
    std::u16string_view extra;     // letters outside that range
    std::u16string_view vowels;    // small letters
    std::u16string_view noStart;   // small letters no word starts with
    std::u16string_view firstOnly; // capitals only the first letter of a word is
};

constexpr Alphabet kCyrillic{0x0410, 0x044F, u"Ёё", u"аеёиоуыэюя", u"йъыь", u""};
constexpr Alphabet kGreek{0x0391, 0x03CE, u"ΆΈΉΊΌΎΏ", u"αεηιουωάέήίόύώϊϋΐΰ", u"", u"ΆΈΉΊΌΎΏ"};

std::size_t alphabetLetters(const std::u16string& text, const Alphabet& alphabet) {
    const auto isLetter = [&](char16_t c) {
        return (c >= alphabet.first && c <= alphabet.last && u_isalpha(c)) || alphabet.extra.find(c) != std::u16string_view::npos;
    };
    const auto isMark = [](char16_t c) {
        return c == 0xA0 || c == 0xAB || c == 0xBB || c == 0xB7 || (c >= 0x2010 && c <= 0x2026) || c == 0x2116 || c == 0x20AC;
    };
    std::size_t letters = 0, vowels = 0, wordLetters = 0, wordVowels = 0, capitals = 0, longest = 0, words = 0;
    bool asciiInWord = false, secondCapital = false, firstCapitalised = false;
    const auto endWord = [&] {
        // Lower case after the first letter, or capitals throughout; a vowel in a word of two
        // letters or more, and in a word of capitals three in ten letters at least.
        const bool allCapitals = capitals == wordLetters;
        const bool written = !secondCapital || allCapitals;
        const bool voiced = wordLetters < 2 || (wordVowels > 0 && (!allCapitals || wordLetters < 4 ||
                                                                    wordVowels * 10 >= wordLetters * 3));
        const bool ok = !(wordLetters && (asciiInWord || !written || !voiced));
        if (!allCapitals) longest = std::max(longest, wordLetters);
        if (wordLetters && words++ == 0) firstCapitalised = capitals == 1 && wordLetters >= 3;
        wordLetters = wordVowels = capitals = 0;
        asciiInWord = secondCapital = false;
        return ok;
    };
    for (char16_t c : text) {
        if (isLetter(c)) {
            const bool capital = u_isupper(c);
            if (wordLetters == 0 && alphabet.noStart.find(static_cast<char16_t>(u_tolower(c))) != std::u16string_view::npos)
                return 0;
            if (wordLetters > 0 && alphabet.firstOnly.find(c) != std::u16string_view::npos) return 0;
            secondCapital |= capital && wordLetters > 0;
            capitals += capital;
            ++wordLetters;
            ++letters;
            const bool vowel = alphabet.vowels.find(static_cast<char16_t>(u_tolower(c))) != std::u16string_view::npos;
            vowels += vowel;
            wordVowels += vowel;
            continue;
        }
        if (c >= 0x80 && !isMark(c)) return 0;
        if (c < 0x80 && std::isalpha(static_cast<unsigned char>(c))) {
            asciiInWord = asciiInWord || wordLetters > 0;
            continue;
        }
        if (!endWord()) return 0;
    }
    if (!endWord() || longest < 3 || (letters < kFewestLetters && !firstCapitalised)) return 0;
    return vowels * 10 >= letters * 2 && vowels * 100 <= letters * 65 ? letters : 0;
}

// The frequency of each letter in Russian and in Greek text, in hundredths of a percent, by its
// small letter (a Greek vowel with an accent as the vowel, final sigma as sigma). A reading in
// the right alphabet hits the frequent letters: each letter weighs about as much on average as
// the language's own text; the other alphabet's letters on the same bytes weigh less.
struct LetterFrequency {
    char16_t letter;
    int share;
};
constexpr LetterFrequency kRussianLetters[] = {
    {u'о', 1097}, {u'е', 845}, {u'а', 801}, {u'и', 735}, {u'н', 670}, {u'т', 626}, {u'с', 547}, {u'р', 473},
    {u'в', 454},  {u'л', 440}, {u'к', 349}, {u'м', 321}, {u'д', 298}, {u'п', 281}, {u'у', 262}, {u'я', 201},
    {u'ы', 190},  {u'ь', 174}, {u'г', 170}, {u'з', 165}, {u'б', 159}, {u'ч', 144}, {u'й', 121}, {u'х', 97},
    {u'ж', 94},   {u'ш', 73},  {u'ю', 64},  {u'ц', 48},  {u'щ', 36},  {u'э', 32},  {u'ф', 26},  {u'ъ', 4},
    {u'ё', 4}};
constexpr LetterFrequency kGreekLetters[] = {
    {u'α', 1200}, {u'ο', 980}, {u'ι', 800}, {u'ε', 800}, {u'τ', 800}, {u'σ', 770}, {u'ν', 660}, {u'η', 450},
    {u'ρ', 450},  {u'υ', 400}, {u'κ', 400}, {u'π', 380}, {u'μ', 330}, {u'λ', 280}, {u'δ', 160}, {u'ω', 150},
    {u'γ', 150},  {u'θ', 120}, {u'χ', 110}, {u'φ', 60},  {u'β', 50},  {u'ξ', 30},  {u'ζ', 30},  {u'ψ', 10}};

// The small letter a Greek letter counts as: accents and final sigma left out.
char16_t greekBase(char16_t c) {
    c = static_cast<char16_t>(u_tolower(c));
    switch (c) {
    case u'ά': return u'α';
    case u'έ': return u'ε';
    case u'ή': return u'η';
    case u'ί': case u'ϊ': case u'ΐ': return u'ι';
    case u'ό': return u'ο';
    case u'ύ': case u'ϋ': case u'ΰ': return u'υ';
    case u'ώ': return u'ω';
    case u'ς': return u'σ';
    default: return c;
    }
}

// How like its language a reading's letters are: their average frequency over the average the
// language's own text gives (its frequencies weighed by themselves), in hundredths.
template <std::size_t N>
std::size_t likeness(const std::u16string& text, const LetterFrequency (&table)[N], bool greek) {
    long long own = 0, sum = 0;
    for (const LetterFrequency& f : table) {
        own += static_cast<long long>(f.share) * f.share;
        sum += f.share;
    }
    long long weight = 0, letters = 0;
    for (char16_t c : text) {
        if (c < 0x370 || !u_isalpha(c)) continue;
        const char16_t small = greek ? greekBase(c) : static_cast<char16_t>(u_tolower(c));
        ++letters;
        for (const LetterFrequency& f : table)
            if (f.letter == small) weight += f.share;
    }
    if (letters == 0 || own == 0) return 0;
    // (weight / letters) / (own / sum), in hundredths.
    return static_cast<std::size_t>(weight * sum * 100 / (letters * own));
}

// Whether a Greek reading writes its letters where Greek writes them, with the marks of Greek
// words: final sigma at the end of a word and nowhere else, no sigma at a word's end, at most one
// accent a word, and an accent or a final sigma somewhere (a word of two syllables or more has
// one).
bool greekWritten(const std::u16string& text) {
    static constexpr std::u16string_view kAccented = u"άέήίόύώΐΰΆΈΉΊΌΎΏ";
    bool marked = false;
    std::size_t accents = 0;
    char16_t previous = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text[i] : u' ';
        const bool letter = c >= 0x370 && u_isalpha(c);
        if (!letter) {
            if (previous == u'σ') return false;
            accents = 0;
            previous = 0;
            continue;
        }
        if (previous == u'ς') return false;
        if (kAccented.find(c) != std::u16string_view::npos) {
            marked = true;
            if (++accents > 1) return false;
        }
        marked |= c == u'ς';
        previous = c;
    }
    return marked;
}

}  // namespace

ZynGreekSignsCount zynGreekSigns(const unsigned char* p, std::size_t n) {
    ZynGreekSignsCount signs;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        const bool beforeLetter = i + 1 < n && p[i + 1] >= 0xC1 && p[i + 1] <= 0xFE;
        if (c >= 0x80 && c <= 0x9F) ++signs.windows1253;
        else if (c == 0xA2) ++(beforeLetter ? signs.windows1253 : signs.iso8859_7);
        else if (c == 0xB6 && beforeLetter) ++signs.iso8859_7;
        else if (c == 0xA1) ++signs.iso8859_7;
    }
    return signs;
}

ZynAlphabetReading zynAlphabetReading(const unsigned char* p, std::size_t n) {
    ZynAlphabetReading reading;
    const struct {
        const char* name;
        const Alphabet* alphabet;
    } charsets[] = {{"windows-1251", &kCyrillic}, {"KOI8-R", &kCyrillic}, {"ISO-8859-5", &kCyrillic},
                    {"windows-1253", &kGreek},    {"ISO-8859-7", &kGreek}};
    // Each alphabet's charsets that read the bytes as its words, the letters and the likeness of
    // its best reading.
    struct Fit {
        std::vector<std::string> charsets;
        std::size_t letters = 0, likeness = 0;
        bool written = true;
    } cyrillic, greek;
    for (const auto& charset : charsets) {
        std::u16string text;
        UErrorCode status = U_ZERO_ERROR;
        UConverter* conv = ucnv_open(charset.name, &status);
        if (U_FAILURE(status)) continue;
        text.resize(n);
        const int32_t length = ucnv_toUChars(conv, reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(n),
                                             reinterpret_cast<const char*>(p), static_cast<int32_t>(n), &status);
        ucnv_close(conv);
        if (U_FAILURE(status)) continue;
        text.resize(static_cast<std::size_t>(length));
        const std::size_t letters = alphabetLetters(text, *charset.alphabet);
        if (!letters) continue;
        const bool isGreek = charset.alphabet == &kGreek;
        Fit& fit = isGreek ? greek : cyrillic;
        const std::size_t like = isGreek ? likeness(text, kGreekLetters, true) : likeness(text, kRussianLetters, false);
        fit.charsets.push_back(charset.name);
        fit.letters = letters;
        fit.likeness = std::max(fit.likeness, like);
        if (isGreek) fit.written = greekWritten(text);
    }
    reading.text = !cyrillic.charsets.empty() || !greek.charsets.empty();
    const Fit* in = nullptr;
    if (!greek.charsets.empty() && !cyrillic.charsets.empty()) {
        // Both alphabets read words: the one whose letters are its language's, a Greek reading
        // only where it is written as Greek is (within a fifth of the Cyrillic one's likeness).
        in = greek.written && greek.likeness * 5 >= cyrillic.likeness * 4 ? &greek : &cyrillic;
    } else {
        in = !greek.charsets.empty() ? &greek : !cyrillic.charsets.empty() ? &cyrillic : nullptr;
    }
    reading.greek = in == &greek;
    if (!in || in->letters < kFewestLetters) return reading;
    if (in == &greek && greek.charsets.size() == 2) {
        // Greek reads alike in its two charsets but for the bytes that tell them apart.
        const ZynGreekSignsCount signs = zynGreekSigns(p, n);
        if ((signs.windows1253 != 0) != (signs.iso8859_7 != 0)) {
            reading.charsets = {signs.windows1253 ? "windows-1253" : "ISO-8859-7"};
        } else if (!signs.windows1253) {
            reading.charsets = greek.charsets;
        }
        return reading;
    }
    if (in->charsets.size() == 1) reading.charsets = in->charsets;
    return reading;
}

/*
 * Keeps the word list of a robots META free of contradictions and in step with the dialog's check
 * boxes. The words are mapped to flags that choose which case applies, while the edits themselves
 * go through add and remove on the list. Words without a flag, such as "nosnippet", pass through
 * both normalise and fromChecks untouched.
 */
#include "insertion/ZynRobotsWords.h"

#include <algorithm>

namespace ZynRobotsWords {

namespace {

// Folds ASCII letters only, which is enough for the robots words and does not depend on the
// locale.
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool sameWord(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

const struct {
    const char16_t* word;
    unsigned flag;
} kWords[] = {{u"noindex", kNoIndex}, {u"index", kIndex},   {u"nofollow", kNoFollow}, {u"follow", kFollow},
              {u"all", kAll},         {u"none", kNone},     {u"noarchive", kNoArchive}};

unsigned flagOf(const std::u16string& word) {
    for (const auto& w : kWords)
        if (sameWord(word, w.word)) return w.flag;
    return 0;
}

// The dialog's boxes carried over: a checked box puts its negative word in place of the
// positive one; an unchecked one takes the negative word out and, in full, puts the positive
// one back.
void carryOver(WordList& words, bool noIndex, bool noFollow, bool inFull) {
    auto one = [&](bool checked, const char16_t* negative, const char16_t* positive) {
        if (checked) {
            remove(words, positive);
            add(words, negative);
        } else {
            remove(words, negative);
            if (inFull) add(words, positive);
        }
    };
    one(noIndex, u"noindex", u"index");
    one(noFollow, u"nofollow", u"follow");
}

}  // namespace

unsigned flagsOf(const WordList& words) {
    unsigned flags = 0;
    for (const std::u16string& w : words) flags |= flagOf(w);
    return flags;
}

bool contains(const WordList& words, const std::u16string& word) {
    return std::any_of(words.begin(), words.end(), [&](const std::u16string& w) { return sameWord(w, word); });
}

// The word must not be a reference to an element of the list, because elements are moved while
// they are compared.
void remove(WordList& words, const std::u16string& word) {
    words.erase(std::remove_if(words.begin(), words.end(), [&](const std::u16string& w) { return sameWord(w, word); }),
                words.end());
}

void add(WordList& words, const std::u16string& word) {
    if (word.empty() || contains(words, word)) return;
    auto archive = std::find_if(words.begin(), words.end(), [](const std::u16string& w) { return sameWord(w, u"noarchive"); });
    words.insert(archive, word);
}

// The flags must match the list on entry, since the rules test them and not the words. They are
// updated after every removal, so later rules see the result of earlier ones. With "index" and
// "none" the flags are 0x22; the second rule drops "none" and leaves 0x02.
void normalise(WordList& words, unsigned& flags) {
    const struct {
        unsigned has;     // the list holds this word
        unsigned anyOf;   // and one of these
        std::vector<const char16_t*> drop;
    } rules[] = {
        {kAll, kNoFollow | kNoIndex, {u"nofollow", u"noindex", u"none", u"index", u"follow"}},
        {kIndex, kNoIndex | kNone, {u"noindex", u"none"}},
        {kFollow, kNoFollow | kNone, {u"nofollow", u"none"}},
        {kNone, kFollow | kIndex, {u"nofollow", u"noindex", u"all", u"index", u"follow"}},
        {kNoIndex, kIndex | kAll, {u"index", u"all"}},
        {kNoFollow, kFollow | kAll, {u"follow", u"all"}},
    };
    for (const auto& rule : rules) {
        if (!(flags & rule.has) || !(flags & rule.anyOf)) continue;
        for (const char16_t* word : rule.drop) {
            remove(words, word);
            flags &= ~flagOf(word);
        }
    }
}

void fromChecks(WordList& words, bool useRobots, bool noIndex, bool noFollow, bool noArchive,
                bool& changed) {
    if (!changed) return;
    if (!useRobots) {
        words.clear();  // still changed: the robots value is written empty
        return;
    }
    const unsigned flags = flagsOf(words);
    changed = false;
    // "none" stands for both negative words, so it stays while both boxes are checked. With just
    // the noindex box checked it is replaced by "noindex".
    if (flags & kNone) {
        if (!(noIndex && noFollow)) {
            changed = true;
            remove(words, u"none");
            carryOver(words, noIndex, noFollow, false);
        }
    }
    if (flags & kAll) {
        if (noIndex || noFollow) {
            changed = true;
            remove(words, u"all");
            carryOver(words, noIndex, noFollow, false);
        }
    }
    // Both directions are spelled out here: an empty list with just the noindex box checked
    // becomes "noindex", "follow".
    if (!(flags & (kNone | kAll))) {
        changed = true;
        carryOver(words, noIndex, noFollow, true);
    }
    // Handled apart from the other words, so it can set changed even when "all" or "none" was left
    // as it was.
    const bool hasArchive = contains(words, u"noarchive");
    if (noArchive && !hasArchive) {
        add(words, u"noarchive");
        changed = true;
    } else if (!noArchive && hasArchive) {
        remove(words, u"noarchive");
        changed = true;
    }
}

}  // namespace ZynRobotsWords

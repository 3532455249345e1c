// The words of a page's robots META as the keywords dialog handles them: their flags, the
// clean-up of contradicting words when a page is read, and the words the dialog's check
// boxes stand for. Words are compared without regard to case.
#pragma once

#include <string>
#include <vector>

namespace ZynRobotsWords {

using WordList = std::vector<std::u16string>;

// One flag per word found; empty and other words set nothing.
constexpr unsigned kNoIndex = 0x01;
constexpr unsigned kIndex = 0x02;
constexpr unsigned kNoFollow = 0x04;
constexpr unsigned kFollow = 0x08;
constexpr unsigned kAll = 0x10;
constexpr unsigned kNone = 0x20;
constexpr unsigned kNoArchive = 0x40;

unsigned flagsOf(const WordList& words);
bool contains(const WordList& words, const std::u16string& word);
// Removes every occurrence.
void remove(WordList& words, const std::u16string& word);
// Nothing when the word is there already (or empty); else before "noarchive" when the list
// holds it, at the end otherwise.
void add(WordList& words, const std::u16string& word);

// Drops the words that contradict others (a page read with "all" and "noindex" keeps
// "all"); `flags` are the list's flags and lose those of the words removed.
void normalise(WordList& words, unsigned& flags);

// The check boxes of the dialog turned into the list's words. `changed` tells on entry that
// the user touched the robots settings (nothing is done otherwise) and on return whether the
// words are to be written.
void fromChecks(WordList& words, bool useRobots, bool noIndex, bool noFollow, bool noArchive,
                bool& changed);

}  // namespace ZynRobotsWords

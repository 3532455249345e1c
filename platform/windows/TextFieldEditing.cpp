/*
 * Turns typed characters, keys, clipboard commands and program requests into changes of a text the
 * caller owns, and reports what happened. Editing calls first run place(), because the text may
 * have changed since the last call and the stored anchor and caret must fit it before they index
 * it. Edits other than undo end in replace(), which applies case and limit, saves the undo state
 * and puts the caret after the insertion; deletions get there through remove() with nothing to
 * insert. The read-only and digit rules must be tested before replace(), which does not look at
 * them.
 */
#include "platform/windows/TextFieldEditing.h"

#include "platform/windows/Clipboard.h"
#include "platform/windows/WindowMessages.h"

#include <algorithm>
#include <cstdlib>

// Both ends of the text count as boundaries, and that early answer also keeps at - 1 and at valid
// as indexes below. For the units a, high, low the positions 0, 1 and 3 are boundaries and 2 is
// not.
bool zynIsCharBoundary(const CString& text, int at) {
    if (at <= 0 || at >= text.GetLength()) return true;
    return !(zynIsHighSurrogate(text[at - 1]) && zynIsLowSurrogate(text[at]));
}

bool zynIsLineEndMiddle(const CString& text, int at) {
    return at > 0 && at < text.GetLength() && text[at - 1] == u'\r' && text[at] == u'\n';
}

// One unit back is tried first; if that lands inside a pair or a CR LF, two units clear it, as
// both are two units long. In a, CR, LF, b from 3, position 2 splits the line end, so the answer
// is 1. From 1 the step lands on 0, which always counts as whole, so the result never goes below
// 0.
int zynPreviousChar(const CString& text, int at) {
    at = std::clamp(at, 0, text.GetLength());
    if (at == 0) return 0;
    return zynIsCharBoundary(text, at - 1) && !zynIsLineEndMiddle(text, at - 1) ? at - 1 : at - 2;
}

// From the last unit the first step lands on the length, which counts as whole, so at + 2 never
// passes the end. At the end the position comes back unchanged, and a loop over this function
// needs its own way out.
int zynNextChar(const CString& text, int at) {
    at = std::clamp(at, 0, text.GetLength());
    if (at == text.GetLength()) return at;
    return zynIsCharBoundary(text, at + 1) && !zynIsLineEndMiddle(text, at + 1) ? at + 1 : at + 2;
}

// A pair that n would split is left out whole: for a, high, low and n = 2 the answer is 1. At 0
// the position is a boundary, so n - 1 is never negative.
int zynWholeCharsWithin(const CString& text, int n) {
    n = std::clamp(n, 0, text.GetLength());
    return zynIsCharBoundary(text, n) ? n : n - 1;
}

int zynNearestCharBoundary(const CString& text, int from, int to, int x, const std::function<int(int)>& xOf) {
    from = std::clamp(from, 0, text.GetLength());
    to = std::clamp(to, from, text.GetLength());
    int best = from, bestDistance = std::abs(x - xOf(from));
    for (int i = zynNextChar(text, from); i <= to; i = zynNextChar(text, i)) {
        const int distance = std::abs(x - xOf(i));
        // Strictly less, so a tie keeps the earlier position: with stops at x 10 and 20 and a
        // click at 15, both are 5 away and the one at 10 stays.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
        if (i == to) break;  // at the text's end the next character is no further on
    }
    return best;
}

namespace {

// Text from outside (pasted, replaced by a program) as the field may hold it: a lone half of
// a pair becomes U+FFFD; in a one-line field the first line end and all after it are dropped,
// as the platform's one-line edit drops them.
CString fieldForm(const CString& given, const ZynFieldRules& rules) {
    CString out;
    for (int i = 0; i < given.GetLength(); ++i) {
        const char16_t c = given[i];
        if (!rules.multiline && (c == u'\r' || c == u'\n')) break;
        if (zynIsHighSurrogate(c) && i + 1 < given.GetLength() && zynIsLowSurrogate(given[i + 1])) {
            out += c;
            // The second half is consumed together with the first; left to the next turn of the
            // loop, it would be taken for a lone half and replaced.
            out += given[++i];
        } else if (zynIsHighSurrogate(c) || zynIsLowSurrogate(c)) {
            out += u'\xFFFD';
        } else {
            out += c;
        }
    }
    return out;
}

// Empty text passes, so in a digits-only field a paste that comes down to nothing is not refused
// and can still replace a selection.
bool allDigits(const CString& t) {
    for (int i = 0; i < t.GetLength(); ++i)
        if (t[i] < u'0' || t[i] > u'9') return false;
    return true;
}

}  // namespace

void ZynTextField::select(const CString& text, int anchor, int caret) {
    // A half pair waiting at the old place must not join a character typed at the new one, and
    // resetting the kind makes the next edit start its own undo step.
    pendingHigh_ = 0;
    lastEdit_ = Edit::Other;
    place(text, anchor, caret);
}

// Changes nothing but the anchor and caret, which lets the editing calls use it between two typed
// characters without ending the run or losing a waiting first half.
void ZynTextField::place(const CString& text, int anchor, int caret) {
    const int length = text.GetLength();
    anchor = std::clamp(anchor, 0, length);
    caret = std::clamp(caret, 0, length);
    auto whole = [&](int at) { return zynIsCharBoundary(text, at) && !zynIsLineEndMiddle(text, at); };
    if (anchor == caret) {
        // One unit back is enough, since the unit before the middle of a pair or line end is where
        // it starts.
        anchor_ = caret_ = whole(caret) ? caret : caret - 1;
        return;
    }
    // The selection grows to whole characters at both ends.
    auto outward = [&](int at, bool isStart) { return whole(at) ? at : isStart ? at - 1 : at + 1; };
    // The two calls say which end is the start, so a selection made backwards stays backwards. In
    // a, CR, LF, b an anchor of 2 with the caret at 4 becomes 1 and 4, while an anchor of 4 with
    // the caret at 2 becomes 4 and 1.
    anchor_ = outward(anchor, anchor < caret);
    caret_ = outward(caret, caret < anchor);
}

void ZynTextField::textReplaced(const CString& text) {
    forgetUndo();
    select(text, anchor_, caret_);
}

void ZynTextField::forgetUndo() {
    canUndo_ = false;
    undoText_.Empty();
    lastEdit_ = Edit::Other;
}

// Going through select() ends a typing run even if the caret lands where it was. The report
// compares the positions after they were moved to whole characters, so Left at the start of the
// text with no selection reports no move.
ZynFieldChange ZynTextField::moveCaret(const CString& text, int to, bool extend) {
    const int oldAnchor = anchor_, oldCaret = caret_;
    select(text, extend ? anchor_ : to, to);
    ZynFieldChange c;
    c.selectionMoved = anchor_ != oldAnchor || caret_ != oldCaret;
    return c;
}

ZynFieldChange ZynTextField::replace(CString& text, const ZynFieldRules& rules, const CString& with, Edit kind) {
    ZynFieldChange c;
    const int a = std::clamp(selectionStart(), 0, text.GetLength());
    const int b = std::clamp(selectionEnd(), a, text.GetLength());
    CString insert = with;
    // Case is changed before the limit is measured, so the length compared with the room is that
    // of the text really inserted.
    if (rules.upperCase) insert.MakeUpper();
    if (rules.lowerCase) insert.MakeLower();
    if (rules.limit > 0) {
        // The selected units are about to go, so they count as room: with a limit of 10, a length
        // of 9 and 3 selected, 10 - (9 - 3) leaves 4. A text already longer than the limit would
        // give a negative number, which becomes 0.
        const int room = std::max(0, rules.limit - (text.GetLength() - (b - a)));
        if (insert.GetLength() > room) {
            insert = insert.Left(zynWholeCharsWithin(insert, room));
            c.full = true;
            // Leaving before the undo state is touched keeps the previous change undoable when the
            // field is full; the control still learns of it through full.
            if (insert.IsEmpty() && a == b) return c;
        }
    }
    if (insert.IsEmpty() && a == b) return c;
    // A run of typing (or of deleting) at the caret is one change to undo.
    const bool continues = kind != Edit::Other && kind == lastEdit_ && canUndo_;
    if (!continues) {
        undoText_ = text;
        undoAnchor_ = anchor_;
        undoCaret_ = caret_;
        canUndo_ = true;
    }
    text = text.Left(a) + insert + text.Mid(b);
    anchor_ = caret_ = a + insert.GetLength();
    pendingHigh_ = 0;
    lastEdit_ = kind;
    c.textChanged = true;
    return c;
}

// The range becomes the selection before replace() saves the undo state. Undoing a Backspace
// therefore brings the character back selected, not with a bare caret after it.
ZynFieldChange ZynTextField::remove(CString& text, const ZynFieldRules& rules, int from, int to, Edit kind) {
    if (rules.readOnly) return ZynFieldChange{false, false, false, true};
    const Edit last = lastEdit_;
    anchor_ = from;
    caret_ = to;
    lastEdit_ = last;
    return replace(text, rules, CString(), kind);
}

ZynFieldChange ZynTextField::character(CString& text, const ZynFieldRules& rules, char16_t ch, HWND owner) {
    place(text, anchor_, caret_);
    ZynFieldChange refused;
    refused.refused = true;
    // Anything but its second half after the first half of a pair: the half is dropped.
    const char16_t high = zynIsLowSurrogate(ch) ? pendingHigh_ : 0;
    pendingHigh_ = 0;
    switch (ch) {
    case 0x01: {
        const int anchor = anchor_, caret = caret_;
        selectAll(text);
        return ZynFieldChange{false, anchor != anchor_ || caret != caret_, false, false};
    }
    case 0x03:
        return copy(text, rules, owner);
    case 0x16:
        return paste(text, rules, owner);
    case 0x18:
        return cut(text, rules, owner);
    case 0x1A:
        return undo(text, rules);
    case 0x08: {
        if (hasSelection()) return remove(text, rules, selectionStart(), selectionEnd(), Edit::Other);
        if (caret_ == 0) return ZynFieldChange{};
        // The range comes from zynPreviousChar, so one Backspace takes a whole pair or both units
        // of a line end.
        return remove(text, rules, zynPreviousChar(text, caret_), caret_, Edit::Deleting);
    }
    case u'\r':
        if (!rules.multiline) return ZynFieldChange{};
        if (rules.readOnly) return refused;
        return replace(text, rules, CString(u"\r\n"), Edit::Typing);
    default:
        break;
    }
    // A one-line field holds no tab: Tab is the dialog's key there, and its character types nothing.
    if (ch < 0x20 && !(ch == u'\t' && rules.multiline)) return ZynFieldChange{};
    // This stands before the surrogate handling, so a first half is refused at once in a read-only
    // or digits-only field and is never left waiting.
    if (rules.readOnly || (rules.digitsOnly && (ch < u'0' || ch > u'9'))) return refused;
    if (zynIsHighSurrogate(ch)) {
        // The character is typed once its second half comes.
        pendingHigh_ = ch;
        return ZynFieldChange{};
    }
    if (zynIsLowSurrogate(ch)) {
        if (!high) return ZynFieldChange{};
        // Both halves go in as one insertion, so the limit takes or drops them together: with room
        // for 1 unit, zynWholeCharsWithin gives 0 and nothing is typed.
        return replace(text, rules, CString(high) + CString(ch), Edit::Typing);
    }
    return replace(text, rules, CString(ch), Edit::Typing);
}

// This list and the cases in key() must match: a key named here but not handled there would come
// back as an empty change.
bool ZynTextField::takesKey(UINT vk) {
    return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END || vk == VK_DELETE || vk == VK_INSERT;
}

ZynFieldChange ZynTextField::key(CString& text, const ZynFieldRules& rules, UINT vk, bool shift, bool control, HWND owner) {
    place(text, anchor_, caret_);
    pendingHigh_ = 0;
    switch (vk) {
    case VK_LEFT:
        // Without Shift a selection collapses to its start; the caret moves only when there is none.
        if (!shift && hasSelection()) return moveCaret(text, selectionStart(), false);
        return moveCaret(text, zynPreviousChar(text, caret_), shift);
    case VK_RIGHT:
        if (!shift && hasSelection()) return moveCaret(text, selectionEnd(), false);
        // With Shift the step starts from the caret, not from the selection's end, so a selection
        // made backwards shrinks as the caret nears its anchor.
        return moveCaret(text, zynNextChar(text, caret_), shift);
    case VK_HOME:
        return moveCaret(text, 0, shift);
    case VK_END:
        return moveCaret(text, text.GetLength(), shift);
    case VK_DELETE:
        if (shift) return cut(text, rules, owner);
        if (hasSelection()) return remove(text, rules, selectionStart(), selectionEnd(), Edit::Other);
        if (caret_ >= text.GetLength()) return ZynFieldChange{};
        return remove(text, rules, caret_, zynNextChar(text, caret_), Edit::Deleting);
    case VK_INSERT:
        if (control) return copy(text, rules, owner);
        if (shift) return paste(text, rules, owner);
        return ZynFieldChange{};
    default:
        return ZynFieldChange{};
    }
}

// Works on a copy of the rules, so the caller's stay as they were. Limit and case still apply in
// replace(); the digit rule is not tested on this path.
ZynFieldChange ZynTextField::replaceSelection(CString& text, const ZynFieldRules& rules, const CString& with) {
    place(text, anchor_, caret_);
    ZynFieldRules program = rules;
    program.readOnly = false;
    program.multiline = true;  // a program's text goes in as given, its line ends too
    return replace(text, program, fieldForm(with, program), Edit::Other);
}

ZynFieldChange ZynTextField::copy(const CString& text, const ZynFieldRules& rules, HWND owner) {
    place(text, anchor_, caret_);
    ZynFieldChange c;
    // Tested before the password rule, so copying with nothing selected is no refusal and makes no
    // beep.
    if (!hasSelection()) return c;
    if (rules.password) {
        c.refused = true;
        return c;
    }
    const int a = selectionStart();
    c.refused = !zynPutClipboardText(owner, text.Mid(a, selectionEnd() - a));
    return c;
}

ZynFieldChange ZynTextField::cut(CString& text, const ZynFieldRules& rules, HWND owner) {
    place(text, anchor_, caret_);
    if (!hasSelection()) return ZynFieldChange{};
    if (rules.readOnly || rules.password) return ZynFieldChange{false, false, false, true};
    ZynFieldChange copied = copy(text, rules, owner);
    // If the clipboard did not take the text, the selection stays in the field; deleting it here
    // would lose it.
    if (copied.refused) return copied;
    return remove(text, rules, selectionStart(), selectionEnd(), Edit::Other);
}

ZynFieldChange ZynTextField::paste(CString& text, const ZynFieldRules& rules, HWND owner) {
    place(text, anchor_, caret_);
    if (rules.readOnly) return ZynFieldChange{false, false, false, true};
    const std::optional<CString> board = zynClipboardText(owner);
    if (!board) return ZynFieldChange{};
    // The digit test sees the text as the field would hold it: a one-line field takes 12 from a
    // clipboard of 12, CR LF, abc, but 12a is refused as a whole, not stripped to 12.
    const CString given = fieldForm(*board, rules);
    if (rules.digitsOnly && !allDigits(given)) return ZynFieldChange{false, false, false, true};
    if (given.IsEmpty() && !hasSelection()) return ZynFieldChange{};
    return replace(text, rules, given, Edit::Other);
}

ZynFieldChange ZynTextField::clear(CString& text, const ZynFieldRules& rules) {
    place(text, anchor_, caret_);
    if (!hasSelection()) return ZynFieldChange{};
    return remove(text, rules, selectionStart(), selectionEnd(), Edit::Other);
}

// Swapping instead of copying turns the saved state into the redo state, and canUndo_ stays true,
// so repeated calls go back and forth between the two texts.
ZynFieldChange ZynTextField::undo(CString& text, const ZynFieldRules& rules) {
    ZynFieldChange c;
    if (!canUndo_) return c;
    if (rules.readOnly) {
        c.refused = true;
        return c;
    }
    // The text before the change comes back with its selection; the text undone is kept, so
    // that undo again redoes.
    std::swap(text, undoText_);
    std::swap(anchor_, undoAnchor_);
    std::swap(caret_, undoCaret_);
    // Fits the restored selection to the restored text and ends the run, so typing after an undo
    // saves a new state.
    select(text, anchor_, caret_);
    lastEdit_ = Edit::Other;
    c.textChanged = true;
    return c;
}

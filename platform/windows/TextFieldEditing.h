// The editing of a text field, one home for the edit control and a combo box's field: the
// selection (an anchor and a caret), typing, Backspace and Delete, the caret keys with and
// without Shift, select-all, copy, cut and paste through the clipboard, and undo of the last
// change. A surrogate pair is one character to every key, to a caret a click places and to
// a selection set by a program, and so is a line end of CR and LF; typing keeps the first
// half of a pair until the second comes, so the text never holds half a character through
// the field.
//
// The control keeps the text (its window's) and its own state; the field changes the text
// it is given and answers what happened, and the control repaints, notifies and beeps.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Handles.h"

#include <functional>

// What a control allows of its field.
struct ZynFieldRules {
    int limit = 0;            // the most UTF-16 units the text may hold; 0 for no limit
    bool readOnly = false;    // nothing typed, cut, pasted or undone by the user
    bool password = false;    // nothing copied or cut
    bool digitsOnly = false;  // only 0 to 9 typed or pasted
    bool multiline = false;   // Enter types a line end; pasted line ends are kept
    bool upperCase = false;   // what is typed or pasted is made upper (or lower) case
    bool lowerCase = false;
};

// What a call did, for the control to act on.
struct ZynFieldChange {
    bool textChanged = false;     // repaint and tell the parent of the change
    bool selectionMoved = false;  // repaint
    bool full = false;            // the limit cut short what was typed or pasted
    bool refused = false;         // read-only, not a digit, nothing to copy: the control beeps
};

class ZynTextField {
public:
    int anchor() const { return anchor_; }
    int caret() const { return caret_; }
    int selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool hasSelection() const { return anchor_ != caret_; }

    // A program's selection: each end clamped to the text and moved out of a pair, the start
    // to the pair's start, the end past the pair, a caret alone to the pair's start.
    void select(const CString& text, int anchor, int caret);
    void selectAll(const CString& text) { select(text, 0, text.GetLength()); }
    // The text was set from outside (WM_SETTEXT, an item chosen): nothing to undo, no half
    // pair waiting; the selection is clamped to the new text.
    void textReplaced(const CString& text);

    // A WM_CHAR: a character typed, or Backspace (0x08), Ctrl+A (0x01), Ctrl+C (0x03),
    // Ctrl+V (0x16), Ctrl+X (0x18), Ctrl+Z (0x1A), Enter ('\r').
    ZynFieldChange character(CString& text, const ZynFieldRules& rules, char16_t ch, HWND owner);
    // Whether key() takes this key: Left, Right, Home, End, Delete and Insert.
    static bool takesKey(UINT vk);
    // A WM_KEYDOWN of one of those keys, with Shift and Ctrl as held: the caret keys (Shift
    // extends the selection), Delete, Shift+Delete (cut), Ctrl+Insert (copy), Shift+Insert
    // (paste).
    ZynFieldChange key(CString& text, const ZynFieldRules& rules, UINT vk, bool shift, bool control, HWND owner);
    // The caret moved to `to` by a key the control lays out itself (a multi-line edit's Up,
    // Down, PgUp, PgDn, Home and End); with extend the anchor stays, as with Shift.
    ZynFieldChange moveCaret(const CString& text, int to, bool extend);

    // The selection replaced by a program (EM_REPLACESEL): the limit holds, read-only does not.
    ZynFieldChange replaceSelection(CString& text, const ZynFieldRules& rules, const CString& with);
    ZynFieldChange copy(const CString& text, const ZynFieldRules& rules, HWND owner);
    ZynFieldChange cut(CString& text, const ZynFieldRules& rules, HWND owner);
    ZynFieldChange paste(CString& text, const ZynFieldRules& rules, HWND owner);
    // WM_CLEAR: the selection deleted.
    ZynFieldChange clear(CString& text, const ZynFieldRules& rules);
    // Undo of the last change; undone again, the change comes back.
    ZynFieldChange undo(CString& text, const ZynFieldRules& rules);
    bool canUndo() const { return canUndo_; }
    void forgetUndo();

private:
    enum class Edit { Other, Typing, Deleting };
    // Replaces the selection, the limit, case and line rules applied; the change is one step
    // of undo unless it continues a run of the same kind at the caret.
    ZynFieldChange replace(CString& text, const ZynFieldRules& rules, const CString& with, Edit kind);
    ZynFieldChange remove(CString& text, const ZynFieldRules& rules, int from, int to, Edit kind);
    // The selection clamped to the text and taken out of pairs as select() takes it, the run
    // of typing and a waiting half pair kept: the text may have been set behind the field.
    void place(const CString& text, int anchor, int caret);

    int anchor_ = 0;
    int caret_ = 0;
    char16_t pendingHigh_ = 0;  // the first half of a pair typed, waiting for the second
    CString undoText_;
    int undoAnchor_ = 0;
    int undoCaret_ = 0;
    bool canUndo_ = false;
    Edit lastEdit_ = Edit::Other;  // the kind of the last change, while the caret stays after it
};

// Surrogate pairs in UTF-16 text.
inline bool zynIsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool zynIsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
// Whether position `at` (0 to the length) lies between whole characters, not inside a pair.
bool zynIsCharBoundary(const CString& text, int at);
// Whether `at` lies between the CR and the LF of a line end, where no caret stops.
bool zynIsLineEndMiddle(const CString& text, int at);
// The position of the character before `at`, and after it; a pair is one character, and so
// is a line end of CR and LF.
int zynPreviousChar(const CString& text, int at);
int zynNextChar(const CString& text, int at);
// The most units of text, at most n, that end between whole characters.
int zynWholeCharsWithin(const CString& text, int n);
// The position between whole characters in [from, to] whose x, as xOf gives it, is nearest
// to x: where a click places the caret.
int zynNearestCharBoundary(const CString& text, int from, int to, int x, const std::function<int(int)>& xOf);

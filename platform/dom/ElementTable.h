// The element table: one row per element kind (name, id, group bits, element-type class,
// content model and flags). The parser, the serialiser, the content tests of the tree and
// the editing toolbox all read this one table.
#pragma once

#include "platform/dom/ElementIDDef.h"

#include <string_view>

// Element-type classes (bits) of the editing toolbox, one or more per kind.
enum ZynElementTypeClass : unsigned {
    ELEMTYPE_NONE = 0,
    ELEMTYPE_BLOCK = 0x1,               // paragraph-like blocks (P, DIV, H1-H6, PRE, ...)
    ELEMTYPE_BLOCK_LIST = 0x2,          // lists and their items (UL, OL, DL, DIR, MENU, LI, DT, DD)
    ELEMTYPE_EMPTY = 0x4,               // elements without content (IMG, BR, HR, INPUT, ...)
    ELEMTYPE_EMPTY_TYPE2 = 0x8,         // objects edited as a whole (OBJECT, APPLET, SELECT, ...)
    ELEMTYPE_EMPTY_TYPE = ELEMTYPE_EMPTY_TYPE2,  // the same class under its short name
    ELEMTYPE_TABLE = 0x10,              // TABLE and its parts
    ELEMTYPE_TEXT_ATTRIBUTE = 0x20,     // physical text formatting (B, I, U, TT, SUB, ...)
    ELEMTYPE_TEXT_ATTRIBUTE_EX = 0x40,  // formatting carried by attributes (FONT, SPAN, BDO)
    ELEMTYPE_TEXT_LGC_ATTRIBUTE = 0x80, // logical text formatting (EM, STRONG, CODE, ...)
    ELEMTYPE_HEAD = 0x100,              // HEAD content (TITLE, META, LINK, BASE, STYLE)
    ELEMTYPE_FORM = 0x200,              // form controls (INPUT, SELECT, TEXTAREA, BUTTON, ...)
    ELEMTYPE_LINK = 0x400,              // A
    ELEMTYPE_FRAME = 0x800,             // FRAMESET, FRAME, NOFRAMES, IFRAME
    ELEMTYPE_STRUCTURE = 0x1000,        // HTML, HEAD, BODY
    ELEMTYPE_SCRIPT = 0x2000,           // SCRIPT, NOSCRIPT and server-side kinds
    ELEMTYPE_RUBY = 0x4000,             // RUBY and its parts
};

// Element groups (Element::getElementGroup).
enum ZynElementGroup : unsigned {
    ELEMGROUP_BLOCK = 0x1,           // a block (HR too)
    ELEMGROUP_PREFORMATTED = 0x2,    // white space and line ends are kept (PRE, TEXTAREA, XMP)
    ELEMGROUP_REPLACED = 0x4,        // an object shown in place of content (IMG, INPUT, OBJECT)
    ELEMGROUP_OPAQUE = 0x8,          // content is not edited as text (SCRIPT, SELECT, MAP, ...)
    ELEMGROUP_VANISH_EMPTY = 0x80,   // without content it is empty and may go (P, B, SPAN, ...)
    ELEMGROUP_STRUCTURE = 0x200,     // page structure, never a markup problem (HTML, HEAD, BODY)
    ELEMGROUP_PART = 0x1000,         // only stands inside its owner (TR, TD, LI, OPTION, ...)
    ELEMGROUP_TEXT_FORMAT = 0x8000,  // inline text formatting (B, FONT, SPAN, EM, ...)
    ELEMGROUP_EDITOR_OWN = 0x100000, // the editor's own kinds, never a markup problem
    ELEMGROUP_TRANSPARENT = 0x2000000, // looked through when blocks join or the caret moves
};

// Content categories: what a kind is, for the content model.
enum ZynElementCategory : unsigned {
    ECAT_INLINE = 0x1,
    ECAT_BLOCK = 0x2,
    ECAT_HEADMISC = 0x4,
    ECAT_LI = 0x8,
    ECAT_DTDD = 0x10,
    ECAT_TR = 0x20,
    ECAT_CELL = 0x40,
    ECAT_ROWGROUP = 0x80,
    ECAT_CAPTION = 0x100,
    ECAT_COL = 0x200,
    ECAT_COLGROUP = 0x400,
    ECAT_OPTION = 0x800,
    ECAT_OPTGROUP = 0x1000,
    ECAT_PARAM = 0x2000,
    ECAT_AREA = 0x4000,
    ECAT_LEGEND = 0x8000,
    ECAT_FRAME = 0x10000,
    ECAT_NOFRAMES = 0x20000,
    ECAT_HEAD = 0x40000,
    ECAT_BODY = 0x80000,
    ECAT_HTML = 0x100000,
    ECAT_RUBYPART = 0x200000,
    ECAT_ANYWHERE = 0x400000,  // server-side and unknown kinds: accepted by every container
    ECAT_FLOW = ECAT_INLINE | ECAT_BLOCK,
};

// Flags of a kind.
enum ZynElementFlag : unsigned {
    EFLAG_EMPTY = 0x1,           // no content and no end tag (BR, IMG, ...)
    EFLAG_END_OPTIONAL = 0x2,    // the end tag may be left out (P, LI, TD, ...)
    EFLAG_START_OPTIONAL = 0x4,  // the start tag may be left out (HTML, HEAD, BODY, TBODY)
    EFLAG_RAWTEXT = 0x8,         // content is raw text up to the end tag (SCRIPT, STYLE, ...)
    EFLAG_RCDATA = 0x10,         // content is text with references, no tags (TITLE, TEXTAREA)
    EFLAG_PLAINTEXT = 0x20,      // raw text to the end of the page
    EFLAG_TEXT = 0x40,           // may hold text
    EFLAG_JSP = 0x80,            // a JSP kind
    EFLAG_SERVER_SCRIPT = 0x100, // a server-side kind
    EFLAG_DYNAMIC = 0x200,       // a dynamic (data-bound) kind
    EFLAG_FILE_URL = 0x400,      // carries a FILE attribute that is a URL
    EFLAG_SCOPE = 0x800,         // end tags of outer elements do not reach through it
    EFLAG_NO_SELF_NEST = 0x1000, // a new one closes an open one (A, FORM, BUTTON, ...)
    EFLAG_PERCENT_FORM = 0x2000, // written as <%...%> (its name is the opening after '<')
    EFLAG_ATV = 0x4000,          // may carry an attached design-time view (kind 150)
};

struct ZynElementInfo {
    const char16_t* name;  // upper-case tag name as the table knows it
    int id;
    unsigned group;        // ZynElementGroup bits
    unsigned typeClass;    // ZynElementTypeClass bits
    unsigned category;     // ZynElementCategory bits: what this kind is
    unsigned accepts;      // ZynElementCategory bits: what it may hold
    unsigned flags;        // ZynElementFlag bits
};

// Case-insensitive look-up of a tag name; 0 when unknown.
int zynElementIdFromName(std::u16string_view tagName);
// The upper-case tag name of a kind; empty when unknown.
std::u16string_view zynElementNameFromId(int elementId);
// The row of a kind; null for 0 and unknown ids.
const ZynElementInfo* zynElementInfo(int elementId);

unsigned zynElementGroup(int elementId);
unsigned zynElementTypeClass(int elementId);
bool zynElementHasFlag(int elementId, unsigned flag);
// Whether an element of kind parentId may hold an element of kind childId. Unknown kinds
// (0) hold anything and stand anywhere; empty and raw-text kinds hold no element.
bool zynElementCanContain(int parentId, int childId);
// Whether an element of the kind may hold text.
bool zynElementCanContainText(int elementId);

/*
 * Answers what an element kind is called, what it may hold and how it behaves, all from one
 * constant array of rows. The compiler builds two indexes over the array, one from id to row and
 * one from hashed name to row. A tag name is first turned into an id through the hash index; the
 * other questions take an id, fetch its row through zynElementInfo and test bits in it. Nothing
 * here changes at run time, so a look-up needs neither set-up nor locking.
 */
#include "platform/dom/ElementTable.h"

#include "platform/toolkit/Engineers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

namespace {

// Short names for the table below.
constexpr unsigned gB = ELEMGROUP_BLOCK, gPRE = ELEMGROUP_PREFORMATTED, gREP = ELEMGROUP_REPLACED,
                   gOPQ = ELEMGROUP_OPAQUE, gVE = ELEMGROUP_VANISH_EMPTY,
                   gSTR = ELEMGROUP_STRUCTURE, gPART = ELEMGROUP_PART,
                   gTF = ELEMGROUP_TEXT_FORMAT, gOWN = ELEMGROUP_EDITOR_OWN,
                   gTR = ELEMGROUP_TRANSPARENT;
constexpr unsigned tBLK = ELEMTYPE_BLOCK, tLST = ELEMTYPE_BLOCK_LIST, tEMP = ELEMTYPE_EMPTY,
                   tEM2 = ELEMTYPE_EMPTY_TYPE2, tTBL = ELEMTYPE_TABLE,
                   tTA = ELEMTYPE_TEXT_ATTRIBUTE, tTAX = ELEMTYPE_TEXT_ATTRIBUTE_EX,
                   tLGC = ELEMTYPE_TEXT_LGC_ATTRIBUTE, tHD = ELEMTYPE_HEAD,
                   tFRM = ELEMTYPE_FORM, tLNK = ELEMTYPE_LINK, tFRA = ELEMTYPE_FRAME,
                   tSTR = ELEMTYPE_STRUCTURE, tSCR = ELEMTYPE_SCRIPT, tRB = ELEMTYPE_RUBY;
// The same bits say what a kind is and what it accepts. cFL is 0x1 | 0x2 = 0x3, so a container
// accepting cFL takes inline and block kinds alike.
constexpr unsigned cIN = ECAT_INLINE, cBL = ECAT_BLOCK, cFL = ECAT_FLOW, cHM = ECAT_HEADMISC,
                   cANY = ECAT_ANYWHERE;
// Bits 0 to 22, up to and including ECAT_ANYWHERE (0x400000). A new category at 0x800000 would
// fall outside, and the JSP rows would refuse it until this mask is widened.
constexpr unsigned aALL = 0x7FFFFF;
constexpr unsigned fE = EFLAG_EMPTY, fEO = EFLAG_END_OPTIONAL, fSO = EFLAG_START_OPTIONAL,
                   fRAW = EFLAG_RAWTEXT, fRC = EFLAG_RCDATA, fPT = EFLAG_PLAINTEXT,
                   fT = EFLAG_TEXT, fJSP = EFLAG_JSP, fSRV = EFLAG_SERVER_SCRIPT,
                   fDYN = EFLAG_DYNAMIC, fFILE = EFLAG_FILE_URL, fSC = EFLAG_SCOPE,
                   fNN = EFLAG_NO_SELF_NEST, fPCT = EFLAG_PERCENT_FORM, fATV = EFLAG_ATV;

// Phrase (logical) and physical text formatting rows share their shape.
#define ZYN_LGC(n, i) {n, i, gTF | gVE, tLGC, cIN, cIN, fT}
#define ZYN_PHY(n, i) {n, i, gTF | gVE, tTA, cIN, cIN, fT}
#define ZYN_HEADING(n, i) {n, i, gB | gVE, tBLK, cBL, cIN, fT}
// Lists accept ECAT_LI and have no fT, so text or a P put straight into a UL is refused and needs
// an LI around it.
#define ZYN_LIST(n, i) {n, i, gB, tLST, cBL, ECAT_LI, 0}
#define ZYN_EXT(n, i, f) {n, i, gREP | gOPQ | gOWN, tEM2, cIN, cFL, fT | (f)}
// The name is what follows '<', so the name of <%= is "%=". fRAW keeps elements out of the
// content, while cANY lets the kind itself stand in containers of very different content models.
#define ZYN_PCT(n, i, f) {n, i, gOPQ, tSCR, cANY, 0, fRAW | fT | fPCT | fSRV | (f)}
// Accepting aALL lets a JSP kind stand between a container and its parts: a TR (0x20) is accepted
// here, though a DIV (0x3) refuses it.
#define ZYN_JSP(n, i, f) {n, i, gOPQ, tSCR, cANY, aALL, fT | fSRV | fJSP | (f)}
#define ZYN_DYN(n, i) {n, i, gOPQ, ELEMTYPE_NONE, cANY, cFL, fT | fDYN}

// Columns are name, id, group, type class, category, accepted categories and flags. Names must be
// upper case and at most 32 characters, or zynElementIdFromName cannot find them; ids run from 1
// to EID_LAST, and neither may repeat. The order of rows is free. LI shows how a part is tied to
// its owner: its category ECAT_LI (0x8) is accepted by UL but not by DIV (0x3).
constexpr ZynElementInfo kRows[] = {
    {u"A", EID_A, 0, tLNK, cIN, cIN, fT | fNN},
    ZYN_LGC(u"ABBR", EID_ABBR),
    ZYN_LGC(u"ACRONYM", EID_ACRONYM),
    {u"ADDRESS", EID_ADDRESS, gB | gVE, tBLK, cBL, cIN, fT},
    {u"APPLET", EID_APPLET, gREP | gOPQ, tEM2, cIN, cFL | ECAT_PARAM, fT | fSC},
    {u"AREA", EID_AREA, gPART, tEMP, ECAT_AREA, 0, fE},
    ZYN_PHY(u"B", EID_B),
    {u"BASE", EID_BASE, 0, tHD | tEMP, cHM, 0, fE},
    {u"BASEFONT", EID_BASEFONT, 0, tEMP, cIN, 0, fE},
    {u"BDO", EID_BDO, gTF | gVE, tTAX, cIN, cIN, fT},
    ZYN_PHY(u"BIG", EID_BIG),
    ZYN_PHY(u"BLINK", EID_BLINK),
    {u"BLOCKQUOTE", EID_BLOCKQUOTE, gB, tBLK, cBL, cFL, fT},
    {u"BODY", EID_BODY, gB | gSTR, tSTR, ECAT_BODY, cFL, fT | fSO | fEO},
    {u"BR", EID_BR, 0, tEMP, cIN, 0, fE},
    {u"BUTTON", EID_BUTTON, gREP, tFRM, cIN, cFL, fT | fNN | fSC},
    {u"CAPTION", EID_CAPTION, gPART, tTBL, ECAT_CAPTION, cIN, fT | fSC},
    {u"CENTER", EID_CENTER, gB | gVE, tBLK, cBL, cFL, fT},
    ZYN_LGC(u"CITE", EID_CITE),
    ZYN_LGC(u"CODE", EID_CODE),
    {u"COL", EID_COL, gPART, tTBL | tEMP, ECAT_COL, 0, fE},
    {u"COLGROUP", EID_COLGROUP, gPART, tTBL, ECAT_COLGROUP, ECAT_COL, fEO},
    {u"COMMENT", EID_COMMENT, gOPQ, tSCR, cANY, 0, fRAW | fT},
    {u"DD", EID_DD, gB | gPART | gVE, tLST, ECAT_DTDD, cFL, fT | fEO},
    {u"DEL", EID_DEL, gTR, ELEMTYPE_NONE, cFL, cFL, fT},
    ZYN_LGC(u"DFN", EID_DFN),
    ZYN_LIST(u"DIR", EID_DIR),
    {u"DIV", EID_DIV, gB | gVE, tBLK, cBL, cFL, fT},
    {u"DL", EID_DL, gB, tLST, cBL, ECAT_DTDD, 0},
    {u"DT", EID_DT, gB | gPART | gVE, tLST, ECAT_DTDD, cIN, fT | fEO},
    ZYN_LGC(u"EM", EID_EM),
    {u"EMBED", EID_EMBED, gREP, tEMP, cIN, 0, fE},
    {u"FIELDSET", EID_FIELDSET, gB, tBLK, cBL, cFL | ECAT_LEGEND, fT},
    {u"FONT", EID_FONT, gTF | gVE, tTAX, cIN, cIN, fT},
    {u"FORM", EID_FORM, gB | gTR, tFRM, cBL, cFL, fT | fNN},
    {u"FRAME", EID_FRAME, gOPQ, tFRA | tEMP, ECAT_FRAME, 0, fE},
    {u"FRAMESET", EID_FRAMESET, 0, tFRA, ECAT_FRAME, ECAT_FRAME | ECAT_NOFRAMES, 0},
    ZYN_HEADING(u"H1", EID_H1),
    ZYN_HEADING(u"H2", EID_H2),
    ZYN_HEADING(u"H3", EID_H3),
    ZYN_HEADING(u"H4", EID_H4),
    ZYN_HEADING(u"H5", EID_H5),
    ZYN_HEADING(u"H6", EID_H6),
    {u"HEAD", EID_HEAD, gSTR, tSTR, ECAT_HEAD, cHM, fSO | fEO},
    {u"HR", EID_HR, gB | gREP, tEMP, cBL, 0, fE},
    {u"HTML", EID_HTML, gSTR, tSTR, ECAT_HTML, ECAT_HEAD | ECAT_BODY | ECAT_FRAME, fSO | fEO | fSC},
    ZYN_PHY(u"I", EID_I),
    {u"IFRAME", EID_IFRAME, gREP | gOPQ, tFRA | tEM2, cIN, cFL, fT},
    {u"IMG", EID_IMG, gREP, tEMP, cIN, 0, fE},
    {u"INPUT", EID_INPUT, gREP, tEMP | tFRM, cIN, 0, fE},
    {u"INS", EID_INS, gTR, ELEMTYPE_NONE, cFL, cFL, fT},
    {u"ISINDEX", EID_ISINDEX, 0, tEMP, cBL | cHM, 0, fE},
    ZYN_LGC(u"KBD", EID_KBD),
    {u"LABEL", EID_LABEL, 0, tFRM, cIN, cIN, fT | fNN},
    {u"LEGEND", EID_LEGEND, gPART, tFRM, ECAT_LEGEND, cIN, fT},
    {u"LI", EID_LI, gB | gPART | gVE, tLST, ECAT_LI, cFL, fT | fEO},
    {u"LINK", EID_LINK, 0, tHD | tEMP, cHM, 0, fE},
    {u"MAP", EID_MAP, gOPQ, ELEMTYPE_NONE, cIN, cBL | ECAT_AREA, 0},
    ZYN_LIST(u"MENU", EID_MENU),
    {u"META", EID_META, 0, tHD | tEMP, cHM, 0, fE},
    ZYN_PHY(u"NOBR", EID_NOBR),
    {u"NOFRAMES", EID_NOFRAMES, gB, tFRA, cBL | ECAT_NOFRAMES, cFL | ECAT_BODY, fT},
    {u"NOSCRIPT", EID_NOSCRIPT, gB | gTR, tSCR, cBL, cFL, fT},
    {u"OBJECT", EID_OBJECT, gREP | gOPQ, tEM2, cIN | cHM, cFL | ECAT_PARAM, fT | fSC},
    ZYN_LIST(u"OL", EID_OL),
    {u"OPTGROUP", EID_OPTGROUP, gPART, tFRM, ECAT_OPTGROUP, ECAT_OPTION, 0},
    {u"OPTION", EID_OPTION, gPART, tFRM, ECAT_OPTION, 0, fT | fEO},
    {u"P", EID_P, gB | gVE, tBLK, cBL, cIN, fT | fEO},
    {u"PARAM", EID_PARAM, gPART, tEMP, ECAT_PARAM, 0, fE},
    {u"PRE", EID_PRE, gB | gPRE | gVE, tBLK, cBL, cIN, fT},
    {u"Q", EID_Q, gTF | gVE, tLGC, cIN, cIN, fT},
    ZYN_PHY(u"S", EID_S),
    ZYN_LGC(u"SAMP", EID_SAMP),
    {u"SCRIPT", EID_SCRIPT, gOPQ, tSCR, cIN | cHM, 0, fRAW | fT},
    {u"SELECT", EID_SELECT, gREP | gOPQ, tFRM | tEM2, cIN, ECAT_OPTION | ECAT_OPTGROUP, 0},
    ZYN_PHY(u"SMALL", EID_SMALL),
    {u"SPAN", EID_SPAN, gTF | gVE, tTAX, cIN, cIN, fT},
    ZYN_PHY(u"STRIKE", EID_STRIKE),
    ZYN_LGC(u"STRONG", EID_STRONG),
    {u"STYLE", EID_STYLE, gOPQ, tHD, cHM, 0, fRAW | fT},
    ZYN_PHY(u"SUB", EID_SUB),
    ZYN_PHY(u"SUP", EID_SUP),
    {u"TABLE", EID_TABLE, gB, tTBL, cBL,
     ECAT_CAPTION | ECAT_COL | ECAT_COLGROUP | ECAT_ROWGROUP | ECAT_TR, fSC},
    {u"TBODY", EID_TBODY, gPART, tTBL, ECAT_ROWGROUP, ECAT_TR, fSO | fEO},
    {u"TD", EID_TD, gB | gPART, tTBL, ECAT_CELL, cFL, fT | fEO | fSC},
    {u"TEXTAREA", EID_TEXTAREA, gPRE | gREP | gOPQ, tFRM | tEM2, cIN, 0, fRC | fT},
    {u"TFOOT", EID_TFOOT, gPART, tTBL, ECAT_ROWGROUP, ECAT_TR, fEO},
    {u"TH", EID_TH, gB | gPART, tTBL, ECAT_CELL, cFL, fT | fEO | fSC},
    {u"THEAD", EID_THEAD, gPART, tTBL, ECAT_ROWGROUP, ECAT_TR, fEO},
    {u"TITLE", EID_TITLE, gSTR | gOPQ, tHD, cHM, 0, fRC | fT},
    {u"TR", EID_TR, gPART, tTBL, ECAT_TR, ECAT_CELL, fEO},
    ZYN_PHY(u"TT", EID_TT),
    ZYN_PHY(u"U", EID_U),
    ZYN_LIST(u"UL", EID_UL),
    ZYN_LGC(u"VAR", EID_VAR),
    {u"MARQUEE", EID_MARQUEE, 0, ELEMTYPE_NONE, cIN, cFL, fT | fSC},
    {u"ZYN:MOBILE", EID_ZYN_MOBILE, gREP | gOWN, tEMP, cIN, 0, fE},
    {u"ZYN:ARTOBJ", EID_ZYN_ARTOBJ, gREP | gOWN, tEMP, cIN, 0, fE},
    {u"RUBY", EID_RUBY, gTF, tRB, cIN, cIN | ECAT_RUBYPART, fT},
    {u"RB", EID_RB, gPART, tRB, ECAT_RUBYPART, cIN, fT | fEO},
    {u"RT", EID_RT, gPART, tRB, ECAT_RUBYPART, cIN, fT | fEO},
    {u"RP", EID_RP, gPART, tRB, ECAT_RUBYPART, cIN, fT | fEO},
    {u"RTC", EID_RTC, gPART, tRB, ECAT_RUBYPART, cIN | ECAT_RUBYPART, fT | fEO},
    ZYN_EXT(u"ZYN:COUNTER", EID_ZYN_COUNTER, 0),
    ZYN_EXT(u"ZYN:CLOCK", EID_ZYN_CLOCK, 0),
    ZYN_EXT(u"ZYN:CALENDAR", EID_ZYN_CALENDAR, 0),
    ZYN_EXT(u"ZYN:FLASH", EID_ZYN_FLASH, fFILE),
    ZYN_EXT(u"ZYN:MOVIE", EID_ZYN_MOVIE, fFILE),
    ZYN_EXT(u"ZYN:SOUND", EID_ZYN_SOUND, fFILE),
    ZYN_EXT(u"ZYN:BBS", EID_ZYN_BBS, 0),
    ZYN_EXT(u"ZYN:FORMMAIL", EID_ZYN_FORMMAIL, 0),
    {u"WBR", EID_WBR, 0, tEMP, cIN, 0, fE},
    ZYN_PCT(u"%@", EID_SRV_DIRECTIVE, 0),
    ZYN_PCT(u"%", EID_SRV_SCRIPTLET, fATV),
    ZYN_PCT(u"%=", EID_SRV_EXPRESSION, fATV),
    {u"SERVER", EID_SRV_SERVER, gOPQ, tSCR, cANY, 0, fRAW | fT | fSRV},
    ZYN_PCT(u"%!", EID_SRV_DECLARATION, 0),
    ZYN_JSP(u"JSP:INCLUDE", EID_JSP_INCLUDE, 0),
    ZYN_JSP(u"JSP:FORWARD", EID_JSP_FORWARD, 0),
    ZYN_JSP(u"JSP:PLUGIN", EID_JSP_PLUGIN, 0),
    ZYN_JSP(u"JSP:USEBEAN", EID_JSP_USEBEAN, 0),
    ZYN_JSP(u"JSP:SETPROPERTY", EID_JSP_SETPROPERTY, 0),
    ZYN_JSP(u"JSP:PARAM", EID_JSP_PARAM, 0),
    ZYN_JSP(u"JSP:GETPROPERTY", EID_JSP_GETPROPERTY, fATV),
    ZYN_JSP(u"JSP:PARAMS", EID_JSP_PARAMS, 0),
    ZYN_JSP(u"JSP:FALLBACK", EID_JSP_FALLBACK, 0),
    ZYN_JSP(u"JSP:DECLARATION", EID_JSP_DECLARATION, 0),
    ZYN_JSP(u"JSP:SCRIPTLET", EID_JSP_SCRIPTLET, 0),
    ZYN_JSP(u"JSP:EXPRESSION", EID_JSP_EXPRESSION, 0),
    ZYN_JSP(u"PLUGIN", EID_JSP091_PLUGIN, fATV),
    ZYN_JSP(u"USEBEAN", EID_JSP091_USEBEAN, 0),
    ZYN_JSP(u"JSP:DIRECTIVE.PAGE", EID_JSP_DIRECTIVE_PAGE, 0),
    ZYN_JSP(u"JSP:DIRECTIVE.INCLUDE", EID_JSP_DIRECTIVE_INCLUDE, 0),
    ZYN_JSP(u"JSP:DIRECTIVE.TAGLIB", EID_JSP_DIRECTIVE_TAGLIB, 0),
    ZYN_JSP(u"JSP:ROOT", EID_JSP_ROOT, 0),
    ZYN_JSP(u"JSP:TEXT", EID_JSP_TEXT, 0),
    ZYN_JSP(u"JSP:ATTRIBUTE", EID_JSP_ATTRIBUTE, 0),
    ZYN_JSP(u"JSP:BODY", EID_JSP_BODY, 0),
    ZYN_JSP(u"JSP:ELEMENT", EID_JSP_ELEMENT, 0),
    ZYN_JSP(u"JSP:INVOKE", EID_JSP_INVOKE, 0),
    ZYN_JSP(u"JSP:DOBODY", EID_JSP_DOBODY, 0),
    ZYN_JSP(u"JSP:OUTPUT", EID_JSP_OUTPUT, 0),
    ZYN_JSP(u"JSP:CUSTOM", EID_JSP_CUSTOM, 0),
    ZYN_JSP(u"SETPROPERTY", EID_JSP091_SETPROPERTY, 0),
    ZYN_JSP(u"SERVLET", EID_JSP091_SERVLET, 0),
    ZYN_DYN(u"ZYN:DYNTEXT", EID_DYN_TEXT),
    ZYN_DYN(u"ZYN:DYNLOOP", EID_DYN_LOOP),
    ZYN_DYN(u"ZYN:DYNIF", EID_DYN_IF),
    ZYN_DYN(u"ZYN:DYNLINK", EID_DYN_LINK),
    {u"ZYN:ATV", EID_DYN_ATV, gREP, tEMP, cANY, 0, fE | fDYN},
    ZYN_DYN(u"ZYN:DYNIMG", EID_DYN_IMG),
    ZYN_DYN(u"ZYN:DYNTABLE", EID_DYN_TABLE),
    ZYN_DYN(u"ZYN:DYNLIST", EID_DYN_LIST),
    ZYN_DYN(u"ZYN:DYNFORM", EID_DYN_FORM),
    ZYN_DYN(u"ZYN:DYNINCLUDE", EID_DYN_INCLUDE),
    {u"BGSOUND", EID_BGSOUND, 0, tEMP | tHD, cIN | cHM, 0, fE},
    {u"XMP", EID_XMP, gB | gPRE, tBLK, cBL, 0, fRAW | fT},
    {u"LISTING", EID_LISTING, gB | gPRE, tBLK, cBL, 0, fRAW | fT},
    {u"PLAINTEXT", EID_PLAINTEXT, gB | gPRE, tBLK, cBL, 0, fRAW | fPT | fT},
    {u"LAYER", EID_LAYER, gB, ELEMTYPE_NONE, cFL, cFL, fT},
    {u"ILAYER", EID_ILAYER, 0, ELEMTYPE_NONE, cIN, cFL, fT},
    {u"NOLAYER", EID_NOLAYER, gB, ELEMTYPE_NONE, cFL, cFL, fT},
    {u"NOEMBED", EID_NOEMBED, 0, ELEMTYPE_NONE, cFL, cFL, fT},
    {u"SPACER", EID_SPACER, 0, tEMP, cIN, 0, fE},
    {u"MULTICOL", EID_MULTICOL, gB, tBLK, cBL, cFL, fT},
    {u"KEYGEN", EID_KEYGEN, gREP, tEMP | tFRM, cIN, 0, fE},
};

#undef ZYN_LGC
#undef ZYN_PHY
#undef ZYN_HEADING
#undef ZYN_LIST
#undef ZYN_EXT
#undef ZYN_PCT
#undef ZYN_JSP
#undef ZYN_DYN

// A tag name's hash, of its letters upper-cased (as the table spells names).
constexpr std::uint32_t nameHash(std::u16string_view upper) {
    std::uint32_t h = std::uint32_t(upper.size());
    for (char16_t c : upper) h = h * 31u + c;
    // Slots are taken from the top bits, and this multiplication carries low-bit differences up
    // there. "A" hashes to 1 * 31 + 65 = 96 and "B" to 97 before it; after it they start at slots
    // 339 and 972 instead of side by side.
    return h * 0x9E3779B1u;
}

// Built by the compiler: the look-ups that every node's making asks need neither a first
// call that builds them nor a check on each call that they were. Names go to ids through
// an open table of four times as many slots as names, found by the name's hash: one or two
// slots are looked at where a search of the sorted names compared eight names.
constexpr std::size_t kNameSlotBits = 10;
constexpr std::size_t kNameSlots = std::size_t(1) << kNameSlotBits;
// Leaves room for 256 rows in 1024 slots. The free slots also end the search for an unknown name,
// which would run forever in a full table. Raise kNameSlotBits when the rows outgrow this.
static_assert(kNameSlots >= 4 * std::size(kRows));

// A slot of the name table: the name's full hash and length, checked before its letters.
struct NameSlot {
    // Kept whole, although the slot number uses only its top 10 bits, so that another name met
    // while probing is usually passed over unread.
    std::uint32_t hash = 0;
    std::int16_t row = -1;  // index in kRows, -1 for an empty slot
    std::uint16_t length = 0;
};

// Both indexes refer to kRows and copy none of its text, so the rows must keep static storage. The
// constructor runs during compilation, where an id past EID_LAST is an out-of-range access that
// stops the build.
struct Tables {
    // Ids without a row stay null, which zynElementInfo passes on as unknown.
    std::array<const ZynElementInfo*, EID_LAST + 1> byId{};
    std::array<NameSlot, kNameSlots> byName{};
    constexpr Tables() {
        for (std::size_t i = 0; i < std::size(kRows); ++i) {
            const auto& row = kRows[i];
            byId[row.id] = &row;
            const std::u16string_view name(row.name);
            const std::uint32_t hash = nameHash(name);
            // 32 - 10 = 22, so the top 10 bits give a slot from 0 to 1023. A taken slot sends the
            // name to the next free one, with 0 following 1023; the look-up must keep the same
            // start and step.
            std::size_t at = hash >> (32 - kNameSlotBits);
            while (byName[at].row >= 0) at = (at + 1) & (kNameSlots - 1);
            byName[at] = NameSlot{hash, std::int16_t(i), std::uint16_t(name.size())};
        }
    }
};

// Constant initialisation makes the tables usable from constructors of other static objects, in
// whatever order those run.
constexpr Tables kTables;

const Tables& tables() { return kTables; }

}  // namespace

// Folds and hashes the name, then walks from its first slot until the name or an empty slot turns
// up. Only a to z are folded: "br" finds EID_BR, while a name with an accented letter gives 0.
int zynElementIdFromName(std::u16string_view tagName) {
    // Table names are short; anything longer is unknown.
    char16_t buf[32];
    const std::size_t size = tagName.size();
    // Protects buf, which the loop below fills without a bounds check; exactly 32 characters still
    // fit.
    if (size == 0 || size > sizeof buf / sizeof buf[0]) return 0;
    // Upper-cased and hashed in one pass (nameHash's steps, letter by letter).
    std::uint32_t h = std::uint32_t(size);
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = tagName[i];
        const char16_t upper = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
        buf[i] = upper;
        h = h * 31u + upper;
    }
    // Seed, factor and this constant must match nameHash exactly, or names in the table stop being
    // found.
    h *= 0x9E3779B1u;
    const auto& slots = tables().byName;
    // Needs no end condition, since the table has empty slots. Nothing is ever removed from it, so
    // an empty slot proves the name is absent.
    for (std::size_t at = h >> (32 - kNameSlotBits);; at = (at + 1) & (kNameSlots - 1)) {
        const NameSlot& slot = slots[at];
        if (slot.row < 0) return 0;
        if (slot.hash != h || slot.length != size) continue;
        const ZynElementInfo& row = kRows[slot.row];
        // Different names can share hash and length, so the letters decide. The equal length keeps
        // this loop inside the table's name; a mismatch moves on to the next slot.
        std::size_t i = 0;
        while (i < size && row.name[i] == buf[i]) ++i;
        if (i == size) return row.id;
    }
}

std::u16string_view zynElementNameFromId(int elementId) {
    const ZynElementInfo* info = zynElementInfo(elementId);
    return info ? std::u16string_view(info->name) : std::u16string_view();
}

const ZynElementInfo* zynElementInfo(int elementId) {
    // Bounds the id before the array access, negative values included; the other questions by id
    // rely on this.
    if (elementId <= 0 || elementId > EID_LAST) return nullptr;
    return tables().byId[elementId];
}

// 0 is also the true group of known kinds such as A and BR, so it does not prove a kind unknown; a
// null zynElementInfo does.
unsigned zynElementGroup(int elementId) {
    const ZynElementInfo* info = zynElementInfo(elementId);
    return info ? info->group : 0;
}

unsigned zynElementTypeClass(int elementId) {
    const ZynElementInfo* info = zynElementInfo(elementId);
    return info ? info->typeClass : 0;
}

bool zynElementHasFlag(int elementId, unsigned flag) {
    const ZynElementInfo* info = zynElementInfo(elementId);
    return info && (info->flags & flag) != 0;
}

// The order of the tests matters, as an earlier one overrules the later. Only the direct pair is
// judged: an A in a B in an A passes at both steps, so deeper nesting is the caller's to check.
bool zynElementCanContain(int parentId, int childId) {
    const ZynElementInfo* parent = zynElementInfo(parentId);
    const ZynElementInfo* child = zynElementInfo(childId);
    // Stands before the unknown-kind test, so IMG or SCRIPT refuses even an unknown or a
    // server-side child.
    if (parent && (parent->flags & (EFLAG_EMPTY | EFLAG_RAWTEXT | EFLAG_RCDATA))) return false;
    if (!parent || !child) return true;  // unknown kinds hold anything and stand anywhere
    if (child->category & ECAT_ANYWHERE) return true;
    // A is inline and accepts inline, so the category test below would let an A into an A.
    if ((parent->flags & EFLAG_NO_SELF_NEST) && parentId == childId) return false;
    // ADDRESS accepts inline kinds (0x1) and P is a block (0x2), so the category test alone would
    // refuse this pair.
    if (parentId == EID_ADDRESS && childId == EID_P) return true;
    if (parentId == EID_FORM && childId == EID_FORM) return false;
    // One shared bit is enough: OBJECT is inline and head content (0x5), so both P (0x1) and HEAD
    // (0x4) accept it.
    return (parent->accepts & child->category) != 0;
}

bool zynElementCanContainText(int elementId) {
    const ZynElementInfo* info = zynElementInfo(elementId);
    // Separate from holding elements: SCRIPT refuses child elements yet takes text, while UL takes
    // LI but no text.
    return !info || (info->flags & EFLAG_TEXT) != 0;
}

// The DOM engineer's tag question lives with the table it asks, so that the toolkit itself
// does not depend on the DOM library.
bool CDOMEngineer::IsHTMLTag(const CString& tagName) const {
    const int id = zynElementIdFromName(tagName.str());
    // Names without a row and the editor's own kinds give false. JSP, percent-form and ZYN:DYN
    // rows lack this group bit and so count as tags.
    return id != EID_UNKNOWN && (zynElementGroup(id) & ELEMGROUP_EDITOR_OWN) == 0;
}

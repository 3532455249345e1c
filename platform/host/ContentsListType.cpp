// The two directions between file kinds and the contents view's list kinds.
#include "platform/host/VykContentsPluginIF.h"

// Maps numbers between two schemes, so the pair must be changed together. Several file kinds share
// one list kind, so the way back is not exact: 18 becomes CONTENTS_LIST_HTML (2), which comes back
// as 2. Unlisted values on either side end at 7.
int contentsListTypeOfFileKind(int sampleFileKind) {
    switch (sampleFileKind) {
    case 1: return CONTENTS_LIST_PICTURE;
    case 2:
    case 18:
    case 23: return CONTENTS_LIST_HTML;
    case 3: return CONTENTS_LIST_SOUND;
    case 4: return CONTENTS_LIST_CSS;
    case 5: return CONTENTS_LIST_APPLET;
    case 6: return CONTENTS_LIST_SCRIPT;
    case 25: return CONTENTS_LIST_PARTS;
    case 26: return CONTENTS_LIST_VIDEO;
    case 27: return CONTENTS_LIST_OPEN_DOCUMENT;
    case 28: return CONTENTS_LIST_OFFICE_WORD;
    case 29: return CONTENTS_LIST_OFFICE_SHEET;
    case 30: return CONTENTS_LIST_OFFICE_SHOW;
    default: return CONTENTS_LIST_OTHER;
    }
}

int fileKindOfContentsListType(int contentsListType) {
    // Relies on list kinds 1 to 6 having the same numbers as their file kinds; renumbering the
    // enum breaks this shortcut.
    if (contentsListType >= 1 && contentsListType <= 6) return contentsListType;
    switch (contentsListType) {
    case CONTENTS_LIST_PARTS: return 25;
    case CONTENTS_LIST_VIDEO: return 26;
    case CONTENTS_LIST_OPEN_DOCUMENT: return 27;
    case CONTENTS_LIST_OFFICE_WORD: return 28;
    case CONTENTS_LIST_OFFICE_SHEET: return 29;
    case CONTENTS_LIST_OFFICE_SHOW: return 30;
    default: return 7;
    }
}

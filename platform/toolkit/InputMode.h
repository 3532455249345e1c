// The input modes of a page: how the editor lays out what the user inserts.
#pragma once

namespace InputMode {

enum DocInputMode : int {
    DOCINPUTMODE_UNDEFINED = 0,
    DOCINPUTMODE_STANDARD = 1,    // content flows in the page
    DOCINPUTMODE_FREELAYOUT = 2,  // content is placed in positioned layers
};

}  // namespace InputMode

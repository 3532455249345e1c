// CVykContentsIF: the host's contents engine behind its material panel's contents view, as
// the material tree sees it. The tree only raises its flag when it falls back to the
// user's gallery; what the flag means is the host's.
#pragma once

class CVykContentsIF {
public:
    virtual ~CVykContentsIF() = default;
    virtual void setFlag(bool flag) = 0;
};

// CVykContentsPluginUpdaterIF: the host's contents panel as a contents plug-in sees it. A
// plug-in borrows the updater it was made with (never deletes it) and asks through it for
// its items to be read again.
#pragma once

class CVykContentsPluginUpdaterIF {
public:
    virtual ~CVykContentsPluginUpdaterIF() = default;
    virtual void requestUpdate() = 0;
};

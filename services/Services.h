// The services by which lower folders call the folders built on them (editing/ServiceSlot.h):
// the editing toolbox deleting an element's image title, e-learning script or layer effect,
// copying a layout DIV, asking the ID-kind dialog; the per-document helper asking the layout
// catalogue, the page rewriter or the editor's dialogs. A host calls install() once at start,
// before it opens a page. Without it those calls do nothing, and the first call into each
// missing service tells the host through its UI handler (ZynUiHandler::onWarning).
#pragma once

struct ZynServices {
    // Installs every folder's implementations, each once.
    static void install();
};

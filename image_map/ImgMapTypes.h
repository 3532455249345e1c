// The codes the image-map editor's dialog, canvas and store share: the shape kinds that
// travel in the editor's messages and name the store's lists, and the canvas's tools.
#pragma once

enum ImgMapShapeKind {
    IMGMAP_KIND_NONE = 0,    // no shape selected
    IMGMAP_KIND_POLY = 1,
    IMGMAP_KIND_CIRCLE = 2,
    IMGMAP_KIND_RECT = 3,
    // The dialog's current kind while its "default" row (the rest of the picture) is
    // current; that area has no geometry, so this value never travels in a message.
    IMGMAP_KIND_DEFAULT = 8,
};

enum ImgMapTool {
    IMGMAP_TOOL_POLY = 1,
    IMGMAP_TOOL_CIRCLE = 2,
    IMGMAP_TOOL_RECT = 3,
    IMGMAP_TOOL_SELECT = 4,
};

// Every coordinate the editor itself produces lies in this range.
constexpr int IMGMAP_COORD_MIN = -32768;
constexpr int IMGMAP_COORD_MAX = 32767;

// The media-information module: how long a sound or video file plays and how large its
// picture is. The module is part of the toolkit, over FFmpeg's libavformat, linked in (no
// library is ever looked up by name). Each question gets a media object of its own; the host
// or a test may put another module in place (ZynMediaModule::setFactory).
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

#include <functional>

class CZynMediaIF {
public:
    virtual ~CZynMediaIF() = default;
    // How long the file at path (a local path) plays, in seconds; 0 when it tells none.
    virtual double duration(const CString& path) = 0;
    // The size of its picture in pixels; (0, 0) for a file without one or one that cannot be read.
    virtual CSize size(const CString& path) = 0;
};

// The media object over libavformat. It reads local files only and only through the
// demuxers of ordinary audio and video containers (no playlist or concatenation format that
// would open other files).
class CZynAvMedia : public CZynMediaIF {
public:
    double duration(const CString& path) override;
    CSize size(const CString& path) override;
};

namespace ZynMediaModule {

// Makes a new media object, or null when there is no module.
using Factory = std::function<CZynMediaIF*()>;

// A new media object for one question (the caller deletes it), or null without a module.
CZynMediaIF* getMediaIF();
// Puts a module in place of the built-in one; an empty factory gives the built-in one back.
// ZynProcessState::resetAll gives it back too.
void setFactory(Factory factory);

}  // namespace ZynMediaModule

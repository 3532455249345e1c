// CZynFlvData: the frame size of an FLV video file, read through the FLV demuxer alone (no
// other container format and no protocol other than the local file is tried): the video
// stream's width and height, else those of the file's onMetaData.
#pragma once

#include "platform/windows/CString.h"

class CZynFlvData {
public:
    CZynFlvData() = default;
    virtual ~CZynFlvData() = default;

    // Reads the file at path (a local path or file URL). False, and both sizes 0, when it is
    // no FLV file or tells no size.
    bool read(const CString& path);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
};

// CSWFUtil: the frame size, version, length, frame rate and frame count of a Flash movie,
// read from its header (platform/toolkit/SwfHeader.h). A compressed movie, or one whose
// rectangle is upside down, is measured by toolkit function 40215, which gives only the
// rectangle; without that function it cannot be read.
#pragma once

class CSWFUtil {
public:
    explicit CSWFUtil(const wchar_t* path) : path(path) {}
    virtual ~CSWFUtil() = default;

    // Reads the header of the movie at path (null: the one given before). False when the
    // file cannot be opened, is no movie, or ends before its rectangle.
    bool read(const wchar_t* path = nullptr);

    const wchar_t* path = nullptr;  // not owned
    int version = 0;
    unsigned fileLength = 0;
    // The frame rectangle in pixels (twips / 20, the fraction dropped).
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;
    int frameRate = 0;  // whole frames per second
    int frameCount = 0;
};

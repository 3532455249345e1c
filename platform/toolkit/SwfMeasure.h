// The measuring object of toolkit function 40215: the frame size of a Flash movie in pixels,
// also of a compressed one ("CWS"), whose body is inflated with zlib just far enough to read
// its header. A host registers the function (registerFunction); without it compressed
// movies cannot be measured.
#pragma once

#include "platform/windows/CString.h"

class CZynDllFunctionEngineer;

class CZynSwfMeasureIF {
public:
    virtual ~CZynSwfMeasureIF() = default;
    // The movie at url (a file URL or local path): width and height in pixels. False (both
    // left as they were) when the file is no movie or cannot be read.
    virtual bool measure(const CString& url, int& width, int& height) = 0;
    virtual void deleteThis() = 0;
};

using CreateSwfMeasureFunction = CZynSwfMeasureIF* (*)();

class CZynSwfMeasure : public CZynSwfMeasureIF {
public:
    static constexpr int kFunction = 40215;

    bool measure(const CString& url, int& width, int& height) override;
    void deleteThis() override { delete this; }

    static CZynSwfMeasureIF* create() { return new CZynSwfMeasure; }
    // Makes the object toolkit function 40215.
    static void registerFunction(CZynDllFunctionEngineer& functions);
};

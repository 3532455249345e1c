// CZynPrqFileIF: the reader of a project file (file kind 41) that the host supplies through
// the toolkit's numbered feature 40269. The feature is a function without arguments that
// answers a new factory (CZynPrqFileFactoryIF); its creating operation answers a new reader.
// The caller deletes the factory at once and the reader when done with it.
#pragma once

#include "platform/windows/CString.h"

class CZynPrqFileIF {
public:
    virtual ~CZynPrqFileIF() = default;
    // Opens the project file; false when it cannot be read as one.
    virtual bool open(const CString& path) = 0;
    // Prepares the text (called once after open).
    virtual bool prepare() = 0;
    // A text of the project; kind 1 is the HTML that stands for the file's bytes.
    virtual CString getText(int kind) = 0;
    // A new reader of the same project.
    virtual CZynPrqFileIF* clone() const = 0;
};

class CZynPrqFileFactoryIF {
public:
    virtual ~CZynPrqFileFactoryIF() = default;
    virtual CZynPrqFileIF* createPrqFile() = 0;
};

// The function that feature 40269 registers.
using ZynPrqFileFactoryFunc = CZynPrqFileFactoryIF* (*)();
constexpr int ZYN_FEATURE_PRQFILE = 40269;

// The exception classes of the class library that the library's code throws or catches.
// Public operations of the library never let one of these escape.
#pragma once

#include "platform/windows/CString.h"

#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "CException"; }
    virtual void Delete() {}
};

class CInvalidArgException : public CException {
public:
    const char* what() const noexcept override { return "invalid argument"; }
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

// A drawing object, cursor or other system resource could not be made.
class CResourceException : public CException {
public:
    const char* what() const noexcept override { return "resource failure"; }
};

class CFileException : public CException {
public:
    enum Cause { none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied,
                 invalidFile, removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation,
                 lockViolation, diskFull, endOfFile };
    explicit CFileException(Cause cause = genericException, const CString& fileName = CString())
        : m_cause(cause), m_strFileName(fileName) {}
    const char* what() const noexcept override { return "file error"; }

    Cause m_cause;
    CString m_strFileName;
};

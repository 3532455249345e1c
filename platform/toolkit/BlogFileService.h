// The host's blogs as the library reaches them: the active blog comes from the application
// engineer (CZynAppEngineer::getActiveBlog), and the files of a blog from the blog file
// service that the host supplies through the toolkit's numbered feature 40206. The feature
// is a function without arguments that answers a new service; the caller deletes it when
// done. What a blog holds is the host's affair: the library only passes it on.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Lists.h"
#include "platform/windows/ZynTypes.h"

// A blog of the host. The host derives its blog objects from this and keeps them alive while
// they are active; the library never deletes one.
class CZynBlogIF {
public:
    virtual ~CZynBlogIF() = default;
};

class CZynBlogFileServiceIF {
public:
    virtual ~CZynBlogFileServiceIF() = default;
    // Appends the full paths of the blog's files to out (pictures only with imagesOnly
    // non-zero; out emptied first with clearFirst non-zero); true when there was something
    // to list.
    virtual bool getBlogFiles(CStringList* out, CZynBlogIF* blog, int blogNumber, BYTE imagesOnly,
                              BYTE clearFirst) = 0;
};

// The function that feature 40206 registers.
using ZynBlogFileServiceFunc = CZynBlogFileServiceIF* (*)();
constexpr int ZYN_FEATURE_BLOG_FILES = 40206;

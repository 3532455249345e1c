// CZynShortCutUtil: shortcut files that stand for a URL. An internet shortcut (a ".url"
// text file whose "[InternetShortcut]" section holds "URL=") and a desktop link entry (a
// ".desktop" text file whose "[Desktop Entry]" group holds "Type=Link" and "URL=") are
// dropped as the address they point to, named after the shortcut file.
#pragma once

#include "platform/windows/CString.h"

#include <cstddef>

class CZynShortCutUtil {
public:
    // Shortcut files are small: anything larger is not read as one.
    static constexpr std::size_t kMaxShortcutSize = 64u * 1024u;

    // When url (a local path or "file:" URL) names a shortcut file, url becomes the address
    // it points to and text the shortcut's name (its file name without extension); true
    // then. Otherwise both are left as they are and the answer is false. Without
    // anyExtension only files named ".url" or ".desktop" are looked into; with it, any
    // regular file whose text has a shortcut's form.
    static bool getShortCutFileName(CString& url, CString& text, bool anyExtension);

    // The address the shortcut text points to; empty when the text is no shortcut.
    static CString targetOfShortcutText(const CString& content);
};

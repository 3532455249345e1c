// CZynElemFunc: static services of the insertion module that the host and the other
// subsystems call directly: re-encoding an image file, a site file's property or a
// picture in memory as GIF, JPEG or PNG by a conversion policy (ZynElemFuncConvert.cpp),
// so that a page only uses formats its browsers or target device show; putting HTML on
// the clipboard, starting companion programs and reading a file's time
// (ZynElemFuncClipboard.cpp).
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/Geometry.h"

#include <cstdint>

class BasePropertyIF;
class CWnd;
class SiteIF;
class picoImage;

// Bits of a conversion policy.
using convert_policy = unsigned short;

class CZynElemFunc {
public:
    virtual ~CZynElemFunc() = default;

    static constexpr convert_policy POLICY_GIF = 1;         // GIF is allowed
    static constexpr convert_policy POLICY_JPEG = 2;        // JPEG is allowed
    static constexpr convert_policy POLICY_PNG = 4;         // PNG is allowed
    static constexpr convert_policy POLICY_TWO_COLOUR = 8;  // GIF or PNG output has two colours

    // Converts the site file of source when the policy asks for it: a GIF, JPEG or PNG
    // that the policy allows is kept (null); anything else the picture library reads is
    // written as GIF, JPEG or PNG under a new, unique name in the work folder. destName,
    // when not empty, is a wished file name: its image kind can choose the format (policy
    // 0) and its name, with the extension replaced, names the result; only its last part
    // counts, so the result never leaves the work folder. record: an art-object metafile
    // or photo-product source is copied into the recycle database with the result.
    // Answers a new property of the written file with the caller's reference, or null
    // when nothing was converted or the file could not be written (the user is told).
    static BasePropertyIF* convertImageFormatV5(SiteIF* site, BasePropertyIF* source, convert_policy policy,
                                                bool record, const CString& destName);
    // The same after adding the formats of the tag-check document type to the policy.
    static BasePropertyIF* convertImageFormatByDeviceMode(SiteIF* site, BasePropertyIF* source,
                                                          unsigned short policy, bool record,
                                                          const CString& destName);
    static BasePropertyIF* convertImageFormat(SiteIF* site, BasePropertyIF* source, bool record,
                                              const CString& destName);

    // The same for a local path: true when path now names a converted file (path is left
    // as it was otherwise).
    static bool convertImageFormatV5(CString& path, convert_policy policy, bool record, const CString& destName);
    static bool convertImageFormatByDeviceMode(CString& path, unsigned short policy, bool record,
                                               const CString& destName);
    static bool convertImageFormat(CString& path, bool record, const CString& destName);

    // Writes a picture in memory beside path (its folder, its name with the chosen
    // format's extension, numbered when taken): JPEG when the policy allows no other
    // format and either allows JPEG or the picture is true colour, else PNG when allowed,
    // else GIF. 1 with path naming the new file; 0 (path unchanged, the user told) when it
    // cannot be written, and 0 for a null or empty picture.
    static int convertImageFormatV5DBAccess(picoImage* image, convert_policy policy, CString& path);
    static int convertImageFormatByDeviceModeDBAccess(picoImage* image, CString& path, unsigned short policy);

    // The policy with the image formats of the tag-check document type added; unchanged
    // without a document type.
    static convert_policy addDeviceFormats(convert_policy policy);

    // Size of the selection-rectangle block put beside the HTML of a multiple selection:
    // left, top, right, bottom (little-endian signed 32-bit), then a zero flag byte.
    static constexpr int kSelectionBlockBytes = 17;

    // Puts html on the clipboard in each format (the toolkit's clipboard writer).
    static bool copyHtmlToClipBoard(const CString& html, UINT* formats, int count, bool flag);
    // Puts html in each format and, when that succeeded, the selection's rectangle block in
    // each of rectFormats (a format whose block cannot be made is skipped). False, with
    // nothing put, when the clipboard cannot be opened; else whether the HTML was put.
    static bool copyMultiSelectionHtmlToClipBoard(const CString& html, UINT* formats, int count, RECT selection,
                                                  UINT* rectFormats, int rectCount, bool flag);
    // Starts the program at path through the application engineer; 0 without one.
    static int launchApp(const CString& path, bool flag, CWnd* parent);
    // Opens the document at path with the desktop's opener: 1 when started, else 0 (also
    // without the application engineer).
    static int launch(const CString& path, bool flag, CWnd* parent);
    // The programs of the web-graphics tool and of the animation tool, in product folder
    // 17; empty when that folder is not known.
    static CString getGLDFileName();
    static CString getGLFileName();
    // The file's last modification, in seconds since 1970; 0 when its status cannot be read.
    static std::int64_t getLastAccessTime(const CString& path);
};

// The material kind of an image file by the folder it lies in: "logo", "button", "shape"
// or empty. The product's logo, button and shape folders are compared without case; under
// the material folder (product folder 19) a folder named exactly "logo", "button" or
// "shape" (with case) holds that kind.
CString getMaterialKind(const CString& path);

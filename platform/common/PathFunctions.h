// The free path functions: tests and pieces of local paths and URLs. Local paths use this
// system's separator "/" (the "yen mark" of the names); URLs keep "/". In a local path a
// backslash is a character of a name, written "%5C" in its URL. A backslash is only turned
// into "/" by conv_pc_path and conv_std_path (for text written Windows-style), in the
// reference and a relative folder given to make_fullurl, and where a URL is resolved or read
// (a browser reads a bare one as "/").
//
// On this system a text that begins with "/" is both a full local path and a root-relative
// URL; is_full_path and is_docroot_path both accept it, and callers decide by context.
#pragma once

#include "platform/windows/CString.h"
#include "platform/windows/ZynTypes.h"

class CWnd;

// Non-zero for a root-relative path ("/css/x.css"; not "//host/...").
BOOL is_docroot_path(const char16_t* path);
// A regular file / a folder exists at the local path or file URL.
BOOL is_file(const char16_t* path);
BOOL is_directory(const char16_t* path);
// Non-zero when url has the scheme (compared without case; "http" does not match
// "https:..."); with no scheme given, when it has any scheme at all.
BOOL is_protocol(const char16_t* url, const char16_t* scheme = nullptr);
// A URL with a scheme ("http://...", "file:...", "mailto:...").
BOOL is_full_url(const char16_t* url);
// A full local path ("/...").
BOOL is_full_path(const char16_t* path);
// Non-zero when path (a local path or URL) is root itself or lies below it. Local paths
// and file URLs are compared as local paths, other URLs in their canonical form; names
// are compared with case, as the file system does.
BOOL under_root_p(const char16_t* path, const char16_t* root);
// Non-zero when the folders of the two paths (or URLs) differ.
BOOL is_different_dir(const char16_t* a, const char16_t* b);
// Non-zero for a path on another machine ("//host/share/...", "\\host\share", "smb://").
BOOL is_net(const char16_t* path);

// The folder part, ending with "/" ("/a/b/" for "/a/b/c.html"); for a URL with a scheme
// the query and fragment are left out first. Empty when there is no "/".
CString getBasePath(const char16_t* path);
// The file name ("c.html"), the extension without its dot ("html", empty when none; a
// leading dot does not start one) and the name without extension ("c").
CString getBaseName(const char16_t* path);
CString getBaseExt(const char16_t* path);
CString getBaseFname(const char16_t* path);
// The two joined with exactly one "/" between them.
CString concat_path(const char16_t* folder, const char16_t* name);
// The folder URL of a URL ("http://h/a/" for "http://h/a/b.html?x#y").
CString get_base_url(const char16_t* url);
// url written relative to the folder URL base ("../img/a.gif"); url unchanged when they
// differ in scheme or host, or when either is not absolute.
CString relative_url(const char16_t* base, const char16_t* url);
// to written relative to from, a file (its folder is used) or a folder (ending with "/"
// or existing as one). Two local paths give a local relative path ("../img/a b.gif");
// otherwise the result is a relative URL. to unchanged when no relative form exists.
CString relative_path(const char16_t* from, const char16_t* to);
// href made absolute against base (a folder path or URL): a local result for a local
// base, a URL for a URL base; href unchanged when it has a scheme or base is empty.
CString make_fullurl(const char16_t* href, const char16_t* base, CWnd* parent = nullptr);
// path with its extension replaced by ext (with or without the dot); added when it had
// none.
CString modifyExtention(const char16_t* path, const char16_t* ext);

// A trailing separator: test, add (an empty path stays empty) and remove (not from "/").
// The changing forms change the string given and also answer the result.
BOOL hasEndYenMark(const char16_t* path);
CString addLastYenMark(CString& path);
CString remove_end_yen_mark(CString& path);
// The path without its trailing separators (not from "/"), leaving the path given as it is.
CString without_end_yen_mark(const char16_t* path);

// Separators of text written Windows-style (a path typed into a dialog, product data)
// turned into the URL form ("/") or this system's form (also "/"): both turn backslashes
// into "/", so neither is for a path of this system, whose names may hold one. The forms
// taking CString& change the string given.
CString conv_std_path(CString& path);
CString conv_std_path(const CString& path);
CString conv_pc_path(CString& path);
CString conv_pc_path(const CString& path);

// The local path of a "file:" URL (escapes decoded; "file://localhost/" and "file:///"
// both give "/"); any other text unchanged.
CString strip_file_colon(const char16_t* url);
// The file URL of a local path ("file:///a/b.gif", "file:///a/b%5Cc.gif" for the name
// "b\c.gif"); a relative path gets "file:" before it; a text that already has a scheme is
// unchanged.
CString cat_file_colon(const char16_t* path);

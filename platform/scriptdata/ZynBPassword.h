// CZynBPassword: the script library's side of password-protected links.
//
// A protected link is an A element whose click handler is
//   ";return _ZynPwdWnd(this,'<enciphered target>');"   (as protected: target as given)
//   "return _ZynPwdWnd(this,'<enciphered target>');"    (after a fix: target relative to
//                                                         the page's folder)
// and the page references the checking script "CheckPassword80.js", which defines
// _ZynPwdWnd, asks the visitor for the password and follows the deciphered target.
//
// The enciphered target is base64url (no padding) of
//   iterations (4 bytes, big-endian) | salt (16) | nonce (12) | ciphertext | tag (16)
// made with AES-256-GCM under a key derived from the password by PBKDF2-HMAC-SHA256, so the
// browser finds everything but the password in it. base64url holds no quote, backslash or
// line break, so the text goes into the handler's script string as it is.
//
// This protects nothing on the server: the check runs in the visitor's browser and the
// target file stays reachable by its address. It only keeps the address out of the page.
//
// No password is kept at rest. For each checking-script address a side file holds two lines
// per protected link (CR LF, system code page): the target as it was given, then the key
// record "pbkdf2-sha256$<iterations>$<salt>$<key>" (base64url). A link is re-enciphered for
// a new place with its key record and a fresh nonce; the password is not needed again.
// Side files written by older installations hold the clear password on the second line;
// they are still read, and are rewritten with key records when a fix uses them.
#pragma once

#include "platform/windows/CString.h"

#include <utility>
#include <vector>

class Document;
class Element;

class CZynBPassword {
public:
    // The checking script's file name, as a SCRIPT's SRC names it.
    static constexpr const char16_t* kCheckScript = u"CheckPassword80.js";
    // The page function a protected link's click handler calls.
    static constexpr const char16_t* kHandlerFunction = u"_ZynPwdWnd(";
    // The PBKDF2 iteration count of new enciphered targets: the registry value
    // kIterationsValue under the user settings key + kSettingsSubKey, else this default.
    static constexpr int kDefaultIterations = 200000;
    static constexpr const char16_t* kSettingsSubKey = u"\\PasswordLink\\";
    static constexpr const char16_t* kIterationsValue = u"Pbkdf2Iterations";
    // The extension of side files made in the recycle folder.
    static constexpr const char16_t* kSideFileExtension = u"pwd";

    // One pair of a side file: the target as given, and its key record (or, in a file of an
    // older installation, the clear password).
    using SideRecord = std::pair<CString, CString>;

    // The iteration count in force (at least 1000; a smaller setting is raised to it).
    static int GetIterations();

    // The target enciphered under the password, with a fresh salt and nonce (so two calls
    // give two different texts); keyRecord, when given, gets the key record that enciphers
    // further targets the same way. Empty when the cipher fails.
    static CString EncryptURL(const CString& target, const CString& password, CString* keyRecord = nullptr);
    // The target enciphered with a key record and a fresh nonce; empty for a text that is
    // no key record.
    static CString EncryptURLWithKey(const CString& target, const CString& keyRecord);
    // The target an enciphered text holds; false for a wrong key, a damaged text or a text
    // that is not UTF-8 within. keyOrPassword: a key record, or else a clear password, from
    // which the key is derived with the iteration count and salt of the text itself.
    static bool DecryptURL(const CString& enciphered, const CString& keyOrPassword, CString& target);
    // The key record of a clear password for the salt and iteration count an enciphered
    // text carries; empty when the text is none.
    static CString KeyRecordFor(const CString& enciphered, const CString& password);
    // The key record of a clear password with a fresh salt and the iteration count in force.
    static CString NewKeyRecord(const CString& password);
    static bool IsKeyRecord(const CString& text);

    // Non-zero when handler is a protected link's click handler (with or without its
    // leading ";"); first gets the page function's first argument ("this"), second the
    // enciphered target.
    static int GetTargetAndPasswordFromHtml(const CString& handler, CString& first, CString& second);
    // 0 when the two enciphered texts are the same.
    static int CompareStringW(const CString& a, const CString& b);
    // The click handler that carries an enciphered target; marked: with the leading ";".
    static CString MakeHandler(const CString& enciphered, bool marked);

    // Whether a click handler calls the checking script's page function, as a protected
    // link's does.
    static bool IsPasswordHandler(const CString& handler);
    // Removes every SCRIPT whose SRC names the checking script, but only when no A element
    // of the page still carries a protected link's handler; true when one was removed.
    static bool DeletePasswordJs(Document* document);

    // For a protected link of the page at sourcePath: 0, with path the target its handler
    // deciphers to (as the page's browser follows it) and keyRecord the key record of its
    // side-file pair. Non-zero (path and keyRecord emptied) when the element is no protected
    // link, the page has no checking script, no side file is known for it, or no pair's
    // key deciphers the handler. keyRecord is a secret: callers pass it on to ReviseLink
    // and neither show, log nor store it.
    static int GetProtectedPathAndPassword(const CString& sourcePath, Element* element, CString& path,
                                           CString& keyRecord);
    // Re-enciphers the link's handler for newTarget (relative to the page at destPath) with
    // the key record and a fresh nonce, and appends the pair (the new target made absolute
    // against destPath's folder, the key record) to the page's side file when one is known,
    // so that a later fix finds it. protectedPath is the target the handler held. False,
    // with the link unchanged, when the element is no protected link, the key does not
    // decipher its handler, or newTarget is empty.
    static bool ReviseLink(Element* element, const CString& destPath, const CString& protectedPath,
                           const CString& newTarget, const CString& keyRecord);

    // The address of a checking script's SRC for a page at pagePath: the source itself when
    // it is a full address, else resolved against the page's folder; empty when src is.
    static CString ScriptAddress(const CString& src, const CString& pagePath);
    // The first SCRIPT of the page whose SRC contains the checking script's name.
    static Element* FindCheckScript(Document* document);
    // The side file of a checking-script address: the one the recycle database holds for it
    // (kind 6) when known; otherwise, with known false, where a new one goes: the recycle
    // folder + the address's base name with the extension "pwd". Empty when neither exists.
    static CString SideFileFor(const CString& scriptAddress, bool& known);
    // Reads the pairs of a side file; false when it cannot be read (a missing file too).
    static bool ReadSideFile(const CString& path, std::vector<SideRecord>& records);
    // Writes the pairs as a whole new side file (temporary file, then rename; owner-only
    // permissions). False, with the old file unchanged, when a target cannot be written in
    // the system code page or the write fails.
    static bool WriteSideFile(const CString& path, const std::vector<SideRecord>& records);
    // Appends a pair to the side file of a script address (the file rewritten whole) and
    // registers the file with the recycle database. False, with nothing changed, when a
    // target is outside the system code page or the file cannot be written.
    static bool AppendSideRecord(const CString& scriptAddress, const CString& target, const CString& keyRecord);
};

// Finds and loads the hash and cipher module (CryptoModule.h) once per process, on the first
// hash or cipher asked for, as ZynModuleLoader finds every module (no setting needed). Where
// it is missing or unusable, crypto() answers null, so the HTTP cache names no file and
// password-protected links can be neither enciphered nor deciphered; the reason is told once
// on stderr and kept in cryptoProblem().
#pragma once

#include <string>

namespace ZynCrypto {

class Crypto;

// The module's object, loaded on the first call (thread-safe); null when no usable module was
// found.
Crypto* crypto();
// Why crypto() answered null; empty while it answers or before it was asked.
std::string cryptoProblem();

// Tests only: from now on the module is looked for at path alone (empty: the usual places).
void setCryptoModuleForTesting(const std::string& path);

}  // namespace ZynCrypto

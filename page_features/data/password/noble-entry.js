// The pure-script PBKDF2 and AES-GCM that the checking script falls back on where the
// browser gives no WebCrypto (pages served over plain http).
import { pbkdf2Async } from "@noble/hashes/pbkdf2.js";
import { sha256 } from "@noble/hashes/sha2.js";
import { gcm } from "@noble/ciphers/aes.js";

export function deriveKey(password, salt, iterations) {
	return pbkdf2Async(sha256, password, salt, { c: iterations, dkLen: 32 });
}

export function openGcm(key, nonce, sealed) {
	return gcm(key, nonce).decrypt(sealed);
}

// The checking script of password-protected links. A protected link's click handler is
//   return _ZynPwdWnd(this,'<enciphered target>');
// The enciphered target is base64url of
//   iterations (4 bytes, big-endian) | salt (16) | nonce (12) | ciphertext | tag (16)
// enciphered with AES-256-GCM under a key derived from the password by PBKDF2-HMAC-SHA256.
// The visitor types the password; the key is derived here, the target deciphered and
// followed. A wrong password fails GCM's tag check and nothing is followed.
//
// This is no access control: the check runs in the visitor's browser and the target file
// stays reachable by its address. It only keeps the address out of the page's text.
//
// WebCrypto is used where the browser offers it (secure contexts: https, localhost, file:);
// elsewhere the bundled pure-script PBKDF2 and AES-GCM above this part do the same work.
var ZynPwd = (function () {
	var SALT = 16, NONCE = 12, TAG = 16, HEAD = 4 + SALT + NONCE;

	function fromBase64Url(text) {
		var b64 = String(text).replace(/-/g, "+").replace(/_/g, "/");
		while (b64.length % 4) b64 += "=";
		var bin = atob(b64);
		var bytes = new Uint8Array(bin.length);
		for (var i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
		return bytes;
	}

	// The parts of an enciphered target; null when it is too short to be one.
	function parse(enciphered) {
		var bytes;
		try {
			bytes = fromBase64Url(enciphered);
		} catch (e) {
			return null;
		}
		if (bytes.length < HEAD + TAG) return null;
		var iterations = ((bytes[0] << 24) >>> 0) + (bytes[1] << 16) + (bytes[2] << 8) + bytes[3];
		if (iterations < 1) return null;
		return {
			iterations: iterations,
			salt: bytes.slice(4, 4 + SALT),
			nonce: bytes.slice(4 + SALT, HEAD),
			sealed: bytes.slice(HEAD)
		};
	}

	function subtle() {
		var c = typeof crypto !== "undefined" ? crypto : null;
		return c && c.subtle ? c.subtle : null;
	}

	function viaWebCrypto(parts, password) {
		var s = subtle();
		return s.importKey("raw", new TextEncoder().encode(password), "PBKDF2", false, ["deriveKey"])
			.then(function (base) {
				return s.deriveKey({ name: "PBKDF2", hash: "SHA-256", salt: parts.salt, iterations: parts.iterations },
					base, { name: "AES-GCM", length: 256 }, false, ["decrypt"]);
			})
			.then(function (key) {
				return s.decrypt({ name: "AES-GCM", iv: parts.nonce, tagLength: 128 }, key, parts.sealed);
			})
			.then(function (plain) { return new Uint8Array(plain); });
	}

	function viaScript(parts, password) {
		var noble = typeof ZynPwdNoble !== "undefined" ? ZynPwdNoble : null;
		if (!noble) return Promise.reject(new Error("no cipher available"));
		return noble.deriveKey(new TextEncoder().encode(password), parts.salt, parts.iterations)
			.then(function (key) { return noble.openGcm(key, parts.nonce, parts.sealed); });
	}

	// The target, or a rejection for a wrong password or a damaged text. useScript: the
	// pure-script path even where WebCrypto is there.
	function decipher(enciphered, password, useScript) {
		var parts = parse(enciphered);
		if (!parts) return Promise.reject(new Error("not an enciphered target"));
		var run = !useScript && subtle() ? viaWebCrypto : viaScript;
		return run(parts, String(password)).then(function (plain) { return new TextDecoder().decode(plain); });
	}

	return { decipher: decipher, parse: parse };
})();

function _ZynPwdWnd(link, enciphered) {
	var password = window.prompt("Password:", "");
	if (password === null) return false;
	ZynPwd.decipher(enciphered, password, false).then(function (target) {
		var frame = link && link.target ? link.target : "";
		// The target was enciphered relative to the page's folder (or as the author gave it).
		var url = new URL(target, document.baseURI).href;
		if (frame && frame !== "_self") window.open(url, frame);
		else window.location.href = url;
	}, function () {
		window.alert("The password is not correct.");
	});
	return false;
}

if (typeof module !== "undefined" && module.exports) module.exports = { ZynPwd: ZynPwd, _ZynPwdWnd: _ZynPwdWnd };

// The browser checks' own helper. A check page loads the script under test and this file,
// runs its cases with expect/expectEqual and ends with finish() or finishWhen(); the verdict
// ("PASS <n>" or "FAIL" with the failed cases) goes into the element "zyn-verdict" and to the
// suite page that framed the check. An error nobody caught fails the check.
var ZynCheck = { failures: [], count: 0, done: false, name: "" };
ZynCheck.name = String(location.pathname).replace(/^.*\//, "").replace(/\.html$/, "");

window.onerror = function (message, source, line) {
	ZynCheck.failures.push("uncaught error: " + message + " (" + String(source).replace(/^.*\//, "") + ":" + line + ")");
	if (ZynCheck.done) zynCheckReport();
};

function expect(condition, what) {
	ZynCheck.count++;
	if (!condition) ZynCheck.failures.push(what);
}

function zynCheckShow(value) {
	try {
		return JSON.stringify(value);
	} catch (e) {
		return String(value);
	}
}

function expectEqual(actual, expected, what) {
	var a = zynCheckShow(actual);
	var e = zynCheckShow(expected);
	expect(a === e, what + ": got " + a + ", expected " + e);
}

function zynCheckReport() {
	var verdict = ZynCheck.failures.length ? "FAIL " + ZynCheck.failures.join(" | ") : "PASS " + ZynCheck.count;
	var box = document.getElementById("zyn-verdict");
	if (!box) {
		box = document.createElement("pre");
		box.id = "zyn-verdict";
		document.body.appendChild(box);
	}
	box.textContent = verdict;
	if (window.parent !== window) window.parent.postMessage({ zynCheck: ZynCheck.name, verdict: verdict }, "*");
}

function finish() {
	if (ZynCheck.done) return;
	ZynCheck.done = true;
	zynCheckReport();
}

// Finishes once ready() holds, after then() has run its last cases, or with a failure after
// limitMs (of the browser's clock, which the headless run advances without waiting when
// nothing else is pending).
function finishWhen(ready, what, then, limitMs) {
	var waited = 0;
	var step = 10;
	(function poll() {
		var ok = false;
		try {
			ok = ready();
		} catch (e) {
			ok = false;
		}
		if (ok || waited >= (limitMs || 3000)) {
			expect(ok, "timed out waiting: " + what);
			if (ok && then) runCases([[what, then]]);
			finish();
			return;
		}
		waited += step;
		setTimeout(poll, step);
	})();
}

// Runs each case of a list of [name, function] in turn; a case that throws fails with its
// error and the others still run.
function runCases(cases) {
	for (var i = 0; i < cases.length; i++) {
		try {
			cases[i][1]();
		} catch (e) {
			expect(false, cases[i][0] + " threw " + e);
		}
	}
}

// The browser checks' own helper. A check page loads the script under test and this file,
// runs its cases with expect/expectEqual and ends with finish() or finishWhen(); the verdict
// ("PASS <n>" or "FAIL" with the failed cases) goes into the element "zyn-verdict" and to the
// suite page that framed the check. An error nobody caught fails the check. A check of the
// pages the library wrote (make-pages) asks for them with writtenPages() and opens them in
// frames with openPage(), or checkPages() for a list of pages checked alike.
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

// The errors the browser driver's hook recorded in this window and in the frames inside it
// (the pages a check opens): each fails the check.
function zynCheckFrameErrors(win, out) {
	try {
		(win.__zynErrors || []).forEach(function (e) {
			var where = win === window ? "" : " in " + String(win.location.pathname).replace(/^.*\//, "");
			out.push(e + where);
		});
		for (var i = 0; i < win.frames.length; i++) zynCheckFrameErrors(win.frames[i], out);
	} catch (e) {
		out.push("cannot read the errors of a frame: " + e);
	}
	return out;
}

// A parameter of the check's address (suite.html passes its own on: pages=URL names the
// folder of the pages the library wrote for the checks).
function checkParam(name) {
	var m = new RegExp("[?&]" + name + "=([^&]*)").exec(location.search);
	return m ? decodeURIComponent(m[1]) : "";
}

function zynCheckReport() {
	var errors = zynCheckFrameErrors(window, []);
	var failures = ZynCheck.failures.concat(errors.filter(function (e) { return ZynCheck.failures.indexOf(e) < 0; }));
	var verdict = failures.length ? "FAIL " + failures.join(" | ") : "PASS " + ZynCheck.count;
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

// Whether the pages the library wrote for the checks were given (run-checks writes them with
// the programs its environment names); without them the check fails at once, the failure
// naming WRITER, the program missing.
function writtenPages(writer) {
	if (checkParam("pages")) return true;
	expect(false, "no pages: run-checks was not given " + writer);
	finish();
	return false;
}

// Opens the written page NAME (a path in the pages' folder) in a new frame and returns the
// frame; onload(frame), when given, runs once the page has loaded.
function openPage(name, onload) {
	var frame = document.createElement("iframe");
	if (onload) frame.onload = function () { onload(frame); };
	frame.src = checkParam("pages") + "/" + name;
	document.body.appendChild(frame);
	return frame;
}

// Opens each written page of a list of [name, check] in a frame of its own. Once a page has
// loaded, check(frame, report) looks at it and hands report the function of its cases, at
// once or after waiting on what the page loads; they run as a case named for the page (or
// for the name given to report). Finishes once every page has reported, WHAT naming the pages
// if that takes too long.
function checkPages(list, what) {
	var reported = 0;
	list.forEach(function (entry) {
		openPage(entry[0], function (frame) {
			entry[1](frame, function (cases, name) {
				runCases([[name || entry[0], cases]]);
				reported++;
			});
		});
	});
	finishWhen(function () { return reported === list.length; }, what);
}

// The check of checkPages for a page whose cases need nothing more than the page loaded:
// cases(document, window) of its frame.
function loadedCases(cases) {
	return function (frame, report) {
		report(function () { cases(frame.contentDocument, frame.contentWindow); });
	};
}

// Checks pages the command-line host saved, each of a list of [name, charset, text]: the
// browser decodes the page as CHARSET and its body shows TEXT (leading and trailing white
// space aside).
function checkSavedCharsets(saved) {
	if (!writtenPages("the command-line host (ZYN_ZYNEDIT)")) return;
	checkPages(saved.map(function (page) {
		return [page[0], loadedCases(function (doc) {
			expectEqual(doc.characterSet, page[1], page[0] + " decoded as");
			expectEqual(doc.body.innerText.trim(), page[2], page[0] + " text");
		})];
	}), "the saved pages");
}

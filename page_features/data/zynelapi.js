// SCORM 1.2 run-time communication of an e-learning page. The page's load handler calls
// ZynSCOInit() or ZynSCOInit(0) first and its unload handler calls ZynSCOExit() last.
// The learning-management system offers its API as the object "API" of a window in the
// page's parent chain, or in the chain of the window that opened it; a page opened without
// one works as an ordinary page: every function answers quietly (false or "") and nothing
// is reported.
//
// ZynSCOInit() marks a lesson not yet attempted as "incomplete"; ZynSCOInit(0) leaves the
// lesson status to the page (a test reports passed or failed itself). The page's buttons
// named "ZYN_SCO_DONE" and "ZYN_SCO_SUSPEND" end the communication: done marks the lesson
// completed (a passed or failed lesson stays so), suspend asks the system to resume the
// lesson later. A button with its own click handler is left to it. Leaving the page ends the
// communication even where the browser skips the unload handler.

var ZynSCOState = { api: null, active: false, start: 0, hideBound: false };

// The API of win or of its parents (at most 7 levels up, as SCORM 1.2 content does); a
// window of another origin on the way is passed over.
function ZynSCOFindAPI(win) {
	for (var level = 0; win && level <= 7; level++) {
		var api = null;
		try {
			api = win.API;
		} catch (e) {
			api = null;
		}
		if (api && typeof api.LMSInitialize === "function") return api;
		var parent = null;
		try {
			parent = win.parent;
		} catch (e) {
			parent = null;
		}
		if (!parent || parent === win) break;
		win = parent;
	}
	return null;
}

// The system's API: this window's chain first, then the opener's.
function ZynSCOGetAPI() {
	var api = ZynSCOFindAPI(window);
	if (!api) {
		var opener = null;
		try {
			opener = window.opener;
		} catch (e) {
			opener = null;
		}
		if (opener && opener !== window) api = ZynSCOFindAPI(opener);
	}
	return api;
}

// Calls one API function; a system that throws answers "false".
function ZynSCOCall(name, a, b) {
	var api = ZynSCOState.api;
	if (!api || typeof api[name] !== "function") return "false";
	try {
		var result = arguments.length > 2 ? api[name](a, b) : api[name](a);
		return result === undefined || result === null ? "" : String(result);
	} catch (e) {
		return "false";
	}
}

function ZynSCOIsActive() {
	return ZynSCOState.active;
}

function ZynSCOGetValue(name) {
	if (!ZynSCOState.active) return "";
	var value = ZynSCOCall("LMSGetValue", name);
	return value === "false" && ZynSCOCall("LMSGetLastError", "") !== "0" ? "" : value;
}

function ZynSCOSetValue(name, value) {
	if (!ZynSCOState.active) return false;
	return ZynSCOCall("LMSSetValue", name, String(value)) === "true";
}

function ZynSCOCommit() {
	if (!ZynSCOState.active) return false;
	return ZynSCOCall("LMSCommit", "") === "true";
}

// A duration in milliseconds as a SCORM 1.2 time span, "HH:MM:SS.SS" (hours up to 9999).
function ZynSCOTimespan(ms) {
	var cs = Math.max(0, Math.floor((Number(ms) || 0) / 10));
	var limit = 9999 * 360000 + 59 * 6000 + 59 * 100 + 99;
	if (cs > limit) cs = limit;
	function two(n) {
		return n < 10 ? "0" + n : String(n);
	}
	var hours = Math.floor(cs / 360000);
	var minutes = Math.floor(cs / 6000) % 60;
	var seconds = Math.floor(cs / 100) % 60;
	return two(hours) + ":" + two(minutes) + ":" + two(seconds) + "." + two(cs % 100);
}

function ZynSCOInit(mode) {
	ZynSCOBindButtons();
	if (ZynSCOState.active) return true;
	ZynSCOState.api = ZynSCOGetAPI();
	if (!ZynSCOState.api || ZynSCOCall("LMSInitialize", "") !== "true") {
		ZynSCOState.api = null;
		return false;
	}
	ZynSCOState.active = true;
	ZynSCOState.start = new Date().getTime();
	// Browsers may leave a page without running its unload handler; the page-hide event
	// comes in any case and ends the communication all the same (once: ZynSCOExit is quiet
	// after the end).
	if (!ZynSCOState.hideBound && window.addEventListener) {
		ZynSCOState.hideBound = true;
		window.addEventListener("pagehide", function () { ZynSCOExit(); }, false);
	}
	if (mode !== 0) {
		var status = ZynSCOGetValue("cmi.core.lesson_status");
		if (status === "" || status === "not attempted") {
			ZynSCOSetValue("cmi.core.lesson_status", "incomplete");
			ZynSCOCommit();
		}
	}
	return true;
}

// Ends the communication: the session time is reported, the data committed and the
// session finished. Without a session nothing happens (false).
function ZynSCOExit() {
	if (!ZynSCOState.active) return false;
	ZynSCOSetValue("cmi.core.session_time", ZynSCOTimespan(new Date().getTime() - ZynSCOState.start));
	ZynSCOCommit();
	var finished = ZynSCOCall("LMSFinish", "") === "true";
	ZynSCOState.active = false;
	ZynSCOState.api = null;
	ZynSCOEnableButtons(false);
	return finished;
}

function ZynSCODone() {
	if (!ZynSCOState.active) return false;
	var status = ZynSCOGetValue("cmi.core.lesson_status");
	if (status !== "passed" && status !== "failed" && status !== "completed")
		ZynSCOSetValue("cmi.core.lesson_status", "completed");
	ZynSCOSetValue("cmi.core.exit", "");
	return ZynSCOExit();
}

function ZynSCOSuspend() {
	if (!ZynSCOState.active) return false;
	ZynSCOSetValue("cmi.core.exit", "suspend");
	return ZynSCOExit();
}

function ZynSCOButtons() {
	var list = [];
	if (!document.getElementsByName) return list;
	var names = ["ZYN_SCO_DONE", "ZYN_SCO_SUSPEND"];
	for (var n = 0; n < names.length; n++) {
		var found = document.getElementsByName(names[n]);
		for (var i = 0; i < found.length; i++) list.push(found[i]);
	}
	return list;
}

function ZynSCOEnableButtons(enable) {
	var buttons = ZynSCOButtons();
	for (var i = 0; i < buttons.length; i++) buttons[i].disabled = !enable;
}

// Gives the done and suspend buttons without a click handler of their own their action,
// once per button.
function ZynSCOBindButtons() {
	var buttons = ZynSCOButtons();
	for (var i = 0; i < buttons.length; i++) {
		var button = buttons[i];
		if (button.zynSCOBound || button.getAttribute("onclick")) continue;
		button.zynSCOBound = true;
		var action = button.getAttribute("name") === "ZYN_SCO_DONE" ? ZynSCODone : ZynSCOSuspend;
		if (button.addEventListener) button.addEventListener("click", action, false);
		else if (button.attachEvent) button.attachEvent("onclick", action);
	}
}

// Test pages: the questions stand in the DIV "ZYN_ELT_QUESTION"; the button "ZYN_ELT_START"
// opens them for answers and "ZYN_ELT_CHECK" marks them. The page's data block defines
//   ZynEltData = { passing: <percent, optional>, questions: [ { name, answer, score }, ... ] }
// name: the NAME of the question's inputs; answer: the right value (an array for boxes of
// which several are right); score: its points (1 when left out).
//
// Marking compares without case and surrounding blanks. The result, { score, max, percent,
// passed, marks }, goes to the page's function ZynEltOnCheck when it has one and into the
// element "ZYN_ELT_RESULT" when there is one. passed is true or false against the learning-
// management system's mastery score, else the page's passing percent; null when neither is
// set. Under SCORM (zynelapi.js) the percent and the lesson status are reported.
// A page without data, questions or buttons goes on quietly.

var ZynEltState = { started: false };

function ZynEltRoot() {
	return (document.getElementById && document.getElementById("ZYN_ELT_QUESTION")) || document.body;
}

function ZynEltButtons(name) {
	return document.getElementsByName ? document.getElementsByName(name) : [];
}

function ZynEltEnable(name, enable) {
	var found = ZynEltButtons(name);
	for (var i = 0; i < found.length; i++) found[i].disabled = !enable;
}

// The answer inputs of the question area (INPUT other than buttons, SELECT, TEXTAREA, with
// a NAME).
function ZynEltInputs() {
	var root = ZynEltRoot();
	var list = [];
	if (!root) return list;
	var tags = ["INPUT", "SELECT", "TEXTAREA"];
	for (var t = 0; t < tags.length; t++) {
		var found = root.getElementsByTagName(tags[t]);
		for (var i = 0; i < found.length; i++) {
			var input = found[i];
			var type = String(input.type || "").toLowerCase();
			if (!input.name || type === "button" || type === "submit" || type === "reset" || type === "image") continue;
			list.push(input);
		}
	}
	return list;
}

function ZynEltNorm(value) {
	return String(value === undefined || value === null ? "" : value).replace(/^\s+|\s+$/g, "").toLowerCase();
}

// The answer given to a question: the checked value (several sorted and joined with ","),
// else the text.
function ZynEltResponse(name) {
	var inputs = ZynEltInputs();
	var checked = [];
	var text = "";
	for (var i = 0; i < inputs.length; i++) {
		var input = inputs[i];
		if (input.name !== name) continue;
		var type = String(input.type || "").toLowerCase();
		if (type === "radio" || type === "checkbox") {
			if (input.checked) checked.push(ZynEltNorm(input.value));
		} else if (!text) text = ZynEltNorm(input.value);
	}
	if (checked.length) return checked.sort().join(",");
	return text;
}

function ZynEltExpected(answer) {
	if (Object.prototype.toString.call(answer) === "[object Array]") {
		var list = [];
		for (var i = 0; i < answer.length; i++) list.push(ZynEltNorm(answer[i]));
		return list.sort().join(",");
	}
	return ZynEltNorm(answer);
}

// Clears the answers and opens the questions; the start button waits until they are marked.
function ZynEltStart() {
	var inputs = ZynEltInputs();
	for (var i = 0; i < inputs.length; i++) {
		var input = inputs[i];
		var type = String(input.type || "").toLowerCase();
		if (type === "radio" || type === "checkbox") input.checked = false;
		else if (String(input.nodeName).toUpperCase() === "SELECT") input.selectedIndex = -1;
		else input.value = "";
		input.disabled = false;
	}
	ZynEltState.started = true;
	ZynEltEnable("ZYN_ELT_START", false);
	ZynEltEnable("ZYN_ELT_CHECK", true);
	return true;
}

// Marks the answers; null when a start button is there and the test was not started.
function ZynEltCheck() {
	if (!ZynEltState.started && ZynEltButtons("ZYN_ELT_START").length) return null;
	var data = typeof ZynEltData === "object" && ZynEltData ? ZynEltData : {};
	var questions = data.questions && data.questions.length ? data.questions : [];
	var result = { score: 0, max: 0, percent: 0, passed: null, marks: [] };
	for (var i = 0; i < questions.length; i++) {
		var q = questions[i] || {};
		var points = typeof q.score === "number" && q.score > 0 ? q.score : 1;
		var right = q.name !== undefined && ZynEltResponse(String(q.name)) === ZynEltExpected(q.answer);
		result.marks.push({ name: q.name, right: right });
		result.max += points;
		if (right) result.score += points;
	}
	result.percent = result.max ? Math.round(result.score * 100 / result.max) : 0;

	var scorm = typeof ZynSCOIsActive === "function" && ZynSCOIsActive();
	var passing = typeof data.passing === "number" ? data.passing : null;
	if (scorm) {
		var mastery = ZynSCOGetValue("cmi.student_data.mastery_score");
		if (mastery !== "" && !isNaN(Number(mastery))) passing = Number(mastery);
	}
	if (passing !== null) result.passed = result.percent >= passing;

	var inputs = ZynEltInputs();
	for (var j = 0; j < inputs.length; j++) inputs[j].disabled = true;
	ZynEltState.started = false;
	ZynEltEnable("ZYN_ELT_CHECK", false);
	ZynEltEnable("ZYN_ELT_START", true);

	var shown = document.getElementById ? document.getElementById("ZYN_ELT_RESULT") : null;
	if (shown) shown.innerHTML = "";
	if (shown) shown.appendChild(document.createTextNode(result.score + " / " + result.max + " (" + result.percent + "%)"));

	if (scorm) {
		ZynSCOSetValue("cmi.core.score.raw", result.percent);
		ZynSCOSetValue("cmi.core.score.min", 0);
		ZynSCOSetValue("cmi.core.score.max", 100);
		ZynSCOSetValue("cmi.core.lesson_status", result.passed === null ? "completed" : result.passed ? "passed" : "failed");
		ZynSCOCommit();
	}
	if (typeof ZynEltOnCheck === "function") {
		try {
			ZynEltOnCheck(result);
		} catch (e) {
		}
	}
	return result;
}

// With a start button the questions stay closed until the test is started.
function ZynEltInit() {
	var actions = { ZYN_ELT_START: ZynEltStart, ZYN_ELT_CHECK: ZynEltCheck };
	for (var name in actions) {
		if (!actions.hasOwnProperty(name)) continue;
		var found = ZynEltButtons(name);
		for (var i = 0; i < found.length; i++) {
			var button = found[i];
			if (button.zynEltBound || button.getAttribute("onclick")) continue;
			button.zynEltBound = true;
			if (button.addEventListener) button.addEventListener("click", actions[name], false);
			else if (button.attachEvent) button.attachEvent("onclick", actions[name]);
		}
	}
	if (ZynEltButtons("ZYN_ELT_START").length && !ZynEltState.started) {
		var inputs = ZynEltInputs();
		for (var j = 0; j < inputs.length; j++) inputs[j].disabled = true;
		ZynEltEnable("ZYN_ELT_CHECK", false);
	}
}

if (window.addEventListener) window.addEventListener("load", ZynEltInit, false);
else if (window.attachEvent) window.attachEvent("onload", ZynEltInit);

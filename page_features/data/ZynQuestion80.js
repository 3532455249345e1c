// Questionnaire pages: the questions stand in the DIV "ZYN_ELQNRDIV"; each question is the
// inputs of one NAME (option buttons, boxes, text fields, lists). ZynElqSubmit() gathers the
// answers, hands them to the page's function ZynElqOnSubmit when it has one and, under SCORM
// (zynelapi.js), reports each answer as an interaction and the lesson as completed.
// A page without questions or without a learning-management system goes on quietly.

function ZynElqRoot() {
	return (document.getElementById && document.getElementById("ZYN_ELQNRDIV")) || null;
}

function ZynElqTrim(value) {
	return String(value === undefined || value === null ? "" : value).replace(/^\s+|\s+$/g, "");
}

// The answers in the order of the questions' first inputs, each { name, value }: the checked
// values joined with ",", the chosen options likewise, or the trimmed text.
function ZynElqCollect() {
	var root = ZynElqRoot();
	var answers = [];
	if (!root) return answers;
	var byName = {};
	var all = root.getElementsByTagName("*");
	for (var i = 0; i < all.length; i++) {
		var input = all[i];
		var tag = String(input.nodeName).toUpperCase();
		if (tag !== "INPUT" && tag !== "SELECT" && tag !== "TEXTAREA") continue;
		var type = String(input.type || "").toLowerCase();
		var name = input.name;
		if (!name || type === "button" || type === "submit" || type === "reset" || type === "image" || type === "hidden") continue;
		if (!byName.hasOwnProperty(name)) {
			byName[name] = { name: name, values: [] };
			answers.push(byName[name]);
		}
		var values = byName[name].values;
		if (type === "radio" || type === "checkbox") {
			if (input.checked) values.push(ZynElqTrim(input.value));
		} else if (tag === "SELECT") {
			for (var o = 0; o < input.options.length; o++) {
				if (input.options[o].selected) values.push(ZynElqTrim(input.options[o].value || input.options[o].text));
			}
		} else {
			var text = ZynElqTrim(input.value);
			if (text) values.push(text);
		}
	}
	for (var a = 0; a < answers.length; a++) {
		answers[a] = { name: answers[a].name, value: answers[a].values.join(",") };
	}
	return answers;
}

// The names of the questions left without an answer.
function ZynElqUnanswered() {
	var answers = ZynElqCollect();
	var names = [];
	for (var i = 0; i < answers.length; i++) if (answers[i].value === "") names.push(answers[i].name);
	return names;
}

// A question's name as a SCORM identifier (no blanks or control characters, 255 at most).
function ZynElqIdentifier(name) {
	var id = String(name).replace(/[\s\x00-\x1f\x7f]+/g, "_").substring(0, 255);
	return id || "question";
}

function ZynElqSubmit() {
	var answers = ZynElqCollect();
	if (typeof ZynSCOIsActive === "function" && ZynSCOIsActive()) {
		for (var i = 0; i < answers.length; i++) {
			var base = "cmi.interactions." + i + ".";
			ZynSCOSetValue(base + "id", ZynElqIdentifier(answers[i].name));
			ZynSCOSetValue(base + "type", "fill-in");
			ZynSCOSetValue(base + "student_response", answers[i].value.substring(0, 255));
		}
		var status = ZynSCOGetValue("cmi.core.lesson_status");
		if (status !== "passed" && status !== "failed") ZynSCOSetValue("cmi.core.lesson_status", "completed");
		ZynSCOCommit();
	}
	if (typeof ZynElqOnSubmit === "function") {
		try {
			ZynElqOnSubmit(answers);
		} catch (e) {
		}
	}
	return answers;
}

// A stand-in for a learning-management system's SCORM 1.2 API object: it keeps the values
// it is given and logs every call as "Name(arguments)". options: init (what LMSInitialize
// answers, "true" unless given), throws (every call throws).
function FakeScormAPI(values, options) {
	var api = this;
	options = options || {};
	api.calls = [];
	api.values = values || {};
	function call(name, answer) {
		return function () {
			api.calls.push(name + "(" + Array.prototype.slice.call(arguments).join(",") + ")");
			if (options.throws) throw new Error("system failure");
			return answer.apply(null, arguments);
		};
	}
	api.LMSInitialize = call("LMSInitialize", function () { return options.init || "true"; });
	api.LMSFinish = call("LMSFinish", function () { return "true"; });
	api.LMSCommit = call("LMSCommit", function () { return "true"; });
	api.LMSGetLastError = call("LMSGetLastError", function () { return "0"; });
	api.LMSGetValue = call("LMSGetValue", function (name) {
		return api.values.hasOwnProperty(name) ? api.values[name] : "";
	});
	api.LMSSetValue = call("LMSSetValue", function (name, value) {
		api.values[name] = value;
		return "true";
	});
}

// The calls with the session time's value (the clock's) replaced by "<time>" when it has the
// SCORM time-span form.
FakeScormAPI.prototype.log = function () {
	return this.calls.filter(function (c) { return c.indexOf("LMSGetLastError") !== 0; }).map(function (c) {
		return c.replace(/^(LMSSetValue\(cmi\.core\.session_time,)\d{2,4}:\d\d:\d\d\.\d\d\)$/, "$1<time>)");
	});
};

// Lecture pages: the media player object "ZYN_eLBPlayer" and its buttons
// "ZYN_eLBButtonPlay", "ZYN_eLBButtonPause" and "ZYN_eLBButtonStop". The player's PARAMs
// name its files: "ZYN_MOVIE_ARRAY..." the movies in order, "ZYN_TAG_ARRAY<n>.image",
// ".movie" and ".url" the picture, movie and address of tag n.
//
// The player may be a plug-in object with a "controls" object (play, pause, stop), a media
// element (play, pause) or an object with Play, Pause and Stop; a page without a player, or
// whose player refuses, goes on quietly (the functions answer false). The buttons show what
// can be done next; a button with its own click handler is left to it.

var ZynEllState = { state: "stopped" };

function ZynEllPlayer() {
	var player = document.getElementById ? document.getElementById("ZYN_eLBPlayer") : null;
	// The id is compared exactly: some browsers find ids without case.
	return player && player.id === "ZYN_eLBPlayer" ? player : null;
}

// The player's PARAM children with a VALUE, as { name, value }.
function ZynEllParams() {
	var list = [];
	var player = ZynEllPlayer();
	if (!player) return list;
	for (var node = player.firstChild; node; node = node.nextSibling) {
		if (node.nodeType !== 1 || String(node.nodeName).toUpperCase() !== "PARAM") continue;
		var value = node.getAttribute("value");
		if (value) list.push({ name: String(node.getAttribute("name") || ""), value: value });
	}
	return list;
}

function ZynEllMovies() {
	var movies = [];
	var params = ZynEllParams();
	for (var i = 0; i < params.length; i++) {
		if (params[i].name.toUpperCase().indexOf("ZYN_MOVIE_ARRAY") === 0) movies.push(params[i].value);
	}
	return movies;
}

// The tags in the order of their numbers, each { index, image, movie, url } ("" where the
// page names none).
function ZynEllTags() {
	var byIndex = {};
	var indexes = [];
	var params = ZynEllParams();
	for (var i = 0; i < params.length; i++) {
		var match = /^ZYN_TAG_ARRAY(\d+)\.(image|movie|url)$/i.exec(params[i].name);
		if (!match) continue;
		var index = parseInt(match[1], 10);
		if (!byIndex.hasOwnProperty(index)) {
			byIndex[index] = { index: index, image: "", movie: "", url: "" };
			indexes.push(index);
		}
		byIndex[index][match[2].toLowerCase()] = params[i].value;
	}
	indexes.sort(function (a, b) { return a - b; });
	var tags = [];
	for (var j = 0; j < indexes.length; j++) tags.push(byIndex[indexes[j]]);
	return tags;
}

// Calls the first of the player's operations that it has; false when it has none or the call
// fails.
function ZynEllCall(names) {
	var player = ZynEllPlayer();
	if (!player) return false;
	var targets = [];
	try {
		if (player.controls && typeof player.controls === "object") targets.push(player.controls);
	} catch (e) {
	}
	targets.push(player);
	for (var t = 0; t < targets.length; t++) {
		for (var n = 0; n < names.length; n++) {
			var target = targets[t];
			var fn = null;
			try {
				fn = target[names[n]];
			} catch (e) {
				fn = null;
			}
			if (typeof fn !== "function") continue;
			try {
				var result = fn.call(target);
				// A media element answers a promise that is refused when playing is not allowed.
				if (result && typeof result.then === "function") result.then(null, function () {});
				return true;
			} catch (e) {
				return false;
			}
		}
	}
	return false;
}

function ZynEllButtons(state) {
	var enabled = {
		ZYN_eLBButtonPlay: state !== "playing",
		ZYN_eLBButtonPause: state === "playing",
		ZYN_eLBButtonStop: state !== "stopped"
	};
	for (var name in enabled) {
		if (!enabled.hasOwnProperty(name)) continue;
		var found = document.getElementsByName ? document.getElementsByName(name) : [];
		for (var i = 0; i < found.length; i++) found[i].disabled = !enabled[name];
	}
}

function ZynEllSetState(state) {
	ZynEllState.state = state;
	ZynEllButtons(state);
	return true;
}

function ZynEllPlay() {
	return ZynEllCall(["play", "Play"]) && ZynEllSetState("playing");
}

function ZynEllPause() {
	return ZynEllCall(["pause", "Pause"]) && ZynEllSetState("paused");
}

function ZynEllStop() {
	var player = ZynEllPlayer();
	var stopped = ZynEllCall(["stop", "Stop"]);
	// A media element has no stop: paused and back at the start is the same.
	if (!stopped && player && typeof player.pause === "function" && "currentTime" in player) {
		stopped = ZynEllCall(["pause"]);
		if (stopped) {
			try {
				player.currentTime = 0;
			} catch (e) {
			}
		}
	}
	return stopped && ZynEllSetState("stopped");
}

// Loads movie n of the player's list (stopped); false when there is no such movie or the
// player takes no file.
function ZynEllSelect(n) {
	var movies = ZynEllMovies();
	var player = ZynEllPlayer();
	if (!player || n < 0 || n >= movies.length) return false;
	try {
		if (player.controls && typeof player.controls === "object") player.URL = movies[n];
		else if (typeof player.load === "function") {
			player.src = movies[n];
			player.load();
		} else return false;
	} catch (e) {
		return false;
	}
	return ZynEllSetState("stopped");
}

// Gives the buttons without a click handler of their own their action, once per button.
function ZynEllInit() {
	var actions = { ZYN_eLBButtonPlay: ZynEllPlay, ZYN_eLBButtonPause: ZynEllPause, ZYN_eLBButtonStop: ZynEllStop };
	for (var name in actions) {
		if (!actions.hasOwnProperty(name)) continue;
		var found = document.getElementsByName ? document.getElementsByName(name) : [];
		for (var i = 0; i < found.length; i++) {
			var button = found[i];
			if (button.zynEllBound || button.getAttribute("onclick")) continue;
			button.zynEllBound = true;
			if (button.addEventListener) button.addEventListener("click", actions[name], false);
			else if (button.attachEvent) button.attachEvent("onclick", actions[name]);
		}
	}
	if (ZynEllPlayer()) ZynEllButtons(ZynEllState.state);
}

if (window.addEventListener) window.addEventListener("load", ZynEllInit, false);
else if (window.attachEvent) window.attachEvent("onload", ZynEllInit);

// Runs the browser checks in headless Chromium through puppeteer-core:
//   node driver.js BROWSER SUITE_URL VERDICTS
// opens the suite page (suite.html?check&...&pages=URL) and writes the suite's "name: verdict" lines to VERDICTS.
// The network is off: every request that is not for a file: or data: address is recorded
// and refused; pages read the recorded addresses with zynRequests(). In every frame, before
// its own scripts, a hook records uncaught errors and console errors (window.__zynErrors),
// which check.js turns into failures of the check that framed them.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [browserPath, suiteUrl, verdictsFile] = process.argv.slice(2);
if (!browserPath || !suiteUrl || !verdictsFile) {
	console.error("usage: node driver.js BROWSER SUITE_URL VERDICTS");
	process.exit(2);
}

function errorHook() {
	window.__zynErrors = [];
	window.addEventListener("error", function (event) {
		window.__zynErrors.push("uncaught error: " + event.message + " (" +
			String(event.filename).replace(/^.*\//, "") + ":" + event.lineno + ")");
	});
	window.addEventListener("unhandledrejection", function (event) {
		window.__zynErrors.push("unhandled rejection: " + event.reason);
	});
	var original = console.error;
	console.error = function () {
		window.__zynErrors.push("console error: " + Array.prototype.join.call(arguments, " "));
		return original.apply(console, arguments);
	};
}

(async () => {
	const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zyn-browser-"));
	const browser = await puppeteer.launch({
		executablePath: browserPath,
		headless: "shell",
		userDataDir: profile,
		args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
			"--disable-extensions", "--disable-background-networking", "--disable-sync",
			"--allow-file-access-from-files"],
	});
	let status = 0;
	try {
		const page = await browser.newPage();
		const requests = [];
		await page.setRequestInterception(true);
		page.on("request", (request) => {
			const url = request.url();
			if (/^(file|data|about|blob):/.test(url)) return request.continue();
			requests.push(url);
			return request.abort("blockedbyclient");
		});
		await page.exposeFunction("zynRequests", () => requests.slice());
		await page.evaluateOnNewDocument(errorHook);
		// The suite page sets its title to "done" once every check has given its verdict, or
		// when its own limit runs out.
		await page.goto(suiteUrl, { waitUntil: "load", timeout: 60000 });
		await page.waitForFunction(() => document.title === "done", { timeout: 60000, polling: 100 });
		const verdicts = await page.$eval("#zyn-verdicts", (e) => e.textContent);
		if (!verdicts.trim()) {
			console.log("the suite page wrote no verdicts");
			status = 1;
		} else {
			process.stdout.write(verdicts);
			fs.writeFileSync(verdictsFile, verdicts);
		}
	} catch (e) {
		console.log("the browser run failed: " + e.message);
		status = 1;
	} finally {
		await browser.close();
		fs.rmSync(profile, { recursive: true, force: true });
	}
	process.exit(status);
})();

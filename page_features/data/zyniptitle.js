// Image titles: an image-title IMG calls zyniptitle(xmlPath, this) when it has loaded. The
// XML description names the title text in its <title> element; it becomes the image's
// tooltip and alternative text.
function zyniptitle(xmlPath, img) {
	if (!img || img.zynTitleDone) return;
	img.zynTitleDone = true;
	try {
		var request = new XMLHttpRequest();
		request.onreadystatechange = function () {
			if (request.readyState !== 4 || !request.responseXML) return;
			var nodes = request.responseXML.getElementsByTagName('title');
			if (nodes.length > 0 && nodes[0].textContent) {
				img.title = nodes[0].textContent;
				img.alt = nodes[0].textContent;
			}
		};
		request.open('GET', xmlPath, true);
		request.send(null);
	} catch (e) {
	}
}

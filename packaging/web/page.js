// Grainbox's page, before the program: checks that the browser and the host let it run, loads
// it, and says why where it cannot start. The program's own failures come here too
// (grainboxPage.showFailure), through app/web/web_page.js.
'use strict';
const grainboxPage = (() => {
    const element = (id) => document.getElementById(id);

    // Shows why Grainbox cannot start in place of the picture: the reason in words, and the
    // program's or the browser's own message below it.
    const showFailure = (reason, message = '') => {
        element('failure-reason').textContent = reason;
        element('failure-message').textContent = message;
        element('failure').hidden = false;
        element('canvas').hidden = true;
        element('loading').hidden = true;
    };

    // The reasons for the program's own messages.
    const reasons = {
        'GLFW window creation failed': 'Grainbox needs WebGL, which this browser has turned off or cannot give.',
    };
    const showProgramFailure = (message) =>
        showFailure(reasons[message] ?? 'Grainbox stopped with this message.', message);

    // The smallest modules: an empty one, and one whose one function returns a SIMD vector.
    const emptyModule = new Uint8Array([0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00]);
    const simdModule = new Uint8Array([
        0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,
        0x03, 0x02, 0x01, 0x00, 0x0a, 0x16, 0x01, 0x14, 0x00, 0xfd, 0x0c, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0b,
    ]);
    const forbidsWebAssembly = 'The site that serves Grainbox forbids WebAssembly: its ' +
        "Content-Security-Policy needs 'wasm-unsafe-eval' in script-src.";
    const newerBrowser = 'Grainbox needs a browser with WebAssembly and its SIMD: Chrome or ' +
        'Edge 91, Firefox 89, Safari 16.4 or newer.';

    // Why the program cannot run here before it is fetched, or nothing.
    const obstacle = () => {
        if (typeof WebAssembly !== 'object') {
            return [newerBrowser, 'this browser has no WebAssembly, or has it turned off'];
        }
        if (!WebAssembly.validate(simdModule)) {
            return [newerBrowser, 'this browser has no WebAssembly SIMD'];
        }
        // A policy without 'wasm-unsafe-eval' refuses a module's compiling in Chromium and
        // Firefox, and only its instantiating in WebKit.
        try {
            new WebAssembly.Instance(new WebAssembly.Module(emptyModule));
        } catch (error) {
            return [forbidsWebAssembly, String(error)];
        }
        return null;
    };

    // The HTTP status of a file the page asked for, where the browser gives it: from its own
    // record of the file's download, which it keeps of a file of another origin too where that
    // allows it, as a page in a sandboxed frame, whose origin is no site's, finds every file.
    const recordedStatus = (file) => {
        const records = performance.getEntriesByName(new URL(file, location.href).href);
        const status = records.length > 0 ? records[records.length - 1].responseStatus : 0;
        return status > 0 ? `HTTP ${status}` : '';
    };

    // A file of the page's that the browser did not take: why, as far as the page can ask.
    // `kind` is what the browser takes it for: "a script", say.
    const downloadFailed = async (file, kind) => {
        let reason = `Grainbox could not be downloaded: ${file} did not come.`;
        let detail = '';
        try {
            const response = await fetch(file, { method: 'HEAD', cache: 'no-store' });
            const type = response.headers.get('content-type') ?? 'no type';
            if (response.ok) {
                reason = `The site serves ${file} as ${type}, which a browser does not take for ${kind}.`;
            } else {
                detail = `HTTP ${response.status} ${response.statusText}`.trim();
            }
        } catch (error) {
            if (location.protocol === 'file:') {
                detail = 'it cannot be read beside index.html';
            } else if (self.origin === 'null') {
                detail = recordedStatus(file) || 'the frame that the site shows Grainbox in ' +
                    '(a sandboxed iframe without allow-same-origin) forbids the page to ask the ' +
                    `site for ${file}'s HTTP status`;
            } else {
                detail = String(error);
            }
        }
        showFailure(reason, detail);
    };

    // The scripts, one after the other: the WebAssembly, then the program that runs it.
    const load = (files) => {
        const script = document.createElement('script');
        script.src = files[0];
        script.onerror = () => downloadFailed(files[0], 'a script (text/javascript)');
        if (files.length > 1) script.onload = () => load(files.slice(1));
        document.body.appendChild(script);
    };

    // The web app manifest, by which the page installs as an app, where the page is served: a
    // page opened as a file may fetch no other file, and Chromium would report the refusal as an
    // error.
    const linkManifest = () => {
        if (location.protocol === 'file:') return;
        const link = document.createElement('link');
        link.rel = 'manifest';
        link.href = 'manifest.webmanifest';
        document.head.appendChild(link);
    };

    // The page's style, without which the canvas is a small box on a white page: a host that
    // dropped page.css or serves it as another type (which a browser refuses for a style sheet)
    // is told so. Scripts wait for the style sheets before them, so it has come or failed; a
    // browser may keep an empty sheet for one that failed, so its effect is what tells.
    const styled = () => getComputedStyle(document.body).display === 'grid';

    const start = () => {
        if (!styled()) {
            downloadFailed('page.css', 'a style sheet (text/css)');
            return;
        }
        linkManifest();
        const blocked = obstacle();
        if (blocked) {
            showFailure(...blocked);
            return;
        }
        load(['grainbox-wasm.js', 'grainbox.js']);
    };

    // The loading line goes, for a screen reader too, once the program runs and the line has
    // been painted: a page whose every paint showed the canvas alone, which is no content to a
    // browser, would have no largest contentful paint. A frame's callback runs before its
    // paint, so the second one comes after the first frame's paint.
    let loadingPainted = false;
    let running = false;
    const hideLoading = () => {
        if (loadingPainted && running) element('loading').hidden = true;
    };
    requestAnimationFrame(() => requestAnimationFrame(() => {
        loadingPainted = true;
        hideLoading();
    }));
    const started = () => {
        running = true;
        hideLoading();
    };

    return { start, started, showFailure, showProgramFailure };
})();
grainboxPage.start();

// The page's part of the program, which the build puts into grainbox.js before emscripten's
// loader: the canvas to draw in, and the page's own way to say why the program could not
// start (packaging/web/page.js).
Module['canvas'] = document.getElementById('canvas');
Module['showFailure'] = (message) => grainboxPage.showProgramFailure(message);
Module['onRuntimeInitialized'] = () => grainboxPage.started();
// A browser that cannot compile or run the WebAssembly.
Module['onAbort'] = (what) => grainboxPage.showFailure('The browser cannot run Grainbox.', String(what));

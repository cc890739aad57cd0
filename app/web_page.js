// The page's part of the program, which the build puts into grainbox.js before emscripten's
// loader: the canvas to draw in, and how the page shows that the program could not start.
Module['canvas'] = document.getElementById('canvas');
Module['showFailure'] = (message) => {
    document.getElementById('failure-message').textContent = message;
    document.getElementById('failure').hidden = false;
    document.getElementById('canvas').hidden = true;
};
// A browser that cannot compile or run the WebAssembly (one without its SIMD, say).
Module['onAbort'] = (what) => Module['showFailure']('the browser cannot run Grainbox: ' + what);

// Writes grainbox.js's WebAssembly into a script of its own, which hands it to grainbox.js
// before it runs (emscripten's Module.wasmBinary), so that the page fetches nothing: a page
// opened from a folder on disk may fetch no file, and a host's Content-Security-Policy may
// allow scripts where it allows no fetch.
//
//   node embed-wasm.mjs GRAINBOX.WASM OUTPUT.JS
import { readFileSync, writeFileSync } from 'node:fs';

const [wasm, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: node embed-wasm.mjs GRAINBOX.WASM OUTPUT.JS');
    process.exit(2);
}
const base64 = readFileSync(wasm).toString('base64');
writeFileSync(output, `// Grainbox's WebAssembly, for grainbox.js (packaging/web/embed-wasm.mjs).
var Module = { wasmBinary: Uint8Array.from(atob('${base64}'), (c) => c.charCodeAt(0)) };
`);

// A tiny static web server for Grainbox's site on 127.0.0.1, for a local try-out
// (packaging/web/serve) and for the browser tests (tests/e2e/browser_driver.mjs). It serves
// the files of one folder under a path of the address, GET and HEAD only, with the types the
// browser needs (the WebAssembly's above all), and nothing outside the folder.
//
//   node static_server.mjs FOLDER [PORT]
//
// run alone, serves FOLDER on the port (a free one by default) until ended, and prints the
// page's address.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, relative, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.txt': 'text/plain; charset=utf-8',
    '.svg': 'image/svg+xml',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
};

// The file a request path names inside the folder, or null for one outside the site's path
// or the folder. A path ending in / names its index.html.
function fileFor(folder, sitePath, requestPath) {
    if (!requestPath.startsWith(sitePath)) {
        return null;
    }
    let relative;
    try {
        relative = decodeURIComponent(requestPath.slice(sitePath.length));
    } catch {
        return null;
    }
    if (relative === '' || relative.endsWith('/')) {
        relative += 'index.html';
    }
    const file = resolve(folder, '.' + sep + relative);
    return file.startsWith(folder + sep) ? file : null;
}

// Serves `folder` under `sitePath` (a path from / to /, as /games/grainbox/) on 127.0.0.1 and
// the port (0: a free one). Resolves to the server and the address of the site's page.
// `onRequest`, if given, hears of every request's path; `headers` are sent with every file, as
// a host may add its own (a Content-Security-Policy, say); `typeOf`, by a file's name, a type
// to serve it as in place of its own, as a host that mistypes it does.
export async function startStaticServer(folder, { sitePath = '/', port = 0, onRequest, headers = {},
                                                  typeOf = {} } = {}) {
    const root = resolve(folder);
    const server = createServer(async (request, response) => {
        const path = new URL(request.url, 'http://127.0.0.1').pathname;
        onRequest?.(path);
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            response.writeHead(405, { Allow: 'GET, HEAD' }).end();
            return;
        }
        const file = fileFor(root, sitePath, path);
        let body;
        try {
            body = file && (await readFile(file));
        } catch {
            body = null;
        }
        if (!body) {
            response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
            return;
        }
        response.writeHead(200, {
            'Content-Type': typeOf[relative(root, file)] ?? types[extname(file)] ?? 'application/octet-stream',
            'Content-Length': body.length,
            'Cache-Control': 'no-cache',
            ...headers,
        });
        response.end(request.method === 'HEAD' ? undefined : body);
    });
    await new Promise((resolved, rejected) => {
        server.once('error', rejected);
        server.listen(port, '127.0.0.1', resolved);
    });
    return { server, url: `http://127.0.0.1:${server.address().port}${sitePath}` };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const [folder, port] = process.argv.slice(2);
    if (!folder) {
        console.error('usage: node static_server.mjs FOLDER [PORT]');
        process.exit(2);
    }
    const { url } = await startStaticServer(folder, { port: Number(port ?? 0) });
    console.log(`Grainbox is at ${url} (Ctrl+C ends the server)`);
    for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
        process.on(signal, () => process.exit(0));
    }
}

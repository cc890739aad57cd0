// A WebKit page for the browser driver (browser_driver.mjs): WebKitGTK's MiniBrowser on the X
// display given, driven by Debian's WebKitWebDriver through WebdriverIO's W3C WebDriver client
// (the npm package webdriver), with the calls the driver makes on a puppeteer page, so that the
// driver can use either.
//
//   const { page, newPage, requests, close } = await launchWebKit({ display: ':5', width: 1920,
//                                                                   height: 1080, scale: 2 });
//
// What WebKitGTK gives and what it does not:
//  - the device pixel ratio is GDK_SCALE, so a whole number fixed for the browser's life;
//  - pointer positions are whole CSS pixels (WebKit's events have integer clientX), so the
//    ones given are rounded to the nearest;
//  - a "touch" pointer arrives as a mouse (pointerType "mouse");
//  - the only page hidden is a minimised one; a page in another window stays visible, and a
//    tab cannot be brought to the front;
//  - Debian's WebKitWebDriver (2.50 in Debian 12, 2.54 in 13) is built without WebDriver BiDi:
//    it refuses a session that asks for webSocketUrl, so it has no preload scripts and no
//    console or network events. Nor does MiniBrowser under automation print a page's console.
//    So the browser goes through a small proxy of ours that lists the addresses asked for
//    (requests()) and puts a script recording console.log before any other in each page
//    served over HTTP. For pages opened from file:// addresses, hookPages() puts the same
//    script in the folder's copies of them.
import { spawn } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { writeFile } from 'node:fs/promises';
import { createServer, request as httpRequest } from 'node:http';
import { createServer as createNetServer } from 'node:net';

// In the library folder of the machine's architecture: /usr/lib/x86_64-linux-gnu/... on amd64.
export const miniBrowser = readdirSync('/usr/lib')
    .map((folder) => `/usr/lib/${folder}/webkit2gtk-4.1/MiniBrowser`)
    .find((path) => existsSync(path)) ?? 'MiniBrowser (from libwebkit2gtk-4.1-0)';

// KeyboardEvent.code names and the WebDriver key values WebKitGTK turns into them.
const keyValues = {
    Space: ' ', Enter: '\uE006', Escape: '\uE00C', Tab: '\uE004',
    Backspace: '\uE003', Delete: '\uE017', Insert: '\uE016', Home: '\uE011', End: '\uE010',
    PageUp: '\uE00E', PageDown: '\uE00F', ArrowLeft: '\uE012', ArrowUp: '\uE013',
    ArrowRight: '\uE014', ArrowDown: '\uE015', ShiftLeft: '\uE008', ShiftRight: '\uE050',
    ControlLeft: '\uE009', ControlRight: '\uE051', AltLeft: '\uE00A', AltRight: '\uE052',
    NumpadMultiply: '\uE024', NumpadAdd: '\uE025', NumpadSubtract: '\uE027',
    NumpadDecimal: '\uE028', NumpadDivide: '\uE029',
    Minus: '-', Equal: '=', BracketLeft: '[', BracketRight: ']', Backslash: '\\',
    Semicolon: ';', Quote: '\'', Comma: ',', Period: '.', Slash: '/', Backquote: '`',
};
for (let n = 0; n <= 9; ++n) {
    keyValues[`Digit${n}`] = String(n);
    keyValues[`Numpad${n}`] = String.fromCharCode(0xE01A + n);
}
for (let c = 0; c < 26; ++c) keyValues[`Key${String.fromCharCode(65 + c)}`] = String.fromCharCode(97 + c);
for (let n = 1; n <= 12; ++n) keyValues[`F${n}`] = String.fromCharCode(0xE030 + n);

const buttons = { left: 0, middle: 1, right: 2 };

// Records console.log's lines in a global that only who knows its name finds. It is given
// as the page's first script, which then takes itself out of the document; the browser driver
// gives it to Chromium's and Firefox's pages too. consoleLines is the expression of the lines.
const consoleKey = 'webkit_page console lines';
export const consoleLines = `window[Symbol.for('${consoleKey}')]?.slice() ?? []`;
export const consoleHook = `(() => {
    if (window[Symbol.for('${consoleKey}')]) return;
    const lines = [];
    const log = console.log;
    const text = (value) => {
        try { return String(value); } catch { return Object.prototype.toString.call(value); }
    };
    console.log = function (...values) {
        lines.push(values.map(text).join(' '));
        return log.apply(this, values);
    };
    Object.defineProperty(window, Symbol.for('${consoleKey}'), { value: lines });
    document.currentScript?.remove();
})();
`;

function delay(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

function listen(server) {
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', () => resolve(server.address().port));
    });
}

async function freePort() {
    const server = createNetServer();
    const port = await listen(server);
    await new Promise((resolve) => server.close(resolve));
    return port;
}

// The proxy the browser's HTTP goes through: it notes every address asked for and puts the
// console hook at the head of each HTML page, served at a path of its own on the page's
// origin so that a policy allowing the origin's scripts allows it too.
async function startProxy(requested) {
    const hookPath = `/.webkit-page-${randomUUID()}.js`;
    const server = createServer((request, response) => {
        if (!/^http:\/\//.test(request.url)) {
            response.writeHead(400).end();  // not asked as of a proxy
            return;
        }
        const url = new URL(request.url);
        if (url.pathname === hookPath) {
            response.writeHead(200, { 'content-type': 'text/javascript', 'cache-control': 'no-store' });
            response.end(consoleHook);
            return;
        }
        requested.push(url.href);
        const headers = { ...request.headers };
        delete headers['proxy-connection'];
        delete headers['accept-encoding'];  // HTML to change must come uncompressed
        const upstream = httpRequest(url, { method: request.method, headers }, (answer) => {
            const type = answer.headers['content-type'] ?? '';
            if (request.method !== 'GET' || !type.startsWith('text/html')) {
                response.writeHead(answer.statusCode, answer.headers);
                answer.pipe(response);
                return;
            }
            const chunks = [];
            answer.on('data', (chunk) => chunks.push(chunk));
            answer.on('end', () => {
                const body = Buffer.from(withHook(Buffer.concat(chunks).toString('latin1'), hookPath), 'latin1');
                const { 'transfer-encoding': _, ...rest } = answer.headers;
                response.writeHead(answer.statusCode, { ...rest, 'content-length': body.length });
                response.end(body);
            });
        });
        upstream.on('error', () => {
            if (response.headersSent) response.destroy();
            else response.writeHead(502).end();
        });
        request.pipe(upstream);
    });
    // An https:// address is noted by its host, all that a tunnel shows, and goes nowhere.
    server.on('connect', (request, socket) => {
        requested.push(`https://${request.url}/`);
        socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
    });
    const port = await listen(server);
    return { server, url: `http://127.0.0.1:${port}` };
}

// The console hook at the head of each HTML page in the folder, a copy of the site that is to
// be opened from file:// addresses, where no proxy stands between the browser and the page.
export function hookPages(folder) {
    const hookName = `.webkit-page-${randomUUID()}.js`;
    writeFileSync(`${folder}/${hookName}`, consoleHook);
    for (const name of readdirSync(folder).filter((file) => file.endsWith('.html'))) {
        const page = `${folder}/${name}`;
        writeFileSync(page, withHook(readFileSync(page, 'latin1'), hookName), 'latin1');
    }
}

// The hook's script element as the head's first child, or where the head would begin.
function withHook(html, hookPath) {
    const tag = `<script src="${hookPath}"></script>`;
    const at = /<head(\s[^>]*)?>/i.exec(html) ?? /<html(\s[^>]*)?>/i.exec(html) ?? /<!doctype[^>]*>/i.exec(html);
    const end = at ? at.index + at[0].length : 0;
    return html.slice(0, end) + tag + html.slice(end);
}

// WebKitWebDriver in a process group of its own, with the browser and WebKit's processes it
// starts, to end them all at once. Resolves to the driver, a promise of its end, its port,
// and why it failed if it did.
async function startDriver(display, scale, output) {
    const env = { ...process.env, DISPLAY: display, GDK_BACKEND: 'x11', GDK_SCALE: String(scale) };
    delete env.WAYLAND_DISPLAY;
    // A proxy named in the environment would carry MiniBrowser's connection to the driver too,
    // which then never comes: the page's HTTP goes through ours, given on its command line.
    for (const name of Object.keys(env).filter((key) => /^(https?|all|no)_proxy$/i.test(key))) {
        delete env[name];
    }
    const note = (data) => {
        output.push(...String(data).split('\n').filter(Boolean));
        output.splice(0, output.length - 20);
    };
    for (let attempt = 1; ; ++attempt) {
        const port = await freePort();
        const driver = spawn('WebKitWebDriver', [`--port=${port}`],
                             { env, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
        driver.stdout.on('data', note);
        driver.stderr.on('data', note);
        let exited = false;
        const ended = new Promise((resolve) => driver.once('close', () => {
            exited = true;
            resolve();
        }));
        driver.once('error', (error) => note(error.message));
        for (let waited = 0; !exited && waited < 10000; waited += 50) {
            try {
                if ((await fetch(`http://127.0.0.1:${port}/status`)).ok) return { driver, ended, port };
            } catch {
                // not listening yet
            }
            await delay(50);
        }
        if (!exited) return { driver, ended, port, failed: 'WebKitWebDriver did not answer in 10 s' };
        // Another program may have taken the port between our look and the driver's.
        if (attempt === 3) return { driver, ended, port, failed: `WebKitWebDriver ended: ${output.at(-1)}` };
    }
}

function signalGroup(driver, signal) {
    try {
        process.kill(-driver.pid, signal);
    } catch {
        // the group has ended
    }
}

// A MiniBrowser session of the driver on the port given. The client takes its settings from
// the environment as it loads: it logs to standard output, which is the browser driver's
// answers, at its level of "info", so only its warnings are let through, and to standard
// error; and it sends its requests through a proxy that HTTP_PROXY names, which is none for
// the driver on this machine. A command is sent once, as an action sent again acts twice,
// and a browser that fails to start can leave the driver's answer pending for ever.
async function startSession(port, proxy, webgl) {
    process.env.WDIO_LOG_LEVEL = 'warn';
    process.env.NO_PROXY = ['127.0.0.1', process.env.NO_PROXY].filter(Boolean).join(',');
    const { default: WebDriver } = await import('webdriver');
    return WebDriver.newSession({
        hostname: '127.0.0.1',
        port,
        connectionRetryCount: 0,
        connectionRetryTimeout: 60000,
        capabilities: {
            pageLoadStrategy: 'normal',
            'webkitgtk:browserOptions': {
                binary: miniBrowser,
                args: ['--automation', `--enable-webgl=${webgl}`, `--proxy=${proxy}`],
            },
        },
    });
}

// Starts WebKitWebDriver on a free port and a MiniBrowser session on the X display given, with
// its viewport (the page's innerWidth x innerHeight) at the CSS size asked for and the device
// pixel ratio asked for (a whole number: GDK_SCALE), WebGL on or off. Resolves to { page,
// newPage, requests, close } where close() ends the session, the driver and MiniBrowser,
// whatever happens (also when start-up fails half way: nothing is left running).
export async function launchWebKit({ display, width, height, scale = 1, webgl = true }) {
    if (!display) throw new Error('launchWebKit needs an X display');
    if (!Number.isInteger(scale) || scale < 1) {
        throw new Error(`WebKitGTK takes whole device pixel ratios only, not ${scale}`);
    }
    const output = [];
    const requested = [];
    const started = { proxy: null, driver: null, ended: null, client: null };
    let closing = null;
    const killOnExit = () => signalGroup(started.driver, 'SIGKILL');

    function close() {
        closing ??= (async () => {
            await Promise.race([started.client?.deleteSession().catch(() => {}), delay(5000)]);
            if (started.driver) {
                signalGroup(started.driver, 'SIGTERM');
                await Promise.race([started.ended, delay(5000)]);
                // What outlived the driver. Its ended children may stay zombies for a moment,
                // till the system reaps them.
                signalGroup(started.driver, 'SIGKILL');
                process.off('exit', killOnExit);
            }
            started.proxy?.server.close();
            started.proxy?.server.closeAllConnections();
        })();
        return closing;
    }

    try {
        started.proxy = await startProxy(requested);
        const { driver, ended, port, failed } = await startDriver(display, scale, output);
        Object.assign(started, { driver, ended });
        process.on('exit', killOnExit);
        if (failed) throw new Error(failed);
        started.client = await startSession(port, started.proxy.url, webgl).catch((error) => {
            throw new Error(`no MiniBrowser session: ${error.message.split('\n')[0]}`);
        });
        const session = { client: started.client, current: await started.client.getWindowHandle(),
                          chrome: null, scale };
        // A page's script may take as long as it needs, as puppeteer lets it.
        await session.client.setTimeouts(undefined, undefined, 24 * 3600 * 1000);
        const page = makePage(session, session.current);
        await page.setViewport({ width, height });
        const newPage = async () => {
            const { handle } = await session.client.createWindow('window');
            const other = makePage(session, handle);
            await other.setViewport({ width, height });
            return other;
        };
        return { page, newPage, requests: () => requested.slice(), close };
    } catch (error) {
        await close();
        if (output.length > 0) error.message += ` (WebKitWebDriver said: ${output.slice(-3).join(' / ')})`;
        throw error;
    }
}

// A page in its window (WebDriver's top-level browsing context `handle`). WebDriver drives one
// window at a time: each call makes its page's the current one first, which neither shows it
// nor hides the others.
function makePage(session, handle) {
    const { client } = session;
    const current = async () => {
        if (session.current !== handle) {
            await client.switchToWindow(handle);
            session.current = handle;
        }
        return client;
    };
    const execute = async (script, args = []) => (await current()).executeScript(script, args);
    // A function (its source runs in the page, with JSON arguments) or an expression; a
    // promise it returns is awaited.
    const evaluate = (fn, ...args) => typeof fn === 'function'
        ? execute(`return (${fn}).apply(null, arguments);`, args)
        : execute(`return (${fn});`);
    const perform = async (source) => (await current()).performActions([source]);
    // The mouse, with a fixed id, so that its button stays down from one call to the next as
    // WebDriver keeps an input source's state.
    const mouse = (...actions) => perform({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
                                            actions });
    const key = (type, code) => {
        const value = keyValues[code];
        if (value === undefined) throw new Error(`no WebDriver key for ${code}`);
        return perform({ type: 'key', id: 'keyboard', actions: [{ type, value }] });
    };

    return {
        // Resolves once the page's load event has fired.
        goto: async (url) => {
            await (await current()).navigateTo(url);
            await execute(consoleHook);  // late, for a page neither the proxy nor hookPages brought
            return null;
        },
        // A PNG of the viewport in device pixels, as WebKit drew it.
        screenshot: async ({ path } = {}) => {
            const png = Buffer.from(await (await current()).takeScreenshot(), 'base64');
            if (path) await writeFile(path, png);
            return png;
        },
        mouse: {
            move: (x, y) => mouse({ type: 'pointerMove', origin: 'viewport', duration: 0,
                                    x: Math.round(x), y: Math.round(y) }),
            down: ({ button = 'left' } = {}) => mouse({ type: 'pointerDown', button: buttons[button] }),
            up: ({ button = 'left' } = {}) => mouse({ type: 'pointerUp', button: buttons[button] }),
        },
        keyboard: { down: (code) => key('keyDown', code), up: (code) => key('keyUp', code) },
        evaluate,
        // The window's size for a viewport of width x height CSS pixels: the chrome's size is
        // measured on the first try and checked on each.
        setViewport: async ({ width, height, deviceScaleFactor = session.scale }) => {
            if (deviceScaleFactor !== session.scale) {
                throw new Error(`the device pixel ratio is ${session.scale} for the browser's life`);
            }
            // The window takes its new size a moment after the command's answer, on a busy
            // machine: the viewport is read until it has changed, for two seconds at most.
            const viewport = async () => (await execute('return [innerWidth, innerHeight];')).map(Number);
            for (let attempt = 0; attempt < 3; ++attempt) {
                const before = await viewport();
                if (before[0] === width && before[1] === height) return;
                const chrome = session.chrome ?? { width: 0, height: 0 };
                const rect = { width: width + chrome.width, height: height + chrome.height };
                await (await current()).setWindowRect(null, null, rect.width, rect.height);
                let [innerWidth, innerHeight] = await viewport();
                for (let waited = 0; innerWidth === before[0] && innerHeight === before[1] && waited < 2000;
                     waited += 50) {
                    await delay(50);
                    [innerWidth, innerHeight] = await viewport();
                }
                if (innerWidth === width && innerHeight === height) return;
                session.chrome = { width: rect.width - innerWidth, height: rect.height - innerHeight };
            }
            throw new Error(`no window gives a viewport of ${width}x${height}`);
        },
        close: async () => {
            await (await current()).closeWindow();
            session.current = null;
        },
    };
}

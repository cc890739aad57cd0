// The browser as a desktop for the end-to-end tests: serves Grainbox's site on 127.0.0.1 and
// drives its page in headless Chromium or Firefox ESR (Debian's own; puppeteer never fetches
// a browser), or in WebKit (WebKitGTK's MiniBrowser through WebKitWebDriver: webkit_page.mjs),
// with real input events, speaking the harness's driver protocol on standard input and output,
// one command and one answer a line. Firefox and WebKit draw WebGL only on an X display, so for
// them a private Xvfb is started and stopped with the driver.
//
//   node browser_driver.mjs --site ZIP-OR-FOLDER [--browser chromium|firefox|webkit] [--width 1920]
//                           [--height 1080] [--scale 1] [--no-webgl] [--from-file]
//                           [--csp POLICY] [--without FILE] [--no-simd] [--broken-shaders]
//                           [--touch-screen] [--mistype FILE] [--in-sandboxed-frame]
//
// --width and --height are the viewport's size in CSS pixels, --scale its device pixel ratio;
// screen pixels, the units of `grab` and of every coordinate, are device pixels. The site is
// unpacked into a folder of the driver's own and served from there, and:
//   --no-webgl        turns WebGL off in the browser;
//   --from-file       opens the page from that folder as a file:// address, as a player who
//                     double-clicks index.html does;
//   --csp POLICY      serves every file with this Content-Security-Policy header, as a host may;
//   --without FILE    leaves the file out of the site, as a download that fails does;
//   --no-simd         makes WebAssembly refuse every module with SIMD, as a browser without it
//                     does (no current browser can turn it off);
//   --broken-shaders  has WebGL say that every shader failed to compile;
//   --touch-screen    makes the screen a phone's or a tablet's: a touch screen, whose primary
//                     pointer is coarse (CSS's pointer: coarse), for Chromium and Firefox;
//   --mistype FILE    serves the file as text/plain, as a host that mistypes it does;
//   --in-sandboxed-frame
//                     opens the page in a portal's page of the site, in an iframe sandboxed
//                     with allow-scripts alone, whose origin is then no site's.
// WebDriver runs no script of the driver's before the page's own, which --no-simd and
// --broken-shaders need: they are for Chromium and Firefox. WebKitGTK's device pixel ratio is a
// whole number, and WebKit has no hidden tab, focus elsewhere, finger, pen or touch screen to give.
// GRAINBOX_FIREFOX names another Firefox than /usr/bin/firefox-esr; ESR 140 is the oldest that
// the tests have passed on. Diagnostics go to standard error.
import { spawn, spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath, pathToFileURL } from 'node:url';

import puppeteer from 'puppeteer-core';

import { startStaticServer } from '../../packaging/web/static_server.mjs';
import { consoleHook, consoleLines, hookPages, launchWebKit, miniBrowser } from './webkit_page.mjs';

const browsers = {
    chromium: '/usr/bin/chromium',
    firefox: process.env.GRAINBOX_FIREFOX ?? '/usr/bin/firefox-esr',
    webkit: miniBrowser,
};

// The site is served under a path of its own, as a host or a portal would serve it.
const sitePath = '/games/grainbox/';

function parseOptions(argv) {
    const options = { browser: 'chromium', width: 1920, height: 1080, scale: 1, webgl: true,
                      fromFile: false, csp: '', without: '', simd: true, brokenShaders: false,
                      touchScreen: false, mistype: '', sandboxedFrame: false };
    for (let i = 0; i < argv.length; ++i) {
        const value = () => {
            if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
            return argv[++i];
        };
        const number = () => {
            const name = argv[i];
            const n = Number(value());
            if (!(n > 0)) throw new Error(`${name} needs a positive number`);
            return n;
        };
        switch (argv[i]) {
            case '--site': options.site = value(); break;
            case '--browser': options.browser = value(); break;
            case '--width': options.width = Math.round(number()); break;
            case '--height': options.height = Math.round(number()); break;
            case '--scale': options.scale = number(); break;
            case '--no-webgl': options.webgl = false; break;
            case '--from-file': options.fromFile = true; break;
            case '--csp': options.csp = value(); break;
            case '--without': options.without = value(); break;
            case '--no-simd': options.simd = false; break;
            case '--broken-shaders': options.brokenShaders = true; break;
            case '--touch-screen': options.touchScreen = true; break;
            case '--mistype': options.mistype = value(); break;
            case '--in-sandboxed-frame': options.sandboxedFrame = true; break;
            default: throw new Error(`unknown option ${argv[i]}`);
        }
    }
    if (!options.site) throw new Error('--site ZIP-OR-FOLDER is needed');
    if (!(options.browser in browsers)) throw new Error(`no browser ${options.browser}`);
    if (options.browser === 'webkit' &&
        (options.brokenShaders || !options.simd || options.touchScreen || options.sandboxedFrame)) {
        throw new Error('--broken-shaders, --no-simd, --touch-screen and --in-sandboxed-frame need Chromium or Firefox');
    }
    return options;
}

// What the driver started, to stop again whatever happens.
const started = { folders: [], xvfb: null, server: null, browser: null };

function temporaryFolder(name) {
    const folder = mkdtempSync(join(tmpdir(), `grainbox-${name}-`));
    started.folders.push(folder);
    return folder;
}

// A folder of the driver's own with the site: the zip unpacked, or the folder copied, the file
// to leave out removed, and where asked the portal's page beside it.
function siteFolder(site, without, portal) {
    const folder = temporaryFolder('site');
    if (statSync(site).isDirectory()) {
        cpSync(site, folder, { recursive: true });
    } else {
        const unzip = spawnSync('unzip', ['-q', site, '-d', folder], { stdio: ['ignore', 'ignore', 'inherit'] });
        if (unzip.status !== 0) throw new Error(`unzip could not unpack ${site}`);
    }
    if (without) rmSync(join(folder, without));
    if (portal) writeFileSync(join(folder, portalPage), `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>A portal</title>
<style>html, body, iframe { margin: 0; border: 0; width: 100%; height: 100%; display: block; }</style>
</head><body><iframe sandbox="allow-scripts" src="index.html"></iframe></body></html>
`);
    return folder;
}

// The portal's page, which shows the site's in a sandboxed frame (--in-sandboxed-frame).
const portalPage = 'portal.html';

// A private X server for the WebGL of Firefox and WebKit; it writes its display number to the descriptor
// given with -displayfd once it accepts connections.
function startXvfb() {
    return new Promise((resolve, reject) => {
        const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '3840x2160x24', '-nolisten', 'tcp'],
                           { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
        started.xvfb = xvfb;
        let number = '';
        xvfb.stdio[3].on('data', (data) => {
            number += data;
            if (number.includes('\n')) resolve(`:${number.trim()}`);
        });
        xvfb.once('error', reject);
        xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with status ${code}`)));
    });
}

// WebKit's first window is the page's; each further page is a window of its own.
async function launchWebKitBrowser(options) {
    const webkit = await launchWebKit({ display: await startXvfb(), width: options.width,
                                        height: options.height, scale: options.scale,
                                        webgl: options.webgl });
    let first = webkit.page;
    const newPage = async () => {
        const page = first ?? await webkit.newPage();
        first = null;
        return page;
    };
    return { newPage, requests: webkit.requests, close: webkit.close, process: () => null };
}

async function launchBrowser(options) {
    if (options.browser === 'webkit') return launchWebKitBrowser(options);
    const userDataDir = temporaryFolder('profile');
    if (options.browser === 'firefox') {
        const display = await startXvfb();
        return puppeteer.launch({
            browser: 'firefox',
            executablePath: browsers.firefox,
            headless: true,
            userDataDir,
            env: { ...process.env, DISPLAY: display },
            extraPrefsFirefox: {
                'webgl.disabled': !options.webgl,
                // Nothing leaves the machine: no updates, telemetry or remote settings.
                'app.update.enabled': false,
                'datareporting.policy.dataSubmissionEnabled': false,
                'toolkit.telemetry.enabled': false,
                'network.captive-portal-service.enabled': false,
                'network.connectivity-service.enabled': false,
                // A touch screen the only pointer: coarse, without hover (1: coarse).
                ...(options.touchScreen ? { 'ui.primaryPointerCapabilities': 1,
                                            'ui.allPointerCapabilities': 1,
                                            'dom.w3c_touch_events.enabled': 1 } : {}),
            },
        });
    }
    const args = [
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader',
    ];
    if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
    if (!options.webgl) args.push('--disable-webgl');
    return puppeteer.launch({ executablePath: browsers.chromium, headless: true, userDataDir, args });
}

// The page and what it did since it was opened, and the fingers on it.
const state = { page: null, other: null, base: '', url: '', requested: [], requestsBefore: 0,
                touches: new Map() };

// Run in the page: the canvas's drawing buffer, as the program made it, and the tool bar's boxes
// in device pixels, with each button's name for a screen reader and its state.
function toolBarLayout() {
    const box = (element) => {
        const rect = element.getBoundingClientRect();
        return [rect.left, rect.top, rect.width, rect.height].map((value) => value * devicePixelRatio);
    };
    const canvas = document.getElementById('canvas');
    const bar = document.getElementById('tools');
    const shown = bar !== null && getComputedStyle(bar).display !== 'none';
    const buttons = shown ? [...bar.querySelectorAll('button')] : [];
    return {
        picture: [canvas.width, canvas.height],
        bar: shown ? box(bar) : null,
        buttons: buttons.map((button) => ({
            name: button.textContent.replace(/\s+/g, '_'), box: box(button),
            state: { true: 'pressed', false: 'unpressed' }[button.getAttribute('aria-pressed')] ?? 'held',
        })),
    };
}

// WebGL as a driver with a broken shader compiler gives it: every shader failed, with a log.
function breakShaders() {
    const prototype = WebGLRenderingContext.prototype;
    const parameter = prototype.getShaderParameter;
    prototype.getShaderParameter = function (shader, name) {
        return name === this.COMPILE_STATUS ? false : parameter.call(this, shader, name);
    };
    prototype.getShaderInfoLog = () => 'ERROR: 0:1: broken on purpose by the test';
}

// WebAssembly as a browser without its SIMD has it: a module with a vector type (0x7b) in it
// does not validate, and does not compile.
function refuseSimd() {
    const hasVectors = (bytes) => new Uint8Array(bytes.buffer ?? bytes).includes(0x7b);
    const validate = WebAssembly.validate;
    WebAssembly.validate = (bytes) => !hasVectors(bytes) && validate(bytes);
}

// Until the page's condition holds, asked every 50 ms: puppeteer's waitForFunction makes its
// test with Function(), which Firefox ESR 140 refuses under the page's own CSP.
async function waitUntil(page, condition, seconds, ...values) {
    const end = Date.now() + seconds * 1000;
    while (!(await page.evaluate(condition, ...values))) {
        if (Date.now() > end) throw new Error(`the page did not meet ${condition} in ${seconds} s`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// Puppeteer sets the screen's orientation with the viewport, which Firefox ESR 140 does not
// know ("unknown command"); the viewport's size and pixel ratio, all that the tests use, are
// then set all the same, and checked here.
async function setViewport(page, width, height, scale) {
    // Chromium's touch emulation makes its primary pointer coarse; Firefox's comes from its
    // preferences (launchBrowser).
    const touch = options.touchScreen && options.browser === 'chromium' ? { isMobile: true, hasTouch: true } : {};
    try {
        await page.setViewport({ width, height, deviceScaleFactor: scale, ...touch });
    } catch (error) {
        if (!/setScreenOrientationOverride/.test(error.message) || !/unknown command/.test(error.message)) {
            throw error;
        }
        await waitUntil(page, (w, h, s) => innerWidth === w && innerHeight === h && devicePixelRatio === s,
                        10, width, height, scale);
    }
}

// The errors that the browser's console shows for the page: its scripts' and the browser's
// own (a refused fetch, say), which Chromium tells through its Log domain; Firefox tells its
// scripts' alone.
async function recordErrors(page, options) {
    const errors = [];
    page.grainboxErrors = errors;
    page.on('pageerror', (error) => errors.push(String(error.message ?? error)));
    if (options.browser !== 'chromium') {
        page.on('console', (message) => {
            if (message.type() === 'error') errors.push(message.text());
        });
        return;
    }
    const session = await page.createCDPSession();
    session.on('Log.entryAdded', ({ entry }) => {
        if (entry.level === 'error') errors.push(`${entry.source}: ${entry.text}`);
    });
    session.on('Runtime.consoleAPICalled', (call) => {
        if (call.type === 'error') errors.push(call.args.map((arg) => arg.value ?? arg.description).join(' '));
    });
    await session.send('Log.enable');
    await session.send('Runtime.enable');
}

async function openPage(browser, options) {
    const page = await browser.newPage();
    await setViewport(page, options.width, options.height, options.scale);
    if (options.browser === 'webkit') return page;  // which keeps its console itself
    if (options.brokenShaders) await page.evaluateOnNewDocument(breakShaders);
    if (!options.simd) await page.evaluateOnNewDocument(refuseSimd);
    // What the page's scripts log with console.log, kept by the page, as the browsers' console
    // events cannot tell it from the browser's own warnings about the page (its GPU's, say):
    // Firefox ESR 140 gives a script's message neither a stack nor a place.
    await page.evaluateOnNewDocument(consoleHook);
    await recordErrors(page, options);
    page.on('request', (request) => {
        const url = request.url();
        state.requested.push(url);
    });
    return page;
}

let options;
let browser;

// Where Grainbox's page is: the page itself, or the portal's frame it is shown in.
function grainboxFrame() {
    if (!options.sandboxedFrame) return state.page;
    const frame = state.page.frames().find((candidate) => candidate !== state.page.mainFrame());
    if (!frame) throw new Error("the portal's page has no frame");
    return frame;
}

const commands = {
    environment: async () => 'ok',
    // A new page in place of the last, as in a browser just started: each test of a row gets
    // one, in the browser of the row's first test.
    // A new page in place of the last, as in the browser just started, with the options of
    // the command line given where there are any (the site's, the viewport's, the page's), as
    // another row of the same browser asks for; refused where they would need another browser.
    // Answers the page's size in screen pixels.
    fresh: async (words = null) => {
        if (words) {
            const asked = parseOptions(['--site', options.site, '--browser', options.browser, ...words]);
            const differing = launchOptions[options.browser].filter((name) => asked[name] !== options[name]);
            if (differing.length > 0) throw new Error(`needs another browser for ${differing.join(', ')}`);
            const serving = servingOptions.some((name) => asked[name] !== options[name]);
            options = asked;
            if (serving) await serveSite();
        }
        state.touches.clear();
        const last = [state.page, state.other];
        state.page = await openPage(browser, options);
        state.other = null;
        for (const page of last) await page?.close();
        return `ok ${deviceSize()}`;
    },
    open: async () => {
        state.requested = [];
        state.requestsBefore = browser.requests?.().length ?? 0;
        await state.page.goto(state.url, { waitUntil: 'load' });
        return 'ok';
    },
    grab: async (path) => {
        if (!path) throw new Error('grab needs a path');
        // Chromium's fast PNG encoding compresses less, and loses nothing either.
        await state.page.screenshot({ path, type: 'png', optimizeForSpeed: options.browser === 'chromium' });
        return 'ok';
    },
    move: async (x, y) => {
        const [X, Y] = [Number(x), Number(y)];
        if (!Number.isFinite(X) || !Number.isFinite(Y)) throw new Error('move needs X and Y');
        await state.page.mouse.move(X / options.scale, Y / options.scale);
        return 'ok';
    },
    button: async (direction) => {
        if (direction === 'down') await state.page.mouse.down();
        else if (direction === 'up') await state.page.mouse.up();
        else throw new Error('button down or button up');
        return 'ok';
    },
    // The name is the key's place, as KeyboardEvent.code gives it; the input event code that
    // follows it is for drivers of other desktops.
    key: async (name, code, direction) => {
        if (!name) throw new Error('key needs a name');
        if (direction === 'down') await state.page.keyboard.down(name);
        else if (direction === 'up') await state.page.keyboard.up(name);
        else throw new Error('key NAME down or key NAME up');
        return 'ok';
    },
    close: async () => {
        throw new Error('a page has no window to close: closing its tab ends it, with no exit status');
    },
    // The browser's window resized, in screen pixels, as the user may do it.
    resize: async (width, height) => {
        const [W, H] = [Number(width), Number(height)];
        if (!(W > 0 && H > 0)) throw new Error('resize needs a width and a height');
        await setViewport(state.page, Math.round(W / options.scale), Math.round(H / options.scale),
                          options.scale);
        return 'ok';
    },
    // Another tab in front hides the page's tab, as the user's switching tabs does.
    minimise: async () => {
        if (!state.other) state.other = await browser.newPage();
        await state.other.bringToFront();
        await waitUntil(state.page, () => document.visibilityState === 'hidden', 60);
        return 'ok';
    },
    // The browser's own frames, counted in the tab in front: while the page's tab is hidden,
    // the time in which a shown page would have drawn as many.
    frames: async (count) => {
        const frames = Number(count);
        if (!(frames > 0)) throw new Error('frames needs a count');
        const front = state.other ?? state.page;
        await front.evaluate((wanted) => new Promise((resolve, reject) => {
            let drawn = 0;
            const timeout = setTimeout(() => reject(new Error(`only ${drawn} frames in 60 s`)), 60000);
            const frame = () => {
                if (++drawn >= wanted) {
                    clearTimeout(timeout);
                    resolve();
                } else {
                    requestAnimationFrame(frame);
                }
            };
            requestAnimationFrame(frame);
        }), frames);
        return 'ok';
    },
    restore: async () => {
        await state.page.bringToFront();
        if (state.other) {
            await state.other.close();
            state.other = null;
        }
        await waitUntil(state.page, () => document.visibilityState === 'visible', 60);
        return 'ok';
    },
    // The context lost, as after a GPU reset or when a mobile browser drops a background tab's,
    // and given back, through WebGL's own extension for it; each answered once the context says
    // so. (What a lost context shows is the browser's: WebKit keeps showing its last frame.)
    'lose-context': async () => {
        await state.page.evaluate(() => {
            window.grainboxContext = document.getElementById('canvas').getContext('webgl');
            // A lost context gives no extensions: the one that will give it back is kept.
            window.grainboxLoseContext = window.grainboxContext.getExtension('WEBGL_lose_context');
            window.grainboxLoseContext.loseContext();
        });
        await waitUntil(state.page, () => window.grainboxContext.isContextLost(), 10);
        return 'ok';
    },
    'restore-context': async () => {
        await state.page.evaluate(() => window.grainboxLoseContext.restoreContext());
        await waitUntil(state.page, () => !window.grainboxContext.isContextLost(), 10);
        return 'ok';
    },
    // A finger on a touch screen, numbered so that several may touch at once: start, move and
    // end, at screen pixels.
    touch: async (finger, action, x, y) => {
        const [X, Y] = [Number(x) / options.scale, Number(y) / options.scale];
        const touches = state.touches;
        if (action === 'start') {
            if (touches.has(finger)) throw new Error(`finger ${finger} touches already`);
            touches.set(finger, await state.page.touchscreen.touchStart(X, Y));
        } else if (action === 'move' || action === 'end') {
            const touch = touches.get(finger);
            if (!touch) throw new Error(`finger ${finger} does not touch`);
            if (action === 'move') {
                await touch.move(X, Y);
            } else {
                touches.delete(finger);
                await touch.end();
            }
        } else {
            throw new Error('touch FINGER start|move|end X Y');
        }
        return 'ok';
    },
    // The tool bar as the page lays it out, in screen pixels: the canvas's drawing buffer, the
    // bar's box ("none" where it is not shown), and each button's name, box and state.
    tools: async () => {
        const layout = await state.page.evaluate(toolBarLayout);
        const words = ['ok', 'picture', ...layout.picture, 'bar', ...(layout.bar ?? ['none'])];
        for (const button of layout.buttons) words.push('button', button.name, ...button.box, button.state);
        return words.join(' ');
    },
    // A pen on a tablet, pressed and lifted at screen pixels (Chromium's protocol has pens).
    pen: async (action, x, y) => {
        if (options.browser !== 'chromium') throw new Error('only Chromium takes a pen');
        const session = await state.page.createCDPSession();
        const types = { down: 'mousePressed', move: 'mouseMoved', up: 'mouseReleased' };
        if (!(action in types)) throw new Error('pen down|move|up X Y');
        await session.send('Input.dispatchMouseEvent', {
            type: types[action], x: Number(x) / options.scale, y: Number(y) / options.scale,
            button: action === 'move' ? 'none' : 'left', buttons: action === 'up' ? 0 : 1,
            clickCount: 1, pointerType: 'pen',
        });
        await session.detach();
        return 'ok';
    },
    blur: async () => {
        const focus = await browser.newPage();
        await focus.bringToFront();
        await focus.close();
        return 'ok';
    },
    // What the page asked for since it was opened from elsewhere than its own site.
    requests: async () => {
        const requested = browser.requests?.().slice(state.requestsBefore) ?? state.requested;
        const foreign = requested.filter((url) => !url.startsWith(state.base) &&
                                                  !/^(data|blob|about):/.test(url));
        return ['ok', ...foreign].join(' ');
    },
    // The body's rendered text: hidden elements and the canvas have none.
    text: async () => {
        const text = await grainboxFrame().evaluate(() => document.body.innerText);
        return `ok ${text.replace(/\s+/g, ' ').trim()}`.trimEnd();
    },
    // What the browser's console shows as errors since the page was opened, joined by " | ".
    errors: async () => `ok ${state.page.grainboxErrors.join(' | ').replace(/\s+/g, ' ')}`.trimEnd(),
    // How many largest contentful paints the page has had: none where it never painted
    // anything but its canvas, which is no content to a browser.
    'contentful-paints': async () => {
        const count = await state.page.evaluate(() => new Promise((resolve) => {
            new PerformanceObserver((list) => resolve(list.getEntries().length))
                .observe({ type: 'largest-contentful-paint', buffered: true });
            setTimeout(() => resolve(0), 1000);
        }));
        return `ok ${count}`;
    },
    console: async () => {
        const lines = await grainboxFrame().evaluate(consoleLines);
        return `ok ${lines.join('\\n')}`.trimEnd();
    },
};

// What WebKitGTK under WebDriver cannot give, refused rather than done otherwise.
const notOnWebKit = { minimise: 'hidden tab', restore: 'hidden tab', blur: 'focus elsewhere',
                      touch: 'finger: it takes one as a mouse', pen: 'pen',
                      errors: "console's errors", 'contentful-paints': 'largest contentful paints' };

let stopping = null;

// Ends whatever the driver started, each at most once; also on a failure and on SIGTERM.
function stopAll() {
    stopping ??= (async () => {
        try {
            await started.browser?.close();
        } catch (error) {
            console.error(`browser_driver: closing the browser: ${error.message}`);
            started.browser?.process()?.kill('SIGKILL');
        }
        started.server?.close();
        started.server?.closeAllConnections?.();
        if (started.xvfb && started.xvfb.exitCode === null) {
            const ended = new Promise((resolve) => started.xvfb.once('exit', resolve));
            started.xvfb.kill('SIGTERM');
            await ended;
        }
        for (const folder of started.folders) rmSync(folder, { recursive: true, force: true });
    })();
    return stopping;
}

// The site as the options serve it: its folder, the server with the host's headers, and the
// page's address.
async function serveSite() {
    started.server?.close();
    started.server?.closeAllConnections?.();
    const folder = siteFolder(options.site, options.without, options.sandboxedFrame);
    if (options.browser === 'webkit' && options.fromFile) hookPages(folder);
    const headers = options.csp ? { 'Content-Security-Policy': options.csp } : {};
    const typeOf = options.mistype ? { [options.mistype]: 'text/plain; charset=utf-8' } : {};
    const { server, url } = await startStaticServer(folder, { sitePath, headers, typeOf });
    started.server = server;
    state.base = options.fromFile ? pathToFileURL(folder).href + '/' : url;
    state.url = state.base + (options.sandboxedFrame ? portalPage : 'index.html');
}

// What a browser is started with, which its later pages cannot change: the options whose
// values must stay for `fresh`.
const launchOptions = { chromium: ['webgl'], firefox: ['webgl', 'touchScreen'],
                        webkit: ['webgl', 'scale'] };
const servingOptions = ['fromFile', 'csp', 'without', 'mistype', 'sandboxedFrame'];

function deviceSize() {
    return `${Math.round(options.width * options.scale)} ${Math.round(options.height * options.scale)}`;
}

async function run() {
    try {
        options = parseOptions(process.argv.slice(2));
        await serveSite();
        browser = await launchBrowser(options);
        started.browser = browser;
        state.page = await openPage(browser, options);
    } catch (error) {
        console.log(`error ${error.message.split('\n')[0]}`);
        await stopAll();
        process.exit(1);
    }
    console.log(`ready ${deviceSize()}`);

    const lines = createInterface({ input: process.stdin, terminal: false });
    for await (const line of lines) {
        const [name, ...words] = line.trim().split(/\s+/);
        // fresh's options come as a JSON array of the command line's words, which may hold
        // spaces (a policy's).
        const args = name === 'fresh' && words.length > 0 ? [JSON.parse(line.trim().slice(name.length))] : words;
        if (name === 'quit') break;
        if (!name) continue;
        let answer;
        try {
            if (!(name in commands)) throw new Error(`unknown command ${name}`);
            if (options.browser === 'webkit' && name in notOnWebKit) {
                throw new Error(`WebKitGTK gives no ${notOnWebKit[name]}`);
            }
            answer = await commands[name](...args);
        } catch (error) {
            answer = `error ${error.message.split('\n')[0]}`;
        }
        console.log(answer);
    }
    await stopAll();
    console.log('ok');
    process.exit(0);
}

process.on('SIGTERM', async () => {
    await stopAll();
    process.exit(0);
});

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    run();
}

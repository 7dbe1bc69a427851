// The finished site as players get it from ./play --web (scripts/serve-site.mjs): what the server
// sends for each request, and, in Debian's headless Chromium, the game kept by its service worker
// (it plays again with the server stopped) and a newer site taken once it is served.
//
// Usage: node offline.mjs --site SITE_DIR --work WORK_DIR

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchChromium, serveSite } from './site.mjs';
import { FOREVER, siteHandler } from './serve-site.mjs';
import { check, finish, step, until, waitForScreen } from './steps.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
    (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const site = path.resolve(args.site);
const work = path.resolve(args.work);
const here = path.dirname(new URL(import.meta.url).pathname);

function equal(actual, expected, what) {
    check(actual === expected, `${what}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
}

// One request as the browser sends it, the path as written (no normalising) and the bytes as
// they come (no decoding).
function request(origin, rawPath, headers = {}) {
    return new Promise((resolve, reject) => {
        const req = http.request(`${origin}/`, { path: rawPath, headers, agent: false }, (res) => {
            const chunks = [];
            res.on('data', (c) => chunks.push(c));
            res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
        });
        req.on('error', reject);
        req.end();
    });
}

function decoded(response) {
    switch (response.headers['content-encoding']) {
    case 'br': return zlib.brotliDecompressSync(response.body);
    case 'gzip': return zlib.gunzipSync(response.body);
    case undefined: return response.body;
    default: throw new Error(`unexpected encoding ${response.headers['content-encoding']}`);
    }
}

const index = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
const wasm = index.match(/href="(quorvane\.[0-9a-f]{8,}\.wasm)"/)?.[1];
const code = index.match(/src="(quorvane\.[0-9a-f]{8,}\.js)"/)?.[1];
const face = index.match(/href="(fonts\/OCRB\.[0-9a-f]{8,}\.woff2)"/)?.[1];
const page = index.match(/src="(main\.[0-9a-f]{8,}\.js)"/)?.[1];

// The files the service worker may keep, with their revisions, as the build wrote them in.
function workerFiles(worker) {
    const line = /^const FILES = (\{.*\});$/m.exec(worker);
    check(line, 'sw.js names no files to keep');
    return JSON.parse(line[1]);
}

// ---------------------------------------------------------------------------------------------
// The finished site.

function pngSize(file) {
    const bytes = fs.readFileSync(file);
    check(bytes.toString('latin1', 1, 4) === 'PNG', `${file} is no PNG`);
    return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

await step('the finished site: hashed names referenced, the app manifest and its icons', async () => {
    check(wasm && code && face && page, `index.html names no hashed page, code, WebAssembly or face: ${index}`);
    for (const name of [wasm, code, face, page]) {
        check(fs.existsSync(path.join(site, name)), `${name} is not in the site`);
    }
    // The page's modules are one bundle, fetched by nothing else.
    for (const name of ['quorvane.wasm', 'quorvane.js', 'fonts/OCRB.woff2', 'main.js', 'screens.js']) {
        check(!fs.existsSync(path.join(site, name)), `${name} is still there under its plain name`);
    }
    check(!index.includes('modulepreload'), 'index.html still fetches the bundled modules ahead');
    check(/fetch\(["']quorvane\.[0-9a-f]{8,}\.wasm["']\)/.test(fs.readFileSync(path.join(site, page), 'utf8'))
          && fs.readFileSync(path.join(site, page), 'utf8').includes(wasm), `${page} does not fetch ${wasm}`);
    check(fs.readFileSync(path.join(site, 'fonts/fonts.css'), 'utf8').includes(`url("${path.basename(face)}")`),
          `fonts.css does not name ${face}`);
    const app = JSON.parse(fs.readFileSync(path.join(site, 'quorvane.webmanifest'), 'utf8'));
    equal(app.name, "Vescarro's Quorvane", 'the app name');
    equal(app.start_url, '.', 'the start URL');
    equal(app.display, 'fullscreen', 'the display');
    for (const icon of app.icons) {
        equal(pngSize(path.join(site, icon.src)), icon.sizes, `the size of ${icon.src}`);
    }
    check(app.icons.some((i) => i.purpose === 'maskable'), 'no maskable icon');
    const touch = index.match(/rel="apple-touch-icon" href="([^"]+)"/)?.[1];
    check(touch && fs.existsSync(path.join(site, touch)), `the apple-touch-icon ${touch} is missing`);
    const files = workerFiles(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'));
    check(!Object.keys(files).some((f) => /\.(br|gz)$/.test(f)), 'the service worker keeps compressed copies');
    for (const name of [wasm, code, page, 'index.html', 'Sounds/SNM.wav', 'Sounds/SNM.opus', 'builtin/title.webp']) {
        check(/^[0-9a-f]{16}$/.test(files[name] || ''), `the service worker cannot keep ${name}: ${files[name]}`);
    }
});

// ---------------------------------------------------------------------------------------------
// The server.

const local = await serveSite(site, {
    answer(url) {
        return url === '/changed/index.html'
            ? { url: '/index.html', rewrite: () => Buffer.from('<!doctype html><p>changed') }
            : { url, rewrite: null };
    },
});

await step('the server: each file in the encoding asked for, its bytes the file\'s', async () => {
    const cases = [
        // path, Accept-Encoding, encoding sent, file, Content-Type, cached for a year
        ['/', 'gzip, deflate, br', 'br', 'index.html', 'text/html; charset=utf-8', false],
        ['/', 'gzip', 'gzip', 'index.html', 'text/html; charset=utf-8', false],
        ['/', undefined, undefined, 'index.html', 'text/html; charset=utf-8', false],
        ['/', 'br;q=0, gzip', 'gzip', 'index.html', 'text/html; charset=utf-8', false],
        ['/', '*', 'br', 'index.html', 'text/html; charset=utf-8', false],
        ['/', 'identity', undefined, 'index.html', 'text/html; charset=utf-8', false],
        [`/${wasm}`, 'gzip, br', 'br', wasm, 'application/wasm', true],
        [`/${code}`, 'gzip', 'gzip', code, 'text/javascript; charset=utf-8', true],
        // A face is compressed already: as it is, whatever the browser takes.
        [`/${face}`, 'br, gzip', undefined, face, 'font/woff2', true],
        ['/Sounds/Star%20Wars.opus', 'br', undefined, 'Sounds/Star Wars.opus', 'audio/ogg', false],
        ['/sw.js', 'br', 'br', 'sw.js', 'text/javascript; charset=utf-8', false],
        ['/quorvane.webmanifest', 'gzip', 'gzip', 'quorvane.webmanifest', 'application/manifest+json', false],
        ['/icons/icon-192.png', 'br', undefined, 'icons/icon-192.png', 'image/png', false],
    ];
    for (const [url, accept, encoding, file, type, forever] of cases) {
        const what = `${url} (Accept-Encoding: ${accept})`;
        const r = await request(local.origin, url, accept === undefined ? {} : { 'Accept-Encoding': accept });
        equal(r.status, 200, `${what}: the status`);
        equal(r.headers['content-encoding'], encoding, `${what}: the encoding`);
        equal(r.headers['content-type'], type, `${what}: the type`);
        equal(r.headers['cache-control'], forever ? FOREVER : 'no-cache', `${what}: the caching`);
        const copies = fs.existsSync(path.join(site, `${file}.br`)) || fs.existsSync(path.join(site, `${file}.gz`));
        equal(r.headers.vary, copies ? 'Accept-Encoding' : undefined, `${what}: Vary`);
        equal(Number(r.headers['content-length']), r.body.length, `${what}: the length`);
        check(decoded(r).equals(fs.readFileSync(path.join(site, file))), `${what}: the bytes are not the file's`);
    }
});

await step('the server: 304 for what the browser has, 404 for what is missing or outside the site', async () => {
    const first = await request(local.origin, '/', { 'Accept-Encoding': 'br' });
    check(first.headers.etag && first.headers['last-modified'], 'no ETag or Last-Modified');
    const cases = [
        // headers, status
        [{ 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag }, 304],
        [{ 'Accept-Encoding': 'br', 'If-None-Match': `W/${first.headers.etag}` }, 304],
        // The same file in another encoding is another entity.
        [{ 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag }, 200],
        [{ 'Accept-Encoding': 'br', 'If-None-Match': '"something else"' }, 200],
        [{ 'Accept-Encoding': 'br', 'If-Modified-Since': first.headers['last-modified'] }, 304],
        [{ 'Accept-Encoding': 'br', 'If-Modified-Since': 'Thu, 01 Jan 1970 00:00:00 GMT' }, 200],
    ];
    for (const [headers, status] of cases) {
        const r = await request(local.origin, '/', headers);
        equal(r.status, status, `/ with ${JSON.stringify(headers)}`);
        if (status === 304) {
            equal(r.body.length, 0, 'the body of a 304');
            equal(r.headers.etag, first.headers.etag, 'the ETag of a 304');
        }
    }
    // The build folder beside the site holds a staging copy: a path that reached it would be
    // answered with a real page.
    check(fs.existsSync(path.join(site, '../staging/index.html')), 'no staging folder beside the site');
    for (const url of ['/no-such-file.js', '/fonts/', '/fonts', '/../staging/index.html',
                       '/%2e%2e/staging/index.html', '/..%2fstaging%2findex.html', '/fonts/..%2f..%2fstaging/index.html',
                       '/%2E%2E%2F%2E%2E%2F%2E%2E%2F%2E%2E%2F%2E%2E%2F%2E%2E%2Fetc%2Fpasswd', '/index.html%00.png',
                       '/%E0%A4%A']) {
        const r = await request(local.origin, url);
        check(r.status === 404 || r.status === 400, `${url}: status ${r.status}, not 404`);
        check(!r.body.includes('<html') && !r.body.includes('root:'), `${url}: a file came back`);
    }
});

await step('the server: a changed answer of the tests goes uncompressed', async () => {
    const r = await request(local.origin, '/changed/index.html', { 'Accept-Encoding': 'br, gzip' });
    equal(r.status, 200, 'the status');
    equal(r.headers['content-encoding'], undefined, 'the encoding');
    equal(r.body.toString(), '<!doctype html><p>changed', 'the body');
});
local.close();

// The players' server, as ./play --web starts it, in a process of its own.
const serverScript = path.join(here, 'serve-site.mjs');
function startServer(folder, port) {
    const child = spawn(process.execPath, [serverScript, folder, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => { out += d; });
    child.stderr.on('data', (d) => { err += d; });
    const exited = new Promise((resolve) => child.on('exit', (codeOut) => resolve(codeOut)));
    const listening = new Promise((resolve, reject) => {
        const poll = setInterval(() => {
            if (out.includes('Serving')) {
                clearInterval(poll);
                resolve();
            }
        }, 20);
        exited.then((c) => {
            clearInterval(poll);
            reject(new Error(`the server exited (${c}): ${err}`));
        });
    });
    listening.catch(() => {});  // a server refused on purpose is never awaited listening
    return {
        listening, exited, stderr: () => err,
        async stop() {
            child.kill('SIGTERM');
            await exited;
        },
    };
}

async function freePort() {
    const probe = http.createServer();
    await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
    const { port } = probe.address();
    await new Promise((resolve) => probe.close(resolve));
    return port;
}

async function refused(origin) {
    try {
        await request(origin, '/');
        return false;
    } catch (error) {
        return error.code === 'ECONNREFUSED';
    }
}

await step('the server: a port already taken is said so, with a failing exit code', async () => {
    const holder = await serveSite(site);
    const port = new URL(holder.origin).port;
    const second = startServer(site, port);
    const code = await second.exited;
    holder.close();
    equal(code, 1, 'the exit code');
    check(/port \d+ on 127\.0\.0\.1 is taken/.test(second.stderr()), `the message: ${second.stderr()}`);
});

// ---------------------------------------------------------------------------------------------
// Offline, and updated.

const browser = await launchChromium();

// The page under the service worker, once it has fetched (and the worker kept) the title's files
// and those later screens draw.
async function waitForKeeper(page) {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
                                     navigator.serviceWorker.controller.state === 'activated' &&
                                     window.quorvane.fetched() !== '',
                               null, { timeout: 30000 });
}

await step('offline: once visited, the game plays again with its server stopped', async () => {
    const port = await freePort();
    const origin = `http://127.0.0.1:${port}`;
    const server = startServer(site, port);
    await server.listening;
    const context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
    try {
        const page = await context.newPage();
        const warnings = [];
        page.on('console', (m) => {
            if (m.type() === 'error' || m.type() === 'warning') {
                warnings.push(`${m.type()}: ${m.text()}`);
            }
        });
        await page.goto(`${origin}/`);
        await waitForScreen(page, 'frmTitle');
        await waitForKeeper(page);
        equal(warnings.join('\n'), '', 'what the page said on its first visit');

        // Only what the service worker kept: the browser's own cache would hold the hashed
        // names for a year.
        await (await context.newCDPSession(page)).send('Network.clearBrowserCache');
        await server.stop();
        check(await refused(origin), 'the server still answers');
        await page.reload();
        await waitForScreen(page, 'frmTitle');
        await page.click('[data-name="cmdPlay"]');
        await waitForScreen(page, 'frmGameMain');
        const time = await page.evaluate(() => document.querySelector('.client [data-name="lblTime"]').textContent);
        check(/^Time: \d+$/.test(time), `the clock reads "${time}"`);
        const t = Number(time.slice('Time: '.length));
        await page.waitForFunction((n) => document.querySelector('.client [data-name="lblTime"]').textContent
                                          === `Time: ${n - 1}`, t, { timeout: 3000 });
    } finally {
        await context.close();
        await server.stop();
    }
});

await step('updated: a newer site served is taken after a reload or two', async () => {
    // Site A, and site B as a rebuild that changed the page would be: another index.html, its
    // compressed copies and its revision in the service worker.
    const siteA = path.join(work, 'site-a');
    const siteB = path.join(work, 'site-b');
    for (const folder of [siteA, siteB]) {
        fs.rmSync(folder, { recursive: true, force: true });
        fs.cpSync(site, folder, { recursive: true });
    }
    const newer = index.replace('<title>', '<meta name="edition" content="B">\n<title>');
    check(newer !== index, 'index.html has no <title>');
    fs.writeFileSync(path.join(siteB, 'index.html'), newer);
    fs.writeFileSync(path.join(siteB, 'index.html.br'), zlib.brotliCompressSync(newer));
    fs.writeFileSync(path.join(siteB, 'index.html.gz'), zlib.gzipSync(newer));
    const worker = fs.readFileSync(path.join(siteA, 'sw.js'), 'utf8');
    const workerB = worker.replace(/("index\.html":")[0-9a-f]+"/, '$1b00000000000000b"');
    check(workerB !== worker, 'sw.js keeps no revision of index.html');
    fs.writeFileSync(path.join(siteB, 'sw.js'), workerB);
    fs.rmSync(path.join(siteB, 'sw.js.br'), { force: true });
    fs.rmSync(path.join(siteB, 'sw.js.gz'), { force: true });

    const port = await freePort();
    const origin = `http://127.0.0.1:${port}`;
    let server = startServer(siteA, port);
    await server.listening;
    const context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
    try {
        const page = await context.newPage();
        const edition = () => page.evaluate(() => document.querySelector('meta[name="edition"]')?.content || 'A');
        await page.goto(`${origin}/`);
        await waitForScreen(page, 'frmTitle');
        await waitForKeeper(page);
        await server.stop();
        server = startServer(siteB, port);
        await server.listening;

        // The page counts the service workers that take it over, from its first line on.
        await context.addInitScript(() => {
            window.takenOver = 0;
            navigator.serviceWorker.addEventListener('controllerchange', () => { window.takenOver++; });
        });
        const seen = [];
        for (let reload = 0; reload < 3 && seen.at(-1) !== 'B'; reload++) {
            await page.reload();
            await waitForScreen(page, 'frmTitle');
            seen.push(await edition());
            if (seen.at(-1) !== 'B') {
                // The browser asks for the service worker anew after a navigation, in the
                // background; the newer one takes the page over once it has kept the newer site.
                await page.waitForFunction(() => window.takenOver > 0, null, { timeout: 30000 })
                    .catch(() => {});
            }
        }
        equal(seen[0], 'A', `the first reload, from the kept site (reloads saw ${seen})`);
        equal(seen.at(-1), 'B', `the newer site after ${seen.length} reloads (${seen})`);
        console.log(`    the newer site showed on reload ${seen.length}`);
    } finally {
        await context.close();
        await server.stop();
    }
});

// ---------------------------------------------------------------------------------------------
// The loading picture: the title's own background, where the title keeps it.

await step('the picture shown while the code comes is the title\'s background, and stays where it is', async () => {
    const local = await serveSite(site);
    const cases = [
        // viewport, device pixels to a CSS pixel, a phone's touch screen
        [{ width: 1280, height: 1024 }, 1, false],
        [{ width: 800, height: 600 }, 1, false],
        [{ width: 1920, height: 1080 }, 2, false],
        [{ width: 823, height: 412 }, 1.75, true],
        [{ width: 412, height: 823 }, 1.75, true],
    ];
    try {
        for (const [viewport, deviceScaleFactor, touch] of cases) {
            const what = `${viewport.width}x${viewport.height} at ${deviceScaleFactor}x${touch ? ', touch' : ''}`;
            const context = await browser.newContext({ viewport, deviceScaleFactor, isMobile: touch, hasTouch: touch });
            try {
                const page = await context.newPage();
                let release;
                const held = new Promise((resolve) => {
                    release = resolve;
                });
                // The game's code waits until the loading picture has been measured.
                await page.route(/quorvane\.[0-9a-f]+\.wasm$/, async (route) => {
                    await held;
                    await route.continue();
                });
                // The largest paint, as the browser reports it.
                await page.addInitScript(() => {
                    window.largestPaints = [];
                    new PerformanceObserver((list) => window.largestPaints.push(...list.getEntries()))
                        .observe({ type: 'largest-contentful-paint', buffered: true });
                });
                await page.goto(`${local.origin}/`);
                await page.waitForFunction(() => {
                    const image = document.querySelector('#loading img');
                    return image && image.complete && image.naturalWidth > 0;
                });
                // Drawn, as the browser reports its largest paint.
                await page.waitForFunction(() => window.largestPaints.some((e) => e.element && e.element.tagName === 'IMG'));
                const before = await page.evaluate(() => {
                    const image = document.querySelector('#loading img');
                    image.loadingPicture = true;
                    window.codeReleased = performance.now();
                    const r = image.getBoundingClientRect();
                    return { x: r.x, y: r.y, w: r.width, h: r.height, url: image.currentSrc };
                });
                check(!(await page.evaluate(() => document.body.dataset.screen)), `${what}: the title came before the code`);
                release();
                await waitForScreen(page, 'frmTitle');
                const after = await page.evaluate(() => {
                    const image = document.querySelector('.client > .background');
                    const r = image.getBoundingClientRect();
                    return { same: image.loadingPicture === true, x: r.x, y: r.y, w: r.width, h: r.height,
                             url: image.currentSrc, loading: document.getElementById('loading') !== null,
                             turned: document.getElementById('turn') !== null };
                });
                check(after.same, `${what}: the title's background is another element than the loading picture`);
                check(!after.loading, `${what}: the loading block is still there`);
                // The same box, to the 32nd of a pixel (the browser lays out in 64ths).
                const moved = ['x', 'y', 'w', 'h'].filter((k) => Math.abs(after[k] - before[k]) > 1 / 32);
                check(moved.length === 0, `${what}: the picture moved or resized when the code came: `
                    + `${JSON.stringify(before)} -> ${JSON.stringify(after)}`);
                equal(after.url, before.url, `${what}: the rendition`);
                const late = await page.evaluate(() => window.largestPaints
                    .filter((e) => e.startTime > window.codeReleased).map((e) => `${e.element && e.element.tagName} ${e.size}`));
                check(late.length === 0, `${what}: a larger paint after the code came: ${late}`);
            } finally {
                await context.close();
            }
        }
    } finally {
        local.close();
    }
});

// ---------------------------------------------------------------------------------------------
// A first visit: what the server sends, counted at the server.

// The players' server with a log of every request: its path and the bytes sent for it.
async function countingServer(folder) {
    const handler = siteHandler(folder);
    const log = [];
    let last = Date.now();
    const server = http.createServer((req, res) => {
        const entry = { path: decodeURIComponent(new URL(req.url, 'http://localhost').pathname), status: 0, bytes: 0 };
        log.push(entry);
        last = Date.now();
        const write = res.write.bind(res);
        const end = res.end.bind(res);
        res.write = (chunk, ...rest) => {
            entry.bytes += chunk ? Buffer.byteLength(chunk) : 0;
            last = Date.now();
            return write(chunk, ...rest);
        };
        res.end = (chunk, ...rest) => {
            entry.bytes += chunk && typeof chunk !== 'function' ? Buffer.byteLength(chunk) : 0;
            entry.status = res.statusCode;
            last = Date.now();
            return end(chunk, ...rest);
        };
        handler(req, res);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        origin: `http://127.0.0.1:${server.address().port}`,
        log,
        // Until nothing has been asked for `quiet` ms.
        async settle(quiet = 4000, timeout = 60000) {
            const end = Date.now() + timeout;
            while (Date.now() - last < quiet) {
                check(Date.now() < end, 'the page never went quiet');
                await new Promise((resolve) => setTimeout(resolve, 250));
            }
        },
        async stop() {
            server.closeAllConnections();
            await new Promise((resolve) => server.close(resolve));
        },
    };
}

const FIRST_VISIT_BYTES = 1.5e6;
const TRACKS = ['BackGroundMusic', 'SNM', 'SNM2', 'Star Wars'];
const kindOf = (p) => (/\.(opus|wav)$/.test(p) && TRACKS.some((t) => p === `/Sounds/${t}${path.extname(p)}`) ? 'tracks'
    : /^\/Sounds\//.test(p) ? 'short sounds' : /^\/Pictures\//.test(p) ? 'run-time pictures'
        : /^\/builtin\//.test(p) ? 'built-in pictures' : /\.wasm$/.test(p) ? 'code' : /\.js$/.test(p) && p !== '/sw.js' ? 'code'
            : p === '/sw.js' ? 'service worker' : /^\/fonts\//.test(p) ? 'faces' : 'page');

// What the log says, by kind of file: requests and bytes.
function tally(log) {
    const kinds = {};
    for (const { path: p, bytes } of log) {
        const kind = kindOf(p);
        kinds[kind] = kinds[kind] || { requests: 0, bytes: 0 };
        kinds[kind].requests++;
        kinds[kind].bytes += bytes;
    }
    const total = log.reduce((n, e) => n + e.bytes, 0);
    return { kinds, total, text: `${log.length} requests, ${(total / 1e6).toFixed(2)} MB (`
        + `${Object.entries(kinds).map(([k, v]) => `${k} ${v.requests}/${Math.round(v.bytes / 1024)} KiB`).join(', ')})` };
}

function fetchedOnce(log, when) {
    const seen = new Map();
    for (const { path: p } of log) {
        seen.set(p, (seen.get(p) || 0) + 1);
    }
    const twice = [...seen].filter(([, n]) => n > 1).map(([p, n]) => `${p} x${n}`);
    check(twice.length === 0, `${when}: fetched more than once: ${twice.join(', ')}`);
    const failed = log.filter((e) => e.status !== 200).map((e) => `${e.path} ${e.status}`);
    check(failed.length === 0, `${when}: answered other than 200: ${failed.join(', ')}`);
}

// One rendition of each picture and one format of each track.
function oneOfEach(log, when) {
    const stems = new Map();
    for (const { path: p } of log) {
        if (/^\/(builtin|Sounds)\/.*\.(png|jpe?g|webp|avif|opus|wav)$/.test(p)) {
            const stem = p.replace(/(@\d+x)?\.[a-z]+$/, '');
            stems.set(stem, [...(stems.get(stem) || []), p]);
        }
    }
    const many = [...stems.values()].filter((files) => files.length > 1);
    check(many.length === 0, `${when}: more than one rendition of ${many.map((f) => f.join(' and ')).join('; ')}`);
}

// The page believes this browser plays no Opus, as one that cannot would (Safari long could not).
const refuseOpus = () => {
    const can = HTMLMediaElement.prototype.canPlayType;
    HTMLMediaElement.prototype.canPlayType = function canPlayType(type) {
        return /opus/i.test(type) ? '' : can.call(this, type);
    };
};

async function press(page, keys) {
    const parts = keys.split('+');
    const key = parts.pop();
    for (const modifier of parts) {
        await page.keyboard.down(modifier);
    }
    await page.keyboard.press(key);
    for (const modifier of parts.reverse()) {
        await page.keyboard.up(modifier);
    }
}

async function backToTitle(page) {
    await press(page, 'Alt+m');
    await page.keyboard.press('Enter');  // Back to Title, the first item
    await waitForScreen(page, 'frmTitle');
}

async function password(page, word) {
    await press(page, 'Alt+m');
    await page.keyboard.press('Enter');  // Password, the first enabled item
    await until(page, () => document.querySelector('dialog[open]') !== null);
    await page.keyboard.type(word);
    await page.keyboard.press('Enter');
    await until(page, () => !document.querySelector('dialog[open]'));
}

// Plays in the page what must play offline: the title, a round under way, the history pages,
// and a track a password starts.
async function playWhatIsKept(page, format) {
    await waitForScreen(page, 'frmTitle');
    await page.click('[data-name="cmdPlay"]');
    await waitForScreen(page, 'frmGameMain');
    const t = Number((await page.evaluate(() => document.querySelector('.client [data-name="lblTime"]').textContent))
        .replace('Time: ', ''));
    await page.waitForFunction((n) => document.querySelector('.client [data-name="lblTime"]').textContent
                                      === `Time: ${n - 1}`, t, { timeout: 3000 });
    await backToTitle(page);
    await page.click('[data-name="cmdSkip"]');
    for (const [name, next] of [['frmInfo', 'cmdForward'], ['frmInfo2', 'cmdForward'], ['frmInfo3', 'cmdForward'],
                                ['frmInfo4', 'cmdTitle']]) {
        await waitForScreen(page, name);
        if (name !== 'frmInfo3') {  // the photograph of each page but the third, kept for offline play
            await until(page, () => {
                const photo = document.querySelector('.client canvas[data-name="Image1"]');
                return photo !== null && photo.width > 0;
            }, null, { timeout: 5000 }).catch(() => check(false, `${name}: its photograph was not drawn offline`));
        }
        await page.click(`[data-name="${next}"]`);
    }
    await waitForScreen(page, 'frmTitle');
    const before = await page.evaluate(() => window.quorvane.trace.filter((m) => m.name === 'music').length);
    await password(page, 'tuneswap');
    // Started: the media element's play() has settled playing, from the file in this format.
    await until(page, (n) => window.quorvane.audio().music === 'Sounds/SNM.wav'
                             && window.quorvane.trace.filter((m) => m.name === 'music').length > n, before,
                { timeout: 10000 });
    const playing = await page.evaluate(() => performance.getEntriesByType('resource')
        .map((e) => new URL(e.name).pathname).filter((p) => /\/SNM\.(opus|wav)$/.test(p)));
    check(playing.every((p) => p.endsWith(format)), `the password's track came as ${playing}, not ${format}`);
}

for (const [opus, format] of [[true, '.opus'], [false, '.wav']]) {
    const browserPlays = opus ? 'with Opus' : 'with Opus refused';
    await step(`first visit ${browserPlays}: each file once, in this browser's formats; offline after one round`, async () => {
        const server = await countingServer(site);
        const context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
        if (!opus) {
            await context.addInitScript(refuseOpus);
        }
        try {
            const page = await context.newPage();
            const warnings = [];
            page.on('console', (m) => {
                if (m.type() === 'error' || m.type() === 'warning') {
                    warnings.push(`${m.type()}: ${m.text()}`);
                }
            });
            await page.goto(`${server.origin}/?trace`);
            await waitForScreen(page, 'frmTitle');
            await waitForKeeper(page);
            await server.settle();

            // No tap: the title, its track and what the round will need; nothing twice.
            const noTap = [...server.log];
            console.log(`    no tap, ${browserPlays}: ${tally(noTap).text}`);
            fetchedOnce(noTap, 'with no tap');
            oneOfEach(noTap, 'with no tap');
            const tracks = noTap.filter((e) => kindOf(e.path) === 'tracks').map((e) => e.path);
            equal(tracks.join(), `/Sounds/BackGroundMusic${format}`, 'the tracks fetched with no tap');
            if (opus) {
                check(tally(noTap).total <= FIRST_VISIT_BYTES,
                      `a first visit with no tap took ${tally(noTap).total} bytes, over ${FIRST_VISIT_BYTES}`);
            }
            // Everything fetched is kept, the page and its code included.
            const kept = await page.evaluate(async () => (await (await caches.open('quorvane-site')).keys())
                .map((r) => decodeURIComponent(new URL(r.url).pathname)));
            const unkept = noTap.map((e) => e.path).filter((p) => p !== '/sw.js' && !kept.includes(p === '/' ? '/index.html' : p));
            check(unkept.length === 0, `fetched but not kept for offline play: ${unkept.join(', ')}`);

            // One round: the tracks a password can start come in the background.
            await page.click('[data-name="cmdPlay"]');
            await waitForScreen(page, 'frmGameMain');
            await backToTitle(page);  // before the gang ends the round
            await server.settle();
            console.log(`    after one round, ${browserPlays}: ${tally(server.log).text}`);
            fetchedOnce(server.log, 'after one round');
            oneOfEach(server.log, 'after one round');
            const allTracks = server.log.filter((e) => kindOf(e.path) === 'tracks').map((e) => e.path).sort();
            equal(allTracks.join(), TRACKS.map((t) => `/Sounds/${t}${format}`).sort().join(), 'the tracks after one round');
            equal(warnings.join('\n'), '', 'what the page said');

            // Offline: only what the service worker kept.
            await server.stop();
            await (await context.newCDPSession(page)).send('Network.clearBrowserCache');
            await page.reload();
            await playWhatIsKept(page, format);
        } finally {
            await context.close();
            await server.stop();
        }
    });
}

await browser.close();
finish();

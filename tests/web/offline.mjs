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
import { FOREVER } from './serve-site.mjs';
import { check, finish, step, waitForScreen } from './steps.mjs';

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
    const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    check(!/url:"[^"]*\.(br|gz)"/.test(worker), 'the service worker keeps compressed copies');
    check(worker.includes(`url:"${wasm}",revision:null`), `the service worker does not keep ${wasm} as hashed`);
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

// The page under the service worker, once it has kept the whole site.
async function waitForKeeper(page) {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null &&
                                     navigator.serviceWorker.controller.state === 'activated',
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
    const workerB = worker.replace(/(url:"index\.html",revision:")[0-9a-f]+"/, '$1b0000000000000000000000000000b"');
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

await browser.close();
finish();

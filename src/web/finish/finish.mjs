// Finishes the browser edition's site: lays the finished folder anew from the staging folder the
// build fills, so that it is the same whatever was there before, with
//   - the page's modules bundled into one small main.js (esbuild);
//   - content-hashed names (name.<hash>.ext) for the game's code and the faces, which change only
//     with a build: a browser keeps them for a year and asks again only for a new name;
//   - the installed app's manifest (quorvane.webmanifest) and its icons, drawn from the game's
//     own icon;
//   - a service worker (sw.js, from keeper.js) that keeps what the page fetches for the next
//     visit, so that the game plays without a network, and takes a newer site as soon as one is
//     served;
//   - a Brotli and a gzip copy beside every file that gains from one, for servers that send
//     them as they are (scripts/serve-site.mjs).
// Every reference stays relative: the site works the same from any static host and sub-path.
//
// Usage: node finish.mjs --staging DIR --site DIR --tools DIR --cache DIR [--rsvg PROGRAM]
//   --tools  the folder where esbuild is installed (npm ci of this folder's lockfile)
//   --cache  compressed copies kept by content, so that a rebuild compresses only what changed

import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import util from 'node:util';
import zlib from 'node:zlib';

const options = { rsvg: 'rsvg-convert' };
for (let i = 2; i < process.argv.length; i += 2) {
    const key = process.argv[i].replace(/^--/, '');
    if (!['staging', 'site', 'tools', 'cache', 'rsvg'].includes(key) || i + 1 >= process.argv.length) {
        console.error('usage: finish.mjs --staging DIR --site DIR --tools DIR --cache DIR [--rsvg PROGRAM]');
        process.exit(2);
    }
    options[key] = process.argv[i + 1];
}
for (const required of ['staging', 'site', 'tools', 'cache']) {
    if (!options[required]) {
        console.error(`finish.mjs: --${required} is missing`);
        process.exit(2);
    }
}

const staging = path.resolve(options.staging);
const finished = path.resolve(options.site);
const work = `${finished}.new`;

// The game's look on the player's home screen.
const BACKGROUND = '#3a3632';
const THEME = '#3a3632';
const DESCRIPTION = "A 1920s shooting gallery with a history lesson attached: survive a gang's ambush "
    + "on a street for 90 seconds, then read the gang boss's story.";

// Files whose bytes the server may send compressed.
const COMPRESSIBLE = /\.(html|js|mjs|css|json|wasm|svg|webmanifest|wav|bmp|txt)$/i;
// Files whose references to the hashed names are rewritten.
const REFERRING = /\.(html|js|mjs|css)$/i;

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const posix = (p) => p.split(path.sep).join('/');

function filesUnder(dir, base = dir) {
    const out = [];
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
        const full = path.join(dir, entry.name);
        if (entry.isDirectory()) {
            out.push(...filesUnder(full, base));
        } else if (entry.isFile()) {
            out.push(posix(path.relative(base, full)));
        }
    }
    return out.sort();
}

// ---------------------------------------------------------------------------------------------
// A fresh copy of the staging folder.

fs.rmSync(work, { recursive: true, force: true });
fs.cpSync(staging, work, { recursive: true, preserveTimestamps: true });
const at = (name) => path.join(work, name);

// ---------------------------------------------------------------------------------------------
// The icons and the web app manifest.

// The icon drawn at `size` on the game's background with `padding` of it left around, or as it
// is (round, on nothing) without a background.
function drawIcon(size, out, { background = null, inner = 1 } = {}) {
    let svg = fs.readFileSync(at('builtin/icon.svg'));
    if (background) {
        const side = size * inner;
        const offset = (size - side) / 2;
        svg = Buffer.from(`<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" `
            + `viewBox="0 0 ${size} ${size}"><rect width="${size}" height="${size}" fill="${background}"/>`
            + `<image x="${offset}" y="${offset}" width="${side}" height="${side}" `
            + `href="data:image/svg+xml;base64,${svg.toString('base64')}"/></svg>`);
    }
    const png = execFileSync(options.rsvg, ['--width', String(size), '--height', String(size), '--format', 'png'],
                             { input: svg, maxBuffer: 64 << 20 });
    fs.mkdirSync(path.dirname(at(out)), { recursive: true });
    fs.writeFileSync(at(out), png);
}

drawIcon(192, 'icons/icon-192.png');
drawIcon(512, 'icons/icon-512.png');
// A maskable icon keeps what matters within the middle 80% circle: the round icon is drawn a
// little smaller, on the background a launcher may crop to any shape.
drawIcon(512, 'icons/icon-maskable-512.png', { background: BACKGROUND, inner: 0.78 });
// iOS fills anything transparent with black and rounds the corners itself.
drawIcon(180, 'icons/apple-touch-icon.png', { background: BACKGROUND, inner: 0.86 });

const webManifest = {
    name: "Vescarro's Quorvane",
    short_name: 'Quorvane',
    description: DESCRIPTION,
    start_url: '.',
    scope: '.',
    display: 'fullscreen',
    orientation: 'landscape',
    background_color: BACKGROUND,
    theme_color: THEME,
    icons: [
        { src: 'icons/icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
        { src: 'icons/icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
        { src: 'icons/icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
    ],
};
fs.writeFileSync(at('quorvane.webmanifest'), `${JSON.stringify(webManifest, null, 2)}\n`);

// ---------------------------------------------------------------------------------------------
// The page's modules as one small file: on a slow network every request costs a round trip.

const require = createRequire(path.join(path.resolve(options.tools), 'package.json'));
const { buildSync } = require('esbuild');
const pageModules = filesUnder(work).filter((f) => /^[^/]+\.js$/.test(f) && f !== 'quorvane.js');
buildSync({
    entryPoints: [at('main.js')],
    bundle: true,
    format: 'esm',
    minify: true,
    target: ['es2020'],
    outfile: at('main.js'),
    allowOverwrite: true,
    logLevel: 'warning',
});
for (const module of pageModules.filter((f) => f !== 'main.js')) {
    fs.rmSync(at(module));
}
// What index.html fetched ahead of main.js's imports is in main.js now.
const page = fs.readFileSync(at('index.html'), 'utf8');
fs.writeFileSync(at('index.html'), page
    .replace(/^<!-- The modules main\.js imports[^\n]*-->\n/m, '')
    .replace(/^<link rel="modulepreload"[^>]*>\n/gm, ''));

// ---------------------------------------------------------------------------------------------
// Hashed names. The game's code after its WebAssembly, since quorvane.js names the .wasm.

const textFiles = () => filesUnder(work).filter((f) => REFERRING.test(f));

// Replaces every quoted or url()-ed reference to `from` (a path in the site) by `to`, written
// relative to each referring file's folder.
function rewriteReferences(from, to) {
    for (const file of textFiles()) {
        const dir = path.posix.dirname(file);
        const relFrom = path.posix.relative(dir, from);
        const relTo = path.posix.relative(dir, to);
        const escaped = relFrom.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
        const pattern = new RegExp(`(["'(\`])(\\./)?${escaped}(?=[?#"'\`)])`, 'g');
        const text = fs.readFileSync(at(file), 'utf8');
        const next = text.replace(pattern, (_, quote, dot) => `${quote}${dot || ''}${relTo}`);
        if (next !== text) {
            fs.writeFileSync(at(file), next);
        }
    }
}

const hashedNames = {};
function hashName(name) {
    const bytes = fs.readFileSync(at(name));
    const ext = path.posix.extname(name);
    const hashed = `${name.slice(0, -ext.length)}.${sha256(bytes).slice(0, 10)}${ext}`;
    fs.renameSync(at(name), at(hashed));
    rewriteReferences(name, hashed);
    hashedNames[name] = hashed;
}

for (const font of filesUnder(work).filter((f) => /^fonts\/[^/]+\.woff2$/.test(f))) {
    hashName(font);
}
hashName('quorvane.wasm');
hashName('quorvane.js');
hashName('main.js');

// ---------------------------------------------------------------------------------------------
// The service worker.

// Every file of the site the game may use, with its revision (its bytes' hash): the worker keeps
// those the page fetches (keeper.js), and a newer site's worker knows which of them changed.
const keepable = filesUnder(work).filter((f) => !/\.(br|gz)$/.test(f) && f !== 'sw.js');
const revisions = Object.fromEntries(keepable.map((f) => [f, sha256(fs.readFileSync(at(f))).slice(0, 16)]));
const keeper = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), 'keeper.js'), 'utf8');
const filled = keeper.replace(/^const FILES = \{\};[^\n]*$/m,
                              () => `const FILES = ${JSON.stringify(revisions)};`);
if (filled === keeper) {
    throw new Error('keeper.js has no FILES line to fill');
}
fs.writeFileSync(at('sw.js'), filled);
const count = keepable.length;
const size = keepable.reduce((n, f) => n + fs.statSync(at(f)).size, 0);

// ---------------------------------------------------------------------------------------------
// Precompressed copies, each kept only where it saves at least a twentieth of the bytes.

const cache = path.resolve(options.cache);
fs.mkdirSync(cache, { recursive: true });
const brotli = util.promisify(zlib.brotliCompress);
const gzip = util.promisify(zlib.gzip);
async function compressed(bytes, kind) {
    const key = path.join(cache, `${sha256(bytes)}.${kind}`);
    if (fs.existsSync(key)) {
        return fs.readFileSync(key);
    }
    const out = kind === 'br'
        ? await brotli(bytes, {
            params: {
                // The tracks as WAV (3-4 MB each, for browsers without Opus) at quality 10:
                // 13 s a track instead of 24, for 0.2 % more bytes.
                [zlib.constants.BROTLI_PARAM_QUALITY]:
                    bytes.length > 1024 * 1024 ? 10 : zlib.constants.BROTLI_MAX_QUALITY,
                [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
                [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
            },
        })
        : await gzip(bytes, { level: zlib.constants.Z_BEST_COMPRESSION });
    fs.writeFileSync(`${key}.tmp`, out);
    fs.renameSync(`${key}.tmp`, key);
    return out;
}

// Every file at once: Node compresses on its worker threads, one a core, the largest files
// (the tracks as WAV) first so that none is left alone at the end.
let before = 0;
let after = 0;
const toCompress = filesUnder(work).filter((f) => COMPRESSIBLE.test(f))
    .map((file) => ({ file, size: fs.statSync(at(file)).size }))
    .sort((a, b) => b.size - a.size);
await Promise.all(toCompress.flatMap(({ file }) => [['br', '.br'], ['gzip', '.gz']].map(async ([kind, ext]) => {
    const bytes = fs.readFileSync(at(file));
    const out = await compressed(bytes, kind);
    if (out.length <= bytes.length * 0.95) {
        fs.writeFileSync(at(file + ext), out);
        if (kind === 'br') {
            before += bytes.length;
            after += out.length;
        }
    }
})));

// ---------------------------------------------------------------------------------------------
// The finished folder, in one step.

fs.rmSync(finished, { recursive: true, force: true });
fs.renameSync(work, finished);
const kib = (n) => `${Math.round(n / 1024)} KiB`;
console.log(`finished ${finished}: ${Object.keys(hashedNames).length} hashed names, `
    + `${count} files (${kib(size)}) that can be kept for offline play, Brotli ${kib(before)} -> ${kib(after)}`);

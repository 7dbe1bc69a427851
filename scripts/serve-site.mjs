#!/usr/bin/env node
// Serves the browser edition's finished site (build/web/site) on 127.0.0.1 the way we would like
// any host to serve it: the Brotli or gzip copy the build left beside a file when the browser
// takes it, a year in the browser's cache for the hashed names (name.<hash>.ext, which change
// with every build) and a question to the server every time for the rest, answered "not
// modified" when nothing changed. Node's own modules only. The tests and the bench serve the
// site through the same handler (tests/web/site.mjs), so that they see what players get.
//
// Usage: node scripts/serve-site.mjs SITE [PORT]   (port 8000 by default, 0 for any free one)

import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm',
    '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.bmp': 'image/bmp',
    '.gif': 'image/gif', '.webp': 'image/webp', '.avif': 'image/avif', '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon', '.wav': 'audio/wav', '.opus': 'audio/ogg', '.ogg': 'audio/ogg',
    '.mp3': 'audio/mpeg', '.woff2': 'font/woff2', '.woff': 'font/woff', '.ttf': 'font/ttf',
    '.otf': 'font/otf', '.txt': 'text/plain; charset=utf-8',
};

// The names the build gives the files that change only with a build (src/web/finish/finish.mjs).
export const HASHED = /\.[0-9a-f]{8,}\.[a-z0-9]+$/;
export const FOREVER = 'public, max-age=31536000, immutable';

// The copies the build may leave beside a file, best first.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The encodings the request accepts (q above 0), from its Accept-Encoding.
function acceptedEncodings(header) {
    const accepted = new Set();
    const refused = new Set();
    for (const part of String(header || '').split(',')) {
        const [name, ...params] = part.trim().toLowerCase().split(';');
        if (!name) {
            continue;
        }
        const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
        (q && Number(q.slice(2)) === 0 ? refused : accepted).add(name);
    }
    if (accepted.has('*')) {
        for (const [name] of ENCODINGS) {
            if (!refused.has(name)) {
                accepted.add(name);
            }
        }
    }
    return accepted;
}

// A file's ETag from its bytes, worked out once for each version of the file.
const tags = new Map();
function etagOf(file, stat, suffix) {
    const key = `${file}\0${stat.size}\0${stat.mtimeMs}`;
    let tag = tags.get(key);
    if (!tag) {
        tag = `"${crypto.createHash('sha1').update(fs.readFileSync(file)).digest('base64url').slice(0, 22)}${suffix}"`;
        tags.set(key, tag);
    }
    return tag;
}

function notModified(request, etag, mtime) {
    const match = request.headers['if-none-match'];
    if (match !== undefined) {
        return match.split(',').some((t) => {
            t = t.trim();
            return t === '*' || t.replace(/^W\//, '') === etag;
        });
    }
    const since = Date.parse(request.headers['if-modified-since'] || '');
    return !Number.isNaN(since) && Math.floor(mtime.getTime() / 1000) * 1000 <= since;
}

function plain(response, status, text, headers = {}) {
    response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-cache', ...headers });
    response.end(text);
}

const isFile = (file) => {
    const stat = fs.statSync(file, { throwIfNoEntry: false });
    return stat && stat.isFile() ? stat : null;
};

// The request handler for the site in `site`. `pages` are extra pages by path; `answer(url)`
// may serve another path of the site, or the site's bytes changed by its `rewrite(body)`, sent
// as they come out (never compressed, never cached).
export function siteHandler(site, { pages = {}, answer = null } = {}) {
    const root = path.resolve(site);
    return (request, response) => {
        if (request.method !== 'GET' && request.method !== 'HEAD') {
            plain(response, 405, 'Method not allowed\n', { Allow: 'GET, HEAD' });
            return;
        }
        let url;
        try {
            url = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        } catch {
            plain(response, 400, 'Bad request\n');
            return;
        }
        if (Object.hasOwn(pages, url)) {
            response.writeHead(200, { 'Content-Type': TYPES['.html'], 'Cache-Control': 'no-cache' });
            response.end(request.method === 'HEAD' ? undefined : pages[url]);
            return;
        }
        let rewrite = null;
        if (answer) {
            ({ url, rewrite } = answer(url));
        }
        if (url.endsWith('/')) {
            url += 'index.html';
        }
        // Nothing outside the site, whatever the path says: ".." and its encoded forms are
        // resolved before the check, and a NUL never names a file.
        const file = path.join(root, path.posix.normalize(url));
        const stat = !url.includes('\0') && file.startsWith(root + path.sep) ? isFile(file) : null;
        if (!stat) {
            plain(response, 404, 'Not found\n');
            return;
        }
        const type = TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
        if (rewrite) {
            const body = rewrite(fs.readFileSync(file));
            response.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-store' });
            response.end(request.method === 'HEAD' ? undefined : body);
            return;
        }

        const headers = {
            'Content-Type': type,
            'Cache-Control': HASHED.test(path.basename(file)) ? FOREVER : 'no-cache',
        };
        const copies = ENCODINGS.map(([name, ext]) => [name, ext, isFile(file + ext)]).filter(([, , s]) => s);
        let sent = file;
        let sentStat = stat;
        let suffix = '';
        if (copies.length > 0) {
            headers.Vary = 'Accept-Encoding';
            const accepted = acceptedEncodings(request.headers['accept-encoding']);
            const copy = copies.find(([name]) => accepted.has(name));
            if (copy) {
                const [name, ext, copyStat] = copy;
                headers['Content-Encoding'] = name;
                sent = file + ext;
                sentStat = copyStat;
                suffix = `-${name}`;
            }
        }
        headers.ETag = etagOf(sent, sentStat, suffix);
        headers['Last-Modified'] = stat.mtime.toUTCString();
        if (notModified(request, headers.ETag, stat.mtime)) {
            delete headers['Content-Type'];
            delete headers['Content-Encoding'];
            response.writeHead(304, headers);
            response.end();
            return;
        }
        headers['Content-Length'] = sentStat.size;
        response.writeHead(200, headers);
        if (request.method === 'HEAD') {
            response.end();
            return;
        }
        fs.createReadStream(sent).on('error', () => response.destroy()).pipe(response);
    };
}

// Serves `site` on 127.0.0.1:`port`; resolves to the server once it listens.
export function serve(site, port, options = {}) {
    const server = http.createServer(siteHandler(site, options));
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => {
            server.off('error', reject);
            resolve(server);
        });
    });
}

async function main() {
    const [site, portText = '8000'] = process.argv.slice(2);
    if (!site || !/^\d+$/.test(portText) || Number(portText) > 65535) {
        console.error('usage: serve-site.mjs SITE [PORT]');
        process.exit(2);
    }
    if (!isFile(path.join(site, 'index.html'))) {
        console.error(`serve-site: ${site} holds no site (no index.html): build it with scripts/web.sh`);
        process.exit(2);
    }
    const port = Number(portText);
    let server;
    try {
        server = await serve(site, port);
    } catch (error) {
        if (error.code === 'EADDRINUSE') {
            console.error(`serve-site: port ${port} on 127.0.0.1 is taken by another program: stop it, `
                + 'or pick another port (./play --web PORT)');
        } else {
            console.error(`serve-site: cannot serve on 127.0.0.1:${port}: ${error.message}`);
        }
        process.exit(1);
    }
    console.log(`Serving Vescarro's Quorvane at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
    for (const signal of ['SIGINT', 'SIGTERM']) {
        process.on(signal, () => process.exit(0));
    }
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
    await main();
}

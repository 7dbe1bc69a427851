// The browser edition's site served as any static web host would serve it, on 127.0.0.1, and
// Debian's Chromium started headless the way this machine lets it run: what the tests and the
// bench share.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
    '.json': 'application/json', '.wasm': 'application/wasm', '.png': 'image/png',
    '.jpg': 'image/jpeg', '.bmp': 'image/bmp', '.svg': 'image/svg+xml', '.wav': 'audio/wav',
    '.opus': 'audio/ogg', '.woff2': 'font/woff2', '.txt': 'text/plain',
};

// Serves `site` at a free port; gives its origin and a way to stop. `pages` are extra pages by
// path; `answer(url, body)` may change what a path of the site serves (null: unchanged).
export async function serveSite(site, { pages = {}, answer = null } = {}) {
    const root = path.resolve(site);
    const server = http.createServer((request, response) => {
        let url = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        if (pages[url]) {
            response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
            response.end(pages[url]);
            return;
        }
        let rewrite = null;
        if (answer) {
            ({ url, rewrite } = answer(url));
        }
        if (url.endsWith('/')) {
            url += 'index.html';
        }
        const file = path.join(root, path.normalize(url));
        if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404).end();
            return;
        }
        let body = fs.readFileSync(file);
        if (rewrite) {
            body = rewrite(body);
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        response.end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}

// Without the background-networking flags Chromium keeps calling out to a closed network.
export function launchChromium() {
    return chromium.launch({
        executablePath: process.env.VQ_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
}

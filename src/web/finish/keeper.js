// The service worker that keeps the game for offline play (sw.js, written by finish.mjs, which
// puts the site's files and their revisions in place of FILES).
//
// It keeps what the page has fetched, and nothing else: the page decides what this browser
// needs and when (a WebP or a PNG, the tracks in Opus or in WAV, a track a password starts only
// once it is wanted), and every file comes over the network once. What the page fetched before
// this worker took it over it hands over by name (the 'keep' message), taken from the browser's
// own cache; what it fetches afterwards passes through here and is kept on its way.
//
// Each kept file carries its revision (its content's hash, or its hashed name): a newer site
// keeps what is unchanged and fetches anew only what changed, and every file once kept is kept
// in its newer revision, so that a game kept for offline play stays whole after an update.

const FILES = {};  // path in the site -> revision
const CACHE = 'quorvane-site';
const REVISION = 'x-quorvane-revision';
const scope = new URL(self.registration.scope);

// A request's file in the site ('index.html' for the site's own address), or null for anything
// that is not one of its files.
function siteFile(url) {
    const at = new URL(url);
    if (at.origin !== scope.origin || !at.pathname.startsWith(scope.pathname)) {
        return null;
    }
    let file = decodeURIComponent(at.pathname.slice(scope.pathname.length));
    if (file === '' || file.endsWith('/')) {
        file += 'index.html';
    }
    return Object.hasOwn(FILES, file) ? file : null;
}

const keyOf = (file) => new URL(file, scope).href;

// The response kept for `file`, as this site's revision of it, or null.
async function kept(cache, file) {
    const response = await cache.match(keyOf(file));
    return response && response.headers.get(REVISION) === FILES[file] ? response : null;
}

async function keep(cache, file, response) {
    const headers = new Headers(response.headers);
    headers.set(REVISION, FILES[file]);
    const body = await response.arrayBuffer();
    const copy = new Response(body, { status: 200, statusText: 'OK', headers });
    await cache.put(keyOf(file), copy.clone());
    return copy;
}

// One fetch of each file at a time, whoever asks (a media element asks for its track in pieces).
const fetching = new Map();

function fetchAndKeep(file, mode) {
    if (!fetching.has(file)) {
        const done = (async () => {
            const cache = await caches.open(CACHE);
            const have = await kept(cache, file);
            if (have) {
                return have;
            }
            const response = await fetch(keyOf(file), { cache: mode, credentials: 'same-origin' });
            if (response.status !== 200 || response.type !== 'basic') {
                return response;  // passed on as it is, never kept
            }
            return keep(cache, file, response);
        })();
        fetching.set(file, done);
        done.finally(() => fetching.delete(file)).catch(() => {});
    }
    return fetching.get(file).then((response) => response.clone());
}

// The part of `response` a Range request asks for ("bytes=a-b", "bytes=a-", "bytes=-n").
async function part(response, range) {
    const match = /^bytes=(\d*)-(\d*)$/.exec(range.trim());
    const body = await response.arrayBuffer();
    const size = body.byteLength;
    let start = 0;
    let end = size - 1;
    if (match && match[1] !== '') {
        start = Number(match[1]);
        end = match[2] !== '' ? Math.min(Number(match[2]), size - 1) : size - 1;
    } else if (match && match[2] !== '') {
        start = Math.max(0, size - Number(match[2]));
    } else if (!match) {
        return new Response(body, { status: 200, headers: response.headers });
    }
    if (start >= size || start > end) {
        return new Response(null, { status: 416, headers: { 'Content-Range': `bytes */${size}` } });
    }
    const headers = new Headers(response.headers);
    headers.set('Content-Range', `bytes ${start}-${end}/${size}`);
    headers.set('Content-Length', String(end - start + 1));
    return new Response(body.slice(start, end + 1), { status: 206, statusText: 'Partial Content', headers });
}

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const file = request.method === 'GET' ? siteFile(request.url) : null;
    if (!file) {
        return;
    }
    event.respondWith((async () => {
        // A file fetched anew even when kept: the page asks so for nothing of the game's.
        let response;
        try {
            response = await fetchAndKeep(file, 'default');
        } catch (error) {
            return Response.error();
        }
        const range = request.headers.get('range');
        return range && response.status === 200 ? part(response, range) : response;
    })());
});

// The files the page fetched before this worker took it over, from the browser's cache (the
// page fetched them a moment ago: nothing comes over the network again). Answers on the
// message's port once they are kept, with the files kept in all.
self.addEventListener('message', (event) => {
    const data = event.data || {};
    if (data.type !== 'keep' || !Array.isArray(data.urls)) {
        return;
    }
    const files = [...new Set(data.urls.map((url) => {
        try {
            return siteFile(new URL(url, scope).href);
        } catch {
            return null;
        }
    }).filter(Boolean))];
    event.waitUntil(Promise.all(files.map((file) => fetchAndKeep(file, 'force-cache').catch(() => null)))
        .then(async () => {
            const cache = await caches.open(CACHE);
            const keys = await cache.keys();
            if (event.ports[0]) {
                event.ports[0].postMessage({ kept: keys.map((k) => new URL(k.url).pathname) });
            }
        }));
});

// A newer site: what was kept is kept in its newer revision, before the newer worker takes
// over; what did not change stays as it is.
self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        for (const request of await cache.keys()) {
            const file = siteFile(request.url);
            const response = await cache.match(request);
            if (!file) {
                await cache.delete(request);  // no longer part of the site
            } else if (response.headers.get(REVISION) !== FILES[file]) {
                await fetchAndKeep(file, 'no-cache').catch(() => {});
            }
        }
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        // What older sites kept under other names.
        for (const name of await caches.keys()) {
            if (name !== CACHE && name.startsWith('workbox-') || name === 'quorvane-tracks') {
                await caches.delete(name);
            }
        }
        await self.clients.claim();
    })());
});

// The copy of the game kept for offline play: the service worker (sw.js, written when the site
// is built) keeps every file the page fetches through it, so that the next visit plays without a
// network, and takes a newer site as soon as one is served. The game plays the same without it.
//
// The worker is asked for once the title is up, so that it never slows the title down. What the
// page fetched before the worker took it over (the page, its code, the title's faces and
// picture) is handed to it by name, and it takes those from the browser's cache: nothing comes
// over the network twice.

const WAIT = 5000;  // ms the page waits for the worker before it fetches on without it
let ready = null;

function warn(error) {
    console.warn(`Vescarro's Quorvane will not be kept for offline play: ${error}`);
}

// Settles once the worker has the page (at once on a later visit), or once it is clear there will
// be none for a while: the page fetches what comes next through it.
export function keepForOffline() {
    if (!ready) {
        ready = (async () => {
            if (!('serviceWorker' in navigator)) {
                return;
            }
            if (!navigator.serviceWorker.controller) {
                const taken = new Promise((resolve) => {
                    navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
                });
                navigator.serviceWorker.register('sw.js').catch(warn);
                await Promise.race([taken, new Promise((resolve) => setTimeout(resolve, WAIT))]);
            }
            await handOver();
        })().catch(warn);
    }
    return ready;
}

// Hands the worker the site's files the page has fetched so far; it keeps those it has not kept
// yet. Settles once they are kept (with the paths it keeps), or at once without a worker.
export function handOver() {
    const worker = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!worker) {
        return Promise.resolve(null);
    }
    const urls = [location.href, ...performance.getEntriesByType('resource').map((entry) => entry.name)]
        .filter((url) => url.startsWith(location.origin));
    return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = (event) => resolve(event.data.kept);
        worker.postMessage({ type: 'keep', urls }, [channel.port2]);
    });
}

// The list of what the page fetched keeps a few hundred entries by default: more than a game
// fetches, but a long session of play again and again could fill it.
if (typeof performance.setResourceTimingBufferSize === 'function') {
    performance.setResourceTimingBufferSize(2000);
}

// Measures the browser edition in Debian's headless Chromium, served from 127.0.0.1, and prints
// the browser edition's rows of ./bench's table. tools/bench/web.sh builds the site and runs this.
//
// Usage: node web-measure.mjs --site DIR [--desktop FIGURES] [--ear DIR]
//   FIGURES: key=value lines that tools/bench/measure.sh writes for the column beside ours.
//   DIR: the rounds played by ear (tools/bench/web.sh): round-N.log each, and round-N.json for
//   each round that came to its end (tests/web/ear.mjs's --result).
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { launchChromium, launchChromiumHeard, serveSite } from './site.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
const site = path.resolve(options.site || 'build/web/site');
const STARTUP_RUNS = Number(process.env.STARTUP_RUNS || 7);
const SCENE_SECONDS = Number(process.env.SCENE_SECONDS || 20);
const HITS = Number(process.env.HITS || 40);

// The buffer the page asks of its short sounds' output (sound.js).
const SHORT_SOUNDS_LATENCY = 0.002;  // s

// The floors: the same browser doing the least a page can do to give the player what the game
// gives on its two busy screens, with the game's own files, each the simplest good way. The title:
// its track decoded once and looped through Web Audio. The street: the gangsters' pictures (as the
// game draws them) swapped in image elements, and the gunshot started through Web Audio, each at
// the rate the game swaps and sounds them in the round measured just before (given in the
// address: swaps and shots a second, the pictures' addresses), through an output with the buffer
// the game asks for (a shot heard within 40 ms needs it) or the browser's 'interactive' one.
function floorPages(track) {
    return {
        '/floor-title.html': `<!doctype html><title>title floor</title><p>music</p><script>
            addEventListener('pointerdown', async () => {
                const context = new AudioContext();
                const bytes = await (await fetch(${JSON.stringify(track)})).arrayBuffer();
                const source = context.createBufferSource();
                source.buffer = await context.decodeAudioData(bytes);
                source.loop = true;
                source.connect(context.destination);
                source.start();
                window.floorSounds = true;
            }, { once: true });
            </script>`,
        '/floor-street.html': `<!doctype html><title>street floor</title><body style="background:#777"><script>
            const asked = new URLSearchParams(location.search);
            const pictures = asked.get('pictures').split('|');
            const boxes = [];
            for (let i = 0; i < Math.min(5, pictures.length); i++) {
                const box = new Image();
                box.dataset.k = i;
                box.src = pictures[i];
                box.style.cssText = 'position:absolute;top:' + (60 + 70 * (i % 3)) + 'px;left:' + (40 + 160 * i) + 'px';
                document.body.append(box);
                boxes.push(box);
            }
            const loaded = Promise.all(pictures.map((url) => { const p = new Image(); p.src = url; return p.decode(); }));
            let context = null;
            let gunshot = null;
            addEventListener('pointerdown', async () => {
                const latency = asked.get('latency');
                context = new AudioContext({ latencyHint: Number.isNaN(Number(latency)) ? latency : Number(latency) });
                const bytes = await (await fetch('Sounds/gunshot2.wav')).arrayBuffer();
                gunshot = await context.decodeAudioData(bytes);
            }, { once: true });
            const every = (perSecond, act) => { if (perSecond > 0) setInterval(act, 1000 / perSecond); };
            let swaps = 0;
            loaded.then(() => {
                every(Number(asked.get('swaps')), () => {
                    const box = boxes[swaps % boxes.length];
                    box.dataset.k = (Number(box.dataset.k) + 1) % pictures.length;
                    box.src = pictures[box.dataset.k];
                    swaps++;
                });
                every(Number(asked.get('shots')), () => {
                    if (gunshot) {
                        const source = context.createBufferSource();
                        source.buffer = gunshot;
                        source.connect(context.destination);
                        source.start();
                    }
                });
                window.floorSounds = true;
            });
            </script>`,
    };
}
// The track the game plays on the title, as it fetches it: its compressed rendition.
const siteManifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.json'), 'utf8'));
const titleTrack = siteManifest.tracks['Sounds/BackGroundMusic.wav'] || 'Sounds/BackGroundMusic.wav';

// The site as any web host would serve it, with the reference pages beside it.
const server = await serveSite(site, { pages: floorPages(titleTrack) });
const origin = server.origin;

const browser = await launchChromium();

const say = (text) => process.stderr.write(`bench: ${text}\n`);
const median = (xs) => quantile(xs, 0.5);
function quantile(xs, q) {
    if (xs.length === 0) {
        return NaN;
    }
    const sorted = [...xs].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)];
}

async function openGame(query = '', { instrument = null } = {}) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
    const page = await context.newPage();
    if (instrument) {
        await page.addInitScript(instrument);
    }
    await page.goto(`${origin}/${query}`);
    await page.waitForFunction(() => document.body.dataset.drawn === 'frmTitle', null, { timeout: 20000 });
    return { context, page };
}

// CPU time of the browser's processes (browser, renderer, audio, ...), in clock ticks.
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim());
function processTree(root) {
    const children = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) {
            continue;
        }
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            const parent = Number(fields[1]);
            if (!children.has(parent)) {
                children.set(parent, []);
            }
            children.get(parent).push(Number(entry));
        } catch {
            // gone meanwhile
        }
    }
    const out = [];
    const walk = (pid) => {
        out.push(pid);
        for (const child of children.get(pid) || []) {
            walk(child);
        }
    };
    walk(root);
    return out;
}
function cpuTicks(root, withDescendants = true) {
    let total = 0;
    for (const pid of withDescendants ? processTree(root) : [root]) {
        try {
            const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            total += Number(fields[11]) + Number(fields[12]);  // utime, stime
        } catch {
            // gone meanwhile
        }
    }
    return total;
}
// The browser's processes are this script's descendants; the script itself only waits.
function browserTicks() {
    return cpuTicks(process.pid) - cpuTicks(process.pid, false);
}
async function cpuShare(seconds) {
    const before = browserTicks();
    const started = Date.now();
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const elapsed = (Date.now() - started) / 1000;
    return (100 * (browserTicks() - before)) / ticksPerSecond / elapsed;
}

async function typePassword(page, code) {
    await page.keyboard.press('Alt+m');
    await page.keyboard.press('Enter');
    await page.waitForSelector('dialog[open] input');
    await page.keyboard.type(code);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog[open]'));
}

// --- start-up and bytes -------------------------------------------------------------------

say(`start-up to the title drawn, ${STARTUP_RUNS} runs after a warm-up`);
const startups = [];
const beforeTitle = [];
let totalBytes = NaN;
let musicAfterGesture = NaN;
let outputLatency = NaN;
for (let run = 0; run <= STARTUP_RUNS; run++) {
    const { context, page } = await openGame(run === STARTUP_RUNS ? '?trace' : '');
    const figures = await page.evaluate(() => {
        const drawn = performance.getEntriesByName('vq-title-drawn')[0].startTime;
        const navigation = performance.getEntriesByType('navigation')[0];
        let bytes = navigation.transferSize;
        for (const r of performance.getEntriesByType('resource')) {
            if (r.responseEnd <= drawn) {
                bytes += r.transferSize;
            }
        }
        return { drawn, bytes };
    });
    if (run > 0) {
        startups.push(figures.drawn);
        beforeTitle.push(figures.bytes);
    }
    if (run === STARTUP_RUNS) {
        // The first click starts the title music; then every track is fetched.
        await page.mouse.click(5, 5);
        await page.waitForFunction(() => window.quorvane.trace.some((t) => t.name === 'music'), null,
                                   { timeout: 10000 });
        const trace = await page.evaluate(() => window.quorvane.trace);
        const at = (name) => trace.find((t) => t.name === name).time;
        musicAfterGesture = at('music') - at('gesture');
        outputLatency = 1000 * (await page.evaluate(() => window.quorvane.audio().latency));
    }
    await context.close();
}

// --- a first visit, counted at the server --------------------------------------------------

// A first visit in a fresh browser profile, every request counted where the server sends it
// (the service worker's included): with no tap, once the page has fetched what it fetches at the
// title and gone quiet; then once a round is under way and the tracks a password can start have
// come in the background. Gives the bytes and requests of each, by kind of file, and the files
// fetched more than once.
async function firstVisit() {
    const { siteHandler } = await import('./serve-site.mjs');
    const http = await import('node:http');
    const handler = siteHandler(site);
    const log = [];
    let last = Date.now();
    const counting = http.createServer((req, res) => {
        const entry = { path: decodeURIComponent(new URL(req.url, 'http://localhost').pathname), bytes: 0 };
        log.push(entry);
        last = Date.now();
        for (const method of ['write', 'end']) {
            const original = res[method].bind(res);
            res[method] = (chunk, ...rest) => {
                if (chunk && typeof chunk !== 'function') {
                    entry.bytes += Buffer.byteLength(chunk);
                }
                last = Date.now();
                return original(chunk, ...rest);
            };
        }
        handler(req, res);
    });
    await new Promise((resolve) => counting.listen(0, '127.0.0.1', resolve));
    const quiet = async () => {
        const end = Date.now() + 60000;
        while (Date.now() - last < 4000 && Date.now() < end) {
            await new Promise((resolve) => setTimeout(resolve, 250));
        }
    };
    const kindOf = (p) => (/^\/Sounds\/.*\.(opus|wav)$/.test(p) && !/Cue_|gunshot/.test(p) ? 'tracks'
        : /^\/Sounds\//.test(p) ? 'sounds' : /^\/(builtin|Pictures)\//.test(p) ? 'pictures'
            : /\.(wasm|js)$/.test(p) ? 'code' : /^\/fonts\//.test(p) ? 'faces' : 'page');
    const tally = (entries) => {
        const kinds = {};
        for (const { path: p, bytes } of entries) {
            const kind = kindOf(p);
            kinds[kind] = kinds[kind] || { n: 0, bytes: 0 };
            kinds[kind].n++;
            kinds[kind].bytes += bytes;
        }
        const seen = new Map();
        entries.forEach(({ path: p }) => seen.set(p, (seen.get(p) || 0) + 1));
        return {
            requests: entries.length,
            bytes: entries.reduce((n, e) => n + e.bytes, 0),
            twice: [...seen].filter(([, n]) => n > 1).map(([p]) => p),
            kinds: Object.entries(kinds).map(([k, v]) => `${k} ${v.n}/${Math.round(v.bytes / 1024)}K`).join(' '),
        };
    };
    const context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
    const page = await context.newPage();
    const origin = `http://127.0.0.1:${counting.address().port}`;
    let noTap = null;
    let oneRound = null;
    try {
        await page.goto(`${origin}/`);
        await page.waitForFunction(() => window.quorvane && window.quorvane.fetched() !== '', null, { timeout: 60000 });
        await quiet();
        noTap = tally([...log]);
        await typePassword(page, 'SteelSkinOn');  // the round goes on while the tracks come
        await page.click('[data-name="cmdPlay"]');
        await page.waitForFunction(() => window.quorvane.fetched() === 'game', null, { timeout: 120000 });
        await quiet();
        oneRound = tally([...log]);
    } catch (error) {
        say(`the first visit was not measured in full: ${error.message}`);
    } finally {
        await context.close();
        counting.closeAllConnections();
        counting.close();
    }
    return { noTap, oneRound };
}

say('a first visit, counted at the server');
const visit = await firstVisit();
totalBytes = visit.oneRound ? visit.oneRound.bytes : NaN;

// The first visit's rows: bytes and requests with no tap, service worker included, and after one
// round (every track a password can start in); files fetched more than once.
function firstVisitRows(row, mb, verdict) {
    const { noTap, oneRound } = visit;
    const reqs = (t) => (t ? `${t.requests} requests` : '');
    row('first visit, no tap, with its worker', mb(noTap ? noTap.bytes : NaN), '', reqs(noTap), '',
        '<= 1.5 MB', verdict(noTap && noTap.bytes <= 1.5e6));
    row('first visit and one round: bytes', mb(oneRound ? oneRound.bytes : NaN), '', reqs(oneRound), '', '', '');
    row('first visit: files fetched more than once', oneRound ? String(oneRound.twice.length) : 'n/a', '', '', '',
        '0', verdict(oneRound && oneRound.twice.length === 0));
    if (noTap) {
        say(`first visit, no tap, by kind (requests/bytes): ${noTap.kinds}`);
    }
    if (oneRound) {
        say(`first visit and one round, by kind: ${oneRound.kinds}${oneRound.twice.length ? `; twice: ${oneRound.twice}` : ''}`);
    }
}

// --- CPU on the title screen and in a round -------------------------------------------------

// The game's title (its music playing after the first click, as for a player) and a round (with
// the invincibility password, so that it goes on), then the two floors, CPU_RUNS times over, each
// scene SCENE_SECONDS long: the medians. The street's floor takes the rates of the round just
// measured.
async function measureCpu(runs) {
    const figures = { title: [], round: [], floorTitle: [], floorStreet: [], floorStreetInteractive: [], rates: [] };
    for (let run = 1; run <= runs; run++) {
        say(`CPU on the title screen, ${SCENE_SECONDS} s (${run} of ${runs})`);
        const game = await openGame();
        await game.page.mouse.click(5, 5);
        await game.page.waitForTimeout(5000);  // and what the page fetches after the title is in
        if (!(await game.page.evaluate(() => window.quorvane.audio().music))) {
            say('the title music does not play: the title screen is measured without it');
        }
        figures.title.push(await cpuShare(SCENE_SECONDS));

        say(`CPU in a round, ${SCENE_SECONDS} s (${run} of ${runs})`);
        await typePassword(game.page, 'SteelSkinOn');
        await game.page.click('[data-name="cmdPlay"]');
        await game.page.waitForFunction(() => document.body.dataset.drawn === 'frmGameMain');
        await game.page.waitForTimeout(3000);
        // The rates over the same seconds as the CPU (the watch costs a callback a swap).
        const [rates, share] = await Promise.all([streetRates(game.page, SCENE_SECONDS), cpuShare(SCENE_SECONDS)]);
        figures.rates.push(rates);
        figures.round.push(share);
        await game.context.close();

        say(`CPU of the floors, ${SCENE_SECONDS} s each: ${rates.swaps.toFixed(2)} swaps and ` +
            `${rates.shots.toFixed(2)} gunshots a second`);
        figures.floorTitle.push(await floorCpu('/floor-title.html'));
        const query = (latency) => new URLSearchParams({ swaps: rates.swaps, shots: rates.shots, latency,
                                                         pictures: rates.pictures.join('|') });
        figures.floorStreet.push(await floorCpu(`/floor-street.html?${query(SHORT_SOUNDS_LATENCY)}`));
        figures.floorStreetInteractive.push(await floorCpu(`/floor-street.html?${query('interactive')}`));
    }
    return figures;
}

// How often, in the round on `page`, the gangsters' pictures change (one shows, fires, goes)
// and a short sound starts, over `seconds`; and the pictures drawn for them.
async function streetRates(page, seconds) {
    return page.evaluate(async (ms) => {
        let swaps = 0;
        let shots = 0;
        const pictures = new Set();
        const enemies = [...document.querySelectorAll('.client canvas[data-name$="Enemy"]')];
        const seen = () => {
            for (const el of enemies) {
                if (el.dataset.rendition) {
                    pictures.add(el.dataset.rendition);
                }
            }
        };
        seen();
        const watch = new MutationObserver((records) => {
            swaps += records.length;
            seen();
        });
        for (const el of enemies) {
            watch.observe(el, { attributes: true, attributeFilter: ['style', 'data-rendition'] });
        }
        const start = AudioBufferSourceNode.prototype.start;
        AudioBufferSourceNode.prototype.start = function (...args) {
            shots++;
            return start.apply(this, args);
        };
        await new Promise((resolve) => setTimeout(resolve, ms));
        AudioBufferSourceNode.prototype.start = start;
        watch.disconnect();
        return { swaps: (1000 * swaps) / ms, shots: (1000 * shots) / ms, pictures: [...pictures] };
    }, seconds * 1000);
}

async function floorCpu(url) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
    const page = await context.newPage();
    await page.goto(`${origin}${url}`);
    await page.mouse.click(5, 5);
    await page.waitForFunction(() => window.floorSounds === true, null, { timeout: 10000 });
    await page.waitForTimeout(5000);
    const share = await cpuShare(SCENE_SECONDS);
    await context.close();
    return share;
}

const cpu = await measureCpu(Number(process.env.CPU_RUNS || 3));
const cpuTitle = median(cpu.title);
const cpuRound = median(cpu.round);
const cpuFloorTitle = median(cpu.floorTitle);
const cpuFloorStreet = median(cpu.floorStreet);
const cpuFloorStreetInteractive = median(cpu.floorStreetInteractive);

// --- hits on gangsters: to the gunshot's start and to the frame that shows him gone -------------

// The bench's own eyes in the page, set before the page's scripts run: the page's audio output
// (to tell a resting output from a running one at each press), each press with the output's
// state at that moment, and the browser's own Event Timing of each press (press to the next
// frame presented, reported from 16 ms up).
function instrumentPage() {
    const bench = { output: null, presses: [], slowEvents: [] };
    window.vqBench = bench;
    const Output = window.AudioContext;
    window.AudioContext = class extends Output {
        constructor(options) {
            super(options);
            bench.output = this;
        }
    };
    addEventListener('pointerdown', (event) => {
        bench.presses.push({ time: event.timeStamp, output: bench.output ? bench.output.state : 'none' });
    }, true);
    new PerformanceObserver((list) => {
        for (const e of list.getEntries()) {
            if (e.name === 'pointerdown') {
                bench.slowEvents.push({ time: e.startTime, duration: e.duration });
            }
        }
    }).observe({ type: 'event', durationThreshold: 16, buffered: true });
}

say(`${HITS} hits on gangsters, half with the audio output resting, half with it running`);
const game = await openGame('?trace', { instrument: instrumentPage });
await game.page.mouse.click(5, 5);
await typePassword(game.page, 'SteelSkinOn');
await game.page.click('[data-name="cmdPlay"]');
await game.page.waitForFunction(() => document.body.dataset.drawn === 'frmGameMain');
await game.page.waitForFunction(() => window.quorvane.audio().decoded.includes('Sounds/gunshot2.wav'));
const client = await game.page.locator('.client').boundingBox();
// The sky over the billiard hall: no gangster stands there, and a click there is a missed shot.
const sky = { x: client.x + 150, y: client.y + 270 };
const hits = [];  // { output, shot, frame, slow }
for (let i = 0; i < HITS; i++) {
    const resting = i % 2 === 0;
    if (resting) {
        // The page lets its output rest a second after the last sound; the gang's own shots
        // may keep it awake, and each hit is counted by the state the press found.
        await game.page.waitForFunction(() => window.vqBench.output && window.vqBench.output.state === 'suspended',
                                        null, { timeout: 6000 }).catch(() => {});
    }
    const target = await game.page.waitForFunction(() => {
        for (const el of document.querySelectorAll('.client canvas[data-name$="Enemy"]')) {
            const r = el.getBoundingClientRect();
            if (el.style.display !== 'none' && r.width > 0) {
                return { name: el.dataset.name, x: r.left + r.width / 2, y: r.top + r.height / 2 };
            }
        }
        return null;
    }, null, { timeout: 20000 }).then((handle) => handle.jsonValue());
    if (!resting) {
        await game.page.mouse.click(sky.x + (i % 10) * 3, sky.y);  // the output is kept busy
        await game.page.waitForTimeout(150);
    }
    // When the page hides the gangster, the first frame after it: a callback before the next
    // frame, and a task queued from it that runs once that frame has been produced.
    await game.page.evaluate((name) => {
        const el = document.querySelector(`.client [data-name="${name}"]`);
        window.vqBench.frame = new Promise((resolve) => {
            const watch = new MutationObserver(() => {
                if (el.style.display === 'none') {
                    watch.disconnect();
                    requestAnimationFrame(() => setTimeout(() => resolve(performance.now())));
                }
            });
            watch.observe(el, { attributes: true });
            setTimeout(() => resolve(NaN), 5000);
        });
    }, target.name);
    await game.page.mouse.click(target.x, target.y);
    const frame = await game.page.evaluate(() => window.vqBench.frame);
    await game.page.waitForTimeout(300);  // the gunshot of a resting output starts once it woke
    const figures = await game.page.evaluate((frameAt) => {
        const press = window.vqBench.presses[window.vqBench.presses.length - 1];
        const shot = window.quorvane.trace.find((t) => t.name === 'sound' && t.url === 'Sounds/gunshot2.wav' && t.time >= press.time);
        const slow = window.vqBench.slowEvents.find((e) => Math.abs(e.time - press.time) < 1);
        return { output: press.output, shot: shot ? shot.time - press.time : NaN,
                 frame: frameAt - press.time, slow: slow ? slow.duration : 0 };
    }, frame);
    hits.push(figures);
}
await game.context.close();
const shotsResting = hits.filter((h) => h.output === 'suspended').map((h) => h.shot).filter(Number.isFinite);
const shotsRunning = hits.filter((h) => h.output === 'running').map((h) => h.shot).filter(Number.isFinite);
const frames = hits.map((h) => h.frame).filter(Number.isFinite);
const slowFrames = hits.filter((h) => h.slow >= 16).length;

// Hits on gangsters in Chromium playing to a PulseAudio sink (tools/bench/web.sh starts one and
// says so in VQ_BENCH_SINK), as a player's browser plays to their desktop's: from each press to
// the gunshot's first sample leaving the output, by the output's own timestamp, every other hit
// with the output left to rest first. Nothing without a sink.
async function gunshotsHeard(count) {
    if (!process.env.VQ_BENCH_SINK) {
        return null;
    }
    say(`${count} hits on gangsters, heard at a PulseAudio sink`);
    const heardBrowser = await launchChromiumHeard();
    try {
        const page = await heardBrowser.newPage();
        await page.setViewport({ width: 1280, height: 1024 });
        await page.evaluateOnNewDocument(instrumentPage);
        await page.goto(`${origin}/?trace`);
        await page.waitForFunction(() => document.body.dataset.drawn === 'frmTitle', { timeout: 20000 });
        await page.mouse.click(5, 5);
        await page.keyboard.down('Alt');
        await page.keyboard.press('m');
        await page.keyboard.up('Alt');
        await page.keyboard.press('Enter');
        await page.waitForSelector('dialog[open] input');
        await page.keyboard.type('SteelSkinOn');
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => !document.querySelector('dialog[open]'));
        await page.click('[data-name="cmdPlay"]');
        await page.waitForFunction(() => document.body.dataset.drawn === 'frmGameMain');
        await page.waitForFunction(() => window.quorvane.audio().decoded.includes('Sounds/gunshot2.wav'));
        const out = { all: [], resting: [] };
        for (let i = 0; i < count; i++) {
            if (i % 2 === 0) {
                await page.waitForFunction(() => window.vqBench.output && window.vqBench.output.state === 'suspended',
                                           { timeout: 8000 }).catch(() => {});
            }
            const target = await (await page.waitForFunction(() => {
                for (const el of document.querySelectorAll('.client canvas[data-name$="Enemy"]')) {
                    const r = el.getBoundingClientRect();
                    if (el.style.display !== 'none' && r.width > 0) {
                        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
                    }
                }
                return null;
            }, { timeout: 20000 })).jsonValue();
            await page.mouse.click(target.x, target.y);
            await new Promise((resolve) => setTimeout(resolve, 300));
            const hit = await page.evaluate(() => {
                const press = window.vqBench.presses[window.vqBench.presses.length - 1];
                const shot = window.quorvane.trace.find((t) => t.name === 'sound' && t.url === 'Sounds/gunshot2.wav' &&
                                                              t.time >= press.time);
                return shot && shot.at !== null ? { heard: shot.at - press.time, resting: press.output === 'suspended' }
                                                : null;
            });
            if (hit) {
                out.all.push(hit.heard);
                if (hit.resting) {
                    out.resting.push(hit.heard);
                }
            }
        }
        return out;
    } catch (error) {
        say(`the hits at the sink stopped: ${error.message}`);
        return null;
    } finally {
        await heardBrowser.close();
    }
}
const heard = await gunshotsHeard(HITS);

await browser.close();
server.close();

// --- rounds by ear ---------------------------------------------------------------------------

// Each round played by ear counts as won as the test holds it: "You Win!" with no more shots
// missed than hit. In them, from each gangster's appearance (the game's timer, due then) to his
// place's sound at the output, by the output's own timestamps.
const ear = { rounds: 0, won: 0, shots: 0, missed: 0, appearances: 0, delays: [], resting: [], output: [] };
if (options.ear && fs.existsSync(options.ear)) {
    for (const file of fs.readdirSync(options.ear)) {
        if (!/^round-[0-9]+\.log$/.test(file)) {
            continue;
        }
        ear.rounds++;
        const result = path.join(options.ear, file.replace(/\.log$/, '.json'));
        if (!fs.existsSync(result)) {
            continue;
        }
        const r = JSON.parse(fs.readFileSync(result, 'utf8'));
        const missed = r.shots - r.score;
        ear.won += r.won && missed <= r.score ? 1 : 0;
        ear.shots += r.shots;
        ear.missed += missed;
        ear.appearances += r.appearances;
        ear.delays.push(...r.delays);
        ear.resting.push(...r.resting);
        ear.output.push(...r.output);
    }
}

// The battery's rows: the game's title and round beside their floors, each the median of the
// runs (all of them after it), the target 1.25 times the floor; and from each hit to its
// gunshot's first sample at a PulseAudio sink, as the output's own timestamp puts it.
function cpuRows() {
    const runs = (xs) => xs.map((x) => x.toFixed(2)).join(' ');
    const rate = median(cpu.rates.map((r) => r.swaps));
    const shots = median(cpu.rates.map((r) => r.shots));
    row(`CPU, title floor: its track on Web Audio`, pct(cpuFloorTitle), '', runs(cpu.floorTitle), '', '', '');
    row(`CPU on the title screen, ${SCENE_SECONDS} s`, pct(cpuTitle), d('cpu_title', pct), runs(cpu.title),
        ratio(cpuTitle, cpuFloorTitle), '<= 1.25x', verdict(cpuTitle <= 1.25 * cpuFloorTitle));
    row(`CPU, street floor: pictures and gunshots`, pct(cpuFloorStreet), '', runs(cpu.floorStreet), '', '', '');
    row(`  the same, output 'interactive'`, pct(cpuFloorStreetInteractive), '', runs(cpu.floorStreetInteractive),
        ratio(cpuRound, cpuFloorStreetInteractive), '', '');
    row(`CPU in a round, ${SCENE_SECONDS} s`, pct(cpuRound), d('cpu_round', pct), runs(cpu.round),
        ratio(cpuRound, cpuFloorStreet), '<= 1.25x', verdict(cpuRound <= 1.25 * cpuFloorStreet));
    row('  the round\'s rates, the floor\'s', `${rate.toFixed(2)} swaps/s`, '', `${shots.toFixed(2)} sounds/s`,
        '', '', '');
    if (heard) {
        row('gunshot: hit to sound at a sink p50', ms(median(heard.all)), '',
            `${heard.all.length} hits, ${heard.resting.length} woke it`, '', '', '');
        row('gunshot: hit to sound at a sink p90', ms(quantile(heard.all, 0.9)), d('sink_p90', ms),
            `${ms(quantile(heard.resting, 0.9))} p90 woke`, '', '< 40 ms', verdict(quantile(heard.all, 0.9) < 40));
    }
}

// --- the table -------------------------------------------------------------------------------

// The desktop build's figures from the same ./bench run, for the column beside the browser's.
const desktop = {};
if (options.desktop && fs.existsSync(options.desktop)) {
    for (const line of fs.readFileSync(options.desktop, 'utf8').split('\n')) {
        const [key, value] = line.split('=');
        if (key && value !== undefined) {
            desktop[key.trim()] = Number(value);
        }
    }
}

// measure, browser, desktop, reference, ratio, target, verdict
const row = (...cells) => console.log(
    cells.map((c, i) => String(c).padEnd([42, 14, 14, 24, 7, 9, 0][i])).join(' ').trimEnd());
const ms = (v) => (Number.isFinite(v) ? `${v.toFixed(1)} ms` : 'n/a');
const mb = (v) => (Number.isFinite(v) ? `${(v / 1e6).toFixed(2)} MB` : 'n/a');
const pct = (v) => (Number.isFinite(v) ? `${v.toFixed(2)} % core` : 'n/a');
const ratio = (a, b) => (Number.isFinite(a) && Number.isFinite(b) && b > 0 ? `${(a / b).toFixed(2)}x` : '');
const verdict = (ok) => (ok ? 'ok' : 'MISSED');

console.log('');
console.log("Vescarro's Quorvane, browser edition (headless Chromium, served from 127.0.0.1)");
const d = (key, format) => (key in desktop ? format(desktop[key]) : '');
row('measure', 'browser', 'desktop', 'reference', 'ratio', 'target', 'verdict');
row('start-up to title drawn, median', ms(median(startups)), d('startup_ms', ms),
    `${startups.length} runs`, '', '< 1 s', verdict(median(startups) < 1000));
row('bytes before the title, median', mb(median(beforeTitle)), '', '', '', '< 2 MB',
    verdict(median(beforeTitle) < 2e6));
firstVisitRows(row, mb, verdict);
row('bytes in all, with the four tracks', mb(totalBytes), '', '', '', '< 5 MB',
    verdict(totalBytes < 5e6));
row('title music: first click to start', ms(musicAfterGesture), '', `+ ${ms(outputLatency)} output`,
    '', '< 500 ms',
    verdict(musicAfterGesture + (Number.isFinite(outputLatency) ? outputLatency : 0) < 500));
// CPU of all the browser's processes (browser, renderer, audio, GPU, network).
cpuRows();
row('gunshot: hit to start() call, resting p50', ms(median(shotsResting)), '',
    `${shotsResting.length} hits, output resting`, '', '', '');
// In a round the gang's own shots may keep the output awake throughout: no hit then finds it
// resting, and there is nothing to judge.
row('gunshot: hit to start() call, resting p90', ms(quantile(shotsResting, 0.9)), '',
    `+ ${ms(outputLatency)} output`, '', '< 16 ms',
    shotsResting.length === 0 ? 'none rested' : verdict(quantile(shotsResting, 0.9) < 16));
row('gunshot: hit to start() call, running p50', ms(median(shotsRunning)), d('shot_p50', ms),
    `${shotsRunning.length} hits, output running`, '', '', '');
row('gunshot: hit to start() call, running p90', ms(quantile(shotsRunning, 0.9)), d('shot_p90', ms),
    `+ ${ms(outputLatency)} output`, '', '< 16 ms', verdict(quantile(shotsRunning, 0.9) < 16));
row('input: hit to frame without him p50', ms(median(frames)), d('paint_p50', ms),
    `${frames.length} hits seen hidden`, '', '', '');
row('input: hit to frame without him p90', ms(quantile(frames, 0.9)), d('paint_p90', ms), '', '',
    '< 16 ms', verdict(quantile(frames, 0.9) < 16));
row('input: hits framed 16 ms+ (Event Timing)', `${slowFrames} of ${hits.length}`, '', '', '', '0',
    verdict(slowFrames === 0));
if (ear.rounds > 0) {
    row('rounds won by ear', `${ear.won} of ${ear.rounds}`,
        'ear_rounds' in desktop ? `${desktop.ear_won} of ${desktop.ear_rounds}` : '',
        `${ear.missed} of ${ear.shots} shots missed`, '', `${ear.rounds} of ${ear.rounds}`,
        verdict(ear.won === ear.rounds));
    row('appearance to cue at the output p50', ms(median(ear.delays)), d('cue_p50', ms),
        `${ear.delays.length} of ${ear.appearances} heard, ${ear.resting.length} woke`, '', '', '');
    row('appearance to cue at the output p90', ms(quantile(ear.delays, 0.9)), d('cue_p90', ms),
        `${ms(median(ear.output))} p50 by the page`, '', '< 50 ms', verdict(quantile(ear.delays, 0.9) < 50));
}
console.log('');
console.log('Desktop: the same figures of the desktop build from this run of ./bench (its table above):');
console.log('  start-up to its title window mapped, CPU of its process, and its own trace from the mouse');
console.log("  handler to the gunshot's play call and to the next paint.");
console.log('Browser: each hit is a click at a gangster that hides him. "start() call" is the gunshot\'s');
console.log('  AudioBufferSourceNode.start(), after waking the output where it rested; the sound is heard');
console.log('  the output latency later. "frame without him" ends in a task queued from the callback of');
console.log('  the first frame after the page hid him, so once that frame is produced; Event Timing counts');
console.log('  the hits whose press took 16 ms or more to a presented frame, by the browser\'s own clock.');
if (ear.rounds > 0) {
    console.log('By ear: rounds of keyboard play (?keys=1) by the listening player of tests/web/ear.sh, who hears');
    console.log('  only what Chromium plays to a private PulseAudio sink; won: "You Win!" with no more shots missed');
    console.log('  than hit. "appearance to cue": from the time the game\'s timer was due for the tick in which a');
    console.log('  gangster appeared to his place\'s sound beginning at the sink, as the player heard it (its clock');
    console.log('  tied to the page\'s by its keys, at most the quickest key\'s few ms late); "by the page": to the');
    console.log('  first sample as the AudioContext\'s output timestamp puts it; "woke": the output rested and');
    console.log('  woke for it (in keyboard play the page keeps it awake).');
}

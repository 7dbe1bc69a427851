// Measures the browser edition in Debian's headless Chromium, served from 127.0.0.1, and prints
// the browser edition's rows of ./bench's table. tools/bench/web.sh builds the site and runs this.
//
// Usage: node web-measure.mjs --site DIR [--desktop FIGURES]
//   FIGURES: key=value lines that tools/bench/measure.sh writes for the column beside ours.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { launchChromium, serveSite } from './site.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
const site = path.resolve(options.site || 'build/web/site');
const STARTUP_RUNS = Number(process.env.STARTUP_RUNS || 7);
const SCENE_SECONDS = Number(process.env.SCENE_SECONDS || 20);
const CLICKS = Number(process.env.CLICKS || 60);

// The references: the same browser showing the least a page can show while the game's screen
// is up. A page that plays the title track in a media element after the first key (the title
// screen's music and nothing else), and a page whose one caption changes every second (the
// round's clock and nothing else).
const references = {
    '/reference-music.html': `<!doctype html><title>music</title><p>music</p><script>
        const track = new Audio('Sounds/BackGroundMusic.opus');
        track.loop = true;
        addEventListener('pointerdown', () => track.play(), { once: true });
        </script>`,
    '/reference-clock.html': `<!doctype html><title>clock</title><p id="t">90</p><script>
        let t = 90;
        setInterval(() => { document.getElementById('t').textContent = --t; }, 1000);
        </script>`,
};

// The site as any web host would serve it, with the reference pages beside it.
const server = await serveSite(site, { pages: references });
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

async function openGame(query = '') {
    const context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
    const page = await context.newPage();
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
        await page.waitForFunction(() => {
            const names = performance.getEntriesByType('resource').map((r) => r.name);
            return names.filter((n) => n.endsWith('.opus')).length >= 4;
        }, null, { timeout: 20000 });
        await page.waitForTimeout(1000);
        totalBytes = await page.evaluate(() => performance.getEntriesByType('navigation')[0].transferSize +
            performance.getEntriesByType('resource').reduce((sum, r) => sum + r.transferSize, 0));
    }
    await context.close();
}

// --- CPU on the title screen and in a round -------------------------------------------------

say(`CPU on the title screen, ${SCENE_SECONDS} s`);
const title = await openGame();
await title.page.mouse.click(5, 5);  // the title music plays, as it would for a player
await title.page.waitForTimeout(5000);  // and what the page fetches after the title is in
if (!(await title.page.evaluate(() => window.quorvane.audio().music))) {
    say('the title music does not play: the title screen is measured without it');
}
const cpuTitle = await cpuShare(SCENE_SECONDS);

say(`CPU in a round (with the invincibility password, so that it goes on), ${SCENE_SECONDS} s`);
await typePassword(title.page, 'SteelSkinOn');
await title.page.click('[data-name="cmdPlay"]');
await title.page.waitForFunction(() => document.body.dataset.drawn === 'frmGameMain');
await title.page.waitForTimeout(3000);
const cpuRound = await cpuShare(SCENE_SECONDS);
await title.context.close();

say(`CPU of the references, ${SCENE_SECONDS} s each`);
async function referenceCpu(url, click) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 1024 } });
    const page = await context.newPage();
    await page.goto(`${origin}${url}`);
    if (click) {
        await page.mouse.click(5, 5);
    }
    await page.waitForTimeout(5000);
    const share = await cpuShare(SCENE_SECONDS);
    await context.close();
    return share;
}
const cpuMusicReference = await referenceCpu('/reference-music.html', true);
const cpuClockReference = await referenceCpu('/reference-clock.html', false);

// --- click to gunshot and to paint, from the page's own trace ---------------------------------

say(`${CLICKS} shots on the street, timed by the page's trace`);
const game = await openGame('?trace');
await game.page.mouse.click(5, 5);
await typePassword(game.page, 'SteelSkinOn');
await game.page.click('[data-name="cmdPlay"]');
await game.page.waitForFunction(() => document.body.dataset.drawn === 'frmGameMain');
await game.page.waitForFunction(() => window.quorvane.audio().decoded.includes('Sounds/gunshot2.wav'));
const client = await game.page.locator('.client').boundingBox();
await game.page.evaluate(() => { window.quorvane.trace.length = 0; });
for (let i = 0; i < CLICKS; i++) {
    // The sky over the billiard hall: no gangster stands there, and every click is a shot.
    await game.page.mouse.click(client.x + 150 + (i % 10) * 3, client.y + 270);
    await game.page.waitForTimeout(120);
}
const trace = await game.page.evaluate(() => window.quorvane.trace);
await game.context.close();
const shots = [];
const paints = [];
trace.forEach((t, i) => {
    if (t.name !== 'click') {
        return;
    }
    const next = trace.slice(i + 1);
    const end = next.findIndex((u) => u.name === 'click');
    const until = end < 0 ? next : next.slice(0, end);
    const shot = until.find((u) => u.name === 'gunshot');
    const paint = until.find((u) => u.name === 'paint');
    if (shot) {
        shots.push(shot.time - t.time);
    }
    if (paint) {
        paints.push(paint.time - t.time);
    }
});

await browser.close();
server.close();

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
    cells.map((c, i) => String(c).padEnd([36, 14, 14, 24, 7, 9, 0][i])).join(' ').trimEnd());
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
row('bytes in all, with the four tracks', mb(totalBytes), '', '', '', '< 5 MB',
    verdict(totalBytes < 5e6));
row('title music: first click to start', ms(musicAfterGesture), '', `+ ${ms(outputLatency)} output`,
    '', '< 500 ms',
    verdict(musicAfterGesture + (Number.isFinite(outputLatency) ? outputLatency : 0) < 500));
// CPU of all the browser's processes (browser, renderer, audio, GPU, network).
row(`CPU on the title screen, ${SCENE_SECONDS} s`, pct(cpuTitle), d('cpu_title', pct),
    `${pct(cpuMusicReference)} music page`, ratio(cpuTitle, cpuMusicReference), '< 2 %',
    verdict(cpuTitle < 2));
row(`CPU in a round, ${SCENE_SECONDS} s`, pct(cpuRound), d('cpu_round', pct),
    `${pct(cpuClockReference)} clock page`, ratio(cpuRound, cpuClockReference), '< 2 %',
    verdict(cpuRound < 2));
row('gunshot: click to start p50', ms(median(shots)), d('shot_p50', ms),
    `${shots.length} clicks paired`, '', '', '');
row('gunshot: click to start p90', ms(quantile(shots, 0.9)), d('shot_p90', ms),
    `+ ${ms(outputLatency)} output`, '', '< 16 ms', verdict(quantile(shots, 0.9) < 16));
row('input: click to paint p50', ms(median(paints)), d('paint_p50', ms),
    `${paints.length} clicks paired`, '', '', '');
row('input: click to paint p90', ms(quantile(paints, 0.9)), d('paint_p90', ms), '', '', '< 16 ms',
    verdict(quantile(paints, 0.9) < 16));
console.log('');
console.log('Desktop: the same figures of the desktop build from this run of ./bench (its table above):');
console.log('  start-up to its title window mapped, CPU of its process, and its own trace from the mouse');
console.log("  handler to the gunshot's play call and to the next paint.");

// Scores the browser edition with Lighthouse (pinned, tools/bench/lighthouse) in its default
// mobile profile (a mid-range phone on a slow 4G network, its CPU four times slower than this
// machine's, simulated), served as ./play --web serves it, and prints ./bench's rows: each
// category's score and the largest paint and interactive times, median of the runs, held
// upright (Lighthouse's own phone) and across (as the game is played); and each run's performance
// score and total blocking time, which must hold in every run, not only in the median's.
//
// Usage: node web-lighthouse.mjs --site DIR [--runs N]
import path from 'node:path';
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { serve } from './serve-site.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
const site = path.resolve(options.site || 'build/web/site');
const runs = Number(options.runs || process.env.LIGHTHOUSE_RUNS || 5);

const server = await serve(site, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const chrome = await chromeLauncher.launch({
    chromePath: process.env.CHROMIUM || '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
});

// Lighthouse's phone held across: its own screen, turned.
const across = { mobile: true, width: 823, height: 412, deviceScaleFactor: 1.75, disabled: false };
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];

async function score(screenEmulation) {
    const config = {
        extends: 'lighthouse:default',
        settings: { onlyCategories: categories, ...(screenEmulation ? { screenEmulation } : {}) },
    };
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' }, config);
    const lhr = result.lhr;
    const scores = Object.fromEntries(categories.map((c) => [c, lhr.categories[c].score]));
    return {
        ...scores,
        lcp: lhr.audits['largest-contentful-paint'].numericValue,
        tti: lhr.audits.interactive.numericValue,
        tbt: lhr.audits['total-blocking-time'].numericValue,
        failed: Object.values(lhr.audits).filter((a) => a.score !== null && a.score < 0.9 &&
            ['binary', 'numeric', 'metricSavings'].includes(a.scoreDisplayMode)).map((a) => a.id),
    };
}

const median = (values) => {
    const sorted = values.filter(Number.isFinite).sort((a, b) => a - b);
    return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : NaN;
};

const held = { upright: [], across: [] };
for (let run = 0; run < runs; run++) {
    held.upright.push(await score(null));
    held.across.push(await score(across));
}
await chrome.kill();
server.close();

const row = (...cells) => console.log(
    cells.map((c, i) => String(c).padEnd([36, 14, 14, 24, 7, 9, 0][i])).join(' ').trimEnd());
const verdict = (ok) => (ok ? 'ok' : 'MISSED');
const sec = (v) => (Number.isFinite(v) ? `${(v / 1000).toFixed(2)} s` : 'n/a');

console.log('');
console.log(`Lighthouse 12.2.3, mobile profile (slow 4G, 4x CPU, simulated), median of ${runs} runs each way`);
row('measure', 'held upright', 'held across', 'reference', 'ratio', 'target', 'verdict');
for (const c of categories) {
    const up = median(held.upright.map((r) => r[c]));
    const side = median(held.across.map((r) => r[c]));
    const target = c === 'performance' ? 0.95 : 1;
    row(`Lighthouse ${c}`, up.toFixed(2), side.toFixed(2), '', '', `>= ${target.toFixed(2)}`,
        verdict(up >= target && side >= target));
}
const lcp = [median(held.upright.map((r) => r.lcp)), median(held.across.map((r) => r.lcp))];
row('Lighthouse largest paint', sec(lcp[0]), sec(lcp[1]), '', '', '<= 2.5 s', verdict(Math.max(...lcp) <= 2500));
const tti = [median(held.upright.map((r) => r.tti)), median(held.across.map((r) => r.tti))];
row('Lighthouse interactive', sec(tti[0]), sec(tti[1]), '', '', '<= 3.8 s', verdict(Math.max(...tti) <= 3800));
const tbt = [median(held.upright.map((r) => r.tbt)), median(held.across.map((r) => r.tbt))];
row('Lighthouse total blocking time', `${Math.round(tbt[0])} ms`, `${Math.round(tbt[1])} ms`, '', '', '<= 150 ms',
    verdict(Math.max(...tbt) <= 150));
eachRun(held, row, verdict);
const failing = [...new Set([...held.upright, ...held.across].flatMap((r) => r.failed))];
if (failing.length) {
    console.log(`  audits under 0.9 in some run: ${failing.join(', ')}`);
}

// Every run on its own: a score that holds only in the median is not dependable.
function eachRun(runsHeld, printRow, judge) {
    runsHeld.upright.forEach((up, i) => {
        const side = runsHeld.across[i];
        printRow(`Lighthouse run ${i + 1}: performance`, up.performance.toFixed(2), side.performance.toFixed(2), '', '',
                 '>= 0.95', judge(up.performance >= 0.95 && side.performance >= 0.95));
        printRow(`Lighthouse run ${i + 1}: total blocking time`, `${Math.round(up.tbt)} ms`, `${Math.round(side.tbt)} ms`,
                 `LCP ${sec(up.lcp)} / ${sec(side.lcp)}`, '', '<= 150 ms', judge(up.tbt <= 150 && side.tbt <= 150));
    });
}

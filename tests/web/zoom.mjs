// The browser edition for a player who sees poorly: the browser's zoom enlarges every screen (the
// page scrolls to what lies beyond the viewport, as any page does zoomed in), and text spaced
// wider by the player's own style (WCAG's text-spacing overrides) is never cut off on the
// history pages. Real zoom: Chromium's profile starts at 200 %, as a player's kept zoom would.
//
// Usage: node zoom.mjs --site DIR --shots DIR --work DIR
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { launchChromium, serveSite } from './site.mjs';
import { check, finish, step, waitForScreen, watch } from './steps.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
if (!options.site || !options.shots || !options.work) {
    console.error('usage: node zoom.mjs --site DIR --shots DIR --work DIR');
    process.exit(2);
}
const shots = path.resolve(options.shots);
fs.mkdirSync(shots, { recursive: true });
const server = await serveSite(path.resolve(options.site));
const window = { width: 1280, height: 720 };
const history = ['frmInfo', 'frmInfo2', 'frmInfo3', 'frmInfo4'];

// Chromium with its zoom at `percent` for every page, as its settings keep it: a profile of
// its own whose default zoom level is that (a level is a power of 1.2).
async function openZoomed(percent) {
    const profile = path.join(path.resolve(options.work), `zoom-${percent}`);
    fs.rmSync(profile, { recursive: true, force: true });
    fs.mkdirSync(path.join(profile, 'Default'), { recursive: true });
    const level = Math.log(percent / 100) / Math.log(1.2);
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'),
                     JSON.stringify({ partition: { default_zoom_level: { x: level } } }));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.VQ_CHROMIUM || '/usr/bin/chromium',
        viewport: window,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               `--window-size=${window.width},${window.height}`],
    });
    const page = context.pages()[0] || await context.newPage();
    const watching = await watch(page);
    await page.goto(server.origin + '/');
    await waitForScreen(page, 'frmTitle');
    return { context, page, watching };
}

// The first line of the reading text on view, in device pixels, and how the page scrolls.
async function look(page) {
    return page.evaluate(() => {
        const label = [...document.querySelectorAll('.client .label')]
            .filter((l) => getComputedStyle(l).display !== 'none' && l.textContent.trim() !== '')
            .sort((a, b) => b.textContent.length - a.textContent.length)[0];
        const range = document.createRange();
        range.selectNodeContents(label);
        const line = range.getClientRects()[0];
        const scroller = document.scrollingElement;
        return {
            label: label.dataset.name,
            line: line.height * devicePixelRatio,
            zoom: devicePixelRatio,
            scrolls: scroller.scrollWidth > scroller.clientWidth || scroller.scrollHeight > scroller.clientHeight,
            size: `${scroller.scrollWidth}x${scroller.scrollHeight} in ${scroller.clientWidth}x${scroller.clientHeight}`,
        };
    });
}

// Clicks `selector` as a player would: scrolls the page with the wheel until it is in view and
// nothing lies over it.
async function reachAndClick(page, selector) {
    const where = () => page.evaluate((s) => {
        const r = document.querySelector(s).getBoundingClientRect();
        const x = r.left + r.width / 2;
        const y = r.top + r.height / 2;
        const at = x >= 0 && y >= 0 && x < innerWidth && y < innerHeight ? document.elementFromPoint(x, y) : null;
        return { x, y, free: Boolean(at && at.closest(s)), under: at ? at.outerHTML.slice(0, 80) : 'outside' };
    }, selector);
    let at = await where();
    for (let i = 0; i < 20 && !at.free; i++) {
        await page.mouse.move(innerCentre.x, innerCentre.y);
        await page.mouse.wheel(at.x < innerCentre.x ? -120 : 120, at.y < innerCentre.y ? -120 : 120);
        await page.waitForTimeout(50);
        at = await where();
    }
    check(at.free, `${selector} cannot be scrolled into view: ${at.under} at its middle`);
    await page.mouse.click(at.x, at.y);
}
const innerCentre = { x: 300, y: 150 };

// Each history page and the round, at 100 % and 200 %.
async function tour(percent) {
    const game = await openZoomed(percent);
    const { page } = game;
    const seen = {};
    await reachAndClick(page, '[data-name="cmdSkip"]');
    for (const [i, name] of history.entries()) {
        await waitForScreen(page, name);
        seen[name] = await look(page);
        await page.screenshot({ path: path.join(shots, `zoom${percent}-history-${i + 1}.png`) });
        await reachAndClick(page, i < 3 ? '[data-name="cmdForward"]' : '[data-name="cmdTitle"]');
    }
    await waitForScreen(page, 'frmTitle');
    await page.evaluate(() => window.scrollTo(0, 0));
    await reachAndClick(page, '[data-name="cmdPlay"]');
    await waitForScreen(page, 'frmGameMain');
    seen.frmGameMain = await look(page);
    await page.screenshot({ path: path.join(shots, `zoom${percent}-game.png`) });
    game.watching.clean(`the game at ${percent} %`);
    await game.context.close();
    return seen;
}

await step('zoomed to 200 %, the history pages and the round are drawn twice as large, and the page scrolls to the rest', async () => {
    const plain = await tour(100);
    const zoomed = await tour(200);
    for (const name of [...history, 'frmGameMain']) {
        const ratio = zoomed[name].line / plain[name].line;
        console.log(`    ${name}: a line of ${plain[name].label} ${plain[name].line.toFixed(1)} device px at 100 %, ${zoomed[name].line.toFixed(1)} at 200 % (${ratio.toFixed(2)}x)`);
        check(!plain[name].scrolls, `${name} at 100 %: the page scrolls, ${plain[name].size}`);
        check(zoomed[name].zoom === 2, `${name}: the browser's zoom did not take (devicePixelRatio ${zoomed[name].zoom})`);
        check(ratio > 1.8 && ratio < 2.2, `${name}: zoomed to 200 %, a line of text is ${ratio.toFixed(2)} times what it is at 100 %`);
        check(zoomed[name].scrolls, `${name} at 200 %: nothing to scroll (${zoomed[name].size})`);
    }
});

// WCAG's text-spacing overrides, as a player's own style sets them.
const spacing = `* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; }
p { margin-bottom: 2em !important; }`;

await step('with text spaced wider, no history text is cut off: its box holds it or scrolls', async () => {
    const browser = await launchChromium();
    for (const viewport of [{ width: 1024, height: 513 }, { width: 667, height: 375 }]) {
        const context = await browser.newContext({ viewport, ...(viewport.width < 700 ? { isMobile: true, hasTouch: true, deviceScaleFactor: 2 } : {}) });
        const page = await context.newPage();
        await page.goto(server.origin + '/');
        await waitForScreen(page, 'frmTitle');
        await page.addStyleTag({ content: spacing });
        await page.click('[data-name="cmdSkip"]');
        for (const [i, name] of history.entries()) {
            await waitForScreen(page, name);
            const cut = await page.evaluate(() => [...document.querySelectorAll('.client .label')]
                .filter((l) => getComputedStyle(l).display !== 'none' && l.textContent.trim() !== '')
                .filter((l) => {
                    const style = getComputedStyle(l);
                    // Cut off: beyond its box where the box hides it.
                    const hides = (o) => o === 'hidden' || o === 'clip';
                    return (l.scrollHeight > l.clientHeight + 1 && hides(style.overflowY)) ||
                        (l.scrollWidth > l.clientWidth + 1 && hides(style.overflowX));
                })
                .map((l) => `${l.dataset.name} holds ${l.clientWidth}x${l.clientHeight} of ${l.scrollWidth}x${l.scrollHeight}`));
            await page.screenshot({ path: path.join(shots, `spacing-${viewport.width}x${viewport.height}-history-${i + 1}.png`) });
            check(cut.length === 0, `${name} at ${viewport.width} x ${viewport.height}, text spaced wider: cut off: ${cut.join('; ')}`);
            await page.click(i < 3 ? '[data-name="cmdForward"]' : '[data-name="cmdTitle"]');
        }
        await context.close();
    }
    await browser.close();
});

server.close();
finish();

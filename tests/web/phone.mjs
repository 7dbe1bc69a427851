// The browser edition on the screens people have: a phone held across (by taps alone), the
// smallest phone held across and upright, a tablet, a small laptop with its browser bars, a large
// monitor, and a phone held upright. Every screen and box must lie wholly in the viewport with
// nothing to scroll, fill it as far as its proportions let it, and on the phones be readable and
// touchable; held upright, a phone that cannot show a screen so asks to be turned, over any box,
// and the game waits meanwhile. Screenshots of each screen at each size go to the folder given,
// for people to look at.
//
// Usage: node phone.mjs --site DIR --shots DIR
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, serveSite } from './site.mjs';
import { check, finish, step, waitForScreen, watch } from './steps.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
if (!options.site || !options.shots) {
    console.error('usage: node phone.mjs --site DIR --shots DIR');
    process.exit(2);
}
const shots = path.resolve(options.shots);
fs.mkdirSync(shots, { recursive: true });
const server = await serveSite(path.resolve(options.site));
const browser = await launchChromium();

// The devices: a phone held across, a tablet held across, a 1024 x 600 laptop less its browser's
// bars, a 2560 x 1440 monitor. `touch` devices are played by taps.
const devices = {
    phone: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    small: { viewport: { width: 667, height: 375 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    tablet: { viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    laptop: { viewport: { width: 1024, height: 513 }, deviceScaleFactor: 1 },
    monitor: { viewport: { width: 2560, height: 1440 }, deviceScaleFactor: 1 },
};

async function open(device) {
    const context = await browser.newContext(devices[device]);
    const page = await context.newPage();
    const watching = await watch(page);
    await page.goto(server.origin + '/');
    await waitForScreen(page, 'frmTitle');
    return { context, page, watching, touch: Boolean(devices[device].hasTouch) };
}

// A tap where the device has a touch screen, a click where it has a mouse, at the middle of
// what `selector` finds.
async function press(game, selector) {
    const box = await game.page.locator(selector).first().boundingBox();
    check(box, `nothing to press at ${selector}`);
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    if (game.touch) {
        await game.page.touchscreen.tap(x, y);
    } else {
        await game.page.mouse.click(x, y);
    }
}

// What lies outside the viewport or would scroll, of the screen and any box open.
async function outside(page) {
    return page.evaluate(() => {
        const vw = document.documentElement.clientWidth;
        const vh = document.documentElement.clientHeight;
        const faults = [];
        const inView = (what, el) => {
            const r = el.getBoundingClientRect();
            if (r.left < -0.5 || r.top < -0.5 || r.right > vw + 0.5 || r.bottom > vh + 0.5) {
                faults.push(`${what} at ${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.width)}x${Math.round(r.height)} in ${vw}x${vh}`);
            }
        };
        inView('the screen', document.querySelector('.window'));
        const box = document.querySelector('dialog[open]');
        if (box) {
            inView('the box', box);
            // Over the screen, in its middle, and no wider than it.
            const b = box.getBoundingClientRect();
            const w = document.querySelector('.window').getBoundingClientRect();
            if (Math.abs((b.left + b.right) / 2 - (w.left + w.right) / 2) > 2 || b.width > w.width + 0.5) {
                faults.push(`the box ${Math.round(b.width)} wide at ${Math.round(b.left)} over the screen ${Math.round(w.width)} wide at ${Math.round(w.left)}`);
            }
            for (const button of box.querySelectorAll('button')) {
                inView(`the box's ${button.textContent}`, button);
            }
        }
        const scroller = document.scrollingElement;
        if (scroller.scrollWidth > vw || scroller.scrollHeight > vh) {
            faults.push(`the page scrolls: ${scroller.scrollWidth}x${scroller.scrollHeight} in ${vw}x${vh}`);
        }
        return faults;
    });
}

// How much of the viewport the screen fills: its width or its height must meet the viewport's.
async function fills(page) {
    return page.evaluate(() => {
        const r = document.querySelector('.window').getBoundingClientRect();
        const vw = document.documentElement.clientWidth;
        const vh = document.documentElement.clientHeight;
        return Math.max(r.width / vw, r.height / vh);
    });
}

// Every label's text as drawn (CSS px), every button's target (how far its press reaches through
// its middle, across and down, as elementFromPoint finds it), and the menu bar's titles and items.
async function measure(page) {
    return page.evaluate(() => {
        const client = document.querySelector('.client');
        const scale = client.getBoundingClientRect().width / client.offsetWidth;
        const labels = [...client.querySelectorAll('.label')]
            .filter((l) => getComputedStyle(l).display !== 'none' && l.textContent.trim() !== '')
            .map((l) => {
                // The lines the text runs over, as drawn.
                const range = document.createRange();
                range.selectNodeContents(l);
                const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
                return { name: l.dataset.name, px: parseFloat(getComputedStyle(l).fontSize) * scale, lines: lines.size };
            });
        const reach = (b, cx, cy, dx, dy) => {
            let d = 0;
            for (; d < 80; d += 0.5) {
                const at = document.elementFromPoint(cx + dx * d, cy + dy * d);
                if (!at || at.closest('button') !== b) {
                    break;
                }
            }
            return d;
        };
        const box = document.querySelector('dialog.box[open]');
        const targets = [...(box ? box.querySelectorAll('button') : client.querySelectorAll('button:enabled'))].map((b) => {
            const r = b.getBoundingClientRect();
            const cx = r.left + r.width / 2;
            const cy = r.top + r.height / 2;
            return { name: b.dataset.name || b.textContent, w: reach(b, cx, cy, -1, 0) + reach(b, cx, cy, 1, 0),
                     h: reach(b, cx, cy, 0, -1) + reach(b, cx, cy, 0, 1) };
        });
        const menus = [...document.querySelectorAll('.menu-title')].map((t) => {
            const r = t.getBoundingClientRect();
            return { name: t.dataset.name, w: r.width, h: r.height };
        });
        return { scale, labels, targets, menus };
    });
}

async function menuItemSizes(page) {
    return page.evaluate(() => [...document.querySelectorAll('.menu-items:not([hidden]) .menu-item')].map((i) => {
        const r = i.getBoundingClientRect();
        return { name: i.dataset.name, w: r.width, h: r.height };
    }));
}

// `least`: the smallest target, in CSS px, of the device's pointer (a finger's 32, a mouse's 24).
function checkReadable(what, m, least = 24) {
    for (const l of m.labels) {
        // A label of several lines is a page to be read.
        const smallest = l.lines >= 3 ? 12 : 9;
        check(l.px >= smallest - 0.05, `${what}: ${l.name} drawn at ${l.px.toFixed(2)} CSS px, under ${smallest}`);
    }
    for (const t of m.targets) {
        check(t.w >= least - 1 && t.h >= least - 1, `${what}: ${t.name} offers a target of ${t.w} x ${t.h} CSS px, under ${least}`);
    }
    for (const t of m.menus) {
        check(t.w >= least && t.h >= least, `${what}: the menu ${t.name} is ${t.w}x${t.h} CSS px`);
    }
}

async function boxOpen(page) {
    await page.waitForSelector('dialog[open]', { timeout: 5000 });
    return page.evaluate(() => document.querySelector('dialog[open] h2').textContent);
}

async function boxClosed(page) {
    await page.waitForFunction(() => !document.querySelector('dialog[open]'), null, { timeout: 5000 });
}

// Through every screen and box of the game on `device`, pressing as its player would; checks at
// each that it fits, and `also` more (the phone's readability).
async function tour(device, also = async () => {}) {
    const game = await open(device);
    const { page } = game;
    const at = async (name) => {
        check((await fills(page)) > 0.98, `${device} ${name}: the screen does not fill the viewport`);
        const faults = await outside(page);
        check(faults.length === 0, `${device} ${name}: ${faults.join('; ')}`);
        await also(page, name);
        await page.screenshot({ path: path.join(shots, `${device}-${name}.png`) });
    };
    await at('title');
    // The menus, open and closed by presses; How to Play and About.
    await press(game, '.menu-title[data-name="mnuHelpItem"]');
    await page.waitForSelector('.menu-items:not([hidden])');
    if (game.touch) {
        const least = device === 'small' ? 32 : 24;
        for (const item of await menuItemSizes(page)) {
            check(item.w >= least && item.h >= least, `${device}: the menu item ${item.name} is ${item.w}x${item.h} CSS px`);
        }
    }
    await page.screenshot({ path: path.join(shots, `${device}-title-menu.png`) });
    await press(game, '.menu-item[data-name="mnuHowToPlayItem"]');
    check(await boxOpen(page), 'no How to Play box');
    await at('box-how-to-play');
    await press(game, 'dialog[open] button');
    await boxClosed(page);
    await press(game, '.menu-title[data-name="mnuMenu"]');
    await page.waitForSelector('.menu-items:not([hidden])');
    await press(game, '.client');  // a press elsewhere closes the menu
    await page.waitForFunction(() => !document.querySelector('.menu-items:not([hidden])'));
    await press(game, '.menu-title[data-name="mnuMenu"]');
    await press(game, '.menu-item[data-name="mnuPasswordItem"]');
    check(await boxOpen(page), 'no password box');
    await at('box-password');
    await press(game, 'dialog[open] button[value="cancel"]');
    await boxClosed(page);
    // The history pages, there and back.
    await press(game, '[data-name="cmdSkip"]');
    for (const [i, name] of ['frmInfo', 'frmInfo2', 'frmInfo3', 'frmInfo4'].entries()) {
        await waitForScreen(page, name);
        await at(`history-${i + 1}`);
        await press(game, i < 3 ? '[data-name="cmdForward"]' : '[data-name="cmdTitle"]');
    }
    await waitForScreen(page, 'frmTitle');
    await press(game, '[data-name="cmdPlay"]');
    await waitForScreen(page, 'frmGameMain');
    await at('game');
    return game;
}

// The gangsters showing, as the page draws them: where to tap each.
async function gangsters(page) {
    return page.evaluate(() => [...document.querySelectorAll('.client canvas')]
        .filter((c) => c.style.display !== 'none')
        .map((c) => {
            const r = c.getBoundingClientRect();
            return { name: c.dataset.name, x: r.left + r.width / 2, y: r.top + r.height / 2 };
        }));
}

// The two rounds, each 90 s of the game's time, are played side by side, each phone in a context
// of its own.
const playedByTaps = step('on a phone held across, every screen fits, reads and is touched, and a round is played by taps', async () => {
    const game = await tour('phone', async (page, name) => {
        checkReadable(`phone ${name}`, await measure(page), 32);
    });
    const { page } = game;
    // Long presses select nothing and double taps zoom nothing over the game.
    const styles = await page.evaluate(() => ({
        select: getComputedStyle(document.querySelector('.client .label')).userSelect,
        touch: getComputedStyle(document.querySelector('.window')).touchAction,
        page: getComputedStyle(document.documentElement).touchAction,
    }));
    check(styles.select === 'none' && styles.touch === 'none' && styles.page === 'manipulation',
          `touch styles: ${JSON.stringify(styles)}`);
    let taps = 0;
    let scored = false;
    let ended = null;
    const deadline = Date.now() + 150000;
    while (Date.now() < deadline && !ended) {
        ended = await page.evaluate(() => {
            const box = document.querySelector('dialog[open] h2');
            return box ? box.textContent : null;
        });
        for (const g of ended ? [] : await gangsters(page)) {
            await page.touchscreen.tap(g.x, g.y);
            taps++;
        }
        if (!scored && taps > 0) {
            scored = await page.evaluate(() =>
                document.querySelector('[data-name="lblScore"]').textContent !== 'Score: 0');
            if (scored) {
                await page.screenshot({ path: path.join(shots, 'phone-round-scored.png') });
            }
        }
        await page.waitForTimeout(40);
    }
    check(ended === 'You Win!' || ended === 'You Lost!', `the round ended with ${ended}`);
    check(scored, `the score never changed after ${taps} taps on gangsters`);
    await page.screenshot({ path: path.join(shots, 'phone-round-end.png') });
    const faults = await outside(page);
    check(faults.length === 0, `phone end message: ${faults.join('; ')}`);
    await game.page.touchscreen.tap(...await page.evaluate(() => {
        const r = document.querySelector('dialog[open] button').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    }));
    await waitForScreen(page, 'frmInfo');
    for (const name of ['frmInfo2', 'frmInfo3', 'frmInfo4']) {
        await press(game, '[data-name="cmdForward"]');
        await waitForScreen(page, name);
    }
    game.watching.clean('the game');
    console.log(`    ${taps} taps on gangsters, "${ended}"`);
    await game.context.close();
});

// Held upright, the smallest phone asks to be turned, over the screen and any box open; turned
// back, the request goes. Screenshots as upright-<name>.png.
async function turnedUpright(page, name) {
    await page.setViewportSize({ width: 375, height: 667 });
    await page.waitForSelector('#turn[open]', { timeout: 5000 }).catch(() => {
        throw new Error(`upright ${name}: no request to turn the device`);
    });
    const top = await page.evaluate(() => {
        const at = document.elementFromPoint(187, 333);
        return at && at.closest('#turn') !== null;
    });
    check(top, `upright ${name}: the request to turn the device is not on top`);
    await page.screenshot({ path: path.join(shots, `upright-${name}.png`) });
}

async function turnedAcross(page) {
    await page.setViewportSize({ width: 667, height: 375 });
    await page.waitForSelector('#turn', { state: 'detached', timeout: 5000 });
}

// What the round shows of its time, the player's health and the gang on the street.
async function roundState(page) {
    return page.evaluate(() => ({
        clock: document.querySelector('[data-name="lblTime"]').textContent,
        health: document.querySelector('.meter').getAttribute('aria-valuenow'),
        score: document.querySelector('[data-name="lblScore"]').textContent,
        gang: [...document.querySelectorAll('.client canvas[data-action]')]
            .filter((c) => c.style.display !== 'none').map((c) => c.dataset.name).join(' '),
    }));
}

// A finger's tap: a touch 40 px across, held a moment, at (x, y).
async function fingerTap(cdp, page, x, y) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, radiusX: 20, radiusY: 20, force: 1 }] });
    await page.waitForTimeout(60);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const playedByFinger = step('on the smallest phone (667 x 375) every screen reads and is touched across and asks to be turned upright, the round stands while upright, and slow finger taps win it', async () => {
    const game = await tour('small', async (page, name) => {
        checkReadable(`small ${name}`, await measure(page), 32);
        if (name !== 'game') {
            await page.screenshot({ path: path.join(shots, `small-${name}.png`) });
            await turnedUpright(page, name);
            await turnedAcross(page);
        }
    });
    const { page } = game;
    // Upright, the round stands: its clock, the player's health and the gang as they were, for
    // seconds.
    await page.waitForFunction(() => document.querySelector('[data-name="lblTime"]').textContent !== 'Time: 90', null, { timeout: 5000 });
    await turnedUpright(page, 'game');
    const held = await roundState(page);
    await page.waitForTimeout(4000);
    const after = await roundState(page);
    check(after.clock === held.clock && after.health === held.health && after.gang === held.gang,
          `the round ran while the phone was upright: ${JSON.stringify(held)}, then ${JSON.stringify(after)}`);
    await turnedAcross(page);
    await page.waitForFunction((was) => document.querySelector('[data-name="lblTime"]').textContent !== was,
                               held.clock, { timeout: 5000 });
    const resumed = await roundState(page);
    check(Number(resumed.clock.replace(/\D/g, '')) === Number(held.clock.replace(/\D/g, '')) - 1,
          `the round did not resume where it stood: ${held.clock}, then ${resumed.clock}`);
    // A player's slow finger: each gangster showing is tapped after a moment, with a touch 40 px
    // across whose point falls beside him, a few pixels off his edge.
    const cdp = await game.context.newCDPSession(page);
    let taps = 0;
    let ended = null;
    const deadline = Date.now() + 150000;
    while (Date.now() < deadline && !ended) {
        ended = await page.evaluate(() => {
            const box = document.querySelector('dialog.box[open] h2');
            return box ? box.textContent : null;
        });
        for (const g of ended ? [] : await page.evaluate(() => [...document.querySelectorAll('.client canvas[data-action]')]
            .filter((c) => c.style.display !== 'none')
            .map((c) => {
                const r = c.getBoundingClientRect();
                return { x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width, h: r.height };
            }))) {
            await page.waitForTimeout(250);
            const side = taps % 2 === 0 ? 1 : -1;
            await fingerTap(cdp, page, g.x + side * (g.w / 2 + 6), g.y);
            taps++;
        }
        await page.waitForTimeout(100);
    }
    check(ended === 'You Win!', `slow finger taps, ${taps} of them, ended the round with ${ended}: ${JSON.stringify(await roundState(page))}`);
    await page.screenshot({ path: path.join(shots, 'small-round-end.png') });
    await turnedUpright(page, 'round-end');
    await turnedAcross(page);
    checkReadable('small end box', await measure(page), 32);
    console.log(`    ${taps} finger taps beside gangsters, "${ended}"`);
    game.watching.clean('the game');
    await game.context.close();
});

await Promise.all([playedByTaps, playedByFinger]);

// Where the Password box lies, its text box and its buttons, against what the player sees.
async function passwordBoxSeen(page) {
    return page.evaluate(() => {
        const seen = window.visualViewport;
        const top = seen.offsetTop;
        const bottom = seen.offsetTop + seen.height;
        const box = document.querySelector('dialog.box[open]');
        const parts = [box.querySelector('input'), ...box.querySelectorAll('button')];
        return parts.filter((p) => {
            const r = p.getBoundingClientRect();
            return r.top < top - 0.5 || r.bottom > bottom + 0.5 || r.left < -0.5 || r.right > innerWidth + 0.5;
        }).map((p) => {
            const r = p.getBoundingClientRect();
            return `${p.textContent || 'the text box'} at ${Math.round(r.top)}-${Math.round(r.bottom)} in ${Math.round(top)}-${Math.round(bottom)}`;
        });
    });
}

await step('on the smallest phone, the Password box stays in what an on-screen keyboard leaves', async () => {
    // A phone's keyboard shortens what the player sees and leaves the page as it is (the visual
    // viewport, as iOS and Android's Chrome give it): here a stand-in visual viewport the test
    // moves, since a headless browser has no keyboard of its own to open.
    const context = await browser.newContext(devices.small);
    await context.addInitScript(() => {
        const seen = new EventTarget();
        let keyboard = 0;
        Object.defineProperties(seen, {
            width: { get: () => document.documentElement.clientWidth },
            height: { get: () => document.documentElement.clientHeight - keyboard },
            offsetTop: { get: () => 0 },
            offsetLeft: { get: () => 0 },
            pageTop: { get: () => 0 },
            pageLeft: { get: () => 0 },
            scale: { get: () => 1 },
        });
        Object.defineProperty(window, 'visualViewport', { get: () => seen });
        window.openKeyboard = (height) => {
            keyboard = height;
            seen.dispatchEvent(new Event('resize'));
        };
    });
    const page = await context.newPage();
    const watching = await watch(page);
    await page.goto(server.origin + '/');
    await waitForScreen(page, 'frmTitle');
    const game = { page, touch: true };
    await press(game, '.menu-title[data-name="mnuMenu"]');
    await press(game, '.menu-item[data-name="mnuPasswordItem"]');
    check(await boxOpen(page), 'no password box');
    await page.evaluate(() => window.openKeyboard(200));
    await page.screenshot({ path: path.join(shots, 'small-box-password-keyboard.png') });
    const hidden = await passwordBoxSeen(page);
    check(hidden.length === 0, `with the keyboard open: ${hidden.join('; ')}`);
    // Still usable: the text box takes the typing and Cancel closes the box.
    await press(game, 'dialog.box[open] input');
    await page.keyboard.type('abc');
    check(await page.evaluate(() => document.querySelector('dialog.box[open] input').value) === 'abc', 'the text box took no typing');
    await press(game, 'dialog.box[open] button[value="cancel"]');
    await boxClosed(page);
    // A browser that shortens the page itself (the layout viewport) with its keyboard.
    await press(game, '.menu-title[data-name="mnuMenu"]');
    await press(game, '.menu-item[data-name="mnuPasswordItem"]');
    check(await boxOpen(page), 'no password box the second time');
    await page.evaluate(() => window.openKeyboard(0));
    await page.setViewportSize({ width: 667, height: 190 });
    await page.waitForTimeout(300);
    const under = await page.evaluate(() => {
        const box = document.querySelector('dialog.box[open]');
        return [box.querySelector('input'), ...box.querySelectorAll('button')].filter((p) => {
            const r = p.getBoundingClientRect();
            return r.top < -0.5 || r.bottom > innerHeight + 0.5;
        }).map((p) => p.textContent || 'the text box');
    });
    check(under.length === 0, `with the page shortened to 190 px: ${under.join(', ')} out of sight`);
    await page.screenshot({ path: path.join(shots, 'small-box-password-shortened.png') });
    watching.clean('the game');
    await context.close();
});

for (const device of ['tablet', 'laptop', 'monitor']) {
    await step(`on a ${device} (${devices[device].viewport.width} x ${devices[device].viewport.height}) every screen and box fits and fills`, async () => {
        const game = await tour(device);
        game.watching.clean('the game');
        await game.context.close();
    });
}

await step('held upright, a phone asks to be turned, and the round waits until it is', async () => {
    const game = await open('phone');
    const { page } = game;
    await press(game, '[data-name="cmdPlay"]');
    await waitForScreen(page, 'frmGameMain');
    const clock = () => page.evaluate(() => document.querySelector('[data-name="lblTime"]').textContent);
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForSelector('#turn', { timeout: 5000 });
    await page.screenshot({ path: path.join(shots, 'phone-upright.png') });
    const upright = await clock();
    await page.waitForTimeout(2500);
    check(await clock() === upright, `the clock ran while the phone was upright: ${upright}, then ${await clock()}`);
    // The request covers the screen: a tap reaches nothing of the game.
    const under = await page.evaluate(() => document.elementFromPoint(195, 422).closest('#turn') !== null);
    check(under, 'the turn request does not cover the screen');
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForSelector('#turn', { state: 'detached', timeout: 5000 });
    await page.waitForFunction((was) => document.querySelector('[data-name="lblTime"]').textContent !== was,
                               upright, { timeout: 5000 });
    game.watching.clean('the game');
    await game.context.close();
});

await browser.close();
server.close();
finish();

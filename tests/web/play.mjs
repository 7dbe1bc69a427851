// Plays the browser edition in Debian's headless Chromium as a person would: every screen and
// back, the menus and their keys, the boxes, the password box, a whole round shooting the
// gangsters found by their pixels, the end of the game and another game. Every screen's controls
// must stand where the desktop's windows put them (read from the real Qt windows by
// web_desktop_layout). Nothing a player would notice may go wrong on the way: a request answered
// with an error, a console error or warning not expected by name, a lost rejection, a face the
// page declares that did not load or is not the one drawn (steps.mjs). Screenshots of every
// screen go to the folder given, for people to look at. firefox.mjs plays the same path in Firefox.
//
// Usage: node play.mjs --site DIR --layout FILE.json --shots DIR
import fs from 'node:fs';
import path from 'node:path';
import { decodePng } from './png.mjs';
import { launchChromium, serveSite } from './site.mjs';
import { checkLayout as checkLayoutOf, equal, readLayout } from './layout.mjs';
import { compareBoxWithDesktop, compareWithDesktop } from './compare.mjs';
import { check, checkFaces, finish, step, waitForScreen, watch } from './steps.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const required of ['site', 'layout', 'shots']) {
    if (!options[required]) {
        console.error('usage: node play.mjs --site DIR --layout FILE.json --shots DIR');
        process.exit(2);
    }
}
const site = path.resolve(options.site);
// The screens, and apart from them the boxes as the desktop opens them.
const { boxes: desktopBoxes, ...desktopScreens } = JSON.parse(fs.readFileSync(options.layout, 'utf8'));
const desktop = { ...readLayout(JSON.stringify(desktopScreens)), boxes: desktopBoxes };
const checkLayout = (page, screenName, how) => checkLayoutOf(page, desktop, screenName, how);
const shots = path.resolve(options.shots);
fs.mkdirSync(shots, { recursive: true });
// The screen's pixels against the desktop's, printed for people who tune the measures.
async function comparePixels(page, screenName, how) {
    const { share, texts } = await compareWithDesktop(page, desktop, screenName, shots, how);
    console.log(`    ${screenName} against the desktop: ${(share * 100).toFixed(2)} % outside the text; ${texts.join(', ')}`);
}
// The open box's text against the desktop's box `name`, printed likewise. A box whose text
// differs is still closed by its step, so that the walk goes on: what differed goes to `held`,
// for the step to fail on once its box is gone.
async function compareBox(page, name, held, how) {
    try {
        const figures = await compareBoxWithDesktop(page, desktop, name, shots, how);
        console.log(`    the ${name} box against the desktop: ${figures}`);
    } catch (error) {
        held.push(error.message);
    }
}

// ---------------------------------------------------------------------------------------------
// The site as any web host would serve it. Under /broken/ the same site, with one run-time
// picture file that holds no picture and one whose pixels are all see-through but one, and
// WebP renditions that no browser can decode (the page falls back to the PNGs).
const brokenPicture = 'Pictures/Front_Gangster.bmp';
const seeThroughPicture = 'Pictures/Top_Right_Gangster.bmp';

// The same picture as a 32-bit bitmap whose pixels have alpha 0 but for one, so that a reader
// cannot take the alpha channel for an unused one: the game draws it opaque all the same.
function seeThrough(bmp24) {
    const width = bmp24.readInt32LE(18);
    const height = bmp24.readInt32LE(22);
    const from = bmp24.readUInt32LE(10);
    const stride24 = Math.ceil((width * 3) / 4) * 4;
    const rows = Math.abs(height);
    const header = 14 + 124;
    const out = Buffer.alloc(header + width * rows * 4);
    out.write('BM', 0, 'latin1');
    out.writeUInt32LE(out.length, 2);
    out.writeUInt32LE(header, 10);
    out.writeUInt32LE(124, 14);       // BITMAPV5HEADER
    out.writeInt32LE(width, 18);
    out.writeInt32LE(height, 22);
    out.writeUInt16LE(1, 26);
    out.writeUInt16LE(32, 28);
    out.writeUInt32LE(3, 30);         // bit fields
    out.writeUInt32LE(width * rows * 4, 34);
    out.writeUInt32LE(0x00ff0000, 54); // red
    out.writeUInt32LE(0x0000ff00, 58); // green
    out.writeUInt32LE(0x000000ff, 62); // blue
    out.writeUInt32LE(0xff000000, 66); // alpha
    out.write('BGRs', 70, 'latin1');
    for (let y = 0; y < rows; y++) {
        for (let x = 0; x < width; x++) {
            const a = from + y * stride24 + x * 3;
            const b = header + (y * width + x) * 4;
            out[b] = bmp24[a];
            out[b + 1] = bmp24[a + 1];
            out[b + 2] = bmp24[a + 2];
            out[b + 3] = x === 0 && y === 0 ? 255 : 0;
        }
    }
    return out;
}

const server = await serveSite(site, {
    answer(url) {
        if (!url.startsWith('/broken/')) {
            return { url, rewrite: null };
        }
        const inSite = url.slice('/broken'.length);
        if (inSite === `/${brokenPicture}`) {
            return { url: inSite, rewrite: () => Buffer.from('BM not a picture at all') };
        }
        if (inSite === `/${seeThroughPicture}`) {
            return { url: inSite, rewrite: seeThrough };
        }
        // As a browser that cannot decode WebP finds the smaller renditions.
        if (inSite.endsWith('.webp')) {
            return { url: inSite, rewrite: () => Buffer.from('RIFF not a picture either') };
        }
        return { url: inSite, rewrite: null };
    },
});
const origin = server.origin;

const browser = await launchChromium();

// A fresh game in a fresh browser context, its screens drawn at their designed size (the page
// would fill the viewport; phone.mjs plays it so), where their pixels can be held against the
// desktop's.
async function newGame({ scale = 1, at = '/', expected = [] } = {}) {
    const context = await browser.newContext({
        viewport: { width: 1280, height: 1024 }, deviceScaleFactor: scale,
    });
    const page = await context.newPage();
    const consoleLines = [];
    page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
    const watching = await watch(page, { expected });
    await page.goto(`${origin}${at}${at.includes('?') ? '&' : '?'}zoom=1`);
    await waitForScreen(page, 'frmTitle');
    return { context, page, consoleLines, watching };
}

async function screenshot(page, name) {
    await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

async function openBox(page) {
    await page.waitForSelector('dialog[open]', { timeout: 5000 });
    await checkFaces(page, 'the box');
    return page.evaluate(() => {
        const box = document.querySelector('dialog[open]');
        return { title: box.querySelector('h2').textContent, text: box.querySelector('.text').textContent };
    });
}

async function noBox(page) {
    await page.waitForFunction(() => !document.querySelector('dialog[open]'), null, { timeout: 5000 });
}

async function label(page, name) {
    return page.evaluate((n) => document.querySelector(`.client [data-name="${n}"]`).textContent, name);
}

async function focused(page) {
    return page.evaluate(() => document.activeElement && document.activeElement.dataset.name);
}

// ---------------------------------------------------------------------------------------------
// The game screen's pixels: the street picture at each gangster's place tells whether one
// stands there.

const street = decodePng(fs.readFileSync(path.join(site, 'builtin/street.png')));
// Points on each figure, in client pixels.
const places = { F: [204, 380], TL: [496, 380], TR: [599, 150], BL: [359, 330], BR: [764, 380] };
const pips = [...Array(10).keys()].map((i) => [360 + 24 * i, 24]);

function differs(a, b) {
    return (a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2 > 900;
}

async function clientShot(page) {
    return decodePng(await page.locator('.client').screenshot());
}

// ---------------------------------------------------------------------------------------------

const first = await newGame();
const { page } = first;

await step('the title screen is drawn with its controls where the desktop puts them', async () => {
    await checkLayout(page, 'frmTitle');
    equal(await label(page, 'lblText'), "Vescarro's Quorvane", 'the credits line');
    // Real text, which a reader can select.
    equal(await page.evaluate(() => getComputedStyle(document.querySelector('[data-name="lblText"]')).userSelect),
          'auto', 'labels selectable');
    equal(await focused(page), 'cmdPlay', 'focus on the first button');
    await screenshot(page, 'title');
});

await step('a screen reader meets the screen, its pictures and its buttons', async () => {
    const tree = await page.locator('.window').ariaSnapshot();
    for (const line of ['region "Title screen"', 'menubar', 'menuitem "Menu"', 'img "',
                        'button "Play the Game"', 'button "Quit"']) {
        check(tree.includes(line), `the accessibility tree has no ${line}:\n${tree}`);
    }
    equal(await page.evaluate(() => document.querySelector('[data-name="cmdPlay"]').getAttribute('aria-description')),
          'Start a round on the street', 'the button\'s description');
});

await step('the title music starts at the first key on the page, not before', async () => {
    const before = await page.evaluate(() => window.quorvane.audio());
    equal(before.music, null, 'music before any gesture');
    await page.keyboard.press('Tab');
    await page.waitForFunction(() => window.quorvane.audio().music === 'Sounds/BackGroundMusic.wav',
                               null, { timeout: 5000 });
});

await step('the buttons take the focus in their order', async () => {
    equal(await focused(page), 'cmdSkip', 'second in the focus order');
    await page.keyboard.press('Tab');
    equal(await focused(page), 'cmdQuit', 'third in the focus order');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    equal(await focused(page), 'cmdPlay', 'back to the first');
});

await step('the menus open with Alt+M and Alt+H, show greyed items and close with Escape', async () => {
    await page.keyboard.press('Alt+m');
    const menu = await page.evaluate(() => ({
        open: [...document.querySelectorAll('.menu-items')].map((m) => !m.hidden),
        role: document.querySelector('.menubar').getAttribute('role'),
        disabled: [...document.querySelectorAll('.menu-item[aria-disabled="true"]')].map((i) => i.dataset.name),
        focus: document.activeElement.dataset.name,
    }));
    equal(menu.open, [true, false], 'Menu open');
    equal(menu.role, 'menubar', 'the bar\'s role');
    equal(menu.disabled, ['mnuBackITem'], 'greyed items');
    equal(menu.focus, 'mnuPasswordItem', 'the first enabled item has the focus');
    await screenshot(page, 'title-menu');
    // A greyed item does nothing.
    await page.click('[data-name="mnuBackITem"]', { force: true });
    equal(await page.evaluate(() => document.body.dataset.screen), 'frmTitle', 'still on the title');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Alt+h');
    equal(await page.evaluate(() => [...document.querySelectorAll('.menu-items')].map((m) => !m.hidden)),
          [false, true], 'Help open');
    await page.keyboard.press('Escape');
    equal(await page.evaluate(() => [...document.querySelectorAll('.menu-items')].every((m) => m.hidden)),
          true, 'menus closed');
});

await step('How To Play and About open as modal boxes and close with Enter', async () => {
    await page.keyboard.press('Alt+h');
    await page.keyboard.press('Enter');
    const howTo = await openBox(page);
    equal(howTo.title, 'How To Play', 'the box title');
    check(howTo.text.includes('Vescarro'), 'the How To Play text');
    const held = [];
    await compareBox(page, 'how-to-play', held);
    await screenshot(page, 'box-how-to-play');
    await page.keyboard.press('Enter');
    await noBox(page);
    await page.click('[data-name="mnuHelpItem"]');
    await page.click('[data-name="mnuAbout"]');
    equal((await openBox(page)).title, 'About', 'the box title');
    await compareBox(page, 'about', held);
    await screenshot(page, 'box-about');
    // The screen under the box takes no input: a click on "Skip the Game" or a key does nothing.
    const skip = await page.locator('[data-name="cmdSkip"]').boundingBox();
    await page.mouse.click(skip.x + 5, skip.y + 5);
    await page.keyboard.press('Control+x');
    equal(await page.evaluate(() => document.body.dataset.screen), 'frmTitle', 'still on the title');
    await page.click('dialog[open] button');
    await noBox(page);
    await comparePixels(page, 'frmTitle');
    check(held.length === 0, held.join('\n'));
});

await step('the history pages, forward and back, each where the desktop puts it', async () => {
    await page.click('[data-name="cmdSkip"]');
    // Each page with the button that has the focus when it shows (the first in its order).
    const pages = [['frmInfo', 'cmdForward'], ['frmInfo2', 'cmdForward'], ['frmInfo3', 'cmdForward'],
                   ['frmInfo4', 'cmdTitle']];
    for (let i = 0; i < pages.length; i++) {
        const [name, first] = pages[i];
        await waitForScreen(page, name);
        await checkLayout(page, name);
        await comparePixels(page, name);
        equal(await focused(page), first, `${name}: the first button`);
        await screenshot(page, `history-${i + 1}`);
        if (i + 1 < pages.length) {
            await page.click('[data-name="cmdForward"]');
        }
    }
    // No Ctrl+X on the last page.
    await page.keyboard.press('Control+x');
    equal(await page.evaluate(() => document.body.dataset.screen), 'frmInfo4', 'Ctrl+X on page 4');
    await page.click('[data-name="cmdBack"]');
    await waitForScreen(page, 'frmInfo3');
    await page.click('[data-name="cmdTitle"]');
    await waitForScreen(page, 'frmTitle');
    // And back to the title by the menu.
    await page.click('[data-name="cmdSkip"]');
    await waitForScreen(page, 'frmInfo');
    await page.keyboard.press('Alt+m');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'frmTitle');
});

await step('the password box takes "mags", and the round shows the shot counter', async () => {
    await page.keyboard.press('Alt+m');
    await page.keyboard.press('Enter');  // Password: the first enabled item
    const box = await openBox(page);
    equal(box.title, 'Password', 'the box title');
    const held = [];
    await compareBox(page, 'password', held);
    await page.keyboard.type('mags');
    await screenshot(page, 'box-password');
    await page.keyboard.press('Enter');
    await noBox(page);
    await page.click('[data-name="cmdPlay"]');
    await waitForScreen(page, 'frmGameMain');
    await page.waitForFunction(() =>
        getComputedStyle(document.querySelector('[data-name="lblBullets"]')).display !== 'none');
    equal(await label(page, 'lblBullets'), 'Bullet: 0', 'the shot counter');
    equal(await page.evaluate(() => getComputedStyle(document.querySelector('.client')).cursor),
          'crosshair', 'the cursor');
    const client = await page.locator('.client').boundingBox();
    await page.mouse.click(client.x + 300, client.y + 300);  // the street
    await page.waitForFunction(() =>
        document.querySelector('[data-name="lblBullets"]').textContent === 'Bullet: 1');
    await screenshot(page, 'game-mags');
    check(held.length === 0, held.join('\n'));
});

await step('game time stands still under a box and while the game has lost the focus', async () => {
    const timeNow = async () => parseInt((await label(page, 'lblTime')).replace('Time: ', ''), 10);
    await page.keyboard.press('Alt+h');
    await page.keyboard.press('Enter');
    await openBox(page);
    const underBox = await timeNow();
    await page.waitForTimeout(2500);
    equal(await timeNow(), underBox, 'time under the box');
    await page.keyboard.press('Enter');
    await noBox(page);
    await page.waitForFunction((t) => document.querySelector('[data-name="lblTime"]').textContent === `Time: ${t - 1}`,
                               underBox, { timeout: 2000 });
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    const away = await timeNow();
    await page.waitForTimeout(2500);
    equal(await timeNow(), away, 'time while away');
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await page.waitForFunction((t) => document.querySelector('[data-name="lblTime"]').textContent === `Time: ${t - 1}`,
                               away, { timeout: 2000 });
});

await step('Back to Title leaves the round', async () => {
    await page.keyboard.press('Alt+m');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'frmTitle');
});

await step('Ctrl+X ends the game; "Play again" starts another', async () => {
    await page.keyboard.press('Control+x');
    await page.waitForFunction(() => document.body.dataset.screen === 'ended');
    equal(await page.evaluate(() => window.quorvane.audio().music), null, 'music after the end');
    await screenshot(page, 'ended');
    await page.click('text=Play again');
    await waitForScreen(page, 'frmTitle');
    equal(await label(page, 'lblText'), "Vescarro's Quorvane", 'a fresh title');
});

await step('"Quit" and "E&xit" (X in the open menu) end the game too', async () => {
    await page.click('[data-name="cmdQuit"]');
    await page.waitForFunction(() => document.body.dataset.screen === 'ended');
    await page.click('text=Play again');
    await waitForScreen(page, 'frmTitle');
    await page.keyboard.press('Alt+m');
    await page.keyboard.press('x');
    await page.waitForFunction(() => document.body.dataset.screen === 'ended');
    await page.click('text=Play again');
    await waitForScreen(page, 'frmTitle');
});

await step('no failed request, console error or warning, page error or lost rejection', async () => {
    first.watching.clean('the first game');
});
await first.context.close();

// A whole round, from a copy of the site whose front gangster's file holds no picture and whose
// gangster in the top right window is drawn with alpha 0.
const round = await newGame({
    at: '/broken/?trace',
    expected: [{ line: /^console error: Vescarro's Quorvane: cannot show picture "Pictures\/Front_Gangster\.bmp"/,
                 why: 'the picture file that holds no picture, reported once' }],
});
await step('a real round: gangsters shot where they show, the score up, the pips down, the end', async () => {
    const p = round.page;
    // The title's own picture, whose WebP will not decode, comes from its PNG.
    const titleFrom = () => p.evaluate(() => document.querySelector('.background').currentSrc);
    await p.waitForFunction(() => document.querySelector('.background').currentSrc.endsWith('builtin/title.png'),
                            null, { timeout: 5000 }).catch(async () => {
        throw new Error(`with no WebP to decode the title came from ${await titleFrom()}`);
    });
    await p.click('[data-name="cmdPlay"]');
    await waitForScreen(p, 'frmGameMain');
    // Whether a gangster shows is down to chance from the first moment.
    await checkLayout(p, 'frmGameMain', { chance: (name) => name.startsWith('img'),
                                     moving: (name) => name === 'lblTime' });
    await comparePixels(p, 'frmGameMain',
                        { chance: (name) => name.startsWith('img'), moving: (name) => name === 'lblTime' });
    await screenshot(p, 'game');
    const drawnFrom = await p.evaluate(() => document.querySelector('.background').currentSrc);
    check(drawnFrom.endsWith('builtin/street.png'), `with no WebP to decode the street came from ${drawnFrom}`);
    // The street is drawn pixel for pixel: no smoothing, no shift.
    const boxes = Object.entries(desktop.frmGameMain.controls).map(([, c]) => c.rect);
    const opening = await clientShot(p);
    let sampled = 0;
    for (let y = 60; y < 520; y += 23) {
        for (let x = 3; x < 890; x += 31) {
            if (boxes.some((r) => x >= r.x - 2 && x < r.x + r.w + 2 && y >= r.y - 2 && y < r.y + r.h + 2)) {
                continue;
            }
            equal(opening.at(x, y), street.at(x, y), `the street at ${x},${y}`);
            sampled++;
        }
    }
    check(sampled > 300, `only ${sampled} points of the street compared`);
    // Read as a count, never a percentage.
    const health = () => p.evaluate(() => {
        const meter = document.querySelector('[role="meter"]');
        return `${meter.getAttribute('aria-label')} (${meter.getAttribute('aria-valuetext')})`;
    });
    // The comparisons above take their time on a busy machine, and the gang fires meanwhile:
    // what is read is the count as it stands, whatever it has come to.
    const read = await health();
    check(/^Health: ([0-9]|10) of 10 \(\1 of 10\)$/.test(read), `the health meter reads ${read}`);
    const client = await p.locator('.client').boundingBox();
    let hits = 0;
    let frontHits = 0;
    const unseen = new Set();
    const placeOf = { imgFEnemy: 'F', imgTLEnemy: 'TL', imgTREnemy: 'TR', imgBLEnemy: 'BL', imgBREnemy: 'BR' };
    let lowestPips = 10;
    let scored = false;
    let ended = null;
    const deadline = Date.now() + 150000;
    while (Date.now() < deadline) {
        ended = await p.evaluate(() => {
            const box = document.querySelector('dialog[open] h2');
            return box ? box.textContent : null;
        });
        if (ended) {
            break;
        }
        // The gangsters the page shows, with their pictures, before and after the camera.
        const showing = () => p.evaluate(() => [...document.querySelectorAll('.client canvas')]
            .filter((c) => c.style.display !== 'none').map((c) => `${c.dataset.name}|${c.dataset.url}`));
        const before = await showing();
        let shot;
        try {
            shot = await clientShot(p);
        } catch (error) {
            continue;  // the screen changed under the camera
        }
        const after = await showing();
        if (await p.evaluate(() => document.querySelector('dialog[open]') !== null)) {
            continue;  // the end message came: its backdrop shades the screen
        }
        // A gangster that stood still in front of the camera must be in the picture.
        for (const entry of before.filter((b) => after.includes(b))) {
            const [x, y] = places[placeOf[entry.split('|')[0]]];
            if (!differs(shot.at(x, y), street.at(x, y))) {
                unseen.add(entry);
            }
        }
        const red = pips.filter(([x, y]) => !differs(shot.at(x, y), [255, 0, 0])).length;
        lowestPips = Math.min(lowestPips, red);
        if (lowestPips > 8) {
            continue;  // let them hit us twice first
        }
        for (const [name, [x, y]] of Object.entries(places)) {
            if (differs(shot.at(x, y), street.at(x, y))) {
                await p.mouse.click(client.x + x, client.y + y);
                hits++;
                if (name === 'F' || name === 'BR') {
                    frontHits++;
                }
            }
        }
        if (hits > 0 && !scored) {
            scored = await p.evaluate(() =>
                document.querySelector('[data-name="lblScore"]').textContent !== 'Score: 0');
            if (scored) {
                await screenshot(p, 'round-scored');
            }
        }
        await p.waitForTimeout(30);
    }
    check(ended === 'You Win!' || ended === 'You Lost!', `the round ended with ${ended}`);
    // The desktop's round ended with a score of 0: its first line is a digit or two shorter.
    const held = [];
    await compareBox(p, ended === 'You Win!' ? 'you-win' : 'you-lost', held,
                     { same: (text) => text.replace(/score of [0-9]+\./, 'score of N.') });
    check(hits > 0, 'no gangster was ever seen');
    check(scored, `the score never changed after ${hits} shots at gangsters`);
    check(lowestPips < 10, 'the health pips never fell');
    // Every gangster on view is seen: the top right window's, with alpha 0, too.
    check(unseen.size === 0, `gangsters shown but not seen: ${[...unseen].join(', ')}`);
    check(/^Health: ([0-9]) of 10 \(\1 of 10\)$/.test(await health()), `the health meter never fell: ${await health()}`);
    await screenshot(p, 'round-end');
    const trace = await p.evaluate(() => window.quorvane.trace);
    check(trace.some((t) => t.name === 'sound' && t.url === 'Sounds/gunshot2.wav'), 'no gunshot started');
    check(trace.some((t) => t.name === 'click'), 'no click traced');
    // The broken picture: the built-in one in its place, and one console line.
    const lines = round.consoleLines.filter((l) => l.includes('cannot show picture'));
    check(!lines.some((l) => l.includes('Top_Right')), 'the see-through picture was refused');
    check(lines.length <= 1, `the broken picture was reported ${lines.length} times`);
    if (frontHits > 0) {
        equal(lines, ['error: Vescarro\'s Quorvane: cannot show picture "Pictures/Front_Gangster.bmp": '
                      + 'not a picture; showing the built-in picture instead'], 'the report');
    }
    await p.keyboard.press('Enter');
    await waitForScreen(p, 'frmInfo');
    await screenshot(p, 'round-history-1');
    console.log(`    ${hits} shots at gangsters, pips down to ${lowestPips}, "${ended}"`);
    check(held.length === 0, held.join('\n'));
});
await step('a picture file with alpha 0 is drawn opaque, in the colours it stores', async () => {
    // The 24-bit original: bottom-up rows of blue, green, red.
    const original = fs.readFileSync(path.join(site, seeThroughPicture));
    const width = original.readInt32LE(18);
    const height = original.readInt32LE(22);
    const stride = Math.ceil((width * 3) / 4) * 4;
    const stored = (x, y) => {
        const at = original.readUInt32LE(10) + (height - 1 - y) * stride + x * 3;
        return [original[at + 2], original[at + 1], original[at]];
    };
    const points = [[23, 30], [10, 60], [40, 80], [5, 5]];
    const shown = await round.page.evaluate(([url, p]) => window.quorvane.picture(url, p),
                                            [seeThroughPicture, points]);
    check(shown && shown.ok, `the picture was refused: ${JSON.stringify(shown)}`);
    equal([shown.width, shown.height], [width, height], 'its size');
    check(shown.opaque, 'the picture is drawn see-through');
    equal(shown.colours, points.map(([x, y]) => stored(x, y)), 'its colours');
});
await step('the broken round: nothing went wrong but the picture it was given', async () => {
    round.watching.clean('the broken round');
});
await round.context.close();

// A screen showing two device pixels to the pixel.
const hidpi = await newGame({ scale: 2 });
await step('at devicePixelRatio 2 the pictures come in their 2x renditions, at the same places', async () => {
    const p = hidpi.page;
    const title = await p.evaluate(() => document.querySelector('.background').currentSrc);
    check(title.endsWith('builtin/title@2x.webp'), `the title picture is ${title}`);
    await checkLayout(p, 'frmTitle');
    await screenshot(p, 'title-2x');
    await p.click('[data-name="cmdPlay"]');
    await waitForScreen(p, 'frmGameMain');
    const game = await p.evaluate(() => document.querySelector('.background').currentSrc);
    check(game.endsWith('builtin/street@2x.webp'), `the street picture is ${game}`);
    await screenshot(p, 'game-2x');
});
await step('at 2x nothing went wrong', async () => hidpi.watching.clean('at 2x'));
await hidpi.context.close();

await browser.close();
server.close();
finish();

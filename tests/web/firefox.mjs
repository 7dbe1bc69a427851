// The same play-through in Debian's Firefox ESR (headless, over WebDriver BiDi): the title, the
// menus by their keys, the boxes, the history pages, the password box, a whole round won or lost
// by clicks on the gangsters the page shows, the end of the game and another game. Every screen's
// controls stand where the desktop's windows put them, and nothing a player would notice goes
// wrong (steps.mjs watches every page).
//
// Usage: node firefox.mjs --site DIR --layout FILE.json --shots DIR
import fs from 'node:fs';
import path from 'node:path';
import { checkLayout as checkLayoutOf, equal, readLayout } from './layout.mjs';
import { launchFirefox, serveSite } from './site.mjs';
import { check, checkFaces, finish, step, until, waitForScreen, watch } from './steps.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const required of ['site', 'layout', 'shots']) {
    if (!options[required]) {
        console.error('usage: node firefox.mjs --site DIR --layout FILE.json --shots DIR');
        process.exit(2);
    }
}
const desktop = readLayout(fs.readFileSync(options.layout, 'utf8'));
// Firefox makes a "normal" line of 16 px Liberation Sans 19 px high where Chromium makes it 18: in
// the history pages' 17 px name label the line runs 2 px past, with every letter inside.
const checkLayout = (page, screenName, how = {}) =>
    checkLayoutOf(page, desktop, screenName, { lineSlack: 2, ...how });
const shots = path.resolve(options.shots);
fs.mkdirSync(shots, { recursive: true });

const server = await serveSite(path.resolve(options.site));
const browser = await launchFirefox();

// A fresh game in a browser context of its own, at the screens' designed size.
async function newGame() {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 1024 });
    const watching = await watch(page);
    await page.goto(`${server.origin}/?zoom=1`);
    await waitForScreen(page, 'frmTitle');
    return { context, page, watching };
}

// For people to look at: what Firefox drew.
async function screenshot(page, name) {
    await page.screenshot({ path: path.join(shots, `firefox-${name}.png`) });
}

// A key with its modifier ("Alt+h"), held as a person holds it.
async function press(page, keys) {
    const parts = keys.split('+');
    const key = parts.pop();
    for (const modifier of parts) {
        await page.keyboard.down(modifier);
    }
    await page.keyboard.press(key);
    for (const modifier of parts.reverse()) {
        await page.keyboard.up(modifier);
    }
}

const screenNow = (page) => page.evaluate(() => document.body.dataset.screen);
const label = (page, name) => page.evaluate((n) => document.querySelector(`.client [data-name="${n}"]`).textContent, name);
const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.dataset.name);

async function openBox(page) {
    await until(page, () => document.querySelector('dialog[open]') !== null);
    await checkFaces(page, 'the box');
    return page.evaluate(() => document.querySelector('dialog[open] h2').textContent);
}

async function noBox(page) {
    await until(page, () => !document.querySelector('dialog[open]'));
}

async function clickText(page, text) {
    const box = await page.evaluate((t) => {
        const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === t);
        if (!button) {
            return null;
        }
        const r = button.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, text);
    check(box, `no button "${text}"`);
    await page.mouse.click(box.x, box.y);
}

const first = await newGame();
const { page } = first;

await step('Firefox: the title screen, its controls where the desktop puts them', async () => {
    await checkLayout(page, 'frmTitle');
    equal(await label(page, 'lblText'), "Vescarro's Quorvane", 'the credits line');
    equal(await focused(page), 'cmdPlay', 'focus on the first button');
    await screenshot(page, 'title');
});

await step('Firefox: the menus by their keys, How To Play and About as modal boxes', async () => {
    await press(page, 'Alt+h');
    equal(await page.evaluate(() => [...document.querySelectorAll('.menu-items')].map((m) => !m.hidden)),
          [false, true], 'Help open');
    await page.keyboard.press('Enter');
    equal(await openBox(page), 'How To Play', 'the box title');
    await screenshot(page, 'box-how-to-play');
    await page.keyboard.press('Enter');
    await noBox(page);
    await page.click('[data-name="mnuHelpItem"]');
    await page.click('[data-name="mnuAbout"]');
    equal(await openBox(page), 'About', 'the box title');
    // The screen under the box takes no input.
    await press(page, 'Control+x');
    equal(await screenNow(page), 'frmTitle', 'still on the title');
    await page.click('dialog[open] button');
    await noBox(page);
});

await step('Firefox: the history pages, forward and back, each where the desktop puts it', async () => {
    await page.click('[data-name="cmdSkip"]');
    const pages = [['frmInfo', 'cmdForward'], ['frmInfo2', 'cmdForward'], ['frmInfo3', 'cmdForward'],
                   ['frmInfo4', 'cmdTitle']];
    for (let i = 0; i < pages.length; i++) {
        const [name, firstButton] = pages[i];
        await waitForScreen(page, name);
        await checkLayout(page, name);
        equal(await focused(page), firstButton, `${name}: the first button`);
        if (i + 1 < pages.length) {
            await page.click('[data-name="cmdForward"]');
        }
    }
    await page.click('[data-name="cmdBack"]');
    await waitForScreen(page, 'frmInfo3');
    await page.click('[data-name="cmdTitle"]');
    await waitForScreen(page, 'frmTitle');
});

await step('Firefox: the password box takes "mags", and the round shows the shot counter', async () => {
    await press(page, 'Alt+m');
    await page.keyboard.press('Enter');
    equal(await openBox(page), 'Password', 'the box title');
    await page.keyboard.type('mags');
    await page.keyboard.press('Enter');
    await noBox(page);
    await page.click('[data-name="cmdPlay"]');
    await waitForScreen(page, 'frmGameMain');
    await until(page, () => getComputedStyle(document.querySelector('[data-name="lblBullets"]')).display !== 'none');
    equal(await label(page, 'lblBullets'), 'Bullet: 0', 'the shot counter');
    const client = await page.evaluate(() => {
        const r = document.querySelector('.client').getBoundingClientRect();
        return { x: r.left, y: r.top };
    });
    await page.mouse.click(client.x + 300, client.y + 300);  // the street
    await until(page, () => document.querySelector('[data-name="lblBullets"]').textContent === 'Bullet: 1');
    await press(page, 'Alt+m');
    await page.keyboard.press('Enter');  // Back to Title
    await waitForScreen(page, 'frmTitle');
});

await step('Firefox: Ctrl+X ends the game; "Play again" starts another', async () => {
    await press(page, 'Control+x');
    await until(page, () => document.body.dataset.screen === 'ended');
    await clickText(page, 'Play again');
    await waitForScreen(page, 'frmTitle');
    equal(await label(page, 'lblText'), "Vescarro's Quorvane", 'a fresh title');
});

await step('Firefox: nothing went wrong in the first game', async () => first.watching.clean('the first game'));
await first.context.close();

// A whole round, each gangster shot where the page shows it: a point on the figure in each
// window, in client pixels (the same as play.mjs finds by the street's pixels).
const places = { imgFEnemy: [204, 380], imgTLEnemy: [496, 380], imgTREnemy: [599, 150],
                 imgBLEnemy: [359, 330], imgBREnemy: [764, 380] };
const round = await newGame();
await step('Firefox: a real round: gangsters shot where they show, the score up, the end', async () => {
    const p = round.page;
    await p.click('[data-name="cmdPlay"]');
    await waitForScreen(p, 'frmGameMain');
    await checkLayout(p, 'frmGameMain', { chance: (name) => name.startsWith('img'),
                                     moving: (name) => name === 'lblTime' });
    await screenshot(p, 'game');
    let hits = 0;
    let ended = null;
    const deadline = Date.now() + 150000;
    while (Date.now() < deadline) {
        const now = await p.evaluate(() => {
            const box = document.querySelector('dialog[open] h2');
            const r = document.querySelector('.client').getBoundingClientRect();
            return {
                ended: box ? box.textContent : null,
                client: { x: r.left, y: r.top },
                showing: [...document.querySelectorAll('.client canvas')]
                    .filter((c) => c.style.display !== 'none').map((c) => c.dataset.name),
            };
        });
        ended = now.ended;
        if (ended) {
            break;
        }
        // Five shots at gangsters are enough to see the score move: then the gang is let win,
        // which ends the round in seconds rather than its 90.
        for (const name of hits < 5 ? now.showing : []) {
            const [x, y] = places[name];
            await p.mouse.click(now.client.x + x, now.client.y + y);
            hits++;
        }
        await new Promise((resolve) => setTimeout(resolve, 30));
    }
    check(ended === 'You Win!' || ended === 'You Lost!', `the round ended with ${ended}`);
    check(hits > 0, 'no gangster was ever shown');
    const score = await label(p, 'lblScore');
    check(score !== 'Score: 0', `the score stayed at 0 after ${hits} shots at gangsters`);
    await screenshot(p, 'round-end');
    await p.keyboard.press('Enter');
    await waitForScreen(p, 'frmInfo');
    console.log(`    ${hits} shots at gangsters, ${score}, "${ended}"`);
});
await step('Firefox: nothing went wrong in the round', async () => round.watching.clean('the round'));
await round.context.close();

await browser.close();
server.close();
finish();

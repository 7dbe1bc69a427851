// The browser edition played without a mouse and without sight, in Debian's headless Chromium:
// keyboard play switched on with the page's own control by keys, the places' sounds learnt on
// the title by the number keys, a whole round shot with the number keys at the places whose
// sounds the page starts (each checked against the gangster the page shows there), what the live
// region told a screen reader, the end box and the history pages by Enter; the number keys doing
// nothing without keyboard play; the music switch; the focus ring; and every screen and box held
// to axe-core with no violation.
//
// Usage: node keyboard.mjs --site DIR --shots DIR
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { launchChromium, serveSite } from './site.mjs';
import { check, finish, step, waitForScreen, watch } from './steps.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
if (!options.site || !options.shots) {
    console.error('usage: node keyboard.mjs --site DIR --shots DIR');
    process.exit(2);
}
const shots = path.resolve(options.shots);
fs.mkdirSync(shots, { recursive: true });
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const server = await serveSite(path.resolve(options.site));
const browser = await launchChromium();

// A fresh tab (nothing kept for it yet) at `at`, its title drawn. What the live region says is
// collected as it changes, in order.
async function open(at = '/') {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript(() => {
        window.saidInTest = [];
        document.addEventListener('DOMContentLoaded', () => {
            const region = document.getElementById('said');
            new MutationObserver(() => {
                if (region.textContent) {
                    window.saidInTest.push(region.textContent);
                }
            }).observe(region, { childList: true, subtree: true, characterData: true });
        });
    });
    const page = await context.newPage();
    const watching = await watch(page);
    await page.goto(server.origin + at);
    await waitForScreen(page, 'frmTitle');
    return { context, page, watching };
}

// No violation of axe-core's rules on the page as it stands (`what` says where).
async function accessible(page, what) {
    if (!(await page.evaluate(() => Boolean(window.axe)))) {
        await page.addScriptTag({ content: axeSource });
    }
    const violations = await page.evaluate(async () => {
        const results = await window.axe.run(document);
        return results.violations.map((v) => `${v.id} (${v.impact}): ${v.help}\n      ` +
            v.nodes.map((n) => `${n.target.join(' ')}: ${n.failureSummary.replace(/\n/g, ' ')}`).join('\n      '));
    });
    check(violations.length === 0, `${what}: axe-core finds\n    ${violations.join('\n    ')}`);
}

// The places from left to right, as keys 1 to 5: each one's sound and where it is heard.
const cues = ['Cue_F', 'Cue_BL', 'Cue_TL', 'Cue_TR', 'Cue_BR'].map((name, i) => ({
    url: `Sounds/${name}.wav`, key: i + 1, pan: [-0.9, -0.45, 0, 0.45, 0.9][i],
}));
const near = (a, b) => Math.abs(a - b) < 1e-3;
// The short sounds the page has started, each with its file, pan and volume.
const sounds = (page) => page.evaluate(() => window.quorvane.audio().sounds);
// Until the page has decoded the places' sounds, which it does once the title is drawn.
const cuesDecoded = (page) => page.waitForFunction((urls) => urls.every((u) => window.quorvane.audio().decoded.includes(u)),
                                                  cues.map((c) => c.url), { timeout: 10000 });

const focused = (page) => page.evaluate(() => document.activeElement && (document.activeElement.dataset.name ||
                                                                           document.activeElement.id));
const pressed = (page) => page.evaluate(() => document.getElementById('keys-toggle').getAttribute('aria-pressed'));
const label = (page, name) => page.evaluate((n) => document.querySelector(`.client [data-name="${n}"]`).textContent, name);
const boxTitle = (page) => page.evaluate(() => {
    const box = document.querySelector('dialog[open] h2');
    return box ? box.textContent : null;
});

// Until the box has gone and the focus is back on the screen, where a player sees it before
// pressing the next key (the page gives it back a moment after the box closes).
async function noBox(page) {
    await page.waitForFunction(() => !document.querySelector('dialog[open]') && document.activeElement &&
                               document.activeElement.closest('.window'), null, { timeout: 5000 });
}

// The gangsters' places from left to right, as the page draws them: the key of each, and
// whether one shows there.
async function places(page) {
    return page.evaluate(() => [...document.querySelectorAll('.client canvas[data-action="shoot"]')]
        .sort((a, b) => parseFloat(a.style.left) - parseFloat(b.style.left))  // where each stands, shown or not
        .map((c, i) => ({ key: i + 1, shows: c.style.display !== 'none', name: c.getAttribute('aria-label') })));
}

// The focus ring of what has the focus: its outline's style and width.
const ring = (page) => page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    return { style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
});

// ---------------------------------------------------------------------------------------------

await step('keyboard play, switched on by keys, kept across a reload, and a whole round played by number keys', async () => {
    const { context, page, watching } = await open();
    equal(await pressed(page), 'false', 'keyboard play in a fresh tab');
    await accessible(page, 'the title');
    // Tab past the title's buttons to the switches beside the screen, and Space on the first.
    for (const want of ['cmdSkip', 'cmdQuit', 'keys-toggle', 'music-toggle']) {
        await page.keyboard.press('Tab');
        equal(await focused(page), want, 'the focus going round');
    }
    await page.keyboard.press('Shift+Tab');
    equal(await focused(page), 'keys-toggle', 'the focus going back');
    // Beside the screen, where the viewport leaves room for them: nothing of them over the screen.
    const where = await page.evaluate(() => {
        const size = (id) => {
            const r = document.getElementById(id).getBoundingClientRect();
            return { w: r.width, h: r.height };
        };
        const area = document.getElementById('keys').getBoundingClientRect();
        const screen = document.querySelector('.window').getBoundingClientRect();
        const overlap = area.left < screen.right && screen.left < area.right &&
                        area.top < screen.bottom && screen.top < area.bottom;
        return { keys: size('keys-toggle'), music: size('music-toggle'), overlap,
                 tucked: document.getElementById('keys').className };
    });
    check(where.keys.w >= 24 && where.keys.h >= 24 && where.music.w >= 24 && where.music.h >= 24 && !where.overlap,
          `the switches: ${JSON.stringify(where)}`);
    check((await ring(page)).width >= 2, 'the switch shows no focus ring');
    await page.keyboard.press('Space');
    equal(await pressed(page), 'true', 'keyboard play after Space');
    check((await page.evaluate(() => getComputedStyle(document.getElementById('keys-help')).display)) !== 'none',
          'the help text beside the switch does not show');
    await accessible(page, 'the title with keyboard play on');
    await page.screenshot({ path: path.join(shots, 'keyboard-title.png') });
    // The tab keeps it.
    await page.reload();
    await waitForScreen(page, 'frmTitle');
    equal(await pressed(page), 'true', 'keyboard play after a reload');
    equal(await focused(page), 'cmdPlay', 'the focus after a reload');
    // The places' sounds, learnt on the title: each key plays its place's sound from its side
    // and has its name said.
    await cuesDecoded(page);
    const names = ['Billiard hall doorway', 'Billiard hall window', 'Alley', 'Window above the café', 'Hotel doorway'];
    for (const cue of cues) {
        // As a player learning them would: one at a time, each name heard before the next key.
        const name = `${names[cue.key - 1]}, key ${cue.key}.`;
        await page.keyboard.press(`Digit${cue.key}`);
        try {
            await page.waitForFunction((n) => window.saidInTest.includes(n), name, { timeout: 5000 });
        } catch {
            check(false, `key ${cue.key} on the title: "${name}" not said, only ${await page.evaluate(() => window.saidInTest.join(' | '))}`);
        }
    }
    const previewed = (await sounds(page)).filter((s) => s.url.includes('Cue_'));
    equal(previewed.map((s) => s.url), cues.map((c) => c.url), 'the places\' sounds by keys 1 to 5 on the title');
    check(previewed.every((s, i) => near(s.pan, cues[i].pan) && s.volume === 1),
          `the places' sounds on the title, from left to right: ${JSON.stringify(previewed)}`);
    // The last key pressed again has its name said again: the same words are news each time.
    const last = cues[cues.length - 1];
    const again = `${names[last.key - 1]}, key ${last.key}.`;
    await page.keyboard.press(`Digit${last.key}`);
    try {
        await page.waitForFunction((n) => window.saidInTest.filter((s) => s === n).length === 2, again, { timeout: 5000 });
    } catch {
        check(false, `key ${last.key} again: "${again}" not said again, only ${await page.evaluate(() => window.saidInTest.join(' | '))}`);
    }
    // Played by ear, the output does not rest between sounds: past the few seconds after which
    // it rests without keyboard play, it is still running, for the next place's sound to start
    // at once.
    await page.waitForTimeout(4000);
    equal(await page.evaluate(() => window.quorvane.audio().output), 'running', 'the output in keyboard play, 4 s after a sound');
    // Under a screen reader's speech the title music steps back 12 dB.
    await page.waitForFunction(() => window.quorvane.audio().music !== null, null, { timeout: 10000 });
    equal(await page.evaluate(() => window.quorvane.audio().musicVolume), 0.25, 'the title music in keyboard play');
    await page.evaluate(() => { window.saidInTest.length = 0; });
    let seen = Math.max(0, ...(await sounds(page)).map((s) => s.n));  // the sounds listened to so far
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'frmGameMain');
    const description = await page.evaluate(() => document.querySelector('.window').getAttribute('aria-label'));
    check(description.includes('Keys 1 to 5 shoot, left to right.'), `the street's description: ${description}`);
    check((await ring(page)).style === 'none', 'a ring around the street');
    // A player listening to the street: a place's sound says where a gangster has come, by where
    // it is heard; his key is pressed at the next look (a sixth of a second on). One on the right
    // is shot at once; those on the left are left to fire first, to hear where their shots come
    // from, and shot at the soft sound that says they are still there.
    let keysPressed = 0;
    let heardLeft = false;
    let scored = false;
    let checkedShowing = false;
    let ended = null;
    let cuesHeard = 0;
    let reminders = 0;  // soft ones, of a gangster still there
    const waiting = new Set();  // keys of places heard and not yet shot at
    const deadline = Date.now() + 150000;
    while (Date.now() < deadline) {
        ended = await boxTitle(page);
        if (ended) {
            break;
        }
        const heard = await sounds(page);
        const now = await places(page);
        for (const s of heard.filter((h) => h.n > seen)) {
            if (s.url === 'Sounds/gunshot2.wav') {
                heardLeft = heardLeft || s.pan < 0;
                continue;
            }
            const cue = cues.find((c) => c.url === s.url);
            check(cue && near(s.pan, cue.pan), `a sound heard in the round: ${JSON.stringify(s)}`);
            check(s.volume === 1 || s.volume === 0.5, `a place's sound at volume ${s.volume}`);
            reminders += s.volume === 0.5 ? 1 : 0;
            // He came, or is still there, where the sound says: the page shows him there, unless
            // he was shot between the sound and this look.
            check(now[cue.key - 1].shows || !waiting.has(cue.key) && keysPressed > 0,
                  `${s.url} heard, and nobody shows at key ${cue.key}: ${JSON.stringify(now)}`);
            cuesHeard++;
            waiting.add(cue.key);
        }
        seen = Math.max(seen, ...heard.map((h) => h.n));
        // Once a shot has scored and a shot from the left was heard, the gang is let win: the
        // round ends in seconds rather than its 90.
        const shooting = scored && heardLeft ? [] : [...waiting].filter((key) => key > 2 || heardLeft);
        if (shooting.length > 0 && !checkedShowing) {
            checkedShowing = true;
            const name = now[shooting[0] - 1].name;
            check(name.startsWith('Shoot: Gangster'), `a gangster reads as ${name}`);
            await accessible(page, 'the street with a gangster showing, keyboard play on');
        }
        for (const key of shooting) {
            const code = keysPressed % 2 === 0 ? `Digit${key}` : `Numpad${key}`;
            if (keysPressed === 0) {
                // The first key is held down a moment: its auto-repeats are no more shots.
                for (let i = 0; i < 3; i++) {
                    await page.keyboard.down(code);  // the second and third come as repeats
                }
                await page.keyboard.up(code);
                await page.waitForTimeout(100);
                const bullets = await label(page, 'lblBullets');
                check(bullets === 'Bullet: 1', `a number key held down shot more than once: ${bullets}`);
            } else {
                await page.keyboard.press(code);
            }
            keysPressed++;
            waiting.delete(key);
        }
        if (!scored && keysPressed > 0) {
            scored = (await label(page, 'lblScore')) !== 'Score: 0';
        }
        await page.waitForTimeout(150);
    }
    check(ended === 'You Win!' || ended === 'You Lost!', `the round ended with ${ended}`);
    check(scored, `the score never changed after ${keysPressed} keys pressed at the places heard`);
    // The gang is let win at the end: its gangsters stay, and their places are heard again, softly.
    check(reminders > 0, `no place heard again at half its volume in ${cuesHeard} places' sounds`);
    const gunshots = (await sounds(page)).filter((s) => s.url === 'Sounds/gunshot2.wav').map((s) => s.pan);
    check(gunshots.some((p) => p < 0), `no gunshot from the left: ${gunshots.join(', ')}`);
    check(gunshots.some((p) => p === 0), `no shot of the player's from the middle: ${gunshots.join(', ')}`);
    const said = await page.evaluate(() => window.saidInTest);
    // By ear, a gangster's coming is his place's sound, never words; the reader hears the score,
    // the health when it changes and the clock; the end is the end box's, which it reads.
    check(!said.some((s) => s.includes('Gangster')), `a gangster's coming said in words: ${said.join(' | ')}`);
    check(said.some((s) => /(^| )Score [1-9][0-9]*\./.test(s)), `no hit told: ${said.join(' | ')}`);
    check(ended === 'You Win!' || said.some((s) => /(^| )Health [0-9]\./.test(s)), `no hit taken told: ${said.join(' | ')}`);
    check(!said.some((s) => s.includes(ended)), `the end said besides its box: ${said.join(' | ')}`);
    await page.screenshot({ path: path.join(shots, 'keyboard-round-end.png') });
    await accessible(page, 'the end box');
    await page.keyboard.press('Enter');
    await noBox(page);
    // The history, by Enter on ">" (where the focus lands) and on "Title" at the end.
    const pages = ['frmInfo', 'frmInfo2', 'frmInfo3', 'frmInfo4'];
    for (const [i, name] of pages.entries()) {
        await waitForScreen(page, name);
        const last = i === pages.length - 1;
        equal(await focused(page), last ? 'cmdTitle' : 'cmdForward', `${name}: the focus`);
        const reading = await page.evaluate(() => {
            const root = document.querySelector('.window');
            return { role: root.getAttribute('role'),
                     texts: root.getAttribute('aria-describedby').split(' ').map((id) => document.getElementById(id).textContent) };
        });
        check(reading.role === 'group' && reading.texts.length > 0 && reading.texts.every((t) => t.length > 0),
              `${name}: what is read on arrival: ${JSON.stringify(reading)}`);
        await accessible(page, `history page ${i + 1}`);
        await page.keyboard.press('Enter');
    }
    await waitForScreen(page, 'frmTitle');
    console.log(`    ${cuesHeard} places' sounds heard (${reminders} soft), ${keysPressed} keys pressed at them, "${ended}", ` +
                `${said.length} things said`);
    watching.clean('the game');
    await context.close();
});

await step('without keyboard play the number keys change nothing; ?keys=1 switches it on', async () => {
    const { context, page, watching } = await open();
    equal(await pressed(page), 'false', 'keyboard play in a fresh tab');
    // The password box, by keys: "mags" shows the shots counted.
    await page.keyboard.press('Alt+m');
    await page.keyboard.press('Enter');
    await page.waitForSelector('dialog[open] input');
    await accessible(page, 'the password box');
    await page.keyboard.type('mags');
    await page.keyboard.press('Enter');
    await noBox(page);
    await page.keyboard.press('Enter');
    // In two of some six whole-suite runs on a fresh clone, this one Enter on "Play the Game",
    // right after the box, was not taken; it never was with the test run alone, cause unknown.
    // What this step is about comes after: like a player who sees the title still there, the
    // test presses again, and says so in its output.
    try {
        await waitForScreen(page, 'frmGameMain', 3000);
    } catch {
        const now = await page.evaluate(() => ({ focus: document.activeElement && document.activeElement.dataset.name,
                                                 ...document.body.dataset }));
        console.log(`    Enter on Play after the password box was not taken (${JSON.stringify(now)}); pressed again`);
        await page.keyboard.press('Enter');
        await waitForScreen(page, 'frmGameMain');
    }
    const description = await page.evaluate(() => document.querySelector('.window').getAttribute('aria-label'));
    check(!description.includes('Keys 1 to 5'), `the street's description without keyboard play: ${description}`);
    await page.waitForFunction(() => [...document.querySelectorAll('.client canvas[data-action="shoot"]')]
        .some((c) => c.style.display !== 'none'), null, { timeout: 15000 });
    await accessible(page, 'the street with a gangster showing, keyboard play off');
    for (const key of ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Numpad1', 'Numpad5']) {
        await page.keyboard.press(key);
    }
    await page.waitForTimeout(300);
    equal([await label(page, 'lblScore'), await label(page, 'lblBullets')], ['Score: 0', 'Bullet: 0'],
          'the score and the shots after the number keys');

    watching.clean('the game');
    await context.close();

    const asked = await open('/?keys=1');
    equal(await pressed(asked.page), 'true', 'keyboard play with ?keys=1');
    await asked.page.keyboard.press('Enter');
    await waitForScreen(asked.page, 'frmGameMain');
    const keyed = await asked.page.evaluate(() => document.querySelector('.window').getAttribute('aria-label'));
    check(keyed.includes('Keys 1 to 5'), `the street's description with ?keys=1: ${keyed}`);
    await asked.context.close();
});

await step('the music switch: the title music silent at once, kept for the tab, on in a new tab', async () => {
    const { context, page, watching } = await open();
    const music = () => page.evaluate(() => document.getElementById('music-toggle').getAttribute('aria-pressed'));
    const heard = async (volume, what) => {
        try {
            await page.waitForFunction((v) => window.quorvane.audio().musicVolume === v, volume, { timeout: 10000 });
        } catch {
            check(false, `${what}: the title music at ${JSON.stringify(await page.evaluate(() => window.quorvane.audio()))}`);
        }
    };
    equal(await music(), 'true', 'the music in a fresh tab');
    for (let i = 0; i < 4; i++) {
        await page.keyboard.press('Tab');
    }
    equal(await focused(page), 'music-toggle', 'the focus on the music switch');
    check((await page.evaluate(() => getComputedStyle(document.getElementById('keys-help')).display)) === 'none',
          'what the keys do shows beside the music switch without keyboard play');
    await page.keyboard.press('Space');  // the first gesture: the title music starts, silent
    equal(await music(), 'false', 'the music after Space');
    await heard(0, 'switched off');
    // Without keyboard play the page's output rests a moment after its last sound (none yet).
    await page.waitForFunction(() => window.quorvane.audio().output === 'suspended', null, { timeout: 10000 })
        .catch(async () => check(false, `the output without keyboard play: ${await page.evaluate(() => window.quorvane.audio().output)}`));
    await accessible(page, 'the title with the music off');
    await page.keyboard.press('Space');
    equal(await music(), 'true', 'the music after Space again');
    await heard(1, 'switched on again');
    await page.keyboard.press('Space');
    await heard(0, 'switched off again');
    // The tab keeps it; a new tab does not.
    await page.reload();
    await waitForScreen(page, 'frmTitle');
    equal(await music(), 'false', 'the music after a reload');
    await page.mouse.click(5, 5);
    await heard(0, 'after a reload');
    watching.clean('the game');
    await context.close();
    const fresh = await open();
    equal(await fresh.page.evaluate(() => document.getElementById('music-toggle').getAttribute('aria-pressed')), 'true',
          'the music in another tab');
    await fresh.context.close();
});

await step('the focus shows on ">" after a click, never around the street; the title\'s sign reads "Vescarro\'s Quorvane"; page 1 is headed by its name, the street says its health once; the help boxes pass axe-core', async () => {
    const { context, page, watching } = await open();
    // A reader meets the sign's words in the page's order; the small word stays painted over
    // the large one where they overlap.
    const sign = await page.evaluate(() => {
        const words = [...document.querySelectorAll('.window .client .label')].map((l) => l.textContent);
        const small = document.querySelector('[data-name="Label2"]').getBoundingClientRect();
        const large = document.querySelector('[data-name="Label3"]').getBoundingClientRect();
        const x = (Math.max(small.left, large.left) + Math.min(small.right, large.right)) / 2;
        const y = (Math.max(small.top, large.top) + Math.min(small.bottom, large.bottom)) / 2;
        return { words, top: document.elementFromPoint(x, y)?.dataset.name };
    });
    equal(JSON.stringify(sign.words.slice(0, 2)), JSON.stringify(["Vescarro's", 'Quorvane']), "the title's sign in reading order");
    equal(sign.top, 'Label2', "what is painted on top where the sign's words overlap");
    await page.click('[data-name="cmdSkip"]');
    await waitForScreen(page, 'frmInfo');
    equal(await focused(page), 'cmdForward', 'the focus on page 1');
    // A reader lists and jumps to the page's name as its heading.
    const headings = await page.evaluate(() => [...document.querySelectorAll('.window [role="heading"]')]
        .map((h) => `${h.getAttribute('aria-level')} ${h.textContent}`));
    equal(JSON.stringify(headings), JSON.stringify(['2 Orvando Vescarro']), 'the headings of page 1');
    const shown = await ring(page);
    check(shown.style !== 'none' && shown.width >= 2, `the focus ring on ">": ${JSON.stringify(shown)}`);
    await page.screenshot({ path: path.join(shots, 'keyboard-focus-forward.png') });
    await page.click('[data-name="cmdTitle"]');
    await waitForScreen(page, 'frmTitle');
    for (const [item, title] of [['mnuHowToPlayItem', 'How To Play'], ['mnuAbout', 'About']]) {
        await page.click('[data-name="mnuHelpItem"]');
        await accessible(page, 'the Help menu open');
        await page.click(`[data-name="${item}"]`);
        equal(await boxTitle(page), title, 'the box');
        await accessible(page, `the ${title} box`);
        await page.keyboard.press('Enter');
        await noBox(page);
    }
    await page.click('[data-name="cmdPlay"]');
    await waitForScreen(page, 'frmGameMain');
    const street = await ring(page);
    const onClient = await page.evaluate(() => document.activeElement.classList.contains('client'));
    check(onClient && (street.style === 'none' || street.width === 0), `a ring around the street: ${JSON.stringify(street)}`);
    // "Health:" is the meter's name, heard with its value, not a text of its own besides.
    const health = await page.evaluate(() => ({
        label: document.querySelector('.client [data-name="Label1"]').getAttribute('aria-hidden'),
        meter: document.querySelector('[role="meter"]').getAttribute('aria-label'),
    }));
    equal(JSON.stringify(health), JSON.stringify({ label: 'true', meter: 'Health: 10 of 10' }), 'the health as a reader meets it');
    await accessible(page, 'the street, keyboard play off');
    watching.clean('the game');
    await context.close();
});

function equal(actual, expected, what) {
    const [a, e] = [JSON.stringify(actual), JSON.stringify(expected)];
    check(a === e, `${what}: expected ${e}, got ${a}`);
}

await browser.close();
server.close();
finish();

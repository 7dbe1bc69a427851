// Light on a battery, in Debian's headless Chromium (driven by Puppeteer, whose Chromium hides a
// page when its window is minimised, as a player's desktop does): the page's sound outputs rest
// while they have nothing to play, and wake for the next sound.
//  - Without keyboard play, the short sounds' output rests once nothing has sounded for a few
//    seconds, and the next gunshot wakes it: the shot is started and leaves the output. With the
//    output awake, a shot's gunshot starts within its press's own task.
//  - The title music stops while the page is hidden (its window minimised) and goes on from
//    where it was once it shows again; its output rests meanwhile. So whether the player's first
//    key comes at once, while the track is on its way (it plays as it streams, until its decoded
//    copy takes over where it has got to), or once the track is decoded.
//  - In keyboard play the short sounds' output stays awake on a page on view, for the places'
//    sounds to start at once, and rests while the page is hidden.
// Usage: node battery.mjs --site DIR
import path from 'node:path';
import { launchChromiumHeard, serveSite } from './site.mjs';
import { check, finish, step, until, waitForScreen, watch } from './steps.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
if (!options.site) {
    console.error('usage: node battery.mjs --site DIR');
    process.exit(2);
}
const server = await serveSite(path.resolve(options.site));
const browser = await launchChromiumHeard();

const audio = (page) => page.evaluate(() => window.quorvane.audio());
const marks = (page, name) => page.evaluate((n) => window.quorvane.trace.filter((t) => t.name === n), name);
const musicPosition = async (page) => (await audio(page)).musicAt;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function open(query) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 900 });
    const watching = await watch(page);
    await page.goto(`${server.origin}/${query}`);
    await waitForScreen(page, 'frmTitle');
    const cdp = await page.createCDPSession();
    const { windowId } = await cdp.send('Browser.getWindowForTarget');
    // The player minimises the browser's window, and brings it back.
    const minimised = async (yes) => {
        await cdp.send('Browser.setWindowBounds', { windowId, bounds: { windowState: yes ? 'minimized' : 'normal' } });
        await until(page, (hidden) => document.hidden === hidden, yes);
    };
    return { page, watching, minimised };
}

async function expectState(page, what, field, state, timeout = 3000) {
    try {
        await until(page, ([f, s]) => window.quorvane.audio()[f] === s, [field, state], { timeout });
    } catch {
        check(false, `${what}: ${JSON.stringify(await audio(page))}`);
    }
}

await step('without keyboard play the output rests after a few silent seconds, and the next gunshot wakes it', async () => {
    const { page, watching } = await open('?trace');
    await page.mouse.click(5, 5);  // the first gesture: the output is made, the title music starts
    await expectState(page, 'the output just after the first click', 'output', 'running', 2000);
    // Not at once: a sound a moment later finds it awake.
    await sleep(1500);
    const early = await audio(page);
    check(early.output === 'running', `the output 1.5 s after the click: ${early.output}`);
    await expectState(page, 'the output after some silent seconds', 'output', 'suspended', 6000);
    const [gesture] = await marks(page, 'gesture');
    const [rested] = await marks(page, 'rested');
    check(rested && rested.time - gesture.time >= 2000 && rested.time - gesture.time < 5000,
          `the output rested ${rested ? (rested.time - gesture.time).toFixed(0) : 'never'} ms after the click`);
    // Into a round: the first shot (at the sky, before any gangster can fire) wakes it.
    await page.click('[data-name="cmdPlay"]');
    await waitForScreen(page, 'frmGameMain');
    await until(page, () => window.quorvane.audio().decoded.includes('Sounds/gunshot2.wav'));
    check((await audio(page)).output === 'suspended', 'the output woke with no sound to play');
    const client = await page.evaluate(() => {
        const r = document.querySelector('.client').getBoundingClientRect();
        return { x: r.left, y: r.top };
    });
    const before = (await audio(page)).sounds.length;
    await page.mouse.click(client.x + 150, client.y + 270);
    await until(page, (n) => window.quorvane.audio().sounds.length > n, before, { timeout: 2000 })
        .catch(() => check(false, 'no gunshot started after the click at the sky'));
    const shot = (await marks(page, 'sound')).find((t) => t.url === 'Sounds/gunshot2.wav');
    check(shot, 'the gunshot has no mark in the trace');
    const now = await audio(page);
    check(now.output === 'running', `the output after the gunshot: ${now.output}`);
    check(shot.time - shot.asked > 0.5, 'the gunshot found the output awake: nothing was tested');
    check(shot.at === null || shot.at > shot.asked, `the gunshot's first sample left before it was asked: ${JSON.stringify(shot)}`);
    // With the output awake, a shot's gunshot starts within the press's own task: not after the
    // frame the browser draws next, as a timer task would.
    const sameTask = await page.evaluate(() => {
        const client = document.querySelector('.client');
        const r = client.getBoundingClientRect();
        const sounds = () => window.quorvane.audio().sounds.length;
        const before = sounds();
        client.dispatchEvent(new PointerEvent('pointerdown', {
            bubbles: true, button: 0, pointerType: 'mouse', clientX: r.left + 160, clientY: r.top + 270,
        }));
        return { before, after: sounds(), output: window.quorvane.audio().output };
    });
    check(sameTask.output === 'running', `the output at the second shot: ${sameTask.output}`);
    check(sameTask.after > sameTask.before,
          `the second shot's gunshot was not started in its press's task: ${JSON.stringify(sameTask)}`);
    watching.clean('the game');
    await page.close();
});

// The player's first key comes at once, while the track is still on its way (it plays as it
// streams, until its decoded copy serves), or once it is decoded.
for (const when of ['at once', 'once the track is decoded']) {
    await step(`the title music (the first key ${when}) stops while the page is hidden, and goes on when it shows again`, async () => {
        const { page, watching, minimised } = await open('?trace');
        const streams = when === 'at once';
        if (!streams) {
            await expectState(page, 'the title track decoded', 'trackDecoded', 'Sounds/BackGroundMusic.wav', 10000);
        }
        await page.keyboard.press('Tab');  // the first gesture
        await expectState(page, 'the title music after the first key', 'music', 'Sounds/BackGroundMusic.wav', 10000);
        await expectState(page, 'the music\'s output', 'musicOutput', 'running');
        // The track's start is marked once it sounds (a media element's first "playing").
        await until(page, () => window.quorvane.trace.some((t) => t.name === 'music'), null, { timeout: 10000 });
        const [started] = await marks(page, 'music');
        check(Boolean(started.streamed) === streams,
              `the music ${streams ? 'did not play as it streamed' : 'streamed once decoded'}: ${JSON.stringify(started)}`);
        if (streams) {
            // Its decoded copy takes over where it has got to, and the track plays on.
            await until(page, () => window.quorvane.trace.some((t) => t.name === 'musicTakenOver'), null, { timeout: 10000 });
            const [taken] = await marks(page, 'musicTakenOver');
            check(taken.at > 0, `the decoded copy took over from the start: ${JSON.stringify(taken)}`);
            await expectState(page, 'the decoded copy playing', 'musicStreamed', false);
            check((await musicPosition(page)) >= taken.at, `the track went back: ${await musicPosition(page)} s after ${taken.at} s`);
        }
        await minimised(true);
        await expectState(page, 'the music\'s output with the window minimised', 'musicOutput', 'suspended');
        const hidden = await audio(page);
        check(hidden.music === null, `music on a hidden page: ${hidden.music}`);
        check(hidden.output === 'suspended' || hidden.output === 'running', `the short sounds' output: ${hidden.output}`);
        const position = await musicPosition(page);
        await sleep(1000);
        check(Math.abs((await musicPosition(page)) - position) < 0.05,
              `the music went on while the page was hidden: ${position} s, then ${await musicPosition(page)} s`);
        await minimised(false);
        await expectState(page, 'the title music once the window is back', 'music', 'Sounds/BackGroundMusic.wav');
        await expectState(page, 'the music\'s output once the window is back', 'musicOutput', 'running');
        // It went on from where it was: the track was started once, and never ended meanwhile.
        check((await marks(page, 'music')).length === 1, `the track started anew: ${JSON.stringify(await marks(page, 'music'))}`);
        watching.clean('the game');
        await page.close();
    });
}

await step('keyboard play keeps the output awake on a page on view, and lets it rest while hidden', async () => {
    const { page, watching, minimised } = await open('?keys=1&trace');
    await page.keyboard.press('Tab');
    await expectState(page, 'the output after the first key', 'output', 'running', 2000);
    await page.keyboard.press('Digit1');  // a place's sound, learnt on the title
    await until(page, () => window.quorvane.audio().sounds.some((s) => s.url.includes('Cue_')), null, { timeout: 3000 });
    await sleep(6000);  // well past the rest of a page without keyboard play
    check((await audio(page)).output === 'running', `the output in keyboard play 6 s after a sound: ${(await audio(page)).output}`);
    check((await marks(page, 'rested')).length === 0, 'the output rested in keyboard play');
    await minimised(true);
    await expectState(page, 'the output in keyboard play on a hidden page', 'output', 'suspended', 6000);
    await minimised(false);
    await expectState(page, 'the output in keyboard play once the window is back', 'output', 'running');
    watching.clean('the game');
    await page.close();
});

await browser.close();
server.close();
finish();

// A round of keyboard play won by ear in the browser: Debian's headless Chromium plays the page
// at ?keys=1 to a sound server, and the listening player (tests/e2e/ear.py) hears nothing but
// what the server's sink plays. It learns the places' sounds on the title with the keys 1 to 5,
// starts the round with Enter, and presses a place's key half a second after its sound begins;
// this script only carries its keys to the page, the moment it says "press KEY". Nothing of the
// game's state reaches the player: the script reads the page only once the round is over, for
// the verdict. The round counts as won by ear when its end box says "You Win!" and the player
// missed no more shots than they hit (shots: the keys pressed in the round; hits: the end box's
// score). The places must also have been heard from their sides, left to right by their keys, as
// the player heard them on the title.
//
// For the bench, after the round: from each gangster's appearance to his place's sound at the
// output. The page runs with ?trace, which changes nothing but keeps its marks: the game's timer
// due at the appearance, the sound started in that timer's task, and the output's own timestamp
// of its first sample. The player's log says when it heard each sound begin at the sink, on its
// own clock, tied to the page's by the keys it pressed (each reached the page a moment later).
//
// Usage: node ear.mjs --site DIR --ear EAR_PY --monitor SOURCE --work DIR [--result FILE]
//   SOURCE: the monitor of the sink the browser plays to; FILE: the verdict and the timings as
//   JSON, for the bench.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { launchChromiumHeard, serveSite } from './site.mjs';
import { check, finish, step, waitForScreen, watch } from './steps.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
if (!options.site || !options.ear || !options.monitor || !options.work) {
    console.error('usage: node ear.mjs --site DIR --ear EAR_PY --monitor SOURCE --work DIR [--result FILE]');
    process.exit(2);
}
const work = path.resolve(options.work);
fs.mkdirSync(work, { recursive: true });
const server = await serveSite(path.resolve(options.site));
const browser = await launchChromiumHeard();

// The keys the player names, as the page's keyboard has them.
const KEYS = { 1: 'Digit1', 2: 'Digit2', 3: 'Digit3', 4: 'Digit4', 5: 'Digit5', Return: 'Enter' };

// Runs the player until it has done; each "press KEY" it prints is pressed on the page at once,
// in order. Gives the keys pressed after Enter (the round's shots) and the player's last words.
async function listen(page) {
    const ear = spawn('/usr/bin/python3', [
        options.ear, 'play', '--monitor', options.monitor, '--press', 'stdout',
        '--log', path.join(work, 'ear.log'), '--events', path.join(work, 'ear-events.txt'),
    ], { stdio: ['ignore', 'pipe', 'pipe'] });
    let stderr = '';
    ear.stderr.on('data', (chunk) => {
        stderr += chunk;
    });
    const ended = new Promise((resolve) => ear.on('close', (code) => resolve(code)));
    let pressing = Promise.resolve();
    let started = false;
    let shots = 0;
    const said = [];
    for await (const line of readline.createInterface({ input: ear.stdout })) {
        const press = /^press (\S+)$/.exec(line);
        if (!press) {
            said.push(line);
            continue;
        }
        const key = KEYS[press[1]];
        check(key, `the player pressed a key the game has no use for: ${line}`);
        if (started && key !== 'Enter') {
            shots++;
        }
        started = started || key === 'Enter';
        pressing = pressing.then(() => page.keyboard.press(key));
    }
    await pressing;
    const code = await ended;
    check(code === 0, `the player stopped with status ${code}: ${stderr}`);
    return { started, shots, said };
}

// The places' sounds by key, from left to right.
const CUES = ['Sounds/Cue_F.wav', 'Sounds/Cue_BL.wav', 'Sounds/Cue_TL.wav', 'Sounds/Cue_TR.wav', 'Sounds/Cue_BR.wav'];

// Each gangster's appearance in the page's trace, with his place's key: the sound is started in
// the task of the timer that ran the appearance, whose due time is the appearance's own; and the
// output's timestamp of the sound's first sample.
function appearances(trace) {
    const out = [];
    let timer = null;
    for (const t of trace) {
        if (t.name === 'timer') {
            timer = t;
        } else if (t.name === 'sound' && CUES.includes(t.url) && t.volume === 1 && timer && t.asked - timer.time < 5) {
            // A sound started a moment after it was asked for waited for a resting output to wake.
            out.push({ key: CUES.indexOf(t.url) + 1, due: timer.due, output: t.at, woke: t.time - t.asked > 1 });
        }
    }
    return out;
}

// From each appearance to its place's sound begun at the sink, as the player heard it, in ms
// (on the appearance, as `heard`).
// The player's clock is tied to the page's by its keys: each reached the page (`pageKeys`, the
// keydowns' times) some milliseconds after the player pressed it, and the quickest is taken for
// none (every figure comes out that much late, at most).
function heardDelays(found, events, pageKeys) {
    const pressed = events.filter((e) => e[0] === 'key' || e[0] === 'press').map((e) => Number(e[1]))
        .sort((a, b) => a - b);
    if (pressed.length === 0 || pressed.length !== pageKeys.length) {
        return [];
    }
    const offset = Math.min(...pressed.map((t, i) => pageKeys[i] - 1000 * t));
    const start = events.find((e) => e[0] === 'key' && e[2] === 'Return');
    const heard = events.filter((e) => e[0] === 'cue' && e[3] === 'full' && start && Number(e[1]) > Number(start[1]))
        .map((e) => ({ key: Number(e[2]), at: 1000 * Number(e[1]) + offset, used: false }));
    const delays = [];
    for (const a of found) {
        const h = heard.find((c) => !c.used && c.key === a.key && c.at >= a.due - 5 && c.at <= a.due + 1000);
        if (h) {
            h.used = true;
            a.heard = h.at - a.due;
            delays.push(a.heard);
        }
    }
    return delays;
}

await step('a round of keyboard play won by ear, from the sound output alone', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const watching = await watch(page);
    // When the page saw each of the player's keys come, kept for after the round.
    await page.evaluateOnNewDocument(() => {
        window.keysSeen = [];
        addEventListener('keydown', (event) => {
            if (/^(Digit[1-5]|Enter)$/.test(event.code)) {
                window.keysSeen.push(event.timeStamp);
            }
        }, true);
    });
    await page.goto(`${server.origin}/?keys=1&trace`);
    await waitForScreen(page, 'frmTitle');
    // The player first looks round the title with Tab, as a screen reader's user does: the
    // page's first gesture, after which a browser lets it sound (the title music starts).
    await page.keyboard.press('Tab');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    check(await page.evaluate(() => document.activeElement && document.activeElement.dataset.name === 'cmdPlay'),
          'the focus is not back on "Play the Game" for the player\'s Enter');

    const { started, shots, said } = await listen(page);
    for (const line of said) {
        console.log(`    ${line}`);
    }
    check(started, 'the player never started the round');
    // Where the player heard each place on the title, as its log says ("learned N: ... heard at
    // B", -1 left to 1 right): the keys 1 to 5 from left to right, the middle one in the middle.
    const sides = [];
    for (const [, key, side] of fs.readFileSync(path.join(work, 'ear.log'), 'utf8')
        .matchAll(/^learned ([1-5]):.* heard at ([-+]?[0-9.]+)/gm)) {
        sides[Number(key) - 1] = Number(side);
    }
    console.log(`    the places heard at ${[...sides].map((b) => (b === undefined ? '?' : b.toFixed(2))).join(', ')}`);

    // The round is over: only now is the game read, for the verdict.
    const end = await page.evaluate(() => {
        const box = document.querySelector('dialog[open]');
        return box ? { title: box.querySelector('h2').textContent, text: box.querySelector('.text').textContent } : null;
    });
    check(end, `no end box once the round's time was up: the page shows ${JSON.stringify(
        await page.evaluate(() => ({ ...document.body.dataset })))}`);
    const score = Number((/score of ([0-9]+)\./.exec(end.text) || [])[1]);
    const won = end.title === 'You Win!';
    const found = appearances(await page.evaluate(() => window.quorvane.trace));
    const events = fs.readFileSync(path.join(work, 'ear-events.txt'), 'utf8').split('\n').map((l) => l.split(' '));
    const delays = heardDelays(found, events, await page.evaluate(() => window.keysSeen));
    const missed = shots - score;
    console.log(`    ${won ? 'won' : 'lost'}, score ${score}, ${shots} keys pressed in the round, ${missed} missed; ` +
                `of ${found.length} appearances, ${delays.length} heard and timed to their sound at the sink`);
    if (options.result) {
        const output = found.filter((a) => a.output !== null).map((a) => a.output - a.due);
        const resting = found.filter((a) => a.woke && a.heard !== undefined).map((a) => a.heard);
        fs.writeFileSync(options.result, JSON.stringify({ won, score, shots, appearances: found.length, delays, resting,
                                                          output }));
    }
    check(Number.isFinite(score), `no score in the end box: ${end.text}`);
    check(won, `the round was lost by ear: "${end.text}"`);
    check(missed <= score, `${missed} shots missed, more than the ${score} that hit`);
    const leftToRight = [0, 1, 2, 3, 4].every((i) => Number.isFinite(sides[i]) && (i === 0 || sides[i] > sides[i - 1] + 0.2));
    check(leftToRight && Math.abs(sides[2]) < 0.2,
          `the places not heard from left to right by their keys: ${JSON.stringify(sides)}`);
    watching.clean('the game');
    await page.close();
});

await browser.close();
server.close();
finish();

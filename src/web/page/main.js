// The browser edition's page: it shows the screens the game's WebAssembly host describes and
// tells the game what happens, through the one channel (channel.js). Every rule stays in the
// game; the page only draws, plays when told, and keeps the browser's side of the bargain.

import { ask, connect, disconnect, listen, run, send, takeEvents, takingShot } from './channel.js';
import { boxOpen, openBox } from './boxes.js';
import { keyboardPlay, musicOn, onKeyboardPlay, onMusic } from './keys.js';
import { closeMenu, menuKey, menuOpen, pressed } from './menus.js';
import {
    decodeRunTimePictures, fetchRunTimePictures, inspect as inspectPicture, prefetchBuiltIns, prefetchForScreens,
    runTimePicture,
    useModernRenditions, useRenditions,
} from './pictures.js';
import {
    announce, describeScreen, focusBack, keepTurnOnTop, onView, removeScreen, setFirstDrawn, showInstead,
    showScreen, updateControls,
} from './screens.js';
import { handOver, keepForOffline } from './offline.js';
import { forgetTold, isCovered, playerBack, tellPresence } from './presence.js';
import * as sound from './sound.js';
import { mark, trace } from './trace.js';

let manifest = { files: [], tracks: {} };
let ended = false;

// ---------------------------------------------------------------------------------------------
// Keys and presses.

window.addEventListener('keydown', (event) => {
    sound.unlock(event);
    playerBack();
    const screen = onView();
    // Nothing reaches the game while a box or the request to turn the device covers it.
    if (!screen || ended || boxOpen() || isCovered()) {
        return;
    }
    const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
    const letter = /^Key[A-Z]$/.test(event.code) ? event.code.charAt(3).toLowerCase() : key;
    if (event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey && letter === 'x') {
        // The browser would take Ctrl+X as Cut; where the game has the shortcut, it is the game's.
        if (ask('vq_takes_ctrl_x', 'number', ['string'], [screen.view.name], 0) === 1) {
            event.preventDefault();
            closeMenu();
            send({ type: 'ctrlX', screen: screen.view.name });
        }
        return;
    }
    // A number key that no menu takes, on the top row or the keypad, pressed alone and not held
    // down: whether it does anything (in keyboard play, 1 to 5 shoot on the street) is the
    // game's to say.
    const digit = /^(?:Digit|Numpad)([1-9])$/.exec(event.code);
    if (digit && !menuOpen()) {
        if (!event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey && !event.repeat) {
            send({ type: 'numberKey', screen: screen.view.name, number: Number(digit[1]) });
        }
        return;
    }
    menuKey(event, screen.menus, letter);
}, true);

// Played by ear, a place's sound must start the moment its gangster appears: in keyboard play the
// output does not rest between sounds (sound.js).
onKeyboardPlay((on) => {
    sound.keepAwake(on);
    send({ type: 'keyboardPlay', on });
});
sound.keepAwake(keyboardPlay());
onMusic((on) => send({ type: 'music', on }));

let touching = false;  // the last press was a finger's

window.addEventListener('pointerdown', (event) => {
    touching = event.pointerType === 'touch';
    sound.unlock(event);
    playerBack();
    pressed(event.target);
}, true);

// A finger held on the game opens no menu of the browser's (to save a picture, say): the
// street is shot at, not pressed and held. A mouse's right button keeps the browser's menu.
window.addEventListener('contextmenu', (event) => {
    if (touching && event.target.closest && event.target.closest('.window')) {
        event.preventDefault();
    }
}, true);

// ---------------------------------------------------------------------------------------------
// The one timer.

let timer = 0;

// A shot of the player's is heard at the tick of a timer the game arms for a millisecond later.
// After a press the browser draws its next frame before it runs any timer task, which held that
// tick back 4 to 16 ms: a tick due within a millisecond of the player's shot is waited for here,
// and the game takes it as soon as the shot's own call returns, in the same task. The game counts
// whole milliseconds of this clock, so the tick is due at the start of one, often well under a
// millisecond away (should it not be due yet after all, the game only arms its timer again).
const WAIT_AFTER_SHOT = 1;  // ms

function armTimer(delay) {
    clearTimeout(timer);
    timer = 0;
    if (delay <= WAIT_AFTER_SHOT && takingShot()) {
        const due = Math.floor(performance.now()) + delay;
        while (performance.now() < due) {
            // a millisecond at most
        }
        mark('timer', undefined, { due });
        send({ type: 'timer' });  // kept until the shot's call returns (channel.js)
        return;
    }
    const due = performance.now() + delay;
    timer = setTimeout(() => {
        timer = 0;
        mark('timer', undefined, { due });
        send({ type: 'timer' });
    }, delay);
}

function cancelTimer() {
    clearTimeout(timer);
    timer = 0;
}

// ---------------------------------------------------------------------------------------------
// The end, and another game.

function showEnded() {
    ended = true;
    disconnect();
    cancelTimer();
    sound.stopMusic();
    const box = document.createElement('div');
    box.className = 'ended';
    const text = document.createElement('p');
    text.textContent = "Vescarro's Quorvane has ended.";
    const again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'Play again';
    again.addEventListener('click', () => start());
    box.append(text, again);
    showInstead(box, 'ended');
    again.focus();
}

// ---------------------------------------------------------------------------------------------
// What the game calls (JsPage.cpp).

const page = {
    showScreen(view) {
        showScreen(view);
        screenShown(view);
    },
    updateControls,
    removeScreen,
    describeScreen,
    announce,
    openBox(kind, title, text) {
        closeMenu();
        const answer = openBox(kind, title, text, focusBack);
        keepTurnOnTop();
        return answer;
    },
    takeEvents,
    beep: sound.beep,
    playMusic: sound.playMusic,
    stopMusic: sound.stopMusic,
    setMusicVolume: sound.setMusicVolume,
    playSound: sound.playSound,
    armTimer,
    cancelTimer,
    picture: runTimePicture,
    log(line) {
        console.error(line);
    },
    ended: showEnded,
};

// ---------------------------------------------------------------------------------------------
// Start-up.

// The game's code, compiled once while the page fetches the rest, and instantiated anew for
// every game.
let compiling = null;

// Settles in a later task, after the browser has had its turn (to paint, to take a key).
function nextTask() {
    return new Promise((resolve) => setTimeout(resolve, 0));
}

function compileWasm() {
    if (!compiling) {
        compiling = WebAssembly.compileStreaming(fetch('quorvane.wasm')).catch(() =>
            fetch('quorvane.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)));
    }
    return compiling;
}

function instantiateWasm(imports, receive) {
    compileWasm()
        .then(async (module) => {
            const instance = await WebAssembly.instantiate(module, imports);
            await nextTask();  // the code's own start-up, in a task of its own
            receive(instance, module);
        })
        .catch((error) => console.error(`Vescarro's Quorvane could not start: ${error}`));
    return {};
}

// The site's media files, as soon as the page has them.
let manifestReady = null;

async function start() {
    ended = false;
    forgetTold();
    const [game] = await Promise.all([createQuorvane({
        page,
        instantiateWasm,
        print: (line) => console.log(line),
        printErr: (line) => console.error(line),
    }), manifestReady]);
    // The game's start, which draws its first screen, in a task of its own: the browser paints
    // and answers the player between the code's start-up and it.
    await nextTask();
    connect(game);
    run('vq_start', ['string'], [manifest.files.join('\n')]);
    tellPresence();
    send({ type: 'keyboardPlay', on: keyboardPlay() });
    send({ type: 'music', on: musicOn() });
    // The game says what the run-time pictures' bytes are, so they are decoded once it is here;
    // what the player does meanwhile waits for them, since the round asks for them.
    await decodeRunTimePictures();
    listen();
}

// What the page fetches, and when, so that a first visit is light and each file comes over the
// network once:
//   - with the page: the game's code, the title's faces and picture, the list of media files;
//   - once the title is up: the service worker that keeps the game for offline play (offline.js),
//     then, through it, what the player's first clicks need at once (the title track in the one
//     format this browser plays, the short sounds, the round's run-time pictures); once the title
//     track can play through (or ten seconds on), the other faces and the built-in pictures
//     later screens draw, in the one rendition this screen wants;
//   - once the first round is under way and the title's files are in: the tracks a password can
//     start, in the background, so that the whole game plays offline after one round. A password
//     that starts one before then fetches it at once.
const title = settled();
const round = settled();

function settled() {
    let done;
    const promise = new Promise((resolve) => {
        done = resolve;
    });
    return { promise, done };
}

// Every screen's name and client size ("frmInfo 654 265" a line), asked once the game runs.
let screenSizes = '';

setFirstDrawn(async () => {
    screenSizes = ask('vq_screen_sizes', 'string', [], [], '');
    await keepForOffline();
    sound.afterTitle();
    await nextTask();
    fetchRunTimePictures(manifest.files);
    const tenSeconds = new Promise((resolve) => setTimeout(resolve, 10000));
    await Promise.race([sound.firstTrack(), tenSeconds]);
    for (const face of document.fonts) {
        face.load().catch(() => {});
    }
    await Promise.all([prefetchBuiltIns(manifest.files), document.fonts.ready]);
    await handOver();
    fetched = 'title';
    title.done();
});

// The first screen after the title: the round.
const shown = new Set();
function screenShown(view) {
    shown.add(view.name);
    if (view.name !== 'frmTitle') {
        round.done();
    }
}

Promise.all([title.promise, round.promise]).then(async () => {
    await decodeRunTimePictures();
    // The pictures of the screens still to come (the history pages), as they will draw them here.
    const screens = screenSizes.split('\n').filter(Boolean)
        .map((line) => line.split(' ')).filter(([name]) => !shown.has(name))
        .map(([, width, height, ...pictures]) => ({ width: Number(width), height: Number(height), pictures }));
    await prefetchForScreens(screens);
    await sound.fetchTracks();
    await handOver();
    fetched = 'game';
});

// How far the page has fetched: '' at first, 'title' once the title's files and those later
// screens draw are in, 'game' once the tracks a password can start are in too.
let fetched = '';

// Settles once the loading picture is on screen (or has failed, or five seconds on): the game's
// start-up, the page's longest work, comes after the first picture the player sees, not before
// it. The title draws that very picture, so waiting for it costs the title nothing.
function loadingPictureShown() {
    const image = document.querySelector('#loading img');
    if (!image) {
        return Promise.resolve();
    }
    const shown = image.decode().catch(() => {})
        .then(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    return Promise.race([shown, new Promise((resolve) => setTimeout(resolve, 5000))]);
}

async function boot() {
    compileWasm();
    manifestReady = fetch('manifest.json').then((r) => r.json()).then((files) => {
        manifest = files;
        sound.useManifest(manifest);
        useModernRenditions(manifest.modern);
        useRenditions(manifest.renditions);
    });
    await loadingPictureShown();
    await start();
}

// For tests and benchmarks: a look at what the page is doing, never a way to change it.
window.quorvane = {
    trace,
    audio: sound.inspect,
    picture: (url, points = []) => inspectPicture(url, points),
    fetched: () => fetched,
};

boot().catch((error) => {
    console.error(`Vescarro's Quorvane could not start: ${error}`);
    document.getElementById('stage').textContent = "Vescarro's Quorvane could not start in this browser.";
});

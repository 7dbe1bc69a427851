// Sound. The game decides what plays and whether a file can be played (WebSound.cpp); the page
// starts and stops when told, and says how long each file it fetched is, why it could not
// fetch or decode one, and when a track has ended. Short sounds (the gunshot) are decoded once
// and started on Web Audio, with the lowest latency the browser gives; the title tracks stream
// through a media element, which starts at once without decoding a whole track first.

import { send } from './channel.js';
import { mark } from './trace.js';

const audio = {
    context: null,        // the output, made at the player's first click or key
    decoder: null,        // decodes short sounds before there is an output
    buffers: new Map(),   // url -> Promise<AudioBuffer|null>
    ready: new Map(),     // url -> AudioBuffer, once decoded
    wanted: null,         // the track the game has started: {url, generation}
    element: null,        // the media element that plays it
    lastPan: 0,           // where the last short sound stood, for tests
    pans: [],             // ... and every one before it
};
let manifest = { files: [], tracks: {} };
// Browsers let a page make sound only after the player's first click or key: the title music
// starts then.
let gestured = false;
let titleDrawn = false;

// Settles once the first title track can play through, or cannot be played: what the page
// fetches for later screens waits for it, so that on a slow network the player's first click
// finds the music there.
let firstTrackSettled;
const whenFirstTrackSettled = new Promise((resolve) => {
    firstTrackSettled = resolve;
});

export function firstTrack() {
    if (!audio.wanted && !audio.element) {
        firstTrackSettled();  // no music to wait for
    }
    return whenFirstTrackSettled;
}

export function useManifest(files) {
    manifest = files;
}

// A length the game can judge: -1 where the browser cannot tell.
function seconds(duration) {
    return Number.isFinite(duration) ? duration : -1;
}

async function decode(url) {
    let bytes;
    try {
        const response = await fetch(url);
        if (!response.ok) {
            send({ type: 'soundFailed', url, failed: response.status });
            return null;
        }
        bytes = await response.arrayBuffer();
    } catch (error) {
        send({ type: 'soundFailed', url, failed: 0 });
        return null;
    }
    let buffer;
    try {
        if (!audio.decoder) {
            audio.decoder = new OfflineAudioContext(2, 1, 44100);
        }
        buffer = await (audio.context || audio.decoder).decodeAudioData(bytes);
    } catch (error) {
        send({ type: 'soundFailed', url, failed: 'decode' });
        return null;
    }
    audio.ready.set(url, buffer);
    send({ type: 'soundLoaded', url, seconds: seconds(buffer.duration) });
    return buffer;
}

// A file that could not be fetched or decoded is forgotten, so that its next start fetches it
// again: a phone's network comes back.
function decoded(url) {
    if (!audio.buffers.has(url)) {
        const promise = decode(url).then((buffer) => {
            if (!buffer && audio.buffers.get(url) === promise) {
                audio.buffers.delete(url);
            }
            return buffer;
        });
        audio.buffers.set(url, promise);
    }
    return audio.buffers.get(url);
}

// The keys that do not count as the player's gesture for the browser.
const notGestures = /^(Shift|Control|Alt|AltGraph|Meta|CapsLock|Escape)$/;

export function unlock(event) {
    if (event.type === 'keydown' && notGestures.test(event.key)) {
        return;
    }
    if (!gestured) {
        gestured = true;
        mark('gesture', event.timeStamp);
        // Some browsers start sound only from within the gesture itself.
        prepareMusic();
    }
    // The output, at the first gesture, or at a later one should the browser have refused it
    // (too many outputs open, no device yet): the short sounds wait for it.
    if (!audio.context) {
        try {
            audio.context = new AudioContext({ latencyHint: 'interactive' });
            restLater();
        } catch (error) {
            audio.context = null;
        }
    }
    startMusic();  // again at every gesture, should a browser have refused it
}

// A running output costs the browser's audio threads their work at every few milliseconds,
// sound or no sound: it rests a moment after the last short sound, and a resting output takes
// a few milliseconds to wake for the next one.
let playing = 0;
let restTimer = 0;

function restLater() {
    clearTimeout(restTimer);
    restTimer = setTimeout(() => {
        if (audio.context && playing === 0 && audio.context.state === 'running') {
            audio.context.suspend();
        }
    }, 1000);
}

// An output that would not wake is asked again at the next sound.
function withOutput(start) {
    const context = audio.context;
    clearTimeout(restTimer);
    if (context.state === 'running') {
        start(context);
    } else {
        context.resume().then(() => start(context), () => {});
    }
}

function started(node) {
    playing++;
    node.onended = () => {
        playing--;
        if (playing === 0) {
            restLater();
        }
    };
}

// Whether the browser decodes Opus in Ogg (Safari long did not), asked once.
let opusAnswer = null;
function playsOpus() {
    if (opusAnswer === null) {
        opusAnswer = document.createElement('audio').canPlayType('audio/ogg; codecs="opus"') !== '';
    }
    return opusAnswer;
}

// The files a track can be played from, best first: its compressed rendition where the browser
// decodes it, then the WAV itself.
function trackSources(url) {
    const rendition = manifest.tracks[url];
    return rendition && playsOpus() ? [rendition, url] : [url];
}

function prepareMusic() {
    const wanted = audio.wanted;
    if (!wanted || audio.element) {
        return;
    }
    const sources = trackSources(wanted.url);
    let source = 0;
    const element = new Audio();
    element.preload = 'auto';
    const current = () => audio.element === element;
    const track = { url: wanted.url, track: wanted.generation };
    element.addEventListener('error', () => {
        if (!current()) {
            return;
        }
        if (++source < sources.length) {
            element.src = sources[source];
            startMusic();
        } else {
            firstTrackSettled();
            const network = element.error && element.error.code === MediaError.MEDIA_ERR_NETWORK;
            send({ type: 'soundFailed', ...track, failed: network ? 0 : 'decode' });
        }
    });
    element.addEventListener('canplaythrough', firstTrackSettled, { once: true });
    element.addEventListener('loadedmetadata', () => {
        if (current()) {
            send({ type: 'soundLoaded', ...track, seconds: seconds(element.duration) });
        }
    });
    element.addEventListener('ended', () => {
        if (current()) {
            audio.element = null;
            audio.wanted = null;
            send({ type: 'musicEnded', generation: wanted.generation });
        }
    });
    element.src = sources[0];
    audio.element = element;
    startMusic();
}

function startMusic() {
    const element = audio.element;
    if (!element || !gestured || !element.paused) {
        return;
    }
    // A refused start leaves the element waiting, paused: the next gesture starts it again, and
    // the game's next start of the track makes a new one.
    element.play().then(() => {
        if (audio.element === element) {
            mark('music');
        }
    }, () => {});
}

export function playMusic(url, generation) {
    stopMusic();
    audio.wanted = { url, generation };
    // The tracks are fetched once the title is drawn.
    if (titleDrawn) {
        prepareMusic();
    }
}

export function stopMusic() {
    audio.wanted = null;
    const element = audio.element;
    audio.element = null;
    if (element) {
        element.pause();
        element.removeAttribute('src');
        element.load();
    }
}

// Where a short sound stands across the stereo field, as the game says (-1 left, 0 the middle,
// 1 right): each sound through a panner of its own, made only for a sound off the middle and
// only where the browser has one.
function output(context, balance) {
    if (!balance || typeof context.createStereoPanner !== 'function') {
        return context.destination;
    }
    const panner = context.createStereoPanner();
    panner.pan.value = Math.max(-1, Math.min(1, balance));
    panner.connect(context.destination);
    audio.lastPan = panner.pan.value;
    return panner;
}

export function playSound(url, balance = 0) {
    const buffer = audio.ready.get(url);
    if (!buffer || !audio.context) {
        decoded(url);  // for the next time
        return;
    }
    withOutput((context) => {
        const source = context.createBufferSource();
        source.buffer = buffer;
        if (!balance) {
            audio.lastPan = 0;
        }
        source.connect(output(context, balance));
        started(source);
        source.start();
        mark('gunshot');
        audio.pans.push(audio.lastPan);
        if (audio.pans.length > 100) {
            audio.pans.shift();
        }
    });
}

export function beep() {
    if (!audio.context) {
        return;
    }
    withOutput((context) => {
        const oscillator = context.createOscillator();
        const gain = context.createGain();
        oscillator.frequency.value = 880;
        gain.gain.value = 0.1;
        oscillator.connect(gain).connect(context.destination);
        started(oscillator);
        oscillator.start();
        oscillator.stop(context.currentTime + 0.08);
    });
}

// Once the title is drawn: the title track, the short sounds decoded to start at once, and
// every other track into the browser's cache, for a password that switches the track.
export function afterTitle() {
    titleDrawn = true;
    prepareMusic();
    for (const url of manifest.files) {
        if (/^sounds\/.*\.wav$/i.test(url)) {
            if (!manifest.tracks[url]) {
                decoded(url);
            } else if (!(audio.wanted && audio.wanted.url === url)) {
                const [source] = trackSources(url);
                fetch(source).catch(() => {});
            }
        }
    }
}

// For tests and benchmarks: what the output adds to every sound, in seconds, the track
// playing, the short sounds decoded, and where each short sound started stood across the
// stereo field (the pan its panner was set to).
export function inspect() {
    return {
        latency: audio.context ? (audio.context.baseLatency || 0) + (audio.context.outputLatency || 0) : null,
        music: audio.element && !audio.element.paused && audio.wanted ? audio.wanted.url : null,
        decoded: [...audio.ready.keys()],
        pans: [...audio.pans],
    };
}

// Sound. The game decides what plays, how loud, and whether a file can be played (WebSound.cpp);
// the page starts and stops when told, and says how long each file it fetched is, why it could
// not fetch or decode one, and when a track has ended. Short sounds (the gunshot, the places'
// cues) are decoded once and started on Web Audio, through an output with the shortest buffer;
// the title tracks too are decoded once, whole, and played through an output of their own at the
// browser's playback latency (a longer buffer wakes the browser's audio threads less often, and a
// decoded track costs nothing more to play, where a media element decodes as it plays). Each
// output rests while it has nothing to play: the short sounds' a few seconds after the last (not
// in keyboard play, whose places' sounds must start at once), the tracks' while no track plays,
// while the track is silent, and while the page is hidden, where the track waits and goes on
// from where it was once the page shows again.

import { send } from './channel.js';
import { mark, tracing } from './trace.js';

const audio = {
    context: null,        // the output, made at the player's first click or key
    decoder: null,        // decodes short sounds before there is an output
    buffers: new Map(),   // url -> Promise<AudioBuffer|null>
    ready: new Map(),     // url -> AudioBuffer, once decoded
    wanted: null,         // the track the game has started: {url, generation, volume}
    music: null,          // the tracks' output, made once a track is to play after a gesture
    musicGain: null,      // ... and how loud the track plays in it
    track: null,          // the track decoded last: {url, buffer} (a player hears one at a time)
    decoding: null,       // the wanted track while it is fetched and decoded: {wanted, promise}
    source: null,         // the node that plays the wanted track
    lastPan: 0,           // where the last short sound stood, for tests
    pans: [],             // ... and every one before it
    lastGain: 1,          // how loud the last short sound went out, for tests
    sounds: [],           // the last short sounds started, for tests: {n, url, pan, volume}
    started: 0,           // short sounds started so far (n counts them)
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
    if (!audio.wanted && !audio.source) {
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

// A shot must be heard within some 40 ms of the press. Chromium's 'interactive' output on Linux
// plays 512 frames (11.6 ms) at a time, which with the sound server's own buffer takes 35 to 46 ms
// from a sound's start to the speaker; asked for 2 ms it plays 128 frames (2.9 ms), 26 to 36 ms.
// A browser rounds the figure up to what its device can keep up with.
const SHORT_SOUNDS_LATENCY = 0.002;  // s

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
    // The tracks' output for the title music, made within the gesture as some browsers want it
    // (it rests until the track is decoded).
    if (audio.wanted) {
        makeMusicOutput();
    }
    // The output, at the first gesture, or at a later one should the browser have refused it
    // (too many outputs open, no device yet): the short sounds wait for it.
    if (!audio.context) {
        try {
            audio.context = new AudioContext({ latencyHint: SHORT_SOUNDS_LATENCY });
            restLater();
        } catch (error) {
            audio.context = null;
        }
    }
    startMusic();  // again at every gesture, should a browser have refused it
    musicAsKept();
}

// A running output costs the browser's audio threads their work at every few milliseconds,
// sound or no sound: it rests once nothing has sounded for a few seconds (a round's gunshots
// keep it awake), and a resting output takes some 7 to 18 ms to wake for the next one (headless
// Chromium on PulseAudio). In keyboard play the player plays by ear, and a place's sound must
// start the moment its gangster appears: the output is kept awake then, while the page is on
// view, and rests again once it is not.
const REST_AFTER = 3000;  // ms
let playing = 0;
let restTimer = 0;
let keptAwake = false;

function mayRest() {
    return !keptAwake || document.hidden;
}

function restLater() {
    clearTimeout(restTimer);
    restTimer = setTimeout(() => {
        if (audio.context && playing === 0 && audio.context.state === 'running' && mayRest()) {
            audio.context.suspend().then(() => mark('rested'), () => {});
        }
    }, REST_AFTER);
}

// Keyboard play switched on (true) or off.
export function keepAwake(on) {
    keptAwake = on;
    awakeAsKept();
}

function awakeAsKept() {
    if (!audio.context) {
        return;  // made awake at the player's first gesture
    }
    if (!mayRest()) {
        clearTimeout(restTimer);
        if (audio.context.state === 'suspended') {
            audio.context.resume().catch(() => {});
        }
    } else if (playing === 0) {
        restLater();
    }
}
document.addEventListener('visibilitychange', awakeAsKept);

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

// The wanted track, fetched and decoded from the first of its files that gives one; what the game
// is told of it (its length, or why it cannot be played: the server's status, 0 when nothing
// answered, 'decode'); and the track started where it may be.
function prepareMusic() {
    const wanted = audio.wanted;
    if (!wanted || audio.source || (audio.decoding && audio.decoding.wanted === wanted)) {
        return;
    }
    const track = { url: wanted.url, track: wanted.generation };
    if (audio.track && audio.track.url === wanted.url) {
        firstTrackSettled();
        send({ type: 'soundLoaded', ...track, seconds: seconds(audio.track.buffer.duration) });
        startMusic();
        return;
    }
    const promise = (async () => {
        let failed = 'decode';
        for (const source of trackSources(wanted.url)) {
            let bytes;
            try {
                const response = await fetch(source);
                if (!response.ok) {
                    failed = response.status;
                    continue;
                }
                bytes = await response.arrayBuffer();
            } catch (error) {
                failed = 0;
                continue;
            }
            // A click that comes while the track decodes plays it from these bytes (streamMusic).
            if (audio.decoding && audio.decoding.wanted === wanted) {
                audio.decoding.bytes = new Blob([bytes], { type: source.endsWith('.opus') ? 'audio/ogg' : 'audio/wav' });
                startMusic();
            }
            try {
                if (!audio.decoder) {
                    audio.decoder = new OfflineAudioContext(2, 1, 44100);
                }
                return { buffer: await (audio.music || audio.decoder).decodeAudioData(bytes) };
            } catch (error) {
                failed = 'decode';
            }
        }
        return { failed };
    })();
    audio.decoding = { wanted, promise };
    promise.then(({ buffer, failed }) => {
        if (audio.decoding && audio.decoding.promise === promise) {
            audio.decoding = null;
        }
        firstTrackSettled();
        if (audio.wanted !== wanted) {
            return;  // stopped or replaced meanwhile
        }
        if (!buffer) {
            send({ type: 'soundFailed', ...track, failed });
            musicAsKept();
            return;
        }
        audio.track = { url: wanted.url, buffer };
        send({ type: 'soundLoaded', ...track, seconds: seconds(buffer.duration) });
        startMusic();
        takeOverStream();
    });
}

// The wanted track from its beginning, once it is decoded and the player has clicked or pressed
// a key; its output made then (a browser lets a page that has had a gesture make one).
function startMusic() {
    const wanted = audio.wanted;
    if (!wanted || audio.source || !gestured) {
        return;
    }
    const decodedTrack = audio.track && audio.track.url === wanted.url;
    const streaming = audio.decoding && audio.decoding.wanted === wanted && audio.decoding.bytes;
    if (!decodedTrack && !streaming) {
        return;  // started once its bytes are in
    }
    if (!makeMusicOutput()) {
        return;  // asked again at the next gesture
    }
    const source = decodedTrack ? audio.music.createBufferSource() : streamMusic(streaming);
    if (decodedTrack) {
        source.buffer = audio.track.buffer;
        source.connect(audio.musicGain);
        source.startedAt = audio.music.currentTime;
        mark('music');
    }
    audio.musicGain.gain.value = wanted.volume;
    endsTrack(source, wanted);
    audio.source = source;
    source.start();
    musicAsKept();
}

// At the end of the wanted track, the game is told.
function endsTrack(source, wanted) {
    source.onended = () => {
        if (audio.source === source) {
            audio.source = null;
            audio.wanted = null;
            musicAsKept();
            send({ type: 'musicEnded', generation: wanted.generation });
        }
    };
}

// Once the track is decoded, its decoded copy takes over from the media element where the
// element has got to, the two crossfaded over a few hundredths of a second: the track plays on,
// without the element decoding it as it plays. An element that waits (the page hidden) or has
// little left plays to its end.
const CROSSFADE = 0.04;  // s
function takeOverStream() {
    const streamed = audio.source;
    const wanted = audio.wanted;
    if (!streamed || !streamed.element || !wanted || !audio.track || audio.track.url !== wanted.url) {
        return;
    }
    const element = streamed.element;
    const at = element.currentTime;
    if (element.paused || element.ended || !(at < audio.track.buffer.duration - 1)) {
        return;
    }
    const context = audio.music;
    const now = context.currentTime;
    const fade = context.createGain();
    fade.connect(audio.musicGain);
    fade.gain.setValueAtTime(0, now);
    fade.gain.linearRampToValueAtTime(1, now + CROSSFADE);
    streamed.fade.gain.setValueAtTime(1, now);
    streamed.fade.gain.linearRampToValueAtTime(0, now + CROSSFADE);
    const source = context.createBufferSource();
    source.buffer = audio.track.buffer;
    source.connect(fade);
    source.startedAt = now - at;
    streamed.onended = null;
    endsTrack(source, wanted);
    audio.source = source;
    source.start(now, at);
    setTimeout(() => {
        streamed.stop();
        streamed.disconnect();
    }, 2000 * CROSSFADE);
    mark('musicTakenOver', undefined, { at });
}

// The player clicked while the track was still decoding (a whole track takes a few hundred
// milliseconds): it plays at once from its bytes, through a media element that decodes as it
// plays, into the same output and loudness, until the decoded copy takes over (takeOverStream),
// which serves every later start too. It stands for a buffer source: start, stop, disconnect and
// onended.
function streamMusic(bytes) {
    const element = new Audio();
    element.src = URL.createObjectURL(bytes);
    const node = audio.music.createMediaElementSource(element);
    const fade = audio.music.createGain();
    node.connect(fade).connect(audio.musicGain);
    const source = {
        element,
        fade,
        onended: null,
        start() {
            element.addEventListener('playing', () => mark('music', undefined, { streamed: true }), { once: true });
            element.play().catch(() => {});
        },
        stop() {
            element.pause();
        },
        disconnect() {
            node.disconnect();
            fade.disconnect();
            URL.revokeObjectURL(element.src);
            element.removeAttribute('src');
            element.load();
        },
    };
    element.addEventListener('ended', () => source.onended && source.onended());
    // A file the element cannot play ends its turn, and is not streamed again: the decoded
    // track starts instead once it is there (or the game hears that it could not be decoded).
    element.addEventListener('error', () => {
        if (audio.source === source) {
            audio.source = null;
            source.disconnect();
            if (audio.decoding) {
                audio.decoding.bytes = null;
            }
            startMusic();
        }
    });
    return source;
}

function makeMusicOutput() {
    if (!audio.music) {
        try {
            audio.music = new AudioContext({ latencyHint: 'playback' });
            audio.musicGain = audio.music.createGain();
            audio.musicGain.connect(audio.music.destination);
        } catch (error) {
            audio.music = null;
        }
    }
    return audio.music !== null;
}

// The tracks' output plays while a track sounds on a page on view, and rests otherwise: a track
// at no volume, or on a hidden page, waits where it was.
function musicAsKept() {
    const context = audio.music;
    if (!context) {
        return;
    }
    const sounding = audio.source !== null && audio.wanted !== null && audio.wanted.volume > 0 && !document.hidden;
    // A media element plays on in a resting output: it waits where it was, as a track does.
    const element = audio.source && audio.source.element;
    if (element && sounding && element.paused && !element.ended) {
        element.play().catch(() => {});
    } else if (element && !sounding && !element.paused) {
        element.pause();
    }
    if (sounding && context.state === 'suspended') {
        context.resume().then(() => mark('musicResumed'), () => {});
    } else if (!sounding && context.state === 'running') {
        context.suspend().then(() => mark('musicRested'), () => {});
    }
}
document.addEventListener('visibilitychange', musicAsKept);

export function playMusic(url, generation, volume = 1) {
    stopMusic();
    audio.wanted = { url, generation, volume: loudness(volume) };
    // The tracks are fetched once the title is drawn.
    if (titleDrawn) {
        prepareMusic();
    }
}

export function stopMusic() {
    audio.wanted = null;
    const source = audio.source;
    audio.source = null;
    if (source) {
        source.onended = null;
        source.stop();
        source.disconnect();
    }
    musicAsKept();
}

// The track started last, heard at `volume` from now on.
export function setMusicVolume(volume) {
    const level = loudness(volume);
    if (audio.wanted) {
        audio.wanted.volume = level;
        if (audio.source) {
            audio.musicGain.gain.value = level;
        }
    }
    musicAsKept();
}

// A volume as the game gives it, 0 to 1; anything else is heard as recorded.
function loudness(volume) {
    return Number.isFinite(volume) ? Math.max(0, Math.min(1, volume)) : 1;
}

// Where a short sound stands across the stereo field, as the game says (-1 left, 0 the middle,
// 1 right), and how loud it is: each sound through a panner of its own, made only for a sound off
// the middle and only where the browser has one, and a gain of its own only for a sound below
// full volume, so that a sound at full volume in the middle goes straight to the output. Keeps,
// for tests, the pan and the gain it set.
function output(context, balance, volume) {
    let node = context.destination;
    audio.lastPan = 0;
    audio.lastGain = 1;
    if (balance && typeof context.createStereoPanner === 'function') {
        const panner = context.createStereoPanner();
        panner.pan.value = Math.max(-1, Math.min(1, balance));
        panner.connect(node);
        audio.lastPan = panner.pan.value;
        node = panner;
    }
    if (volume !== 1) {
        const gain = context.createGain();
        gain.gain.value = volume;
        gain.connect(node);
        audio.lastGain = gain.gain.value;
        node = gain;
    }
    return node;
}

export function playSound(url, balance = 0, volume = 1) {
    const buffer = audio.ready.get(url);
    if (!buffer || !audio.context) {
        decoded(url);  // for the next time
        return;
    }
    const level = loudness(volume);
    const asked = performance.now();
    withOutput((context) => {
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(output(context, balance, level));
        started(source);
        source.start();
        // When the sound's first sample leaves the output, on the page's clock, for the bench.
        mark('sound', undefined, { url, volume: level, asked, at: outputTime(context) });
        remember(audio.pans, audio.lastPan);
        remember(audio.sounds, { n: ++audio.started, url, pan: audio.lastPan, volume: audio.lastGain });
    });
}

function remember(list, entry) {
    list.push(entry);
    if (list.length > 100) {
        list.shift();
    }
}

// A sound started now begins with the next render quantum, at the context's currentTime; the
// output says when the sample it last played (contextTime) left it (performanceTime).
function outputTime(context) {
    if (!tracing || typeof context.getOutputTimestamp !== 'function') {
        return null;
    }
    const stamp = context.getOutputTimestamp();
    if (!stamp || !stamp.performanceTime) {
        return null;
    }
    return stamp.performanceTime + 1000 * (context.currentTime - stamp.contextTime);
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

// Once the title is drawn: the title track and the short sounds, decoded to start at once. The
// other tracks play only after a password: they come when one is started, or with fetchTracks.
export function afterTitle() {
    titleDrawn = true;
    prepareMusic();
    for (const url of manifest.files) {
        if (/^sounds\/.*\.wav$/i.test(url) && !manifest.tracks[url]) {
            decoded(url);
        }
    }
}

// Every track, in the one format this browser plays, fetched in the background (kept for offline
// play by the service worker, and in the browser's cache for a password that switches the
// track), one after another. Settles once all are in or failed.
export async function fetchTracks() {
    for (const url of Object.keys(manifest.tracks)) {
        const [source] = trackSources(url);
        try {
            const response = await fetch(source, { priority: 'low' });
            await response.arrayBuffer();
        } catch (error) {
            // fetched again when a password starts it
        }
    }
}

// For tests and benchmarks: what the output adds to every sound, in seconds, whether it is
// running or resting ("suspended"), the track playing on a page on view, how loud, whether its
// output runs or rests and whether it plays as it streams, how far into it the player is (in
// seconds, hidden or not), the track decoded last, the short sounds decoded,
// where each short sound started stood across the stereo field (the pan its panner was set to),
// and the last short sounds started (the how manyth each was, which file, where, and how loud:
// the gain it went through).
export function inspect() {
    const track = audio.source && audio.wanted && !document.hidden ? audio.wanted : null;
    return {
        latency: audio.context ? (audio.context.baseLatency || 0) + (audio.context.outputLatency || 0) : null,
        output: audio.context ? audio.context.state : null,
        music: track ? audio.wanted.url : null,
        musicVolume: track ? audio.musicGain.gain.value : null,
        musicOutput: audio.music ? audio.music.state : null,
        musicStreamed: track ? Boolean(audio.source.element) : null,
        musicAt: !audio.source ? null
            : audio.source.element ? audio.source.element.currentTime : audio.music.currentTime - audio.source.startedAt,
        trackDecoded: audio.track ? audio.track.url : null,
        decoded: [...audio.ready.keys()],
        pans: [...audio.pans],
        sounds: audio.sounds.map((s) => ({ ...s })),
    };
}

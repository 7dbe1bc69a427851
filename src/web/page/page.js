// The browser edition's page: shows the screens the game's WebAssembly host describes and
// forwards the player's input to it. Every rule of the game stays in the C++ logic; this script
// only draws values, plays sounds when told, and keeps the browser's side of the bargain
// (one call into the game at a time, the one timer, the media fetched ahead of time).
'use strict';

(() => {
    const stage = document.getElementById('stage');
    const params = new URLSearchParams(location.search);
    const tracing = params.has('trace');

    // What the page's own trace saw: clicks, gunshots and paints, for the benchmarks.
    const trace = [];
    function mark(name, time) {
        if (tracing) {
            trace.push({ name, time: time === undefined ? performance.now() : time });
        }
    }

    // ---------------------------------------------------------------------------------------
    // Calls into the game.
    //
    // The game's boxes wait for the player (see JsPage.cpp): while one is open, the game's C++
    // stack is suspended, and nothing may call into it. Input and wake-ups that come meanwhile
    // are dropped, as the desktop drops input to the screens under a modal box (and game time
    // stands still under a box, so a wake-up has nothing to do); the player's comings and
    // goings and the music's end wait and are handed over once the game is free again.

    let game = null;          // the module instance of the game being played
    let busy = false;         // a call into the game has not returned yet
    let suspended = false;    // ... because a box is open
    let ended = false;
    const waiting = { away: null, musicEnds: [] };

    function call(name, types, args) {
        if (!game || busy || ended) {
            return false;
        }
        busy = true;
        let result;
        try {
            result = game.ccall(name, null, types, args, { async: true });
        } catch (error) {
            busy = false;
            throw error;
        }
        if (suspended) {
            result.then(afterCall, (error) => {
                afterCall();
                throw error;
            });
        } else {
            afterCall();
        }
        return true;
    }

    function afterCall() {
        busy = false;
        suspended = false;
        if (ended) {
            return;
        }
        if (waiting.away !== null && waiting.away !== reportedAway) {
            const away = waiting.away;
            waiting.away = null;
            reportedAway = away;
            call('vq_set_away', ['number'], [away ? 1 : 0]);
        }
        while (waiting.musicEnds.length > 0 && !busy) {
            call('vq_music_ended', ['number'], [waiting.musicEnds.shift()]);
        }
    }

    // ---------------------------------------------------------------------------------------
    // Media.

    let manifest = { files: [], tracks: {} };
    // Run-time pictures, fetched and decoded once at start-up: the game asks for them while it
    // runs and must have an answer at once.
    const pictures = new Map(); // url -> {ok, width, height, why}
    // Every picture an image box may show, decoded once: a box draws it from here in an
    // instant, as often as the game swaps it (a gangster firing, and back).
    const bitmaps = new Map(); // url -> Promise<ImageBitmap|null>
    const readyBitmaps = new Map(); // url -> ImageBitmap

    const pictureTypes = /\.(bmp|png|jpe?g|gif)$/i;

    function bitmap(url) {
        if (!bitmaps.has(url)) {
            bitmaps.set(url, fetch(url)
                .then((response) => (response.ok ? response.blob() : Promise.reject()))
                .then((blob) => createImageBitmap(blob))
                .then((decoded) => {
                    readyBitmaps.set(url, decoded);
                    return decoded;
                }, () => null));
        }
        return bitmaps.get(url);
    }

    // What the bytes of a picture file are, from the bytes themselves, as the desktop decides.
    function pictureType(bytes) {
        const b = new Uint8Array(bytes, 0, Math.min(bytes.byteLength, 4));
        if (b[0] === 0x42 && b[1] === 0x4d) {
            return 'image/bmp';
        }
        if (b[0] === 0x89 && b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47) {
            return 'image/png';
        }
        if (b[0] === 0xff && b[1] === 0xd8) {
            return 'image/jpeg';
        }
        if (b[0] === 0x47 && b[1] === 0x49 && b[2] === 0x46) {
            return 'image/gif';
        }
        return '';
    }

    // A file's picture as the game draws it: opaque, whatever the file holds. A picture with an
    // alpha channel would otherwise be drawn see-through, and a gangster with alpha 0 would
    // shoot while invisible. The colours stay as stored: the pixels are read with straight
    // alpha and only each alpha is set to full. (A browser without WebCodecs' ImageDecoder
    // draws the picture as it decodes it.)
    async function opaquePicture(bytes) {
        const type = pictureType(bytes);
        if (typeof ImageDecoder !== 'undefined' && type && await ImageDecoder.isTypeSupported(type)) {
            const decoder = new ImageDecoder({
                data: bytes, type, premultiplyAlpha: 'none', colorSpaceConversion: 'none',
            });
            try {
                const { image } = await decoder.decode();
                // The frame's own layout keeps the colours as stored; a conversion would not.
                const order = { RGBA: [0, 1, 2], RGBX: [0, 1, 2], BGRA: [2, 1, 0], BGRX: [2, 1, 0] }[image.format];
                if (!order) {
                    // Planar colour (a JPEG, say): nothing see-through to undo.
                    const plain = await createImageBitmap(image);
                    image.close();
                    return plain;
                }
                const width = image.displayWidth;
                const height = image.displayHeight;
                const raw = new Uint8Array(image.allocationSize());
                const [layout] = await image.copyTo(raw);
                image.close();
                const pixels = new Uint8ClampedArray(width * height * 4);
                for (let y = 0; y < height; y++) {
                    let from = layout.offset + y * layout.stride;
                    let to = y * width * 4;
                    for (let x = 0; x < width; x++, from += 4, to += 4) {
                        pixels[to] = raw[from + order[0]];
                        pixels[to + 1] = raw[from + order[1]];
                        pixels[to + 2] = raw[from + order[2]];
                        pixels[to + 3] = 255;
                    }
                }
                return createImageBitmap(new ImageData(pixels, width, height));
            } finally {
                decoder.close();
            }
        }
        return createImageBitmap(new Blob([bytes], { type }));
    }

    async function fetchPicture(url) {
        let response;
        try {
            response = await fetch(url);
        } catch (error) {
            return { ok: false, why: 'cannot be read' };
        }
        if (!response.ok) {
            return { ok: false, why: response.status === 404 ? 'file not found' : 'cannot be read' };
        }
        let decoded;
        try {
            decoded = await opaquePicture(await response.arrayBuffer());
        } catch (error) {
            return { ok: false, why: 'not a picture' };
        }
        readyBitmaps.set(url, decoded);
        bitmaps.set(url, Promise.resolve(decoded));
        return { ok: true, width: decoded.width, height: decoded.height, why: '' };
    }

    async function fetchRunTimePictures() {
        const urls = manifest.files.filter(
            (f) => pictureTypes.test(f) && !f.toLowerCase().startsWith('builtin/'));
        await Promise.all(urls.map(async (url) => pictures.set(url, await fetchPicture(url))));
    }

    // ---------------------------------------------------------------------------------------
    // Sound. The game decides what plays (WebSound.cpp); the page only starts and stops, and
    // says when a track has ended. Short sounds (the gunshot) are decoded once and started on
    // Web Audio, with the lowest latency the browser gives; the title tracks stream through a
    // media element, which starts at once without decoding a whole track first.

    const audio = {
        context: null,        // the output, made at the player's first click or key
        decoder: null,        // decodes short sounds before there is an output
        buffers: new Map(),   // url -> Promise<AudioBuffer|null>
        ready: new Map(),     // url -> AudioBuffer, once decoded
        reported: new Set(),
        wanted: null,         // the track the game has started: {url, generation}
        element: null,        // the media element that plays it
    };
    // Browsers let a page make sound only after the player's first click or key: the title
    // music starts then.
    let gestured = false;

    function cannotPlay(url, why) {
        if (!audio.reported.has(url)) {
            audio.reported.add(url);
            console.error(`Vescarro's Quorvane: cannot play sound "${url}": ${why}`);
        }
    }

    // Less sound than one mixer buffer is none to a listener, and its end would come at once,
    // again and again.
    const shortestSound = 512 / 44100;

    async function decode(url) {
        let buffer = null;
        try {
            const response = await fetch(url);
            if (!response.ok) {
                throw new Error(response.status === 404 ? 'file not found' : 'cannot be read');
            }
            const bytes = await response.arrayBuffer();
            if (!audio.decoder) {
                audio.decoder = new OfflineAudioContext(2, 1, 44100);
            }
            buffer = await (audio.context || audio.decoder).decodeAudioData(bytes);
        } catch (error) {
            cannotPlay(url, error && error.message ? error.message : 'not a sound');
            return null;
        }
        if (buffer.duration < shortestSound) {
            cannotPlay(url, 'holds no sound');
            return null;
        }
        audio.ready.set(url, buffer);
        return buffer;
    }

    function decoded(url) {
        if (!audio.buffers.has(url)) {
            audio.buffers.set(url, decode(url));
        }
        return audio.buffers.get(url);
    }

    // The keys that do not count as the player's gesture for the browser.
    const notGestures = /^(Shift|Control|Alt|AltGraph|Meta|CapsLock|Escape)$/;

    function unlockAudio(event) {
        if (event.type === 'keydown' && notGestures.test(event.key)) {
            return;
        }
        if (!gestured) {
            gestured = true;
            mark('gesture', event.timeStamp);
            audio.context = new AudioContext({ latencyHint: 'interactive' });
            restLater();
            // Some browsers start sound only from within the gesture itself.
            prepareMusic();
        }
        startMusic();  // again at every gesture, should a browser have refused it
    }

    // A running output costs the browser's audio threads their work at every few milliseconds,
    // sound or no sound: it rests a moment after the last short sound, and a resting output
    // takes a few milliseconds to wake for the next one.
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

    // The files a track can be played from, best first: its compressed rendition where the
    // browser decodes it, then the WAV itself.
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
        const drop = (why) => {
            cannotPlay(wanted.url, why);
            element.pause();
            audio.element = null;  // silent, and no end to report
        };
        element.addEventListener('error', () => {
            if (!current()) {
                return;
            }
            if (++source < sources.length) {
                element.src = sources[source];
                startMusic();
            } else {
                drop(element.error && element.error.message ? element.error.message : 'not a sound');
            }
        });
        element.addEventListener('loadedmetadata', () => {
            if (current() && !(element.duration >= shortestSound)) {
                drop('holds no sound');
            }
        });
        element.addEventListener('ended', () => {
            if (current()) {
                audio.element = null;
                audio.wanted = null;
                musicEnded(wanted.generation);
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
        element.play().then(() => {
            if (audio.element === element) {
                mark('music');
            }
        }, () => {});
    }

    function stopMusic() {
        audio.wanted = null;
        const element = audio.element;
        audio.element = null;
        if (element) {
            element.pause();
            element.removeAttribute('src');
            element.load();
        }
    }

    function musicEnded(generation) {
        if (busy) {
            waiting.musicEnds.push(generation);
        } else {
            call('vq_music_ended', ['number'], [generation]);
        }
    }

    function playSound(url) {
        const buffer = audio.ready.get(url);
        if (!buffer || !audio.context) {
            decoded(url);  // for the next time
            return;
        }
        withOutput((context) => {
            const source = context.createBufferSource();
            source.buffer = buffer;
            source.connect(context.destination);
            started(source);
            source.start();
            mark('gunshot');
        });
    }

    function beep() {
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

    // What the page fetches once the title is drawn: the sounds, the other faces, and the
    // other screens' pictures.
    function afterTitle() {
        prepareMusic();
        for (const url of manifest.files) {
            if (/^sounds\/.*\.wav$/i.test(url)) {
                if (manifest.tracks[url]) {
                    if (audio.wanted && audio.wanted.url === url) {
                        continue;  // on its way already
                    }
                    // Into the browser's cache, for a password that switches the track.
                    const [source] = trackSources(url);
                    fetch(source).catch(() => {});
                } else {
                    decoded(url);  // short sounds are decoded now, to start at once
                }
            }
        }
        for (const face of document.fonts) {
            face.load().catch(() => {});
        }
        const twice = window.devicePixelRatio >= 1.5;
        for (const url of manifest.files) {
            if (/^builtin\/.*\.(png|jpe?g)$/i.test(url) && url.includes('@2x') === twice) {
                bitmap(url);
            }
        }
    }

    // ---------------------------------------------------------------------------------------
    // The screen on view.

    let screen = null; // {view, root, client, controls: [elements], menus: [...], buttons}
    let openMenu = null;

    function captionNodes(caption) {
        const nodes = [];
        const text = caption.text;
        if (caption.key < 0) {
            nodes.push(document.createTextNode(text));
        } else {
            nodes.push(document.createTextNode(text.slice(0, caption.key)));
            const key = document.createElement('u');
            key.textContent = text.charAt(caption.key);
            nodes.push(key);
            nodes.push(document.createTextNode(text.slice(caption.key + 1)));
        }
        return nodes;
    }

    function accessKey(caption) {
        return caption.key < 0 ? '' : caption.text.charAt(caption.key).toLowerCase();
    }

    function place(element, rect) {
        const at = `${rect.x},${rect.y},${rect.w},${rect.h}`;
        if (element.dataset.at === at) {
            return;  // the common case: a control keeps its place
        }
        element.dataset.at = at;
        element.style.left = `${rect.x}px`;
        element.style.top = `${rect.y}px`;
        element.style.width = `${rect.w}px`;
        element.style.height = `${rect.h}px`;
    }

    // A screen's own picture, behind everything: the browser picks its rendition.
    function setBackground(element, picture) {
        element.srcset = picture.url2x ? `${picture.url} 1x, ${picture.url2x} 2x` : '';
        element.src = picture.url;
    }

    // An image box draws its picture at the layout's size, from the rendition drawn at twice
    // the size where the screen shows two device pixels to the pixel.
    function drawPicture(canvas, picture) {
        if (canvas.dataset.url === picture.url) {
            return;
        }
        canvas.dataset.url = picture.url;
        const runTime = pictures.get(picture.url);
        const twice = !(runTime && runTime.ok) && picture.url2x && window.devicePixelRatio >= 1.5;
        const url = twice ? picture.url2x : picture.url;
        const scale = twice ? 2 : 1;
        const draw = (decoded) => {
            if (!decoded || canvas.dataset.url !== picture.url) {
                return;
            }
            if (canvas.width !== picture.w * scale || canvas.height !== picture.h * scale) {
                canvas.width = picture.w * scale;
                canvas.height = picture.h * scale;
            }
            const context = canvas.getContext('2d');
            context.clearRect(0, 0, canvas.width, canvas.height);  // nothing of the last picture
            context.drawImage(decoded, 0, 0, canvas.width, canvas.height);
            painted();
        };
        const ready = readyBitmaps.get(url);
        if (ready) {
            draw(ready);
            canvas.drawn = Promise.resolve();
        } else {
            canvas.drawn = bitmap(url).then(draw);
        }
    }

    function applyControl(element, control) {
        place(element, control.rect);
        const display = control.visible ? '' : 'none';
        if (element.style.display !== display) {
            element.style.display = display;
        }
        switch (control.kind) {
            case 'label': {
                if (element.textContent !== control.text) {
                    element.textContent = control.text;
                }
                const look = `${control.font.family}|${control.font.size}|${control.font.bold}|${control.color}|${control.centred}`;
                if (element.dataset.look !== look) {
                    element.dataset.look = look;
                    element.style.fontFamily = `"${control.font.family}"`;
                    element.style.fontSize = `${control.font.size}px`;
                    element.style.fontWeight = control.font.bold ? 'bold' : 'normal';
                    element.style.color = control.color;
                    element.classList.toggle('centred', control.centred);
                }
                break;
            }
            case 'shape':
                element.style.background = control.color;
                break;
            case 'image':
                drawPicture(element, control.picture);
                // What the picture shows, for a screen reader; nothing for a mere decoration.
                if (control.description) {
                    element.setAttribute('role', 'img');
                    element.setAttribute('aria-label', control.description);
                } else {
                    element.removeAttribute('role');
                    element.removeAttribute('aria-label');
                }
                break;
        }
    }

    // A group of shapes (the health pips) reads as one meter: "Health: 7 of 10".
    function makeMeter(key) {
        const meter = document.createElement('div');
        meter.className = 'meter';
        meter.setAttribute('role', 'meter');
        meter.setAttribute('aria-label', key);
        meter.setAttribute('aria-valuemin', '0');
        meter.dataset.meter = key;
        return meter;
    }

    function applyMeters(meters) {
        for (const m of meters) {
            const meter = screen && screen.meters.get(m.key);
            if (meter) {
                meter.setAttribute('aria-valuenow', String(m.value));
                meter.setAttribute('aria-valuemax', String(m.maximum));
                meter.setAttribute('aria-valuetext', m.name);
            }
        }
    }

    function makeControl(control) {
        let element;
        if (control.kind === 'image') {
            element = document.createElement('canvas');
            element.width = 0;
            element.height = 0;
        } else {
            element = document.createElement('div');
            element.className = control.kind;
        }
        element.dataset.name = control.name;
        if (control.kind === 'shape' && control.group) {
            element.setAttribute('aria-hidden', 'true');
        }
        applyControl(element, control);
        return element;
    }

    function makeMenus(view) {
        const bar = document.createElement('div');
        bar.className = 'menubar';
        bar.setAttribute('role', 'menubar');
        bar.setAttribute('aria-label', "Vescarro's Quorvane");
        const menus = view.menus.map((menu) => {
            const box = document.createElement('div');
            box.className = 'menu';
            const title = document.createElement('div');
            title.className = 'menu-title';
            title.setAttribute('role', 'menuitem');
            title.setAttribute('aria-haspopup', 'menu');
            title.setAttribute('aria-expanded', 'false');
            title.tabIndex = -1;
            title.dataset.name = menu.name;
            title.append(...captionNodes(menu.caption));
            if (accessKey(menu.caption)) {
                title.setAttribute('aria-keyshortcuts', `Alt+${accessKey(menu.caption).toUpperCase()}`);
            }
            const list = document.createElement('div');
            list.className = 'menu-items';
            list.setAttribute('role', 'menu');
            list.setAttribute('aria-label', menu.caption.text);
            list.hidden = true;
            const items = menu.items.map((item) => {
                const entry = document.createElement('div');
                entry.className = 'menu-item';
                entry.setAttribute('role', 'menuitem');
                entry.tabIndex = -1;
                entry.dataset.name = item.name;
                const label = document.createElement('span');
                label.append(...captionNodes(item.caption));
                entry.append(label);
                if (!item.enabled) {
                    entry.setAttribute('aria-disabled', 'true');
                }
                if (item.ctrlX) {
                    const shortcut = document.createElement('span');
                    shortcut.className = 'shortcut';
                    shortcut.textContent = 'Ctrl+X';
                    entry.append(shortcut);
                    entry.setAttribute('aria-keyshortcuts', 'Control+X');
                }
                entry.addEventListener('click', (event) => {
                    event.stopPropagation();
                    chooseItem(item);
                });
                entry.addEventListener('mouseenter', () => {
                    if (item.enabled) {
                        entry.focus();
                    }
                });
                list.append(entry);
                return { item, element: entry };
            });
            const state = { menu, title, list, items };
            title.addEventListener('mousedown', (event) => {
                event.preventDefault();
                if (openMenu === state) {
                    closeMenu();
                } else {
                    showMenu(state, false);
                }
            });
            title.addEventListener('mouseenter', () => {
                if (openMenu && openMenu !== state) {
                    showMenu(state, false);
                }
            });
            box.append(title, list);
            bar.append(box);
            return state;
        });
        return { bar, menus };
    }

    let focusBeforeMenu = null;

    function showMenu(state, byKeyboard) {
        if (openMenu && openMenu !== state) {
            openMenu.list.hidden = true;
            openMenu.title.setAttribute('aria-expanded', 'false');
        } else if (!openMenu) {
            focusBeforeMenu = document.activeElement;
        }
        openMenu = state;
        state.list.hidden = false;
        state.title.setAttribute('aria-expanded', 'true');
        const first = state.items.find((entry) => entry.item.enabled);
        if (byKeyboard && first) {
            first.element.focus();
        } else {
            state.title.focus();
        }
    }

    function closeMenu() {
        if (!openMenu) {
            return;
        }
        openMenu.list.hidden = true;
        openMenu.title.setAttribute('aria-expanded', 'false');
        openMenu = null;
        const back = focusBeforeMenu;
        focusBeforeMenu = null;
        if (back && back.isConnected) {
            back.focus();
        } else {
            focusFirst();
        }
    }

    function chooseItem(item) {
        if (!item.enabled || !screen) {
            return;
        }
        closeMenu();
        call('vq_choose_menu_item', ['string', 'string'], [screen.view.name, item.name]);
    }

    function moveInMenu(step) {
        const enabled = openMenu.items.filter((entry) => entry.item.enabled);
        if (enabled.length === 0) {
            return;
        }
        const at = enabled.findIndex((entry) => entry.element === document.activeElement);
        const next = at < 0 ? (step > 0 ? 0 : enabled.length - 1)
                            : (at + step + enabled.length) % enabled.length;
        enabled[next].element.focus();
    }

    function focusFirst() {
        if (!screen) {
            return;
        }
        const first = screen.buttons.find((button) => !button.disabled);
        (first || screen.client).focus({ preventScroll: true });
    }

    function showScreen(json) {
        const view = JSON.parse(json);
        closeMenu();
        const root = document.createElement('section');
        root.className = 'window';
        root.dataset.screen = view.name;
        root.setAttribute('aria-label', view.description || "Vescarro's Quorvane");
        const menus = makeMenus(view);
        const client = document.createElement('div');
        client.className = 'client';
        client.tabIndex = -1;
        client.style.width = `${view.width}px`;
        client.style.height = `${view.height}px`;
        client.style.background = view.backColor;
        client.classList.toggle('crosshair', view.crosshair);
        if (view.background.url) {
            const background = document.createElement('img');
            background.className = 'background';
            background.draggable = false;
            background.alt = view.backgroundDescription || '';
            background.style.width = `${view.background.w}px`;
            background.style.height = `${view.background.h}px`;
            setBackground(background, view.background);
            client.append(background);
        }
        const controls = view.controls.map(makeControl);
        const meters = new Map();
        view.controls.forEach((control, i) => {
            if (control.kind === 'shape' && control.group && !meters.has(control.group)) {
                meters.set(control.group, makeMeter(control.group));
                client.append(meters.get(control.group));
            }
            client.append(controls[i]);
        });
        // Buttons lie over the painted controls, in their focus order.
        const buttons = view.buttons.map((b) => {
            const button = document.createElement('button');
            button.type = 'button';
            button.dataset.name = b.name;
            button.append(...captionNodes(b.caption));
            button.disabled = !b.enabled;
            if (b.description) {
                button.setAttribute('aria-description', b.description);
            }
            place(button, b.rect);
            button.addEventListener('click', () => {
                call('vq_click_button', ['string', 'string'], [view.name, b.name]);
            });
            return button;
        });
        client.append(...buttons);
        client.addEventListener('pointerdown', (event) => clientPressed(event, view, client));
        root.append(menus.bar, client);
        stage.replaceChildren(root);
        placeWindow(root);
        screen = { view, root, client, controls, meters, menus: menus.menus, buttons };
        applyMeters(view.meters);
        document.body.dataset.screen = view.name;
        focusFirst();
        painted();
        whenDrawn(root, view.name);
    }

    // In the middle of the page, on whole device pixels: a picture drawn half a pixel off would
    // be smudged by the browser's smoothing.
    function placeWindow(root) {
        const ratio = window.devicePixelRatio || 1;
        const snap = (v) => Math.max(0, Math.round(v * ratio) / ratio);
        root.style.left = `${snap((document.documentElement.clientWidth - root.offsetWidth) / 2)}px`;
        root.style.top = `${snap((document.documentElement.clientHeight - root.offsetHeight) / 2)}px`;
    }

    window.addEventListener('resize', () => {
        if (screen) {
            placeWindow(screen.root);
        }
    });

    function updateControls(name, json, meters) {
        if (!screen || screen.view.name !== name) {
            return;
        }
        for (const control of JSON.parse(json)) {
            const element = screen.controls[control.index];
            if (element) {
                applyControl(element, control);
            }
        }
        applyMeters(JSON.parse(meters));
        painted();
    }

    function removeScreen(name) {
        if (screen && screen.view.name === name) {
            closeMenu();
            stage.replaceChildren();
            screen = null;
            delete document.body.dataset.screen;
        }
    }

    // A click on the client area that no button takes, in client pixels.
    function clientPressed(event, view, client) {
        if (event.button !== 0 || event.target.closest('button')) {
            return;
        }
        if (view.crosshair) {
            event.preventDefault(); // rapid fire selects nothing
        }
        mark('click', event.timeStamp);
        const at = client.getBoundingClientRect();
        call('vq_click_client', ['string', 'number', 'number'],
             [view.name, event.clientX - at.left, event.clientY - at.top]);
    }

    function painted() {
        if (tracing) {
            requestAnimationFrame(() => mark('paint'));
        }
    }

    // The first screen counts as drawn once its faces and its picture are in.
    let firstDrawn = false;
    async function whenDrawn(root, name) {
        await document.fonts.ready;
        await Promise.all([...root.querySelectorAll('img')].map((image) =>
            image.decode().catch(() => {})));
        await Promise.all([...root.querySelectorAll('canvas')].map((canvas) => canvas.drawn));
        if (!root.isConnected) {
            return;
        }
        document.body.dataset.drawn = name;
        if (!firstDrawn) {
            firstDrawn = true;
            performance.mark('vq-title-drawn');
            afterTitle();
        }
    }

    // ---------------------------------------------------------------------------------------
    // Boxes.

    const boxKinds = ['information', 'message', 'input'];

    function openBox(kind, title, text) {
        suspended = true;
        closeMenu();
        return new Promise((resolve) => {
            const dialog = document.createElement('dialog');
            dialog.className = `box ${boxKinds[kind]}`;
            const heading = document.createElement('h2');
            heading.id = 'box-title';
            heading.textContent = title;
            const body = document.createElement('div');
            body.className = 'body';
            if (boxKinds[kind] === 'information') {
                const icon = document.createElement('div');
                icon.className = 'icon';
                icon.setAttribute('aria-hidden', 'true');
                icon.textContent = 'i';
                body.append(icon);
            }
            const content = document.createElement('div');
            const message = document.createElement('div');
            message.className = 'text';
            message.id = 'box-text';
            message.textContent = text.replace(/\r\n/g, '\n');
            content.append(message);
            let input = null;
            if (boxKinds[kind] === 'input') {
                input = document.createElement('input');
                input.type = 'text';
                input.setAttribute('aria-labelledby', 'box-text');
                content.append(input);
            }
            body.append(content);
            // One form holds the box, so that Enter in the text box presses OK.
            const form = document.createElement('form');
            form.method = 'dialog';
            const buttons = document.createElement('div');
            buttons.className = 'buttons';
            const ok = document.createElement('button');
            ok.value = 'ok';
            ok.textContent = 'OK';
            buttons.append(ok);
            if (input) {
                const cancel = document.createElement('button');
                cancel.value = 'cancel';
                cancel.textContent = 'Cancel';
                buttons.append(cancel);
            }
            form.append(heading, body, buttons);
            dialog.setAttribute('aria-labelledby', 'box-title');
            dialog.setAttribute('aria-describedby', 'box-text');
            dialog.append(form);
            // Enter presses OK wherever the focus is in the box, as in a desktop message box.
            dialog.addEventListener('keydown', (event) => {
                if (event.key === 'Enter' && !event.target.closest('button') && event.target !== input) {
                    event.preventDefault();
                    ok.click();
                }
            });
            dialog.addEventListener('close', () => {
                const answer = input && dialog.returnValue === 'ok' ? input.value : null;
                dialog.remove();
                resolve(answer);
                // Back to the screen the box stood over.
                if (screen && screen.root.isConnected && !screen.root.contains(document.activeElement)) {
                    focusFirst();
                }
            });
            document.body.append(dialog);
            dialog.showModal();
            (input || ok).focus();
        });
    }

    // ---------------------------------------------------------------------------------------
    // Keys.

    function onKeyDown(event) {
        unlockAudio(event);
        present();
        if (!screen || ended || document.querySelector('dialog[open]')) {
            return;
        }
        const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
        const letter = /^Key[A-Z]$/.test(event.code) ? event.code.charAt(3).toLowerCase() : key;
        if (event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey && letter === 'x') {
            // The browser would take Ctrl+X as Cut; where the game has the shortcut, it is the
            // game's.
            if (screen.view.menus.some((m) => m.items.some((item) => item.ctrlX))) {
                event.preventDefault();
                closeMenu();
                call('vq_ctrl_x', ['string'], [screen.view.name]);
            }
            return;
        }
        if (event.altKey && !event.ctrlKey && !event.metaKey) {
            const menu = screen.menus.find((m) => accessKey(m.menu.caption) === letter);
            if (menu) {
                event.preventDefault();
                showMenu(menu, true);
            }
            return;
        }
        if (!openMenu) {
            return;
        }
        const at = screen.menus.indexOf(openMenu);
        switch (event.key) {
            case 'Escape':
                event.preventDefault();
                closeMenu();
                return;
            case 'ArrowDown':
                event.preventDefault();
                moveInMenu(1);
                return;
            case 'ArrowUp':
                event.preventDefault();
                moveInMenu(-1);
                return;
            case 'ArrowRight':
            case 'ArrowLeft': {
                event.preventDefault();
                const step = event.key === 'ArrowRight' ? 1 : -1;
                showMenu(screen.menus[(at + step + screen.menus.length) % screen.menus.length], true);
                return;
            }
            case 'Enter':
            case ' ': {
                event.preventDefault();
                const entry = openMenu.items.find((e) => e.element === document.activeElement);
                if (entry) {
                    chooseItem(entry.item);
                }
                return;
            }
            case 'Tab':
                event.preventDefault();
                return;
            default:
                break;
        }
        // A letter chooses the item it is the access key of ("x" for "E&xit").
        const entry = openMenu.items.find((e) => accessKey(e.item.caption) === letter);
        if (entry && !event.ctrlKey && !event.metaKey) {
            event.preventDefault();
            chooseItem(entry.item);
        }
    }

    function onPointerDown(event) {
        unlockAudio(event);
        present();
        if (openMenu && !openMenu.title.parentElement.contains(event.target)) {
            closeMenu();
        }
    }

    // ---------------------------------------------------------------------------------------
    // The player's comings and goings: the round waits while the page is hidden or the game
    // has lost the focus.

    let windowFocused = true;
    let reportedAway = false;

    function awayNow() {
        return document.hidden || !windowFocused;
    }

    function reportAway() {
        const away = awayNow();
        if (busy) {
            waiting.away = away;
            return;
        }
        if (away !== reportedAway) {
            reportedAway = away;
            call('vq_set_away', ['number'], [away ? 1 : 0]);
        }
    }

    function present() {
        if (!windowFocused) {
            windowFocused = true;
            reportAway();
        }
    }

    // ---------------------------------------------------------------------------------------
    // The one timer.

    let timer = 0;

    function armTimer(delay) {
        clearTimeout(timer);
        timer = setTimeout(() => {
            timer = 0;
            call('vq_wake', [], []);
        }, delay);
    }

    function cancelTimer() {
        clearTimeout(timer);
        timer = 0;
    }

    // ---------------------------------------------------------------------------------------
    // The end, and another game.

    function showEnded() {
        ended = true;
        cancelTimer();
        stopMusic();
        closeMenu();
        screen = null;
        const box = document.createElement('div');
        box.className = 'ended';
        const text = document.createElement('p');
        text.textContent = "Vescarro's Quorvane has ended.";
        const again = document.createElement('button');
        again.type = 'button';
        again.textContent = 'Play again';
        again.addEventListener('click', () => start());
        box.append(text, again);
        stage.replaceChildren(box);
        document.body.dataset.screen = 'ended';
        again.focus();
    }

    // ---------------------------------------------------------------------------------------
    // Start-up.

    // The game's code, compiled once while the page fetches the rest, and instantiated anew for
    // every game.
    let compiling = null;

    function compileWasm() {
        if (!compiling) {
            compiling = WebAssembly.compileStreaming(fetch('quorvane.wasm')).catch(() =>
                fetch('quorvane.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)));
        }
        return compiling;
    }

    function instantiateWasm(imports, receive) {
        compileWasm()
            .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
            .catch((error) => console.error(`Vescarro's Quorvane could not start: ${error}`));
        return {};
    }

    const page = {
        showScreen,
        updateControls,
        removeScreen,
        openBox,
        beep,
        playMusic(url, generation) {
            stopMusic();
            audio.wanted = { url, generation };
            // The tracks are fetched once the title is drawn.
            if (firstDrawn) {
                prepareMusic();
            }
        },
        stopMusic,
        playSound,
        armTimer,
        cancelTimer,
        picture(url) {
            return pictures.get(url) || { ok: false, width: 0, height: 0, why: 'file not found' };
        },
        log(line) {
            console.error(line);
        },
        ended: showEnded,
    };

    async function start() {
        ended = false;
        busy = false;
        suspended = false;
        waiting.away = null;
        waiting.musicEnds = [];
        reportedAway = false;
        game = await createQuorvane({
            page,
            instantiateWasm,
            print: (line) => console.log(line),
            printErr: (line) => console.error(line),
        });
        const files = manifest.files.join('\n');
        call('vq_start', ['string'], [files]);
        reportAway();
    }

    async function boot() {
        compileWasm();
        manifest = await fetch('manifest.json').then((r) => r.json());
        await fetchRunTimePictures();
        await start();
    }

    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('pointerdown', onPointerDown, true);
    window.addEventListener('blur', () => {
        windowFocused = false;
        reportAway();
    });
    window.addEventListener('focus', () => {
        windowFocused = true;
        reportAway();
    });
    document.addEventListener('visibilitychange', reportAway);

    // For tests and benchmarks: a look at what the page is doing, never a way to change it.
    window.quorvane = {
        trace,
        audio: () => ({
            // What the output adds to every sound, in seconds, as the browser reports it.
            latency: audio.context ? (audio.context.baseLatency || 0) + (audio.context.outputLatency || 0) : null,
            music: audio.element && !audio.element.paused && audio.wanted ? audio.wanted.url : null,
            decoded: [...audio.ready.keys()],
        }),
        // A run-time picture as the page will draw it: whether it is opaque, and the colours
        // of the given pixels.
        picture: (url, points = []) => {
            const status = pictures.get(url);
            const decoded = readyBitmaps.get(url);
            if (!status || !status.ok || !decoded) {
                return status || null;
            }
            const canvas = new OffscreenCanvas(decoded.width, decoded.height);
            const context = canvas.getContext('2d');
            context.drawImage(decoded, 0, 0);
            const data = context.getImageData(0, 0, decoded.width, decoded.height).data;
            let opaque = true;
            for (let i = 3; i < data.length; i += 4) {
                opaque = opaque && data[i] === 255;
            }
            const colours = points.map(([x, y]) => {
                const i = (y * decoded.width + x) * 4;
                return [data[i], data[i + 1], data[i + 2]];
            });
            return { ...status, opaque, colours };
        },
    };

    boot().catch((error) => {
        console.error(`Vescarro's Quorvane could not start: ${error}`);
        stage.textContent = "Vescarro's Quorvane could not start in this browser.";
    });
})();

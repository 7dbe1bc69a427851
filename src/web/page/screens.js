// The stage and the screen on view: the game describes a screen (ScreenView.h) and which of
// its controls changed; this draws them, and forwards the player's clicks and choices.

import { send } from './channel.js';
import { closeMenu, captionNodes, makeMenus, setFocusFallback } from './menus.js';
import { LEAST_CAPTION, LEAST_READING, fitView, isReading, onFitChange, targetReach } from './fit.js';
import { placeKeys } from './keys.js';
import { drawPicture, setBackground, setDrawScale } from './pictures.js';
import { mark, painted } from './trace.js';

const stage = document.getElementById('stage');
// {view, root, bar, client, background, controls: [elements], meters: Map, menus: [...],
//  buttons: [elements]}
let screen = null;
let whenFirstDrawn = () => {};
let whenCovered = () => {};
let fit = { s: 1, b: 1, bar: 21, turn: false, zoom: 1, least: 24, touch: false };

export function onView() {
    return screen;
}

// `firstDrawn` runs once, when the first screen has been drawn in full.
export function setFirstDrawn(firstDrawn) {
    whenFirstDrawn = firstDrawn;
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

// A label's text as large as the least a player can read at the screen's scale, where it would be
// drawn smaller: a caption only as far as its box allows, a page of reading in full (its box
// scrolls what no longer fits).
function floorText(element) {
    const design = element.designSize;
    const reading = element.classList.contains('reading');
    const least = (reading ? LEAST_READING : LEAST_CAPTION) / fit.s;
    const size = (px) => {
        element.style.fontSize = `${px}px`;
    };
    if (!(design < least)) {
        size(design);
        return;
    }
    size(least);
    if (reading || element.style.display === 'none') {
        return;
    }
    const overflows = () => element.scrollWidth > element.clientWidth + 0.5 || element.scrollHeight > element.clientHeight + 0.5;
    if (!overflows()) {
        return;
    }
    // As large as fits, found in a few halvings.
    let fits = design;
    let over = least;
    for (let i = 0; i < 6; i++) {
        const middle = (fits + over) / 2;
        size(middle);
        if (overflows()) {
            over = middle;
        } else {
            fits = middle;
        }
    }
    size(fits);
}

// An attribute set only where it changes: a screen refreshed several times a second keeps most,
// and each one set anew is work for the browser (its styles, a screen reader's tree).
function attribute(element, name, value) {
    if (element.getAttribute(name) !== value) {
        element.setAttribute(name, value);
    }
}

function applyControl(element, control) {
    place(element, control.rect);
    const display = control.visible ? '' : 'none';
    const shownBefore = element.style.display;
    if (element.style.display !== display) {
        element.style.display = display;
    }
    switch (control.kind) {
        case 'label': {
            let changed = false;
            if (element.textContent !== control.text) {
                element.textContent = control.text;
                changed = true;
            }
            const look = `${control.font.family}|${control.font.size}|${control.font.bold}|${control.color}|${control.centred}`;
            if (element.dataset.look !== look) {
                element.dataset.look = look;
                element.style.fontFamily = `"${control.font.family}"`;
                element.style.fontSize = `${control.font.size}px`;
                element.style.fontWeight = control.font.bold ? 'bold' : 'normal';
                element.style.color = control.color;
                element.classList.toggle('centred', control.centred);
                element.designSize = control.font.size;
                changed = true;
            }
            // The name of what the screen is about is a heading a reader lists and jumps to; the
            // label that names a meter is heard as the meter's name, not again on its own.
            if (control.readAs === 'heading') {
                attribute(element, 'role', 'heading');
                attribute(element, 'aria-level', '2');
            } else if (control.readAs === 'meter') {
                attribute(element, 'aria-hidden', 'true');
            }
            const reading = isReading(control);
            if (element.classList.contains('reading') !== reading) {
                element.classList.toggle('reading', reading);
                changed = true;
            }
            if ((changed || shownBefore !== display) && element.isConnected) {
                floorText(element);
            }
            break;
        }
        case 'shape':
            element.style.background = control.color;
            break;
        case 'image':
            drawPicture(element, control.picture);
            // What the picture shows, for a screen reader; nothing for a mere decoration. A
            // picture the reader can act on (a gangster, to shoot) is a button it names by
            // that action, out of the Tab order: the street has no buttons of its own.
            if (control.action && control.actionLabel) {
                attribute(element, 'role', 'button');
                attribute(element, 'aria-label', control.actionLabel);
                attribute(element, 'tabindex', '-1');
                attribute(element, 'data-action', control.action);
            } else if (control.description) {
                attribute(element, 'role', 'img');
                attribute(element, 'aria-label', control.description);
            } else {
                element.removeAttribute('role');
                element.removeAttribute('aria-label');
            }
            if (!control.action) {
                element.removeAttribute('tabindex');
                delete element.dataset.action;
            }
            break;
    }
}

// A screen reader's own command on a picture it can act on: the game does what a click at its
// middle does. A click by mouse, pen or finger is the client's press already (clientPressed):
// only the reader's (a click with no press behind it) and Enter or Space count here.
function makeActionable(element, screenName) {
    const perform = () => {
        if (element.dataset.action) {
            send({ type: 'perform', screen: screenName, control: element.dataset.name, action: element.dataset.action });
        }
    };
    element.addEventListener('click', (event) => {
        if (event.detail === 0) {
            perform();
        }
    });
    element.addEventListener('keydown', (event) => {
        if ((event.key === 'Enter' || event.key === ' ') && !event.repeat) {
            event.preventDefault();
            perform();
        }
    });
}

// The picture the page showed while the game's code came, where it is the first screen's own
// background (the title's): the screen takes that very element, which lies where the screen
// draws its background already, so that nothing moves or is drawn again. Null otherwise.
function loadingPicture(url) {
    const loading = document.getElementById('loading');
    const image = loading && loading.querySelector('img');
    if (!image || !image.src.includes(url.replace(/\.[a-z]+$/i, ''))) {
        return null;
    }
    // From now on the screen chooses its rendition (pictures.js): the same one, already here.
    image.removeAttribute('srcset');
    image.removeAttribute('sizes');
    image.removeAttribute('fetchpriority');
    return image;
}

function makeControl(control, screenName) {
    let element;
    if (control.kind === 'image') {
        element = document.createElement('canvas');
        element.width = 0;
        element.height = 0;
        makeActionable(element, screenName);
    } else {
        element = document.createElement('div');
        element.className = control.kind;
    }
    element.dataset.name = control.name;
    if (control.kind === 'label') {
        element.id = `label-${control.name}`;  // for the screen to be described by it
    }
    if (control.kind === 'shape' && control.group) {
        element.setAttribute('aria-hidden', 'true');
    }
    applyControl(element, control);
    return element;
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
            attribute(meter, 'aria-label', m.name);
            attribute(meter, 'aria-valuenow', String(m.value));
            attribute(meter, 'aria-valuemax', String(m.maximum));
            attribute(meter, 'aria-valuetext', m.valueText);
        }
    }
}

// The focus on the screen's first button (the game lists them in their focus order).
export function focusFirst() {
    if (screen) {
        const first = screen.buttons.find((button) => !button.disabled);
        (first || screen.client).focus({ preventScroll: true });
    }
}
setFocusFallback(focusFirst);

// Back to the screen a box stood over, unless the focus is on it already.
export function focusBack() {
    if (screen && screen.root.isConnected && !screen.root.contains(document.activeElement)) {
        focusFirst();
    }
}

// `covered(yes)` runs when the page covers the screen to ask the player to turn the device, and
// when it uncovers it.
export function setCovered(covered) {
    whenCovered = covered;
}

// A press on the client area that no button takes, in client pixels.
function clientPressed(event, view, client) {
    if (event.target.closest('button')) {
        return;
    }
    if (view.crosshair || event.pointerType === 'touch') {
        event.preventDefault();  // rapid fire selects nothing
    }
    mark('click', event.timeStamp);
    const at = client.getBoundingClientRect();
    let x = event.clientX;
    let y = event.clientY;
    if (event.pointerType === 'touch' && view.crosshair) {
        [x, y] = underFinger(event, client);
    }
    send({ type: 'client', screen: view.name, x: (x - at.left) / fit.s, y: (y - at.top) / fit.s, button: event.button });
}

// A finger covers more than the point a touch screen reports: a tap whose point falls just
// beside a gangster, with the gangster under the finger, shoots him, as a click on his nearest
// edge would. The finger is taken as large as it says it is, and no smaller than a finger's
// least target.
function underFinger(event, client) {
    const x = event.clientX;
    const y = event.clientY;
    const reach = Math.max(fit.least / 2, (event.width || 0) / 2, (event.height || 0) / 2);
    let best = null;
    for (const canvas of client.querySelectorAll('canvas[data-action]')) {
        if (canvas.style.display === 'none') {
            continue;
        }
        const r = canvas.getBoundingClientRect();
        if (r.width < 2 || r.height < 2) {
            continue;
        }
        const nx = Math.min(Math.max(x, r.left + 1), r.right - 1);
        const ny = Math.min(Math.max(y, r.top + 1), r.bottom - 1);
        const distance = Math.hypot(nx - x, ny - y);
        if (distance <= 1) {
            return [x, y];  // on a gangster already
        }
        if (distance <= reach && (!best || distance < best.distance)) {
            best = { distance, at: [nx, ny] };
        }
    }
    return best ? best.at : [x, y];
}

// `view` is the screen as the game describes it (PageValues.h).
export function showScreen(view) {
    closeMenu();
    const root = document.createElement('section');
    root.className = 'window';
    root.dataset.screen = view.name;
    root.setAttribute('aria-label', view.description || "Vescarro's Quorvane");
    // A page of reading: a screen reader reads its texts, in the game's order, as the focus
    // comes into it, then the button that has the focus.
    if (view.readOnArrival.length > 0) {
        root.setAttribute('role', 'group');
        root.classList.add('reading');
        root.setAttribute('aria-describedby', view.readOnArrival.map((name) => `label-${name}`).join(' '));
    }
    const menus = makeMenus(view, (item) => send({ type: 'menuItem', screen: view.name, item: item.name }));
    const client = document.createElement('div');
    client.className = 'client';
    client.tabIndex = -1;
    client.style.width = `${view.width}px`;
    client.style.height = `${view.height}px`;
    client.style.background = view.backColor;
    client.classList.toggle('crosshair', view.crosshair);
    if (view.background.url) {
        const background = loadingPicture(view.background.url) || document.createElement('img');
        background.className = 'background';
        background.draggable = false;
        background.alt = view.backgroundDescription || '';
        background.style.width = `${view.background.w}px`;
        background.style.height = `${view.background.h}px`;
        client.append(background);  // its rendition chosen once the screen is placed
    }
    const controls = view.controls.map((control) => makeControl(control, view.name));
    const meters = new Map();
    // In the page in the order a screen reader meets them, stacked in the order they are
    // painted: where the two differ (a small word painted over the large one it comes before),
    // the reader reads as a sighted player does.
    view.readingOrder.forEach((i) => {
        const control = view.controls[i];
        if (control.kind === 'shape' && control.group && !meters.has(control.group)) {
            meters.set(control.group, makeMeter(control.group));
            client.append(meters.get(control.group));
        }
        controls[i].style.zIndex = String(i + 1);
        client.append(controls[i]);
    });
    // Buttons lie over the painted controls, in the focus order the game gives.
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
        button.style.zIndex = String(view.controls.length + 1);  // over every painted control
        button.addEventListener('click', () => send({ type: 'button', screen: view.name, button: b.name }));
        return button;
    });
    client.append(...buttons);
    client.addEventListener('pointerdown', (event) => clientPressed(event, view, client));
    root.append(menus.bar, client);
    stage.replaceChildren(root);
    screen = {
        view, root, bar: menus.bar, client, background: client.querySelector('.background'), controls, meters,
        menus: menus.menus, buttons,
    };
    placeWindow();
    applyMeters(view.meters);
    document.body.dataset.screen = view.name;
    focusFirst();
    painted();
    whenDrawn(root, view.name);
}

// As large as the viewport allows, in the middle of the page, on whole device pixels: a picture
// drawn half a pixel off would be smudged by the browser's smoothing.
function placeWindow() {
    const { view, root, bar, client, background, buttons } = screen;
    fit = fitView(view);
    setDrawScale(fit.s);
    const ratio = window.devicePixelRatio || 1;
    const snap = (v) => Math.max(0, Math.round(v * ratio) / ratio);
    const width = view.width * fit.s;
    const height = fit.bar + view.height * fit.s;
    root.style.width = `${width}px`;
    root.style.height = `${height}px`;
    root.style.setProperty('--bar-zoom', String(fit.b));
    bar.style.width = `${width / fit.b}px`;
    client.style.top = `${fit.bar}px`;
    client.style.transform = fit.s === 1 ? '' : `scale(${fit.s})`;
    const html = document.documentElement;
    html.style.setProperty('--box-zoom', String(fit.b));
    html.style.setProperty('--screen-width', `${width}px`);
    // The bar's height, and under a finger the least target, in the bar's and the boxes' pixels.
    html.style.setProperty('--bar-height', `${fit.bar / fit.b}px`);
    html.style.setProperty('--least-target', fit.touch ? `${fit.least / fit.b}px` : '0px');
    // Zoomed in, the screen may be larger than the viewport: the page scrolls to it.
    html.classList.toggle('scrolls', width > html.clientWidth + 0.5 || height > html.clientHeight + 0.5);
    const left = snap((html.clientWidth - width) / 2);
    const top = snap((html.clientHeight - height) / 2);
    root.style.left = `${left}px`;
    root.style.top = `${top}px`;
    placeKeys({ left, top, right: left + width, bottom: top + height });
    // Buttons too small for a finger at this scale reach out where their neighbours leave room.
    const reach = targetReach(view.buttons, view.width, view.height, fit.s, fit.least);
    buttons.forEach((button, i) => {
        for (const side of ['left', 'right', 'top', 'bottom']) {
            button.style.setProperty(`--reach-${side}`, `${reach[i][side]}px`);
        }
    });
    for (const element of screen.controls) {
        if (element.designSize) {
            floorText(element);
        }
        if (element.picture) {
            drawPicture(element, element.picture);  // in the rendition this scale wants
        }
    }
    if (background) {
        setBackground(background, view.background);
    }
    showTurnRequest(fit.turn);
}

// Held upright, a phone cannot show the screen readably: the page asks the player to turn it,
// and the game waits as it does while the player is away. The request is a modal of its own,
// over the screen and over any box open (a box opened meanwhile goes under it).
const turn = document.createElement('dialog');
turn.id = 'turn';
turn.setAttribute('aria-labelledby', 'turn-text');
turn.innerHTML = '<div class="turn-device" aria-hidden="true"></div><p id="turn-text">Turn your device on its side to play.</p>';
turn.addEventListener('cancel', (event) => event.preventDefault());

function showTurnRequest(shown) {
    if (shown === turn.open) {
        return;
    }
    if (shown) {
        document.body.append(turn);
        turn.showModal();
    } else {
        turn.close();
        turn.remove();
    }
    stage.inert = shown;
    whenCovered(shown);
}

// A box opened while the request shows stays under it.
export function keepTurnOnTop() {
    if (turn.open) {
        turn.close();
        turn.showModal();
    }
}

onFitChange(() => {
    if (screen) {
        placeWindow();
    }
});

// The controls that changed, each with its index, and the meters.
export function updateControls(name, controls, meters) {
    if (!screen || screen.view.name !== name) {
        return;
    }
    for (const control of controls) {
        const element = screen.controls[control.index];
        if (element) {
            applyControl(element, control);
        }
    }
    applyMeters(meters);
    painted();
}

// What a screen reader is told the screen on view is, anew.
export function describeScreen(name, description) {
    if (screen && screen.view.name === name) {
        screen.root.setAttribute('aria-label', description || "Vescarro's Quorvane");
    }
}

// What the game has to tell a player who cannot see the screen, in the page's polite live
// region: a fresh paragraph each time, so that the same words said again are heard again.
const said = document.getElementById('said');
export function announce(text) {
    const line = document.createElement('p');
    line.textContent = text;
    said.replaceChildren(line);
}

export function removeScreen(name) {
    if (screen && screen.view.name === name) {
        closeMenu();
        stage.replaceChildren();
        screen = null;
        showTurnRequest(false);
        delete document.body.dataset.screen;
    }
}

// Puts `content` on the stage in place of any screen.
export function showInstead(content, name) {
    closeMenu();
    screen = null;
    showTurnRequest(false);
    stage.replaceChildren(content);
    document.body.dataset.screen = name;
}

// A screen counts as drawn once its faces and its pictures are in.
let firstDrawn = false;
async function whenDrawn(root, name) {
    await document.fonts.ready;
    await Promise.all([...root.querySelectorAll('img')].map((image) => image.decode().catch(() => {})));
    await Promise.all([...root.querySelectorAll('canvas')].map((canvas) => canvas.drawn));
    if (!root.isConnected) {
        return;
    }
    document.body.dataset.drawn = name;
    if (!firstDrawn) {
        firstDrawn = true;
        performance.mark('vq-title-drawn');
        whenFirstDrawn();
    }
}

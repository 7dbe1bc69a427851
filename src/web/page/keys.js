// Keyboard play: a player who does not use a mouse switches it on with the page's own control
// beside the game (or comes with ?keys=1 in the address), and it stays on for the tab, across
// reloads. The page only keeps the switch and tells the game; what the keys do is the game's.
//
// The control stands outside the screen: in the room the fitted screen leaves beside or below
// it, or, where the screen fills the viewport, out of sight until the keyboard reaches it.

const STORED = 'vq-keyboard-play';

const area = document.getElementById('keys');
const toggle = document.getElementById('keys-toggle');
let tell = () => {};

function remembered() {
    const asked = new URLSearchParams(location.search).get('keys');
    if (asked === '1' || asked === '0') {
        return asked === '1';
    }
    try {
        return sessionStorage.getItem(STORED) === '1';
    } catch (error) {
        return false;  // storage refused: off, as for a new tab
    }
}

let on = remembered();

function show() {
    toggle.setAttribute('aria-pressed', String(on));
    area.classList.toggle('on', on);
}

function keep() {
    try {
        sessionStorage.setItem(STORED, on ? '1' : '0');
    } catch (error) {
        // Not kept: this page still plays by keys until it is left.
    }
}

toggle.addEventListener('click', () => {
    on = !on;
    keep();
    show();
    tell(on);
});
keep();
show();

export function keyboardPlay() {
    return on;
}

// `told(on)` hears every switch the player makes.
export function onKeyboardPlay(told) {
    tell = told;
}

// The screen now stands at `rect` (CSS px, in the viewport): the control goes where it covers
// none of it, at the bottom of the room left of the screen or below it, or above it; where there
// is no such room, it waits out of sight until the keyboard brings the focus to it.
export function placeKeys(rect) {
    const vh = document.documentElement.clientHeight;
    const margin = 8;
    const narrowest = 120;  // room for the switch, and what the keys do in a few short lines
    area.classList.remove('tucked');
    area.style.top = '';
    area.style.bottom = `${margin}px`;
    area.style.maxWidth = '';
    // As large as it gets: with what the keys do showing.
    area.classList.add('measured');
    const height = area.offsetHeight;
    area.classList.remove('measured');
    if (rect.left - 2 * margin >= narrowest) {
        // Beside the screen, on its left, as wide as the room there lets it be.
        area.style.maxWidth = `${Math.floor(rect.left - 2 * margin)}px`;
    } else if (vh - rect.bottom >= height + 2 * margin) {
        // Below the screen, where it is: the bottom of the viewport.
    } else if (rect.top >= height + 2 * margin) {
        area.style.bottom = '';
        area.style.top = `${margin}px`;
    } else {
        area.classList.add('tucked');
    }
}

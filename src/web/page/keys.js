// The player's two switches beside the game. Keyboard play: a player who does not use a mouse
// switches it on (or comes with ?keys=1 in the address). Music: the title music on or off. Each
// stays as the player left it for the tab, across reloads, and no longer: a new tab starts with
// keyboard play off and the music on. The page only keeps the switches and tells the game; what
// the keys do, and how loud the music plays, is the game's.
//
// The switches stand outside the screen: in the room the fitted screen leaves beside or below
// it, or, where the screen fills the viewport, out of sight until the keyboard reaches them.

const area = document.getElementById('keys');

// A switch kept in the tab's storage under `stored`, `otherwise` in a new tab, or as `asked` by
// the address if it says so; `shown(on)` follows it on the page.
function makeSwitch(button, stored, { otherwise, asked = null, shown = () => {} }) {
    const remembered = () => {
        if (asked === '1' || asked === '0') {
            return asked === '1';
        }
        try {
            const kept = sessionStorage.getItem(stored);
            return kept === null ? otherwise : kept === '1';
        } catch (error) {
            return otherwise;  // storage refused: as for a new tab
        }
    };
    const sw = { on: remembered(), tell: () => {} };
    const keep = () => {
        try {
            sessionStorage.setItem(stored, sw.on ? '1' : '0');
        } catch (error) {
            // Not kept: this page still plays so until it is left.
        }
    };
    const show = () => {
        button.setAttribute('aria-pressed', String(sw.on));
        shown(sw.on);
    };
    button.addEventListener('click', () => {
        sw.on = !sw.on;
        keep();
        show();
        sw.tell(sw.on);
    });
    keep();
    show();
    return sw;
}

const keys = makeSwitch(document.getElementById('keys-toggle'), 'vq-keyboard-play', {
    otherwise: false,
    asked: new URLSearchParams(location.search).get('keys'),
    // What the keys do shows while keyboard play is on.
    shown: (on) => area.classList.toggle('on', on),
});
const music = makeSwitch(document.getElementById('music-toggle'), 'vq-music', { otherwise: true });

export function keyboardPlay() {
    return keys.on;
}

// `told(on)` hears every switch of keyboard play the player makes.
export function onKeyboardPlay(told) {
    keys.tell = told;
}

export function musicOn() {
    return music.on;
}

// `told(on)` hears every switch of the music the player makes.
export function onMusic(told) {
    music.tell = told;
}

// The screen now stands at `rect` (CSS px, in the viewport): the switches go where they cover
// none of it, at the bottom of the room left of the screen or below it, or above it; where there
// is no such room, they wait out of sight until the keyboard brings the focus to them.
export function placeKeys(rect) {
    const vh = document.documentElement.clientHeight;
    const margin = 8;
    // Room for the switches, one above the other where they do not fit side by side, and what
    // the keys do in a few short lines.
    const narrowest = 120;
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

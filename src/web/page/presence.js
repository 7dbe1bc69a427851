// The player's comings and goings, as they stand: whether the page is hidden, whether its
// window has the focus, and whether the page covers the screen (asking to turn the device).
// The page tells the game each change; which screen waits for the player is the game's to say.

import { send } from './channel.js';
import { setCovered } from './screens.js';

let windowFocused = true;
let covered = false;
let told = null;

// Tells the game where the player stands, if that changed since it was last told.
export function tellPresence() {
    const now = { hidden: document.hidden, focused: windowFocused, covered };
    if (!told || told.hidden !== now.hidden || told.focused !== now.focused || told.covered !== now.covered) {
        told = now;
        send({ type: 'presence', ...now });
    }
}

// A new game has been told nothing yet.
export function forgetTold() {
    told = null;
}

// Whether the request to turn the device covers the game.
export function isCovered() {
    return covered;
}

// A key or a press in the page: the player is back in it, whatever the window said.
export function playerBack() {
    if (!windowFocused) {
        windowFocused = true;
        tellPresence();
    }
}

window.addEventListener('blur', () => {
    windowFocused = false;
    tellPresence();
});
window.addEventListener('focus', () => {
    windowFocused = true;
    tellPresence();
});
document.addEventListener('visibilitychange', tellPresence);
setCovered((yes) => {
    covered = yes;
    tellPresence();
});

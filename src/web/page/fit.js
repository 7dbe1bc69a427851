// How large the screen on view is drawn. The screens keep their designed sizes and places; the
// page draws them as large as the viewport allows, keeping their proportions, as the desktop
// draws them at 2x on a dense display. The menu bar and the boxes are drawn at the screen's
// scale where it is 1x or more, and never smaller than 1x, so that their text stays readable and
// their items stay large enough for a finger.
//
// A player may ask for the designed size, as on the desktop, with ?zoom=1 in the address (or
// ?zoom=2 for twice it).

const BAR = 21;            // the menu bar's height at 1x, as on the desktop
const TOUCH_BAR = 24;      // its least height under a finger: the smallest target a finger is offered
const LEAST_CAPTION = 9;   // CSS px: the smallest caption a player can read
const LEAST_READING = 12;  // CSS px: the smallest text of a page that is there to be read
const LEAST_TARGET = 24;   // CSS px: the smallest button a finger can be sure of

const fixed = (() => {
    const asked = Number(new URLSearchParams(location.search).get('zoom'));
    return asked >= 0.25 && asked <= 8 ? asked : 0;
})();

const coarse = window.matchMedia('(pointer: coarse)');

// The scale of the client area `s` and of the menu bar and boxes `b`, for a screen of
// `width` x `height` client pixels in a viewport of `vw` x `vh` CSS px.
export function fitScale(width, height, vw, vh, touch = coarse.matches) {
    const least = touch ? TOUCH_BAR / BAR : 1;
    if (fixed) {
        return { s: fixed, b: Math.max(fixed, least) };
    }
    const small = Math.min(vw / width, (vh - BAR * least) / height);
    if (small <= least) {
        return { s: Math.max(small, 0.05), b: least };
    }
    // Large enough for the bar to grow with the screen.
    const s = Math.min(vw / width, vh / (height + BAR));
    return { s, b: s };
}

// How far each button's target reaches beyond what it draws, in client pixels, so that it
// offers at least LEAST_TARGET CSS px each way where its neighbours and the screen leave room.
export function targetReach(buttons, width, height, s) {
    const need = LEAST_TARGET / s;
    return buttons.map((b, i) => {
        const reach = (size) => Math.max(0, (need - size) / 2);
        let x = reach(b.rect.w);
        let y = reach(b.rect.h);
        // Half the gap to any neighbour beside it or above or below it, and no further than
        // the screen's edge.
        buttons.forEach((o, j) => {
            if (j === i) {
                return;
            }
            const overlapsRows = o.rect.y < b.rect.y + b.rect.h && b.rect.y < o.rect.y + o.rect.h;
            const overlapsColumns = o.rect.x < b.rect.x + b.rect.w && b.rect.x < o.rect.x + o.rect.w;
            if (overlapsRows) {
                const gap = o.rect.x >= b.rect.x + b.rect.w ? o.rect.x - (b.rect.x + b.rect.w) : b.rect.x - (o.rect.x + o.rect.w);
                x = Math.min(x, Math.max(0, gap / 2));
            }
            if (overlapsColumns) {
                const gap = o.rect.y >= b.rect.y + b.rect.h ? o.rect.y - (b.rect.y + b.rect.h) : b.rect.y - (o.rect.y + o.rect.h);
                y = Math.min(y, Math.max(0, gap / 2));
            }
        });
        x = Math.min(x, b.rect.x, width - b.rect.x - b.rect.w);
        y = Math.min(y, b.rect.y, height - b.rect.y - b.rect.h);
        return { x: Math.max(0, x), y: Math.max(0, y) };
    });
}

// Whether the screen `view` can be read and touched at scale `s`: every caption at 9 CSS px or
// more, the text of a page of reading at 12 or more, and every button a target of 24 x 24 or
// more.
export function readable(view, s) {
    for (const control of view.controls) {
        if (control.kind !== 'label' || !control.visible || !control.text) {
            continue;
        }
        // A page of reading runs over three lines or more (half an em a letter, about).
        const size = control.font.size;
        const lines = control.text.split('\n')
            .reduce((n, line) => n + Math.max(1, Math.ceil((line.length * size * 0.5) / control.rect.w)), 0);
        const paragraph = lines >= 3;
        if (size * s < (paragraph ? LEAST_READING : LEAST_CAPTION) - 0.01) {
            return false;
        }
    }
    const reach = targetReach(view.buttons, view.width, view.height, s);
    return view.buttons.every((b, i) =>
        (b.rect.w + 2 * reach[i].x) * s >= LEAST_TARGET - 0.01 && (b.rect.h + 2 * reach[i].y) * s >= LEAST_TARGET - 0.01);
}

// The fit of `view` in the viewport as it stands: its scales, and whether the player should turn
// the device (held upright, the screen cannot be read, and held across it could).
export function fitView(view) {
    const vw = document.documentElement.clientWidth;
    const vh = document.documentElement.clientHeight;
    const fit = fitScale(view.width, view.height, vw, vh);
    let turn = false;
    if (!fixed && coarse.matches && vh > vw && !readable(view, fit.s)) {
        const across = fitScale(view.width, view.height, vh, vw);
        turn = readable(view, across.s);
    }
    return { ...fit, turn, bar: BAR * fit.b };
}

export function onFitChange(changed) {
    window.addEventListener('resize', changed);
    coarse.addEventListener('change', changed);
}

// How large the screen on view is drawn. The screens keep their designed sizes and places; the
// page draws them as large as the viewport allows, keeping their proportions, as the desktop
// draws them at 2x on a dense display. The menu bar and the boxes are drawn at the screen's
// scale where it is 1x or more, and never smaller than 1x, so that their text stays readable and
// their items stay large enough for a finger.
//
// The browser's own zoom enlarges the screen as it enlarges any page: the screen is fitted to
// the viewport the window would have at 100 %, drawn that many times larger, and the page
// scrolls to reach what lies beyond the viewport.
//
// A player may ask for the designed size, as on the desktop, with ?zoom=1 in the address (or
// ?zoom=2 for twice it).

const BAR = 21;            // the menu bar's height at 1x, as on the desktop
const TOUCH_BAR = 24;      // under a finger, the bar's and the boxes' least scale, as the bar's height
export const LEAST_CAPTION = 9;   // CSS px: the smallest caption a player can read
export const LEAST_READING = 12;  // CSS px: the smallest text of a page that is there to be read

const fixed = (() => {
    const asked = Number(new URLSearchParams(location.search).get('zoom'));
    return asked >= 0.25 && asked <= 8 ? asked : 0;
})();

const coarse = window.matchMedia('(pointer: coarse)');

// CSS px: the smallest target of a control a player can be sure of, a finger's (a finger is
// 44-48 px across; 32 is what a small phone leaves room for) or a mouse's.
export function leastTarget(touch = coarse.matches) {
    return touch ? 32 : 24;
}

// The menu bar's height in CSS px at the bar's scale `b`: under a finger its titles are at least
// as tall as a finger's least target.
export function barHeight(b, touch = coarse.matches) {
    return Math.max(BAR * b, touch ? leastTarget(true) : 0);
}

// Chromium's zoom steps, and the screens' own pixel ratios.
const ZOOMS = [0.25, 1 / 3, 0.5, 2 / 3, 0.75, 0.8, 0.9, 1.1, 1.25, 1.5, 1.75, 2, 2.5, 3, 4, 5];
const DENSITIES = [1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 3, 3.5, 4];

// The browser's zoom, where the page can tell it: Chromium keeps the window's outer size in the
// screen's pixels and its inner size in CSS px, which the zoom enlarges, and the zoom multiplies
// the pixel ratio. Taken only where both agree on one of its zoom steps (a side panel widens the
// window alone); 1 where unsure, and on a phone, whose browser zooms its own way (a pinch, or
// larger text).
export function browserZoom(touch = coarse.matches) {
    if (touch || !window.outerWidth || !window.innerWidth) {
        return 1;
    }
    const near = (a, b) => Math.abs(a / b - 1) < 0.025;
    const zoom = ZOOMS.find((z) => near(window.outerWidth / window.innerWidth, z));
    const ratio = window.devicePixelRatio || 1;
    return zoom && zoom > 1 && DENSITIES.some((d) => near(ratio / zoom, d)) ? zoom : 1;
}

// The scale of the client area `s` and of the menu bar and boxes `b`, for a screen of
// `width` x `height` client pixels in a viewport of `vw` x `vh` CSS px.
export function fitScale(width, height, vw, vh, touch = coarse.matches) {
    const least = touch ? TOUCH_BAR / BAR : 1;
    if (fixed) {
        return { s: fixed, b: Math.max(fixed, least) };
    }
    const small = Math.min(vw / width, (vh - barHeight(least, touch)) / height);
    if (small <= least) {
        return { s: Math.max(small, 0.05), b: least };
    }
    // Large enough for the bar to grow with the screen.
    let s = Math.min(vw / width, vh / (height + BAR));
    if (barHeight(s, touch) > BAR * s) {
        s = Math.min(vw / width, (vh - barHeight(s, touch)) / height);
    }
    return { s, b: s };
}

// How far each button's target reaches beyond what it draws on each side, in client pixels
// ({left, right, top, bottom}), so that it offers at least `least` CSS px each way where its
// neighbours and the screen leave room: half of a gap it shares with a neighbour, or more of it
// where the neighbour needs less, and as far as the screen's edge.
export function targetReach(buttons, width, height, s, least = leastTarget()) {
    const need = least / s;
    const along = (pos, size, cross, crossSize, limit) => {
        const room = buttons.map((b, i) => {
            let before = pos(b);
            let after = limit - pos(b) - size(b);
            let beforeOf = -1;
            let afterOf = -1;
            buttons.forEach((o, j) => {
                if (j === i || !(cross(o) < cross(b) + crossSize(b) && cross(b) < cross(o) + crossSize(o))) {
                    return;
                }
                if (pos(o) >= pos(b) + size(b)) {
                    if (pos(o) - (pos(b) + size(b)) < after) {
                        after = pos(o) - (pos(b) + size(b));
                        afterOf = j;
                    }
                } else if (pos(o) + size(o) <= pos(b)) {
                    if (pos(b) - (pos(o) + size(o)) < before) {
                        before = pos(b) - (pos(o) + size(o));
                        beforeOf = j;
                    }
                } else {
                    before = 0;
                    after = 0;  // overlapping buttons reach no further
                }
            });
            return { before: Math.max(0, before), after: Math.max(0, after), beforeOf, afterOf, want: Math.max(0, need - size(b)) };
        });
        // All it needs of the room to the screen's edge first, then half of each gap it shares
        // with a neighbour; what one side cannot take, the other takes.
        const taken = room.map((r) => {
            const beforeRoom = r.beforeOf < 0 ? r.before : r.before / 2;
            const afterRoom = r.afterOf < 0 ? r.after : r.after / 2;
            let before;
            let after;
            if (r.beforeOf < 0 && r.afterOf >= 0) {
                before = Math.min(r.want, beforeRoom);
                after = Math.min(r.want - before, afterRoom);
            } else {
                after = Math.min(r.afterOf < 0 && r.beforeOf >= 0 ? r.want : Math.max(r.want / 2, r.want - beforeRoom), afterRoom);
                before = Math.min(r.want - after, beforeRoom);
            }
            return { before, after };
        });
        // Then what a neighbour leaves of a gap they share.
        room.forEach((r, i) => {
            let short = r.want - taken[i].before - taken[i].after;
            if (short > 0 && r.afterOf >= 0) {
                const more = Math.min(short, Math.max(0, r.after - taken[i].after - taken[r.afterOf].before));
                taken[i].after += more;
                short -= more;
            }
            if (short > 0 && r.beforeOf >= 0) {
                taken[i].before += Math.min(short, Math.max(0, r.before - taken[i].before - taken[r.beforeOf].after));
            }
        });
        return taken;
    };
    const x = along((b) => b.rect.x, (b) => b.rect.w, (b) => b.rect.y, (b) => b.rect.h, width);
    const y = along((b) => b.rect.y, (b) => b.rect.h, (b) => b.rect.x, (b) => b.rect.w, height);
    return buttons.map((b, i) => ({ left: x[i].before, right: x[i].after, top: y[i].before, bottom: y[i].after }));
}

// The fit of `view` in the viewport as it stands: its scales, the menu bar's height in CSS px,
// the browser's zoom, the least target, and whether the player should turn the device.
export function fitView(view) {
    const vw = document.documentElement.clientWidth;
    const vh = document.documentElement.clientHeight;
    const zoom = fixed ? 1 : browserZoom();
    const fit = fitScale(view.width, view.height, vw * zoom, vh * zoom);
    // Held upright, a touch screen that cannot show the screen readably asks to be turned.
    const turn = !fixed && coarse.matches && vh > vw && !readable(view, fit.s);
    return { ...fit, zoom, turn, bar: barHeight(fit.b), least: leastTarget(), touch: coarse.matches };
}

// The scale a screen of `width` x `height` client pixels would be drawn at in the viewport as
// it stands.
export function sizeOnPage(width, height) {
    return fitView({ width, height, controls: [], buttons: [] }).s;
}

export function onFitChange(changed) {
    window.addEventListener('resize', changed);
    coarse.addEventListener('change', changed);
}

// Whether a label is a page of reading: it runs over three lines or more (half an em a letter,
// about) at its designed size.
export function isReading(control) {
    const size = control.font.size;
    const lines = control.text.split('\n')
        .reduce((n, line) => n + Math.max(1, Math.ceil((line.length * size * 0.5) / control.rect.w)), 0);
    return lines >= 3;
}

// Whether the screen `view` can be read and touched at scale `s` as designed: every caption at
// 9 CSS px or more, the text of a page of reading at 12 or more, and every button a target of
// `least` CSS px each way or more.
export function readable(view, s, least = leastTarget()) {
    for (const control of view.controls) {
        if (control.kind !== 'label' || !control.visible || !control.text) {
            continue;
        }
        if (control.font.size * s < (isReading(control) ? LEAST_READING : LEAST_CAPTION) - 0.01) {
            return false;
        }
    }
    const reach = targetReach(view.buttons, view.width, view.height, s, least);
    return view.buttons.every((b, i) =>
        (b.rect.w + reach[i].left + reach[i].right) * s >= least - 0.01 &&
        (b.rect.h + reach[i].top + reach[i].bottom) * s >= least - 0.01);
}

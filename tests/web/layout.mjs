// Every control of a screen against where the desktop puts it (web_desktop_layout): buttons,
// menus and faces as the real Qt windows have them; the painted controls (labels, pictures,
// pips) as the game's layout places them, which both hosts draw from. What each engine's
// play-through holds its screens to; the painted pixels themselves are held by the desktop's
// picture tests.
import { check } from './steps.mjs';

// The desktop's layout file, each screen's controls by name in painting order.
export function readLayout(json) {
    const desktop = JSON.parse(json);
    for (const screen of Object.values(desktop)) {
        screen.controls = Object.fromEntries(screen.controls.map((c) => [c.name, c]));
    }
    return desktop;
}

// The same values, whatever the order of an object's keys.
function canonical(value) {
    if (Array.isArray(value)) {
        return value.map(canonical);
    }
    if (value && typeof value === 'object') {
        return Object.fromEntries(Object.keys(value).sort().map((k) => [k, canonical(value[k])]));
    }
    return value;
}

export function equal(actual, expected, what) {
    const [a, e] = [JSON.stringify(canonical(actual)), JSON.stringify(canonical(expected))];
    check(a === e, `${what}: expected ${e}, got ${a}`);
}

// Every control of the screen on view against the desktop's window: client size, buttons,
// painted controls (within a pixel), label faces and captions, and the menus.
// `lineSlack` is how many pixels a label's lines may run past its foot: a text that wraps runs a
// whole line past. `moving(name)` names the labels whose caption moves with time (the clock).
export async function checkLayout(page, desktop, screenName,
                                  { chance = () => false, moving = () => false, lineSlack = 1 } = {}) {
    const want = desktop[screenName];
    check(want, `the desktop layout has no ${screenName}`);
    const web = await page.evaluate(() => {
        const client = document.querySelector('.client');
        const c = client.getBoundingClientRect();
        const rect = (el) => {
            const r = el.getBoundingClientRect();
            return { x: r.left - c.left, y: r.top - c.top, w: r.width, h: r.height };
        };
        const out = { client: { w: c.width, h: c.height }, controls: {}, buttons: {}, menus: [] };
        // Painted in the order they stack (the page keeps them in the order a reader meets them).
        const stacked = (el) => Number(getComputedStyle(el).zIndex) || 0;
        const painted = [...client.children].sort((a, b) => stacked(a) - stacked(b));
        for (const el of painted) {
            if (!el.dataset.name) {
                continue;
            }
            if (el.tagName === 'BUTTON') {
                out.buttons[el.dataset.name] = { rect: rect(el), text: el.textContent, enabled: !el.disabled };
                continue;
            }
            const style = getComputedStyle(el);
            const visible = style.display !== 'none';
            // A hidden control is measured where it would show.
            el.style.display = '';
            const entry = { rect: rect(el), visible };
            if (!visible) {
                el.style.display = 'none';
            }
            if (el.classList.contains('label')) {
                entry.font = {
                    family: style.fontFamily.split(',')[0].replace(/["']/g, '').trim(),
                    size: parseFloat(style.fontSize),
                    bold: parseInt(style.fontWeight, 10) >= 600,
                };
                entry.overflows = el.scrollHeight - el.clientHeight;
                entry.text = el.textContent;
            }
            out.controls[el.dataset.name] = entry;
        }
        // Captions as the desktop writes them: "&" before the access key.
        const caption = (el) => {
            let text = '';
            for (const node of el.childNodes) {
                text += node.nodeName === 'U' ? `&${node.textContent}` : node.textContent;
            }
            return text;
        };
        for (const menu of document.querySelectorAll('.menubar > .menu')) {
            out.menus.push({
                text: caption(menu.querySelector('.menu-title')),
                items: [...menu.querySelectorAll('.menu-item')].map((item) => ({
                    name: item.dataset.name,
                    text: caption(item.firstElementChild),
                    enabled: item.getAttribute('aria-disabled') !== 'true',
                    shortcut: item.querySelector('.shortcut') ? item.querySelector('.shortcut').textContent : '',
                })),
            });
        }
        return out;
    });
    const near = (a, b) => ['x', 'y', 'w', 'h'].every((k) => Math.abs(a[k] - b[k]) <= 1);
    equal(web.client, want.client, `${screenName}: client area`);
    for (const [name, b] of Object.entries(want.buttons)) {
        const w = web.buttons[name];
        check(w, `${screenName}: no button ${name}`);
        check(near(w.rect, b.rect), `${screenName}: ${name} at ${JSON.stringify(w.rect)}, desktop ${JSON.stringify(b.rect)}`);
        equal([w.text, w.enabled], [b.text, b.enabled], `${screenName}: ${name} caption and state`);
    }
    equal(Object.keys(web.buttons).sort(), Object.keys(want.buttons).sort(), `${screenName}: buttons`);
    equal(Object.keys(web.controls), Object.keys(want.controls), `${screenName}: controls in painting order`);
    let compared = 0;
    for (const [name, c] of Object.entries(want.controls)) {
        const w = web.controls[name];
        if (!chance(name)) {
            equal(w.visible, c.visible, `${screenName}: ${name} visible`);
        }
        check(near(w.rect, c.rect), `${screenName}: ${name} at ${JSON.stringify(w.rect)}, laid out at ${JSON.stringify(c.rect)}`);
        compared++;
        if (c.font) {
            equal(w.font, c.font, `${screenName}: ${name} face`);
            if (!moving(name)) {
                equal(w.text, c.text, `${screenName}: ${name} caption`);
            }
            check(w.overflows <= lineSlack,
                  `${screenName}: the text of ${name} runs ${w.overflows} px past its label`);
        }
    }
    check(compared > 0, `${screenName}: nothing compared`);
    equal(web.menus, want.menus, `${screenName}: menus`);
}

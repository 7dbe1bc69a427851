// The page's pixels against the desktop's: a screen's client area as the browser draws it at its
// designed size, held to the same screen as the desktop's real Qt window paints it in the same
// state (web_desktop_layout saves those as desktop-<screen>.png).
//
// Two measures, with pixelmatch:
// - everything but the text and the buttons (the pictures, the shapes, the screen's colour) must
//   agree within a small colour tolerance, nearly pixel for pixel;
// - each label's box by a looser one, on cells of 4 x 4 pixels, the page's text let move up to
//   SHIFT pixels each way as a whole: two text renderers never put the same grey on a glyph's
//   edge, nor a baseline on the same pixel, but a missing face, a wrong caption or a line wrapped
//   elsewhere changes the ink of far more cells than that. A text of several lines is held line by
//   line instead: the same lines at the same heights, each with about as much ink. The two
//   engines do not advance glyphs by the same fractions of a pixel, so a word at a line's very
//   end may go to the next line in one and not the other; a missing face or another text changes
//   the lines themselves.
// Buttons are the platform's own widgets on the desktop and the page's on the web, and a gangster
// shows by chance: those places are left out. A comparison that fails writes the two client
// areas and the difference beside the screenshots (diff-<screen>*.png).
import fs from 'node:fs';
import path from 'node:path';
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';
import { check } from './steps.mjs';

// What share of a screen's compared pixels may differ outside the text, and of a label's box.
const PICTURE_SHARE = 0.005;
// How far a pixel's colour may move before it counts as differing (pixelmatch's threshold, 0 to
// 1). The two editions draw the same pictures to within 0.25 % of the pixels at this tolerance;
// a colour cast a player would see, the pictures' hue turned by 20 degrees, moves 9.5 % of the
// title's and 2.8 % of the street's past it. At pixelmatch's usual 0.1 the same cast passed.
const COLOUR_TOLERANCE = 0.05;
const TEXT_SHARE = 0.08;
const CELL = 4;
const CELL_GREY = 40;  // of 255: how far a cell's mean grey may move before it counts as changed
const SHIFT = 2;

function grey(png, x, y) {
    const cx = Math.max(0, Math.min(png.width - 1, x));
    const cy = Math.max(0, Math.min(png.height - 1, y));
    const i = (cy * png.width + cx) * 4;
    return (png.data[i] * 299 + png.data[i + 1] * 587 + png.data[i + 2] * 114) / 1000;
}

// The least share of differing cells over every shift of `b` by up to SHIFT pixels.
function textDiffers(a, b, diff) {
    let best = Infinity;
    let at = [0, 0];
    for (let dy = -SHIFT; dy <= SHIFT; dy++) {
        for (let dx = -SHIFT; dx <= SHIFT; dx++) {
            const share = cellsDiffer(a, b, null, dx, dy);
            if (share < best) {
                best = share;
                at = [dx, dy];
            }
        }
    }
    cellsDiffer(a, b, diff, at[0], at[1]);
    return best;
}

// The share of CELL x CELL cells of two pictures of one size whose mean grey differs by more
// than CELL_GREY, `b` read (dx, dy) away; the differing cells are painted red in `diff`.
function cellsDiffer(a, b, diff, dx = 0, dy = 0) {
    let cells = 0;
    let differ = 0;
    for (let cy = 0; cy < a.height; cy += CELL) {
        for (let cx = 0; cx < a.width; cx += CELL) {
            let sa = 0;
            let sb = 0;
            let n = 0;
            for (let y = cy; y < Math.min(a.height, cy + CELL); y++) {
                for (let x = cx; x < Math.min(a.width, cx + CELL); x++) {
                    sa += grey(a, x, y);
                    sb += grey(b, x + dx, y + dy);
                    n++;
                }
            }
            cells++;
            const changed = Math.abs(sa - sb) / n > CELL_GREY;
            differ += changed ? 1 : 0;
            for (let y = cy; diff && y < Math.min(a.height, cy + CELL); y++) {
                for (let x = cx; x < Math.min(a.width, cx + CELL); x++) {
                    diff.data.set(changed ? [255, 0, 0, 255] : [255, 255, 255, 255], (y * a.width + x) * 4);
                }
            }
        }
    }
    return differ / Math.max(1, cells);
}

// The lines of text in a label's box: runs of rows with ink, each with its top and its ink.
function linesOf(png) {
    const lines = [];
    let line = null;
    rowInk(png).forEach((ink, y) => {
        if (ink > 255 * 2) {
            if (!line) {
                line = { top: y, ink: 0 };
                lines.push(line);
            }
            line.ink += ink;
        } else {
            line = null;
        }
    });
    return lines;
}

const TOTAL_INK = 0.15;  // how much more or less ink the whole text may have
const SPREAD = 0.05;     // how far the share of the ink above any row may move
const LINE_MOVE = 3;     // pixels the text may stand higher or lower as a whole

// Ink per row of a label's box.
function rowInk(png) {
    // Ink is what is darker than the box's lightest grey, the screen's colour under the text.
    let paper = 0;
    for (let y = 0; y < png.height; y++) {
        for (let x = 0; x < png.width; x++) {
            paper = Math.max(paper, grey(png, x, y));
        }
    }
    const rows = [];
    for (let y = 0; y < png.height; y++) {
        let ink = 0;
        for (let x = 0; x < png.width; x++) {
            ink += Math.max(0, paper - 8 - grey(png, x, y));
        }
        rows.push(ink);
    }
    return rows;
}

// How a text of several lines differs from the desktop's: its whole ink, and how far the share of
// its ink above any row moves (the text let stand up to LINE_MOVE pixels higher or lower).
function linesDiffer(a, b) {
    const want = rowInk(a);
    const got = rowInk(b);
    const total = (rows) => rows.reduce((sum, v) => sum + v, 0);
    const ink = total(got) / Math.max(1, total(want));
    let spread = Infinity;
    for (let dy = -LINE_MOVE; dy <= LINE_MOVE; dy++) {
        let ca = 0;
        let cb = 0;
        let most = 0;
        for (let y = 0; y < want.length; y++) {
            ca += want[y] / Math.max(1, total(want));
            const from = y + dy;
            cb += from >= 0 && from < got.length ? got[from] / Math.max(1, total(got)) : 0;
            most = Math.max(most, Math.abs(ca - cb));
        }
        spread = Math.min(spread, most);
    }
    return { ink, spread };
}

function clampRect(r, w, h) {
    const x = Math.max(0, Math.min(w, r.x));
    const y = Math.max(0, Math.min(h, r.y));
    return { x, y, w: Math.max(0, Math.min(w, r.x + r.w) - x), h: Math.max(0, Math.min(h, r.y + r.h) - y) };
}

function fill(png, r, rgba) {
    for (let y = r.y; y < r.y + r.h; y++) {
        for (let x = r.x; x < r.x + r.w; x++) {
            png.data.set(rgba, (y * png.width + x) * 4);
        }
    }
}

function crop(png, r) {
    const out = new PNG({ width: r.w, height: r.h });
    PNG.bitblt(png, out, r.x, r.y, r.w, r.h, 0, 0);
    return out;
}

// The picture at the top left of a larger one of the picture's lightest grey.
function onPaper(png, w, h) {
    let paper = [0, 0, 0, 255];
    for (let i = 0; i < png.width * png.height; i++) {
        const at = png.data.subarray(i * 4, i * 4 + 4);
        if (at[0] + at[1] + at[2] > paper[0] + paper[1] + paper[2]) {
            paper = [at[0], at[1], at[2], 255];
        }
    }
    const out = new PNG({ width: w, height: h });
    fill(out, { x: 0, y: 0, w, h }, paper);
    PNG.bitblt(png, out, 0, 0, png.width, png.height, 0, 0);
    return out;
}

function copy(png) {
    const out = new PNG({ width: png.width, height: png.height });
    png.data.copy(out.data);
    return out;
}

function writeDiff(shots, name, desktop, web, diff) {
    fs.writeFileSync(path.join(shots, `diff-${name}-desktop.png`), PNG.sync.write(desktop));
    fs.writeFileSync(path.join(shots, `diff-${name}-web.png`), PNG.sync.write(web));
    fs.writeFileSync(path.join(shots, `diff-${name}.png`), PNG.sync.write(diff));
}

// Holds the screen on view to the desktop's picture of it. `chance(name)` names the controls that
// show by chance (a gangster); `moving(name)` those whose text moves with time (the round's clock).
export async function compareWithDesktop(page, layout, screenName, shots,
                                         { chance = () => false, moving = () => false } = {}) {
    const want = layout[screenName];
    const desktop = PNG.sync.read(fs.readFileSync(path.join(shots, `desktop-${screenName}.png`)));
    const web = PNG.sync.read(await page.locator('.window .client').screenshot());
    check(web.width === desktop.width && web.height === desktop.height,
          `${screenName}: the page's client area is ${web.width}x${web.height}, the desktop's ` +
          `${desktop.width}x${desktop.height}`);
    const { width: w, height: h } = desktop;
    const left = [];  // places left out of the first measure
    for (const b of Object.values(want.buttons)) {
        left.push(b.rect);
    }
    const labels = [];
    for (const [name, c] of Object.entries(want.controls)) {
        if (chance(name) || moving(name)) {
            left.push(c.rect);
        } else if (c.font) {
            left.push(c.rect);
            if (c.visible) {
                labels.push([name, c.rect]);
            }
        }
    }
    const a = copy(desktop);
    const b = copy(web);
    let leftOut = 0;
    const blank = [255, 0, 255, 255];
    for (const r of left.map((r) => clampRect(r, w, h))) {
        fill(a, r, blank);
        fill(b, r, blank);
    }
    for (let i = 0; i < w * h; i++) {
        leftOut += a.data[i * 4] === 255 && a.data[i * 4 + 1] === 0 && a.data[i * 4 + 2] === 255 ? 1 : 0;
    }
    const diff = new PNG({ width: w, height: h });
    const differ = pixelmatch(a.data, b.data, diff.data, w, h, { threshold: COLOUR_TOLERANCE });
    const share = differ / Math.max(1, w * h - leftOut);
    if (share > PICTURE_SHARE) {
        writeDiff(shots, screenName, desktop, web, diff);
    }
    check(share <= PICTURE_SHARE, `${screenName}: ${differ} pixels (${(share * 100).toFixed(2)} %) outside ` +
          `the text differ from the desktop's (see diff-${screenName}.png)`);
    const texts = [];
    for (const [name, rect] of labels) {
        const r = clampRect(rect, w, h);
        if (r.w === 0 || r.h === 0) {
            continue;
        }
        const da = crop(desktop, r);
        const db = crop(web, r);
        if (linesOf(da).length > 1) {
            const { ink, spread } = linesDiffer(da, db);
            texts.push(`${name} ink ${(ink * 100).toFixed(1)} %, spread ${(spread * 100).toFixed(1)} %`);
            const wrong = Math.abs(ink - 1) > TOTAL_INK || spread > SPREAD;
            if (wrong) {
                writeDiff(shots, `${screenName}-${name}`, da, db, da);
            }
            check(!wrong, `${screenName}: the text of ${name} has ${(ink * 100).toFixed(0)} % of the desktop's ` +
                  `ink, its lines ${(spread * 100).toFixed(1)} % apart (see diff-${screenName}-${name}-*.png)`);
            continue;
        }
        const d = new PNG({ width: r.w, height: r.h });
        const s = textDiffers(da, db, d);
        texts.push(`${name} ${(s * 100).toFixed(1)} %`);
        if (s > TEXT_SHARE) {
            writeDiff(shots, `${screenName}-${name}`, da, db, d);
        }
        check(s <= TEXT_SHARE, `${screenName}: the text of ${name} differs from the desktop's in ` +
              `${(s * 100).toFixed(1)} % of its box (see diff-${screenName}-${name}.png)`);
    }
    return { share, texts };
}

// Holds the box on view to the desktop's box `name` (web_desktop_layout saves it as
// desktop-box-<name>.png, with its title, its text and the place of its message label under
// "boxes" in its layout file): the same title and text, and the page's message (.text) drawn as
// the desktop's message label, by the measures above (a text of several lines by its lines and
// their ink, one line by cells). Only the message's pixels are held: the frame, the title bar,
// the icon and the buttons are the platform's own on the desktop and the page's on the web, and
// the desktop's picture of its box has no title bar at all. `same(text)` gives what of a text
// must be the same on both (the end box's score is the round's own).
export async function compareBoxWithDesktop(page, desktop, name, shots, { same = (text) => text } = {}) {
    const want = desktop.boxes && desktop.boxes[name];
    check(want, `the desktop layout has no box ${name}`);
    const shown = await page.evaluate(() => {
        const box = document.querySelector('dialog[open]');
        return { title: box.querySelector('h2').textContent, text: box.querySelector('.text').textContent };
    });
    check(shown.title === want.title, `the ${name} box is titled "${shown.title}", the desktop's "${want.title}"`);
    check(same(shown.text) === same(want.text),
          `the ${name} box says ${JSON.stringify(shown.text)}, the desktop's ${JSON.stringify(want.text)}`);
    const picture = PNG.sync.read(fs.readFileSync(path.join(shots, `desktop-box-${name}.png`)));
    const da = crop(picture, clampRect(want.label, picture.width, picture.height));
    const db = PNG.sync.read(await page.locator('dialog[open] .text').screenshot());
    if (linesOf(da).length > 1) {
        const { ink, spread } = linesDiffer(da, db);
        const figures = `ink ${(ink * 100).toFixed(1)} %, spread ${(spread * 100).toFixed(1)} %`;
        const wrong = Math.abs(ink - 1) > TOTAL_INK || spread > SPREAD;
        if (wrong) {
            writeDiff(shots, `box-${name}`, da, db, da);
        }
        check(!wrong, `the ${name} box: its text has ${(ink * 100).toFixed(0)} % of the desktop's ink, its ` +
              `lines ${(spread * 100).toFixed(1)} % apart (see diff-box-${name}-*.png)`);
        return figures;
    }
    // One line: both pictures from the text's top left corner, the smaller one widened with its
    // own paper, so that words past the other's end count too.
    const w = Math.max(da.width, db.width);
    const h = Math.max(da.height, db.height);
    const a = onPaper(da, w, h);
    const b = onPaper(db, w, h);
    const d = new PNG({ width: w, height: h });
    const s = textDiffers(a, b, d);
    if (s > TEXT_SHARE) {
        writeDiff(shots, `box-${name}`, a, b, d);
    }
    check(s <= TEXT_SHARE, `the ${name} box: its text differs from the desktop's in ${(s * 100).toFixed(1)} % ` +
          `of its box (see diff-box-${name}.png)`);
    return `one line, ${(s * 100).toFixed(1)} %`;
}

// Every picture sharp on the screens people have: on a phone held across (844 x 390 CSS px at a
// device pixel ratio of 3) and on a large monitor at 2x (2560 x 1440 at 2), every picture on
// view (the screens' own pictures, the image boxes, the gangsters drawn from their run-time
// files after a shot and after a hit) is drawn from a rendition scaled by no more than 1.5 to
// the device pixels it covers, and by no less than 1/1.5 (a larger one is bytes the player did
// not need). The run-time gangster pictures the site serves are the built-in ones, pixel for
// pixel, in the rendition drawn; and the page fetches no rendition it does not draw.
// Screenshots of a round with a gangster shooting go to the folder given.
//
// Usage: node sharp.mjs --site DIR --shots DIR
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, serveSite } from './site.mjs';
import { check, finish, step, until, waitForScreen, watch } from './steps.mjs';

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
    options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
if (!options.site || !options.shots) {
    console.error('usage: node sharp.mjs --site DIR --shots DIR');
    process.exit(2);
}
const shots = path.resolve(options.shots);
fs.mkdirSync(shots, { recursive: true });
const server = await serveSite(path.resolve(options.site));
const browser = await launchChromium();

const devices = {
    phone: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    monitor2x: { viewport: { width: 2560, height: 1440 }, deviceScaleFactor: 2 },
};
const MOST = 1.5;

// Every picture on view: how many device pixels each pixel of the rendition it is drawn from
// covers, and which rendition that is.
async function pictures(page) {
    return page.evaluate(() => {
        const ratio = window.devicePixelRatio;
        const seen = (el) => {
            const r = el.getBoundingClientRect();
            return el.isConnected && getComputedStyle(el).display !== 'none' && r.width > 0 ? r : null;
        };
        const found = [];
        for (const img of document.querySelectorAll('.client img.background')) {
            const r = seen(img);
            if (r && img.complete && img.naturalWidth > 0) {
                // The rendition's own pixels: the picture's width times the scale its file is
                // drawn at (a picture the browser chose from a srcset reports a natural size
                // corrected by the density it chose it for).
                const from = img.currentSrc.replace(location.origin + '/', '');
                const times = Number((/@(\d+)x\.[a-z]+$/i.exec(from) || [0, 1])[1]);
                found.push({ name: 'background', from, scale: (r.width * ratio) / (img.offsetWidth * times) });
            }
        }
        for (const canvas of document.querySelectorAll('.client canvas')) {
            const r = seen(canvas);
            if (r && canvas.width > 0) {
                found.push({ name: canvas.dataset.name, picture: canvas.dataset.url, from: canvas.dataset.rendition,
                             drawnAt: Number(canvas.dataset.scale || 1), scale: (r.width * ratio) / canvas.width });
            }
        }
        return found;
    });
}

// The worst of each screen and kind, for the report.
const worst = new Map();
function hold(device, where, list) {
    for (const p of list) {
        const kind = p.picture && p.picture.startsWith('Pictures/') ? 'run-time gangster' : p.name === 'background' ? 'screen picture' : 'image box';
        const key = `${device} ${where}: ${kind}`;
        const before = worst.get(key);
        if (!before || p.scale > before.scale) {
            worst.set(key, p);
        }
        check(p.scale <= MOST + 1e-6, `${device} ${where}: ${p.name} (${p.picture || ''}) drawn from ${p.from} scaled ${p.scale.toFixed(2)}x`);
        check(p.scale >= 1 / MOST - 1e-6, `${device} ${where}: ${p.name} drawn from ${p.from}, larger than it needs (${p.scale.toFixed(2)}x)`);
        // A box draws the rendition it names, not a smaller one standing in.
        check(!p.drawnAt || (p.drawnAt === 1 ? !p.from.includes('@') : p.from.includes(`@${p.drawnAt}x`)),
              `${device} ${where}: ${p.name} names ${p.from} but is drawn at ${p.drawnAt}x`);
    }
}

async function press(game, selector) {
    const box = await game.page.locator(selector).first().boundingBox();
    check(box, `nothing to press at ${selector}`);
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    if (game.touch) {
        await game.page.touchscreen.tap(x, y);
    } else {
        await game.page.mouse.click(x, y);
    }
}

for (const [device, settings] of Object.entries(devices)) {
    await step(`${device}: every picture drawn within 1.5x of its rendition's pixels, the gangsters' run-time pictures too`, async () => {
        const context = await browser.newContext(settings);
        const page = await context.newPage();
        const watching = await watch(page);
        const fetched = new Set();
        page.on('response', (r) => {
            const url = new URL(r.url()).pathname.slice(1);
            if (/^(builtin|Pictures)\//.test(url)) {
                fetched.add(url);
            }
        });
        const game = { page, touch: Boolean(settings.hasTouch) };
        await page.goto(server.origin + '/');
        await waitForScreen(page, 'frmTitle');
        const drawn = new Set();
        const look = async (where) => {
            const list = await pictures(page);
            list.forEach((p) => drawn.add(p.from));
            hold(device, where, list);
            return list;
        };
        await look('title');
        await press(game, '[data-name="cmdSkip"]');
        for (const [i, name] of ['frmInfo', 'frmInfo2', 'frmInfo3', 'frmInfo4'].entries()) {
            await waitForScreen(page, name);
            // The photographs are in once drawn.
            await page.evaluate(() => Promise.all([...document.querySelectorAll('.client canvas')].map((c) => c.drawn)));
            await look(`history ${i + 1}`);
            await press(game, i < 3 ? '[data-name="cmdForward"]' : '[data-name="cmdTitle"]');
        }
        await waitForScreen(page, 'frmTitle');
        await press(game, '[data-name="cmdPlay"]');
        await waitForScreen(page, 'frmGameMain');
        await look('game');
        // The round: each gangster's first shot loads his shooting picture from its file, and its
        // end his idle picture; a hit loads the idle picture for his next appearance.
        let shooting = 0;
        let idleFromFile = 0;
        let hits = 0;
        const deadline = Date.now() + 25000;
        while (Date.now() < deadline && (shooting < 3 || idleFromFile < 3 || hits < 3)) {
            const list = await look('round');
            for (const p of list) {
                if (p.picture && p.picture.includes('_Shooting')) {
                    shooting++;
                } else if (p.picture && p.picture.startsWith('Pictures/')) {
                    idleFromFile++;
                    // Shot once he has shot: his next appearance is drawn from his file.
                    if (hits < 3) {
                        const box = await page.locator(`canvas[data-name="${p.name}"]`).boundingBox();
                        if (box) {
                            if (game.touch) {
                                await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
                            } else {
                                await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
                            }
                            hits++;
                        }
                    }
                }
            }
            await page.waitForTimeout(25);
        }
        check(shooting > 0 && idleFromFile > 0 && hits > 0,
              `too little of the round seen: ${shooting} shooting, ${idleFromFile} idle from the file, ${hits} hits`);
        await page.screenshot({ path: path.join(shots, `sharp-${device}-round.png`) });

        // The run-time renditions the page drew are the built-in pictures, pixel for pixel, as
        // the browser decodes them from the files it fetches (WebP where it takes it).
        const modern = await page.evaluate(async () => (await (await fetch('manifest.json')).json()).modern);
        const served = (u) => modern[u] || u;
        const pairs = [...drawn].filter((u) => u && /^Pictures\/.*@[0-9]x/.test(u)).map((u) => {
            const m = u.match(/^Pictures\/(.+?)(@[0-9]x)\.png$/);
            return [served(u), served(`builtin/${m[1].toLowerCase()}${m[2]}.png`)];
        });
        check(pairs.length > 0, `no gangster drawn from a rendition of his file: ${[...drawn].join(', ')}`);
        const unlike = await page.evaluate(async (list) => {
            const pixels = async (url) => {
                const bitmap = await createImageBitmap(await (await fetch(url)).blob());
                const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
                const context = canvas.getContext('2d');
                context.drawImage(bitmap, 0, 0);
                return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
            };
            const faults = [];
            for (const [file, builtIn] of list) {
                const [a, b] = [await pixels(file), await pixels(builtIn)];
                let differing = a.length === b.length ? 0 : -1;
                for (let i = 0; differing >= 0 && i < a.length; ++i) {
                    differing += a[i] !== b[i] ? 1 : 0;
                }
                if (differing !== 0) {
                    faults.push(`${file} against ${builtIn}: ${differing < 0 ? 'another size' : `${differing} values differ`}`);
                }
            }
            return faults;
        }, pairs);
        check(unlike.length === 0, unlike.join('; '));

        // Nothing fetched at a scale the screen does not draw: of each picture (of the gangsters,
        // as one: the page fetches all their renditions at the street's scale once the street
        // is drawn, so that a first shot draws sharp at once), only the rendition drawn.
        const family = (u) => (/gangster/i.test(u) ? 'gangster' : u.replace(/^.*\//, '').replace(/(@[0-9]x)?\.[a-z]+$/, ''));
        const scaleOf = (u) => Number((u.match(/@([0-9])x\./) || [0, 1])[1]);
        const drawnScales = new Set([...drawn].filter(Boolean).map((u) => `${family(u)} ${scaleOf(u)}`));
        const extra = [...fetched].filter((u) => !/\.(bmp|svg)$/.test(u) && !drawnScales.has(`${family(u)} ${scaleOf(u)}`));
        check(extra.length === 0, `fetched at a scale never drawn: ${extra.join(', ')} (drawn: ${[...drawnScales].join(', ')})`);
        watching.clean(device);
        console.log(`    ${shooting} looks at a shooting gangster, ${idleFromFile} at an idle one from his file, ${hits} hits`);
        await context.close();
    });
}

// A round with a gangster shooting, for people to look at: the page's clock held still
// while the camera takes his muzzle flash (a tenth of a second at each shot).
for (const [device, settings] of Object.entries(devices)) {
    await step(`${device}: a screenshot of a gangster shooting`, async () => {
        const context = await browser.newContext(settings);
        const page = await context.newPage();
        await page.clock.install();
        await page.goto(server.origin + '/');
        await waitForScreen(page, 'frmTitle');
        await press({ page, touch: Boolean(settings.hasTouch) }, '[data-name="cmdPlay"]');
        await waitForScreen(page, 'frmGameMain');
        // A moment ahead of the page's time, which a busy machine may take a while to reach here.
        await page.clock.pauseAt(await page.evaluate(() => Date.now() + 2000));
        const shooting = () => page.evaluate(() => [...document.querySelectorAll('.client canvas')]
            .filter((c) => c.style.display !== 'none' && (c.dataset.url || '').includes('_Shooting'))
            .map((c) => `${c.dataset.name} from ${c.dataset.rendition}`));
        let caught = [];
        for (let ms = 0; ms < 20000 && caught.length === 0; ms += 20) {
            await page.clock.runFor(20);
            caught = await shooting();
        }
        check(caught.length > 0, 'no gangster shot in 20 s');
        await page.evaluate(() => Promise.all([...document.querySelectorAll('.client canvas')].map((c) => c.drawn)));
        await page.screenshot({ path: path.join(shots, `sharp-${device}-shooting.png`) });
        console.log(`    ${caught.join(', ')}`);
        await context.close();
    });
}

for (const [key, p] of worst) {
    console.log(`    worst ${key}: ${p.scale.toFixed(2)}x (${p.name} from ${p.from})`);
}
await browser.close();
server.close();
finish();

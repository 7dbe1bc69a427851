// Pictures: the run-time pictures the game may ask for while it runs (fetched once at start-up,
// so that it has its answer at once), and every picture an image box may draw, decoded once so
// that a box can swap it in an instant, as often as the game swaps it (a gangster firing, and
// back). What a picture file is, and how it is drawn opaque, the game decides.

import { ask, lend } from './channel.js';
import { sizeOnPage } from './fit.js';
import { painted } from './trace.js';

const runTime = new Map();  // url -> {ok, width, height, failed}
const bitmaps = new Map();  // url -> Promise<ImageBitmap|null>
const ready = new Map();    // url -> ImageBitmap, once decoded

// The built-in pictures' renditions in a smaller format (WebP), fetched in their place until the
// browser shows it cannot decode one: then the original format, for good.
let modern = {};
let modernWorks = true;

export function useModernRenditions(renditions) {
    modern = renditions || {};
}

function modernOf(url) {
    return modernWorks ? modern[url] : undefined;
}

// Every picture's renditions drawn at multiples of its size, by the picture's address:
// {"builtin/street.png": {"2": "builtin/street@2x.png", ...}}. A screen draws the one nearest
// the device pixels it covers, and only that one is fetched.
let renditions = {};

export function useRenditions(byPicture) {
    renditions = byPicture || {};
}

// [[scale, address], ...] of a picture, smallest first: its own file at 1x, then the rest.
function renditionsOf(url, url2x = '') {
    const list = [[1, url]];
    const more = renditions[url];
    if (more) {
        for (const [scale, at] of Object.entries(more)) {
            list.push([Number(scale), at]);
        }
    } else if (url2x) {
        list.push([2, url2x]);
    }
    return list.sort((a, b) => a[0] - b[0]);
}

// The rendition nearest `density` device pixels to the pixel, the nearer by ratio (the choice a
// browser makes among an image's sources): drawn from it, a picture is never scaled by more
// than the square root of two consecutive renditions' ratio, within the largest one's reach.
export function nearest(list, density) {
    let chosen = list[0];
    for (let i = 1; i < list.length; ++i) {
        if (density > Math.sqrt(list[i - 1][0] * list[i][0])) {
            chosen = list[i];
        }
    }
    return chosen;
}

// Every address that is a rendition of another picture: never a run-time file of its own.
function isRendition(url) {
    return Object.values(renditions).some((more) => Object.values(more).includes(url));
}

async function fetchBitmap(url) {
    const response = await fetch(url);
    if (!response.ok) {
        throw new Error(`${response.status}`);
    }
    return createImageBitmap(await response.blob());
}

function bitmap(url) {
    if (!bitmaps.has(url)) {
        const smaller = modernOf(url);
        const decoding = smaller
            ? fetchBitmap(smaller).catch(() => {
                modernWorks = false;
                return fetchBitmap(url);
            })
            : fetchBitmap(url);
        bitmaps.set(url, decoding.then((decoded) => {
            ready.set(url, decoded);
            return decoded;
        }, () => null));
    }
    return bitmaps.get(url);
}

// What the game says the file's first bytes are ("image/png"), or ''.
function pictureType(bytes) {
    const head = new Uint8Array(bytes, 0, Math.min(bytes.byteLength, 8));
    return ask('vq_picture_type', 'string', ['array', 'number'], [head, head.length], '');
}

// A decoded frame as the game draws it, or null where it has no alpha to undo.
function opaqueFrame(format, raw, layout, width, height) {
    const pixels = lend(raw, width * height * 4, (frame, rgba) => ask('vq_opaque_pixels', 'number',
        ['string', 'number', 'number', 'number', 'number', 'number', 'number', 'number'],
        [format, frame, raw.length, layout.offset, layout.stride, width, height, rgba], 0) === 1);
    return pixels ? new ImageData(new Uint8ClampedArray(pixels.buffer), width, height) : null;
}

// The file's picture, read with straight alpha so that the colours stay as stored, then made
// opaque by the game. (A browser without WebCodecs' ImageDecoder draws it as it decodes it.)
async function decodePicture(bytes) {
    const type = pictureType(bytes);
    if (typeof ImageDecoder !== 'undefined' && type && await ImageDecoder.isTypeSupported(type)) {
        const decoder = new ImageDecoder({
            data: bytes, type, premultiplyAlpha: 'none', colorSpaceConversion: 'none',
        });
        try {
            const { image } = await decoder.decode();
            const width = image.displayWidth;
            const height = image.displayHeight;
            let opaque = null;
            if (image.format) {  // null for a layout the browser keeps to itself
                const raw = new Uint8Array(image.allocationSize());
                const [layout] = await image.copyTo(raw);
                opaque = opaqueFrame(image.format, raw, layout, width, height);
            }
            const drawn = await createImageBitmap(opaque || image);
            image.close();
            return drawn;
        } finally {
            decoder.close();
        }
    }
    return createImageBitmap(new Blob([bytes], { type }));
}

// A run-time picture's bytes, or what the game is told when there are none: the server's
// status ('failed', 0 when nothing answered).
async function load(url) {
    try {
        const response = await fetch(url);
        return response.ok ? { bytes: await response.arrayBuffer() } : { ok: false, failed: response.status };
    } catch (error) {
        return { ok: false, failed: 0 };
    }
}

// What the game is told of a picture: its size, or 'decode' for bytes that are no picture the
// browser can decode.
async function decodeLoaded(url, loaded) {
    if (!loaded.bytes) {
        return loaded;
    }
    let decoded;
    try {
        decoded = await decodePicture(loaded.bytes);
    } catch (error) {
        return { ok: false, failed: 'decode' };
    }
    ready.set(url, decoded);
    bitmaps.set(url, Promise.resolve(decoded));
    return { ok: true, width: decoded.width, height: decoded.height };
}

const pictureFile = /\.(bmp|png|jpe?g|gif)$/i;

// The run-time pictures of the site, fetched once for all games: the bytes once the title is
// drawn (on a slow network the title's own bytes come first; the round is what asks for these),
// decoded once the game can say what they are.
const loading = new Map();  // url -> Promise of the bytes or the failure
let requested;
const whenRequested = new Promise((resolve) => {
    requested = resolve;
});
let decoding = null;

export function fetchRunTimePictures(files) {
    for (const url of files) {
        if (pictureFile.test(url) && !url.toLowerCase().startsWith('builtin/') && !loading.has(url)
            && !isRendition(url)) {
            loading.set(url, load(url));
        }
    }
    requested();
}

// Settles once every run-time picture fetched is decoded (or refused).
export function decodeRunTimePictures() {
    if (!decoding) {
        decoding = whenRequested.then(() => Promise.all([...loading].map(async ([url, loaded]) =>
            runTime.set(url, await decodeLoaded(url, await loaded)))));
    }
    return decoding;
}

// What the page found at `url` at start-up, or null if it fetched nothing there.
export function runTimePicture(url) {
    return runTime.get(url) || null;
}

// How many device pixels the screen on view shows to a pixel of its pictures.
let drawScale = 1;

export function setDrawScale(scale) {
    drawScale = scale;
}

function density() {
    return (window.devicePixelRatio || 1) * drawScale;
}

// Decodes ahead the built-in pictures that come in one rendition only. A picture with several
// is fetched once its screen is placed, in the rendition that screen draws: how large a screen
// not yet shown will be drawn is not known before it is, and a guess fetches bytes no screen
// draws. Settles once they are in (or failed).
export function prefetchBuiltIns(files) {
    const decoding = [];
    for (const url of files) {
        if (/^builtin\/.*\.(png|jpe?g)$/i.test(url) && !isRendition(url) && !renditions[url]) {
            decoding.push(bitmap(url));
        }
    }
    return Promise.all(decoding);
}

// The pictures of the screens not yet shown (`screens`: their client sizes and built-in
// pictures) that no screen has drawn, fetched ahead in the rendition each screen will draw them
// at in this viewport, so that they are kept for a game played offline. Settles once they are in.
export function prefetchForScreens(screens) {
    const decoding = [];
    for (const { width, height, pictures } of screens) {
        const d = (window.devicePixelRatio || 1) * sizeOnPage(width, height);
        for (const url of pictures) {
            if (!drawnPictures.has(url)) {
                decoding.push(bitmap(nearest(renditionsOf(url), d)[1]));
            }
        }
    }
    return Promise.all(decoding);
}

// The pictures a placed screen has drawn, by address, and the renditions of backgrounds fetched.
const drawnPictures = new Set();
const fetchedBackgrounds = new Set();

// A screen's own picture, behind everything, in the rendition its scale wants.
export function setBackground(element, picture) {
    if (!element.isConnected) {
        return;  // drawn once its screen is placed, at the scale it is drawn at
    }
    drawnPictures.add(picture.url);
    const list = renditionsOf(picture.url, picture.url2x);
    if (!element.dataset.url && element.currentSrc) {
        // The picture the page showed while the code came, in the rendition the browser chose
        // for it (the smallest at least as dense as the screen, where this page takes the
        // nearest).
        const file = decodeURIComponent(new URL(element.currentSrc).pathname).split('/').pop();
        const shown = list.find(([, at]) => [at, modernOf(at)].some((f) => f && f.split('/').pop() === file));
        if (shown) {
            fetchedBackgrounds.add(shown[1]);
        }
    }
    // A rendition already fetched is kept where it is within reach (drawn at most half as large
    // again, or down to half), so that nothing is fetched or painted again.
    const d = density();
    const near = list.filter(([at, u]) => fetchedBackgrounds.has(u) && at * 1.5 >= d && at <= 2 * d);
    let [scale, url] = near.length ? nearest(near, d) : nearest(list, d);
    fetchedBackgrounds.add(url);
    if (element.dataset.url === url) {
        return;
    }
    element.dataset.url = url;
    element.dataset.scale = String(scale);
    const smaller = modernOf(url);
    element.onerror = smaller ? () => {
        modernWorks = false;
        element.onerror = null;
        element.src = url;
    } : null;
    element.src = smaller || url;
}

// The run-time pictures' renditions at `density`, fetched once a box that can take them is
// drawn (a box is laid out for the size of its run-time pictures): a gangster's first shot
// then draws sharp at once.
function prefetchRunTimeRenditions(w, h) {
    for (const [url, found] of runTime) {
        if (found.ok && found.width === w && found.height === h) {
            bitmap(nearest(renditionsOf(url), density())[1]);
        }
    }
}

// An image box draws its picture at the layout's size, from the rendition nearest the device
// pixels it covers. A run-time picture's own file (decoded at start-up) stands in until that
// rendition is decoded. `canvas.drawn` settles once it is drawn in that rendition.
export function drawPicture(canvas, picture) {
    if (!canvas.isConnected) {
        canvas.picture = picture;  // drawn once its screen is placed, at the scale it is drawn at
        return;
    }
    drawnPictures.add(picture.url);
    const found = runTime.get(picture.url);
    const own = found && found.ok;
    const [scale, url] = nearest(renditionsOf(picture.url, picture.url2x), density());
    if (!own) {
        prefetchRunTimeRenditions(picture.w, picture.h);
    }
    if (canvas.dataset.rendition === url) {
        return;
    }
    canvas.dataset.url = picture.url;
    canvas.dataset.rendition = url;
    canvas.picture = picture;
    // The size of the picture in the rendition drawn, for tests: what its own file holds, at
    // the rendition's scale.
    const w = own ? found.width : picture.w;
    const h = own ? found.height : picture.h;
    const draw = (decoded, at) => {
        if (!decoded || canvas.dataset.rendition !== url) {
            return;
        }
        if (canvas.width !== w * at || canvas.height !== h * at) {
            canvas.width = w * at;
            canvas.height = h * at;
        }
        canvas.dataset.scale = String(at);
        const context = canvas.getContext('2d');
        context.clearRect(0, 0, canvas.width, canvas.height);  // nothing of the last picture
        context.drawImage(decoded, 0, 0, canvas.width, canvas.height);
        painted();
    };
    if (ready.has(url)) {
        draw(ready.get(url), scale);
        canvas.drawn = Promise.resolve();
        return;
    }
    if (own && scale !== 1) {
        draw(ready.get(picture.url), 1);
    }
    canvas.drawn = bitmap(url).then((decoded) => {
        // No rendition, or one not the file's size times its scale (the file changed without
        // it): the file itself, as the game has it.
        if (own && (!decoded || decoded.width !== w * scale || decoded.height !== h * scale)) {
            draw(ready.get(picture.url), 1);
        } else {
            draw(decoded, scale);
        }
    });
}

// For tests: a run-time picture as the page will draw it, whether it is opaque, and the
// colours of the given pixels.
export function inspect(url, points) {
    const status = runTime.get(url);
    const decoded = ready.get(url);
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
}

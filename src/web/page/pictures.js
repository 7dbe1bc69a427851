// Pictures: the run-time pictures the game may ask for while it runs (fetched once at start-up,
// so that it has its answer at once), and every picture an image box may draw, decoded once so
// that a box can swap it in an instant, as often as the game swaps it (a gangster firing, and
// back). What a picture file is, and how it is drawn opaque, the game decides.

import { ask, lend } from './channel.js';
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
        if (pictureFile.test(url) && !url.toLowerCase().startsWith('builtin/') && !loading.has(url)) {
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

// How many device pixels the screen on view shows to a pixel of its pictures: above one, the
// rendition drawn at twice the size is the sharper one (as the browser would choose it).
let drawScale = 1;

export function setDrawScale(scale) {
    drawScale = scale;
}

function twice() {
    return (window.devicePixelRatio || 1) * drawScale > 1.001;
}

// Decodes ahead the built-in pictures in the rendition this screen draws; settles once they are
// in (or failed).
export function prefetchBuiltIns(files) {
    const wanted = twice();
    const decoding = [];
    for (const url of files) {
        if (/^builtin\/.*\.(png|jpe?g)$/i.test(url) && url.includes('@2x') === wanted) {
            decoding.push(bitmap(url));
        }
    }
    return Promise.all(decoding);
}

// A screen's own picture, behind everything, in the rendition its scale wants.
export function setBackground(element, picture) {
    const url = picture.url2x && twice() ? picture.url2x : picture.url;
    if (element.dataset.url === url) {
        return;
    }
    element.dataset.url = url;
    const smaller = modernOf(url);
    element.onerror = smaller ? () => {
        modernWorks = false;
        element.onerror = null;
        element.src = url;
    } : null;
    element.src = smaller || url;
}

// An image box draws its picture at the layout's size, from the rendition drawn at twice the
// size where the screen shows more than a device pixel to the pixel. `canvas.drawn` settles once
// it is drawn.
export function drawPicture(canvas, picture) {
    const found = runTime.get(picture.url);
    const double = !(found && found.ok) && picture.url2x && twice();
    const url = double ? picture.url2x : picture.url;
    if (canvas.dataset.rendition === url) {
        return;
    }
    canvas.dataset.url = picture.url;
    canvas.dataset.rendition = url;
    canvas.picture = picture;
    const scale = double ? 2 : 1;
    const draw = (decoded) => {
        if (!decoded || canvas.dataset.rendition !== url) {
            return;
        }
        if (canvas.width !== picture.w * scale || canvas.height !== picture.h * scale) {
            canvas.width = picture.w * scale;
            canvas.height = picture.h * scale;
        }
        const context = canvas.getContext('2d');
        context.clearRect(0, 0, canvas.width, canvas.height);  // nothing of the last picture
        context.drawImage(decoded, 0, 0, canvas.width, canvas.height);
        painted();
    };
    if (ready.has(url)) {
        draw(ready.get(url));
        canvas.drawn = Promise.resolve();
    } else {
        canvas.drawn = bitmap(url).then(draw);
    }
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

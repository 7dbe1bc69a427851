// Reads the pixels of a PNG file (the browser's screenshots, the site's pictures) to compare
// what the page shows with the game's pictures, with the pinned pngjs.
import { PNG } from 'pngjs';

export function decodePng(bytes) {
    const png = PNG.sync.read(bytes);
    return {
        width: png.width,
        height: png.height,
        // [r, g, b] of a pixel.
        at(x, y) {
            const i = (y * png.width + x) * 4;
            return [png.data[i], png.data[i + 1], png.data[i + 2]];
        },
    };
}

// Reads the pixels of a PNG file as the browser and ImageMagick write them (8 bits a channel,
// grey, RGB or RGBA, not interlaced), to compare what the page shows with the game's pictures.
import zlib from 'node:zlib';

const channelsOf = { 0: 1, 2: 3, 4: 2, 6: 4 };

export function decodePng(bytes) {
    if (bytes.readUInt32BE(0) !== 0x89504e47) {
        throw new Error('not a PNG');
    }
    let at = 8;
    let width = 0;
    let height = 0;
    let channels = 0;
    const data = [];
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const depth = body[8];
            channels = channelsOf[body[9]];
            if (depth !== 8 || !channels || body[12] !== 0) {
                throw new Error(`unsupported PNG: depth ${depth}, colour type ${body[9]}`);
            }
        } else if (type === 'IDAT') {
            data.push(body);
        } else if (type === 'IEND') {
            break;
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : null;
        for (let x = 0; x < stride; x++) {
            const a = x >= channels ? out[x - channels] : 0;
            const b = up ? up[x] : 0;
            const c = up && x >= channels ? up[x - channels] : 0;
            let v = line[x];
            switch (filter) {
                case 0: break;
                case 1: v += a; break;
                case 2: v += b; break;
                case 3: v += (a + b) >> 1; break;
                case 4: {
                    const p = a + b - c;
                    const pa = Math.abs(p - a);
                    const pb = Math.abs(p - b);
                    const pc = Math.abs(p - c);
                    v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default: throw new Error(`bad PNG filter ${filter}`);
            }
            out[x] = v & 0xff;
        }
    }
    return {
        width,
        height,
        // [r, g, b] of a pixel.
        at(x, y) {
            const i = (y * width + x) * channels;
            return channels >= 3 ? [pixels[i], pixels[i + 1], pixels[i + 2]]
                                 : [pixels[i], pixels[i], pixels[i]];
        },
    };
}

// The browser tests' steps: each a named check that passes or fails on its own, a TAP-like line
// for each, and the run's verdict at the end; and the waits every browser test shares.

let passed = 0;
let failed = 0;

export async function step(name, body) {
    const started = Date.now();
    try {
        await body();
        passed++;
        console.log(`ok - ${name} (${Date.now() - started} ms)`);
    } catch (error) {
        failed++;
        console.log(`not ok - ${name}\n    ${String(error.stack || error).replace(/\n/g, '\n    ')}`);
    }
}

export function check(condition, message) {
    if (!condition) {
        throw new Error(message);
    }
}

// Prints the tally and ends the run: non-zero when any step failed.
export function finish() {
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(failed > 0 ? 1 : 0);
}

// Until `test(arg)` holds in the page, asked every 50 ms: the same on either driver (Playwright's
// and Puppeteer's waitForFunction take their arguments in different orders).
export async function until(page, test, arg = null, { timeout = 5000 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
        if (await page.evaluate(test, arg)) {
            return;
        }
        if (Date.now() > end) {
            throw new Error(`timed out after ${timeout} ms waiting for ${String(test)}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

// Until the page has drawn the screen `name` in full (its faces and pictures in); then every
// face its text is drawn in must have come and be the one drawn.
export async function waitForScreen(page, name, timeout = 15000) {
    try {
        await until(page, (n) => document.body.dataset.screen === n && document.body.dataset.drawn === n,
                    name, { timeout });
    } catch (error) {
        const now = await page.evaluate(() => ({ ...document.body.dataset }));
        throw new Error(`${name} was not drawn: the page shows ${JSON.stringify(now)}`);
    }
    await checkFaces(page, name);
}

// Every piece of text on view whose face the page declares (fonts/fonts.css): that face has
// loaded, and the text is drawn in it. A face whose file did not come leaves the browser drawing
// a face of the machine's own by the same name, or the next family in the list, which on a
// machine with look-alike faces installed passes any check of the family's name; so the text is
// measured in the family the page names against the same file loaded under a name no installed
// face has: the widths must agree, and differ from monospace, the measure's fallback.
export async function checkFaces(page, where) {
    const faults = await page.evaluate(async () => {
        const unquote = (family) => family.trim().replace(/^["']|["']$/g, '');
        const weightOf = (w) => parseInt(w === 'bold' ? 700 : w === 'normal' ? 400 : w, 10);
        // Each declared face's own file, under a name of its own, loaded once per page.
        if (!window.faceProbes) {
            window.faceProbes = [];
            for (const sheet of document.styleSheets) {
                for (const rule of sheet.cssRules) {
                    if (!(rule instanceof CSSFontFaceRule)) {
                        continue;
                    }
                    const file = /url\(["']?([^"')]+)/.exec(rule.style.getPropertyValue('src'))[1];
                    const weight = rule.style.getPropertyValue('font-weight') || '400';
                    const probe = new FontFace(`face-probe-${window.faceProbes.length}`,
                                               `url("${new URL(file, sheet.href || document.baseURI)}")`,
                                               { weight });
                    window.faceProbes.push({
                        family: unquote(rule.style.getPropertyValue('font-family')),
                        weight: weightOf(weight),
                        probe,
                        loaded: probe.load().then(() => document.fonts.add(probe), () => {}),
                    });
                }
            }
        }
        await Promise.all(window.faceProbes.map((p) => p.loaded));
        const declared = [...document.fonts].filter((f) => !f.family.startsWith('face-probe-'));
        const canvas = document.createElement('canvas').getContext('2d');
        const width = (font, text) => {
            canvas.font = font;
            return canvas.measureText(text).width;
        };
        const out = new Set();
        let faced = 0;
        for (const el of document.body.querySelectorAll('*')) {
            const own = [...el.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE)
                .map((n) => n.textContent).join('').trim();
            if (!own || el.getClientRects().length === 0 || el.closest('[hidden]')) {
                continue;
            }
            const style = getComputedStyle(el);
            if (style.visibility === 'hidden') {
                continue;
            }
            const family = unquote(style.fontFamily.split(',')[0]);
            const faces = declared.filter((f) => unquote(f.family) === family);
            if (faces.length === 0) {
                continue;  // a face of the player's own machine, as the page means it
            }
            faced++;
            // The declared face nearest the weight asked for, as the browser picks it (the
            // boxes' "i" is a regular face thickened by the browser).
            const weight = weightOf(style.fontWeight);
            const nearest = (list) => list.reduce((a, b) => (Math.abs(weightOf(b.weight) - weight) <
                                                             Math.abs(weightOf(a.weight) - weight) ? b : a));
            const face = nearest(faces);
            const what = `"${own.slice(0, 30)}" (${el.dataset.name || el.className || el.tagName})`;
            if (face.status !== 'loaded') {
                out.add(`${what}: the face ${family} ${face.weight} is ${face.status}`);
                continue;
            }
            const probe = nearest(window.faceProbes.filter((p) => p.family === family)).probe;
            if (probe.status !== 'loaded') {
                out.add(`${what}: the file of ${family} ${face.weight} does not load`);
                continue;
            }
            const font = `${style.fontStyle} ${weight} 40px`;
            const drawn = width(`${font} "${family}", monospace`, own);
            const file = width(`${font} "${probe.family}", monospace`, own);
            if (Math.abs(drawn - file) > 0.01) {
                out.add(`${what}: drawn ${drawn.toFixed(1)} px wide in ${family}, ${file.toFixed(1)} in its file`);
            } else if (file === width(`${font} monospace`, own)) {
                out.add(`${what}: the file of ${family} ${face.weight} does not draw it`);
            }
        }
        if (faced === 0) {
            out.add('no text is drawn in any face the page declares');
        }
        return [...out];
    });
    check(faults.length === 0, `${where}: ${faults.join('; ')}`);
}

// What a player notices that no step looks for: a request the site answers with an error, a
// console error or warning, an uncaught error or a rejection nobody handled. `expected` names
// the lines a test provokes on purpose, each { line: RegExp, why }. Call `clean(where)` in a step
// before the page closes.
export async function watch(page, { expected = [] } = {}) {
    const faults = [];
    const known = (line) => expected.some((e) => e.line.test(line));
    const note = (line) => {
        if (!known(line)) {
            faults.push(line);
        }
    };
    page.on('console', (m) => {
        // Playwright says 'warning', Puppeteer 'warn'.
        const type = m.type() === 'warn' ? 'warning' : m.type();
        if (type === 'error' || type === 'warning') {
            note(`console ${type}: ${m.text()}`);
        }
    });
    page.on('pageerror', (e) => note(`page error: ${e.message || e}`));
    page.on('response', (r) => {
        if (r.status() >= 400) {
            note(`HTTP ${r.status()}: ${r.url()}`);
        }
    });
    // A rejection nobody handles reaches no driver event in every engine: the page says it.
    const report = () => window.addEventListener('unhandledrejection', (e) => {
        // Firefox's stacks leave out the message.
        const stack = e.reason && e.reason.stack ? `\n${e.reason.stack}` : '';
        console.error(`unhandled rejection: ${e.reason}${stack}`);
    });
    await (page.addInitScript ? page.addInitScript(report) : page.evaluateOnNewDocument(report));
    return {
        faults,
        clean(where) {
            check(faults.length === 0, `${where}: ${faults.join('\n')}`);
        },
    };
}

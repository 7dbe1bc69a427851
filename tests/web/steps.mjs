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

// Until the page has drawn the screen `name` in full (its faces and pictures in).
export async function waitForScreen(page, name, timeout = 15000) {
    try {
        await page.waitForFunction((n) => document.body.dataset.screen === n &&
                                          document.body.dataset.drawn === n, name, { timeout });
    } catch (error) {
        const now = await page.evaluate(() => ({ ...document.body.dataset }));
        throw new Error(`${name} was not drawn: the page shows ${JSON.stringify(now)}`);
    }
}

// The browser edition's site served as any static web host would serve it, on 127.0.0.1, and
// Debian's Chromium started headless the way this machine lets it run: what the tests and the
// bench share.
import { chromium } from 'playwright-core';
// The players' server (scripts/serve-site.mjs), copied beside this module.
import { serve } from './serve-site.mjs';

// Serves `site` at a free port as ./play --web serves it; gives its origin and a way to stop.
// `pages` are extra pages by path; `answer(url)` may serve another path of the site, or its bytes
// changed by `rewrite(body)` (sent uncompressed).
export async function serveSite(site, { pages = {}, answer = null } = {}) {
    const server = await serve(site, 0, { pages, answer });
    return {
        origin: `http://127.0.0.1:${server.address().port}`,
        close: () => {
            server.close();
            server.closeAllConnections();
        },
    };
}

// Without the background-networking flags Chromium keeps calling out to a closed network.
export function launchChromium() {
    return chromium.launch({
        executablePath: process.env.VQ_CHROMIUM || '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
}

// Debian's Chromium, headless, heard: it plays to the sound server of the environment (a
// private PulseAudio server, for the tests and the bench) as a player's browser plays to their
// desktop's. Started by Puppeteer without its --mute-audio: Playwright's Chromium, even without
// that switch, never opened an output on PulseAudio here (no audio service ever started), where
// Puppeteer's plays.
export async function launchChromiumHeard() {
    const { default: puppeteer } = await import('puppeteer-core');
    return puppeteer.launch({
        executablePath: process.env.VQ_CHROMIUM || '/usr/bin/chromium',
        headless: true,
        ignoreDefaultArgs: ['--mute-audio'],
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
}

// Debian's Firefox ESR, headless, driven over WebDriver BiDi.
export async function launchFirefox() {
    const { default: puppeteer } = await import('puppeteer-core');
    return puppeteer.launch({
        browser: 'firefox',
        executablePath: process.env.VQ_FIREFOX || '/usr/bin/firefox-esr',
        protocol: 'webDriverBiDi',
        headless: true,
    });
}

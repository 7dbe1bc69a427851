// The page's own trace (with ?trace in the address): when the player clicked, when the game's
// timer was due and fired, when a short sound started (and when it left the output) and when a
// frame showed the effect, for the benchmarks. It changes nothing.

export const tracing = new URLSearchParams(location.search).has('trace');

export const trace = [];

// `details` says more of the moment: which sound, say.
export function mark(name, time, details = {}) {
    if (tracing) {
        trace.push({ ...details, name, time: time === undefined ? performance.now() : time });
    }
}

// Something was drawn: the frame that shows it is marked.
export function painted() {
    if (tracing) {
        requestAnimationFrame(() => mark('paint'));
    }
}

// The page's own trace (with ?trace in the address): when the player clicked, when a gunshot
// started and when a frame showed the effect, for the benchmarks. It changes nothing.

const tracing = new URLSearchParams(location.search).has('trace');

export const trace = [];

export function mark(name, time) {
    if (tracing) {
        trace.push({ name, time: time === undefined ? performance.now() : time });
    }
}

// Something was drawn: the frame that shows it is marked.
export function painted() {
    if (tracing) {
        requestAnimationFrame(() => mark('paint'));
    }
}

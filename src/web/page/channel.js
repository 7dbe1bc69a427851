// The one way into the game. What happens in the page goes to the game as plain events (plain
// objects), in the order they happened (see PageEvents.h); what they mean is the game's to
// decide.
//
// The game's boxes wait for the player (see JsPage.cpp): while one is open the game's C++ stack
// is suspended and nothing may call into it. Events that come meanwhile are kept here, and the
// game takes them itself as the box closes.

let game = null;        // the module instance of the game being played
let busy = false;       // a call into the game has not returned yet
let suspended = false;  // ... because a box is open
let queue = [];         // events the game has not had yet
let listening = false;  // the game takes events (see listen)
let shooting = false;   // ... among them a shot of the player's (see takingShot)

// The player's own shots: a press on the client area, a place's number key, a screen reader's
// command on a picture.
const SHOTS = new Set(['client', 'numberKey', 'perform']);

export function connect(instance) {
    game = instance;
    busy = false;
    suspended = false;
    queue = [];
    listening = false;
}

// The game can answer whatever the player's input leads to (the round asks for the run-time
// pictures, which must be decoded first): what came meanwhile goes to it now, in order.
export function listen() {
    listening = true;
    flush();
}

// The game has ended: nothing more goes to it.
export function disconnect() {
    game = null;
    queue = [];
}

export function send(event) {
    if (game) {
        queue.push(event);
        flush();
    }
}

function flush() {
    if (game && listening && !busy && queue.length > 0) {
        shooting = queue.some((event) => SHOTS.has(event.type));
        try {
            run('vq_events', [], []);  // the game takes the events (takeEvents)
        } finally {
            shooting = false;
        }
    }
}

// Whether the game is taking a shot of the player's right now (the call has not returned).
export function takingShot() {
    return shooting;
}

// Calls the game; a call that opens a box returns once the box has closed.
export function run(name, types, args) {
    busy = true;
    let result;
    try {
        result = game.ccall(name, null, types, args, { async: true });
    } catch (error) {
        busy = false;
        throw error;
    }
    if (suspended) {
        result.then(settle, (error) => {
            settle();
            throw error;
        });
    } else {
        settle();
    }
}

function settle() {
    busy = false;
    suspended = false;
    flush();
}

// A box opens: the call under way returns only once it has closed.
export function suspendForBox() {
    suspended = true;
}

// The events the game has not had yet, for the game: when it is told there are some, and as
// it resumes after a box.
export function takeEvents() {
    const events = queue;
    queue = [];
    return events;
}

// A question the game answers at once, or `otherwise` while it cannot be asked.
export function ask(name, returnType, types, args, otherwise) {
    if (!game || suspended) {
        return otherwise;
    }
    return game.ccall(name, returnType, types, args);
}

// Lends the game a copy of `input` and room for `outputSize` bytes: `use(input, output)` gets
// their addresses and says whether it filled the output, which comes back as a copy.
export function lend(input, outputSize, use) {
    if (!game || suspended) {
        return null;
    }
    const from = game._malloc(Math.max(input.length, 1));
    const to = game._malloc(Math.max(outputSize, 1));
    try {
        game.HEAPU8.set(input, from);
        return use(from, to) ? game.HEAPU8.slice(to, to + outputSize) : null;
    } finally {
        game._free(from);
        game._free(to);
    }
}

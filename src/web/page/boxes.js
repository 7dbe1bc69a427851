// The game's boxes: an information box, a message box and an input box, each a modal dialog
// over the screen on view. The game waits in openBox() until the player has dismissed it.

import { suspendForBox } from './channel.js';

// `kind` is the game's name for the box: 'information', 'message' or 'input'. Resolves with the
// typed text for an input box's OK, null otherwise. `closed` runs once the box has gone, to
// give the focus back to the screen.
export function openBox(kind, title, text, closed) {
    suspendForBox();
    return new Promise((resolve) => {
        const dialog = document.createElement('dialog');
        dialog.className = `box ${kind}`;
        const heading = document.createElement('h2');
        heading.id = 'box-title';
        heading.textContent = title;
        const body = document.createElement('div');
        body.className = 'body';
        if (kind === 'information') {
            const icon = document.createElement('div');
            icon.className = 'icon';
            icon.setAttribute('aria-hidden', 'true');
            icon.textContent = 'i';
            body.append(icon);
        }
        const content = document.createElement('div');
        const message = document.createElement('div');
        message.className = 'text';
        message.id = 'box-text';
        message.textContent = text;
        content.append(message);
        let input = null;
        if (kind === 'input') {
            input = document.createElement('input');
            input.type = 'text';
            input.setAttribute('aria-labelledby', 'box-text');
            content.append(input);
        }
        body.append(content);
        // One form holds the box, so that Enter in the text box presses OK.
        const form = document.createElement('form');
        form.method = 'dialog';
        const buttons = document.createElement('div');
        buttons.className = 'buttons';
        const ok = document.createElement('button');
        ok.value = 'ok';
        ok.textContent = 'OK';
        buttons.append(ok);
        if (input) {
            const cancel = document.createElement('button');
            cancel.value = 'cancel';
            cancel.textContent = 'Cancel';
            buttons.append(cancel);
        }
        form.append(heading, body, buttons);
        dialog.setAttribute('aria-labelledby', 'box-title');
        dialog.setAttribute('aria-describedby', 'box-text');
        dialog.append(form);
        // Enter presses OK wherever the focus is in the box, as in a desktop message box.
        dialog.addEventListener('keydown', (event) => {
            if (event.key === 'Enter' && !event.target.closest('button') && event.target !== input) {
                event.preventDefault();
                ok.click();
            }
        });
        dialog.addEventListener('close', () => {
            const answer = input && dialog.returnValue === 'ok' ? input.value : null;
            dialog.remove();
            resolve(answer);
            closed();
        });
        document.body.append(dialog);
        dialog.showModal();
        const stopKeeping = keepInView(dialog);
        dialog.addEventListener('close', stopKeeping);
        (input || ok).focus();
    });
}

export function boxOpen() {
    return document.querySelector('dialog.box[open]') !== null;
}

// A phone's on-screen keyboard shortens what the player sees (the visual viewport, or the page
// itself): the box moves into what is left, in its middle, no taller than it, set closer where
// it must be, its text scrolling before its text box and buttons go out of sight. Gives back
// what stops it.
function keepInView(dialog) {
    const seen = window.visualViewport;
    const place = () => {
        const page = document.documentElement.clientHeight;
        const height = seen ? seen.height : page;
        const offset = seen ? seen.offsetTop : 0;
        // The box's own lengths are in its zoomed pixels.
        const zoom = parseFloat(getComputedStyle(dialog).zoom) || 1;
        const room = Math.max(0, height - 8);
        dialog.classList.remove('tight');
        dialog.style.maxHeight = 'none';
        if (dialog.getBoundingClientRect().height > room) {
            dialog.classList.add('tight');
        }
        dialog.style.maxHeight = `${room / zoom}px`;
        if (height >= page - 1 && offset < 1) {
            dialog.style.removeProperty('top');
            dialog.style.removeProperty('bottom');
            dialog.style.removeProperty('margin-top');
            dialog.style.removeProperty('margin-bottom');
            return;
        }
        const drawn = Math.min(dialog.getBoundingClientRect().height, room);
        dialog.style.top = `${(offset + (height - drawn) / 2) / zoom}px`;
        dialog.style.bottom = 'auto';
        dialog.style.marginTop = '0';
        dialog.style.marginBottom = '0';
    };
    const target = seen || window;
    target.addEventListener('resize', place);
    if (seen) {
        seen.addEventListener('scroll', place);
    }
    place();
    return () => {
        target.removeEventListener('resize', place);
        if (seen) {
            seen.removeEventListener('scroll', place);
        }
    };
}

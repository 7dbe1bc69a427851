// The menu bar over each screen, with the desktop's ways through it: a click on a title opens
// its menu, Alt and a menu's letter opens it from the keyboard, the arrows move, Enter or an
// item's letter chooses, Escape closes. Choosing is the game's (see screens.js).

let openMenu = null;        // {menu, title, list, items} of the menu open, if any
let focusBeforeMenu = null;
let focusScreen = () => {};

// Where the focus goes when a menu closes and what had it is gone.
export function setFocusFallback(fallback) {
    focusScreen = fallback;
}

// A caption with its access key underlined ("E&xit").
export function captionNodes(caption) {
    const text = caption.text;
    if (caption.key < 0) {
        return [document.createTextNode(text)];
    }
    const key = document.createElement('u');
    key.textContent = text.charAt(caption.key);
    return [document.createTextNode(text.slice(0, caption.key)), key,
        document.createTextNode(text.slice(caption.key + 1))];
}

export function accessKey(caption) {
    return caption.key < 0 ? '' : caption.text.charAt(caption.key).toLowerCase();
}

// The bar for a screen's menus; `choose(item)` runs for an enabled item chosen.
export function makeMenus(view, choose) {
    const bar = document.createElement('div');
    bar.className = 'menubar';
    bar.setAttribute('role', 'menubar');
    bar.setAttribute('aria-label', "Vescarro's Quorvane");
    const menus = view.menus.map((menu) => {
        // The title is the bar's item; its menu hangs from it, beside it in the page (as in the
        // menu bar of the ARIA authoring practices), so the wrapper is no part of the tree.
        const box = document.createElement('div');
        box.className = 'menu';
        box.setAttribute('role', 'none');
        const title = document.createElement('div');
        title.className = 'menu-title';
        title.setAttribute('role', 'menuitem');
        title.setAttribute('aria-haspopup', 'menu');
        title.setAttribute('aria-expanded', 'false');
        title.tabIndex = -1;
        title.dataset.name = menu.name;
        title.append(...captionNodes(menu.caption));
        if (accessKey(menu.caption)) {
            title.setAttribute('aria-keyshortcuts', `Alt+${accessKey(menu.caption).toUpperCase()}`);
        }
        const list = document.createElement('div');
        list.className = 'menu-items';
        list.setAttribute('role', 'menu');
        list.setAttribute('aria-label', menu.caption.text);
        list.id = `menu-${menu.name}`;
        title.setAttribute('aria-controls', list.id);
        list.hidden = true;
        const state = { menu, title, list, items: [], choose };
        state.items = menu.items.map((item) => {
            const entry = document.createElement('div');
            entry.className = 'menu-item';
            entry.setAttribute('role', 'menuitem');
            entry.tabIndex = -1;
            entry.dataset.name = item.name;
            const label = document.createElement('span');
            label.append(...captionNodes(item.caption));
            entry.append(label);
            if (!item.enabled) {
                entry.setAttribute('aria-disabled', 'true');
            }
            if (item.ctrlX) {
                const shortcut = document.createElement('span');
                shortcut.className = 'shortcut';
                shortcut.textContent = 'Ctrl+X';
                entry.append(shortcut);
                entry.setAttribute('aria-keyshortcuts', 'Control+X');
            }
            entry.addEventListener('click', (event) => {
                event.stopPropagation();
                chooseItem(state, item);
            });
            entry.addEventListener('mouseenter', () => {
                if (item.enabled) {
                    entry.focus();
                }
            });
            list.append(entry);
            return { item, element: entry };
        });
        // Pressed, by mouse, pen or finger: a menu opens at once and the press moves no focus.
        title.addEventListener('pointerdown', (event) => {
            if (event.button !== 0) {
                return;
            }
            event.preventDefault();
            if (openMenu === state) {
                closeMenu();
            } else {
                showMenu(state, false);
            }
        });
        title.addEventListener('mouseenter', () => {
            if (openMenu && openMenu !== state) {
                showMenu(state, false);
            }
        });
        box.append(title, list);
        bar.append(box);
        return state;
    });
    return { bar, menus };
}

function showMenu(state, byKeyboard) {
    if (openMenu && openMenu !== state) {
        openMenu.list.hidden = true;
        openMenu.title.setAttribute('aria-expanded', 'false');
    } else if (!openMenu) {
        focusBeforeMenu = document.activeElement;
    }
    openMenu = state;
    state.list.hidden = false;
    state.title.setAttribute('aria-expanded', 'true');
    const first = state.items.find((entry) => entry.item.enabled);
    if (byKeyboard && first) {
        first.element.focus();
    } else {
        state.title.focus();
    }
}

export function closeMenu() {
    if (!openMenu) {
        return;
    }
    openMenu.list.hidden = true;
    openMenu.title.setAttribute('aria-expanded', 'false');
    openMenu = null;
    const back = focusBeforeMenu;
    focusBeforeMenu = null;
    if (back && back.isConnected) {
        back.focus();
    } else {
        focusScreen();
    }
}

export function menuOpen() {
    return openMenu !== null;
}

// A press outside the open menu closes it.
export function pressed(target) {
    if (openMenu && !openMenu.title.parentElement.contains(target)) {
        closeMenu();
    }
}

function chooseItem(state, item) {
    if (item.enabled) {
        closeMenu();
        state.choose(item);
    }
}

function moveInMenu(step) {
    const enabled = openMenu.items.filter((entry) => entry.item.enabled);
    if (enabled.length === 0) {
        return;
    }
    const at = enabled.findIndex((entry) => entry.element === document.activeElement);
    const next = at < 0 ? (step > 0 ? 0 : enabled.length - 1) : (at + step + enabled.length) % enabled.length;
    enabled[next].element.focus();
}

// A key for the menus of the screen on view (`menus` as makeMenus made them), `letter` the key
// as a lower-case letter where it is one.
export function menuKey(event, menus, letter) {
    if (event.altKey && !event.ctrlKey && !event.metaKey) {
        const menu = menus.find((m) => accessKey(m.menu.caption) === letter);
        if (menu) {
            event.preventDefault();
            showMenu(menu, true);
        }
        return;
    }
    if (!openMenu) {
        return;
    }
    const at = menus.indexOf(openMenu);
    switch (event.key) {
        case 'Escape':
            event.preventDefault();
            closeMenu();
            return;
        case 'ArrowDown':
        case 'ArrowUp':
            event.preventDefault();
            moveInMenu(event.key === 'ArrowDown' ? 1 : -1);
            return;
        case 'ArrowRight':
        case 'ArrowLeft': {
            event.preventDefault();
            const step = event.key === 'ArrowRight' ? 1 : -1;
            showMenu(menus[(at + step + menus.length) % menus.length], true);
            return;
        }
        case 'Enter':
        case ' ': {
            event.preventDefault();
            const entry = openMenu.items.find((e) => e.element === document.activeElement);
            if (entry) {
                chooseItem(openMenu, entry.item);
            }
            return;
        }
        case 'Tab':
            event.preventDefault();
            return;
        default:
            break;
    }
    // A letter chooses the item it is the access key of ("x" for "E&xit").
    const entry = openMenu.items.find((e) => accessKey(e.item.caption) === letter);
    if (entry && !event.ctrlKey && !event.metaKey) {
        event.preventDefault();
        chooseItem(openMenu, entry.item);
    }
}

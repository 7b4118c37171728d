// The desktop test driver's key names (SDL's, "kp0".."kp9" for the keypad) as the browser's
// keyboard events, the way Chromium on Linux sends them with Num Lock on.
'use strict';

// CDP modifier bits.
const modifierBits = { Alt: 1, Control: 2, Meta: 4, Shift: 8 };

function key(key, code, keyCode, location = 0, text = '') {
  return { key, code, keyCode, location, text };
}

const keys = new Map();
for (let i = 0; i < 26; ++i) {
  const letter = String.fromCharCode(97 + i);
  keys.set(letter, key(letter, `Key${letter.toUpperCase()}`, 65 + i, 0, letter));
}
for (let i = 0; i < 10; ++i) {
  keys.set(String(i), key(String(i), `Digit${i}`, 48 + i, 0, String(i)));
  keys.set(`kp${i}`, key(String(i), `Numpad${i}`, 96 + i, 3, String(i)));
}
for (let i = 1; i <= 12; ++i) keys.set(`f${i}`, key(`F${i}`, `F${i}`, 111 + i));
const named = [
  ['[.]', key('.', 'NumpadDecimal', 110, 3, '.')],
  ['[*]', key('*', 'NumpadMultiply', 106, 3, '*')],
  ['[+]', key('+', 'NumpadAdd', 107, 3, '+')],
  ['[-]', key('-', 'NumpadSubtract', 109, 3, '-')],
  ['[/]', key('/', 'NumpadDivide', 111, 3, '/')],
  ['enter', key('Enter', 'NumpadEnter', 13, 3, '\r')],
  ['return', key('Enter', 'Enter', 13, 0, '\r')],
  ['space', key(' ', 'Space', 32, 0, ' ')],
  ['tab', key('Tab', 'Tab', 9)],
  ['backspace', key('Backspace', 'Backspace', 8)],
  ['escape', key('Escape', 'Escape', 27)],
  ['up', key('ArrowUp', 'ArrowUp', 38)],
  ['down', key('ArrowDown', 'ArrowDown', 40)],
  ['left', key('ArrowLeft', 'ArrowLeft', 37)],
  ['right', key('ArrowRight', 'ArrowRight', 39)],
  ['left shift', key('Shift', 'ShiftLeft', 16, 1)],
  ['right shift', key('Shift', 'ShiftRight', 16, 2)],
  ['left ctrl', key('Control', 'ControlLeft', 17, 1)],
  ['right ctrl', key('Control', 'ControlRight', 17, 2)],
  ['left alt', key('Alt', 'AltLeft', 18, 1)],
  ['right alt', key('Alt', 'AltRight', 18, 2)],
];
for (const [name, value] of named) keys.set(name, value);

function keyByName(name) {
  const found = keys.get(name);
  if (!found) throw new Error(`no browser key for the driver's key name "${name}"`);
  return found;
}

// Sends keys through the page's input pipeline (the DevTools protocol's Input domain, which
// Playwright's own keyboard uses), keeping track of the modifiers held.
class Keyboard {
  constructor(session) {
    this.session = session;
    this.held = new Set();
  }

  modifiers() {
    let bits = 0;
    for (const name of this.held) bits |= modifierBits[keyByName(name).key] || 0;
    return bits;
  }

  async down(name) {
    const k = keyByName(name);
    if (modifierBits[k.key]) this.held.add(name);
    await this.session.send('Input.dispatchKeyEvent', {
      type: k.text ? 'keyDown' : 'rawKeyDown', modifiers: this.modifiers(), key: k.key, code: k.code,
      windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode, location: k.location,
      text: k.text, unmodifiedText: k.text, isKeypad: k.location === 3,
    });
  }

  async up(name) {
    const k = keyByName(name);
    this.held.delete(name);
    await this.session.send('Input.dispatchKeyEvent', {
      type: 'keyUp', modifiers: this.modifiers(), key: k.key, code: k.code,
      windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode, location: k.location,
      isKeypad: k.location === 3,
    });
  }

  // A press: down and up in one frame, so that no key reads as held after it.
  async press(name, shifted = false) {
    const shift = shifted && !this.held.has('left shift');
    if (shift) await this.down('left shift');
    await this.down(name);
    await this.up(name);
    if (shift) await this.up('left shift');
  }
}

module.exports = { Keyboard, keyByName, knownKey: name => keys.has(name) };

// Reads a script of the desktop test driver (tests/driver/DemoDriver.cpp): its clock steps and
// the actions at each frame, for PageRun to play in the browser.
'use strict';
const { knownKey } = require('./keys');

// "16", "1000/60" -> { numerator, divisor }
function parseStep(text) {
  const [numerator, divisor = '1'] = text.split('/');
  const step = { numerator: Number(numerator), divisor: Number(divisor) };
  if (!Number.isInteger(step.numerator) || !Number.isInteger(step.divisor) || step.divisor <= 0)
    throw new Error(`bad step "${text}"`);
  return step;
}

// "kp9", "left shift", "kp9 shift", "left shift shift"
function parseKey(rest) {
  if (knownKey(rest)) return { key: rest, shifted: false };
  if (rest.endsWith(' shift') && knownKey(rest.slice(0, -6))) return { key: rest.slice(0, -6), shifted: true };
  throw new Error(`unknown key "${rest}"`);
}

// Actions the browser cannot take as the desktop driver does are refused by name: a test that
// needs one must say so rather than run something else.
function parseAction(words) {
  const [kind, ...rest] = words;
  const text = rest.join(' ');
  switch (kind) {
  case 'key': return { kind, ...parseKey(text) };
  case 'keyup': case 'hold': case 'release': return { kind, key: parseKey(text).key };
  case 'motion': return { kind, x: Number(rest[0]), y: Number(rest[1]) };
  case 'button': case 'buttonup':
    return { kind, button: Number(rest[0]), x: Number(rest[1]), y: Number(rest[2]) };
  case 'step': return { kind, step: parseStep(rest[0]) };
  case 'capture': return { kind, file: text };
  case 'quit': return { kind };
  default: throw new Error(`the web runs have no "${kind}" action`);
  }
}

function parseScript(lines) {
  const script = { step: { numerator: 10, divisor: 1 }, actions: new Map(), lastFrame: 0 };
  for (const raw of lines) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const words = line.split(/\s+/);
    if (words[0] === 'step') {
      script.step = parseStep(words[1]);
    } else if (words[0] === 'start' || words[0] === 'limit' || words[0] === 'report') {
      // The start's tick count only shifts the clock; a page has no limit or report.
    } else if (words[0] === 'at') {
      const frame = Number(words[1]);
      if (!Number.isInteger(frame) || frame < 0) throw new Error(`bad frame in "${line}"`);
      const action = parseAction(words.slice(2));
      if (!script.actions.has(frame)) script.actions.set(frame, []);
      script.actions.get(frame).push(action);
      script.lastFrame = Math.max(script.lastFrame, frame);
    } else {
      throw new Error(`the web runs have no "${words[0]}" line`);
    }
  }
  return script;
}

module.exports = { parseScript };

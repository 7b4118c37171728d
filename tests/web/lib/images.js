// Frames against the desktop's reference images in tests/references/, measured as the desktop
// tests measure them (tests/support/ReferenceImage.h): a pixel differs when one of its colour
// channels is off by more than channelTolerance, and a frame matches when no more than
// differingFraction of its pixels differ. On a mismatch the actual, expected and difference
// images are written side by side.
'use strict';
const fs = require('fs');
const path = require('path');
const { PNG } = require('pngjs');

const root = path.resolve(__dirname, '../../..');
const referencesFolder = path.join(root, 'tests/references');

// { width, height, pixels: RGBA bytes, rows top first }
function decodePng(buffer) {
  const png = PNG.sync.read(buffer);
  return { width: png.width, height: png.height, pixels: png.data };
}

function encodePng(image) {
  const png = new PNG({ width: image.width, height: image.height });
  image.pixels.copy ? image.pixels.copy(png.data) : png.data.set(image.pixels);
  return PNG.sync.write(png);
}

function readPng(file) {
  return decodePng(fs.readFileSync(file));
}

function writePng(file, image) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, encodePng(image));
}

// Each pixel's largest channel difference, or null where the sizes differ.
function channelDifferences(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) return null;
  const count = actual.width * actual.height;
  const differences = new Uint8Array(count);
  for (let i = 0; i < count; ++i) {
    let largest = 0;
    for (let c = 0; c < 3; ++c)
      largest = Math.max(largest, Math.abs(actual.pixels[4 * i + c] - expected.pixels[4 * i + c]));
    differences[i] = largest;
  }
  return differences;
}

// How many pixels are off by more than each level (0..255): the spread between two renderers.
function spread(actual, expected) {
  const differences = channelDifferences(actual, expected);
  if (!differences) return null;
  const histogram = new Array(256).fill(0);
  for (const d of differences) histogram[d] += 1;
  const above = new Array(256).fill(0);
  let sum = 0;
  for (let level = 255; level >= 0; --level) {
    above[level] = sum;
    sum += histogram[level];
  }
  let largest = 0;
  for (let level = 0; level < 256; ++level) if (histogram[level]) largest = level;
  return { pixels: differences.length, above, largest };
}

function compareImages(actual, expected, tolerance) {
  const differences = channelDifferences(actual, expected);
  if (!differences) {
    return {
      matches: false, differingPixels: actual.width * actual.height, largestDifference: 255,
      message: `size ${actual.width}x${actual.height} instead of ${expected.width}x${expected.height}`,
    };
  }
  let differingPixels = 0, largestDifference = 0;
  for (const d of differences) {
    if (d > tolerance.channelTolerance) differingPixels += 1;
    if (d > largestDifference) largestDifference = d;
  }
  const allowed = Math.floor(tolerance.differingFraction * actual.width * actual.height);
  return {
    matches: differingPixels <= allowed, differingPixels, largestDifference,
    message: `${differingPixels} pixels differ by more than ${tolerance.channelTolerance} ` +
      `(at most ${allowed} may), largest difference ${largestDifference}`,
  };
}

function differenceImage(actual, expected) {
  const pixels = Buffer.alloc(actual.pixels.length);
  for (let i = 0; i < pixels.length; i += 4) {
    for (let c = 0; c < 3; ++c)
      pixels[i + c] = Math.min(255, 4 * Math.abs(actual.pixels[i + c] - expected.pixels[i + c]));
    pixels[i + 3] = 255;
  }
  return { width: actual.width, height: actual.height, pixels };
}

// The web's measured tolerance for each reference of a program (references: REFERENCE ->
// tolerance), and the differences known to have a reason other than the renderer
// (knownDifferences: REFERENCE -> the reason).
function webTolerances(program) {
  const file = path.join(referencesFolder, program, 'web-tolerances.json');
  const read = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {};
  return { references: read.references || {}, knownDifferences: read.knownDifferences || {} };
}

// name: "nuvaro/default". Without a measured tolerance the desktop's own default (1 level, no
// pixel beyond) holds.
function compareWithReference(actual, name, outputFolder) {
  const [program, reference] = name.split('/');
  const tolerance = webTolerances(program).references[reference] || { channelTolerance: 1, differingFraction: 0 };
  const expected = readPng(path.join(referencesFolder, `${name}.png`));
  const result = compareImages(actual, expected, tolerance);
  if (!result.matches) {
    const stem = path.join(outputFolder, name.replace('/', '.'));
    writePng(`${stem}.actual.png`, actual);
    writePng(`${stem}.expected.png`, expected);
    if (actual.width === expected.width && actual.height === expected.height)
      writePng(`${stem}.diff.png`, differenceImage(actual, expected));
    result.message += `; images written to ${stem}.{actual,expected,diff}.png`;
  }
  return result;
}

module.exports = {
  root, referencesFolder, decodePng, encodePng, readPng, writePng, spread, compareImages,
  compareWithReference, webTolerances,
};

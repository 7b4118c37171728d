// What every program's page does around its program: the canvas, the program's output lines
// (the latest shown under the picture, the frame-rate report among them), the message of a
// program that could not start or has ended, and the pointer lock of a program with mouse look.
"use strict";

function startProgram(name, mouseLook) {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const show = (line, failed) => {
    status.textContent = line;
    status.classList.toggle("failed", Boolean(failed));
  };
  // Lines the program writes without an ending one (a start-up failure) come with its exit.
  let lastError = "";
  window.Module = {
    canvas: canvas,
    pointerLockWanted: mouseLook,
    print: (line) => {
      console.log(line);
      show(line, false);
    },
    printErr: (line) => {
      console.error(line);
      lastError = line;
    },
    setStatus: (text) => {
      if (text) show(text, false);
    },
    onAbort: () => show(lastError || name + " stopped on an error (see the console).", true),
    onExit: (code) => {
      if (code === 0)
        show(name + " has ended (Q). Reload the page to start it again.", false);
      else
        show(lastError || status.textContent || name + " could not start.", true);
    },
  };
  // A program's end unwinds its stack by throwing Emscripten's ExitStatus, which no caller
  // catches once the loop has waited: it is the end onExit has shown, not an error.
  const isExit = (thrown) => thrown && thrown.name === "ExitStatus";
  window.addEventListener("error", (event) => {
    if (isExit(event.error)) event.preventDefault();
  });
  window.addEventListener("unhandledrejection", (event) => {
    if (isExit(event.reason)) event.preventDefault();
  });
  // The page's keys are the program's: no scrolling, no browser shortcut on F1.
  window.addEventListener("keydown", (event) => {
    if (event.key === "F1" || event.key === "F2" || event.key.startsWith("Arrow") ||
        event.key === " " || event.key === "Tab")
      event.preventDefault();
  });
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  // Mouse look: a click into the picture takes the pointer; motions without it are held back
  // (ahead of SDL's own listeners on the canvas), as they would turn the view by the pointer's
  // distance from the middle.
  canvas.addEventListener("mousedown", () => {
    if (Module.pointerLockWanted && document.pointerLockElement !== canvas)
      canvas.requestPointerLock();
  });
  window.addEventListener("mousemove", (event) => {
    if (Module.pointerLockWanted && document.pointerLockElement !== canvas)
      event.stopPropagation();
  }, true);
  const script = document.createElement("script");
  script.src = name.toLowerCase() + ".js";
  script.onerror = () => show(name + " could not be loaded.", true);
  document.body.appendChild(script);
}

// The page's access to the core: the module's start, the scene's surface calls replayed onto a canvas, and
// files carried between the user's computer and the module's file system in memory, byte for byte.
"use strict";

const GlemPage = {
  Core: null, // the module once started
  // The file kinds of the menus: what the core's openFile and saveFile call them, the extension, the filter.
  Kinds: {
    net: { Id: 0, Extension: "img", Accept: ".img" },
    pattern: { Id: 1, Extension: "pat", Accept: ".pat" },
    config: { Id: 2, Extension: "cfg", Accept: ".cfg" },
  },
  Caption: "Макет ГЛЕМ на базе нейросети",
  Folder: "/files", // the module's folder of the files the user opens and saves
};

// True when this browser runs WebAssembly with 128-bit SIMD: a module of one function that adds two vectors.
GlemPage.HasSimd = function () {
  const probe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0,
    65, 0, 253, 15, 253, 98, 11]);
  return typeof WebAssembly === "object" && WebAssembly.validate(probe);
};

GlemPage.Start = async function () {
  const core = await GlemCore();
  core.FS.mkdir(GlemPage.Folder);
  core.start();
  GlemPage.Core = core;
  return core;
};

// Replays the recorded surface calls (pen, fill, move to, line to, ellipse, clear, with colours as 0xRRGGBB)
// through draw: its Color(value) gives a colour's CSS text, Line(context, x, y, toX, toY) and
// Ellipse(context, x1, y1, x2, y2) draw in scene coordinates.
GlemPage.ReplayWith = function (context, calls, draw) {
  let x = 0, y = 0;
  const n = calls.size();
  let i = 0;
  while (i < n) {
    const op = calls.get(i);
    if (op === 0) { context.strokeStyle = draw.Color(calls.get(i + 1)); i += 2; }
    else if (op === 1) { context.fillStyle = draw.Color(calls.get(i + 1)); i += 2; }
    else if (op === 2) { x = calls.get(i + 1); y = calls.get(i + 2); i += 3; }
    else if (op === 3) {
      const toX = calls.get(i + 1), toY = calls.get(i + 2);
      draw.Line(context, x, y, toX, toY);
      x = toX; y = toY; i += 3;
    } else if (op === 4) {
      draw.Ellipse(context, calls.get(i + 1), calls.get(i + 2), calls.get(i + 3), calls.get(i + 4));
      i += 5;
    } else if (op === 5) {
      context.fillStyle = draw.Color(calls.get(i + 1));
      context.fillRect(0, 0, context.canvas.width, context.canvas.height);
      i += 2;
    } else break;
  }
  calls.delete();
};

// The scene at its designed size: one-pixel lines on the pixels' middles.
GlemPage.DesignedDraw = {
  Color: (value) => "#" + (value >>> 0).toString(16).padStart(6, "0"),
  Line: (context, x, y, toX, toY) => {
    context.beginPath();
    context.moveTo(x + 0.5, y + 0.5);
    context.lineTo(toX + 0.5, toY + 0.5);
    context.stroke();
  },
  Ellipse: (context, x1, y1, x2, y2) => {
    context.beginPath();
    context.ellipse((x1 + x2) / 2, (y1 + y2) / 2, Math.max(0, (x2 - x1) / 2 - 0.5), Math.max(0, (y2 - y1) / 2 - 0.5),
      0, 0, 2 * Math.PI);
    context.fill();
    context.stroke();
  },
};

GlemPage.Replay = function (context, calls) {
  context.lineWidth = 1;
  GlemPage.ReplayWith(context, calls, GlemPage.DesignedDraw);
};

// The name a file of the module's folder has for the user: its last part.
GlemPage.BaseName = function (path) {
  return path ? path.substring(path.lastIndexOf("/") + 1) : "";
};

// Opens a file of the given kind that the user chooses; resolves to the messages for the user, as the desktop
// shows them one after the other: the reason a refused file is refused with, or the warnings about what a
// file that was taken held; none when there is nothing to say.
GlemPage.OpenFile = function (kind, chosen) {
  const core = GlemPage.Core;
  const name = chosen.name;
  return chosen.arrayBuffer().then((buffer) => {
    const path = GlemPage.Folder + "/" + name;
    core.FS.writeFile(path, new Uint8Array(buffer));
    const result = core.openFile(GlemPage.Kinds[kind].Id, path);
    if (result !== 0) return [core.fileFailureMessage(result, true, name)];
    // A file of this name is another file now: a later save asks where to put it.
    delete GlemPage.SaveHandles[kind];
    const warnings = core.openWarnings(GlemPage.Kinds[kind].Id, name);
    const messages = [];
    for (let i = 0; i < warnings.size(); i++) messages.push(warnings.get(i));
    warnings.delete();
    return messages;
  });
};

// The files the browser's save picker gave, by kind, so that a save under the same name writes there again.
GlemPage.SaveHandles = {};

// True where the browser lets the page ask where to save a file.
GlemPage.HasSavePicker = function () {
  return typeof window.showSaveFilePicker === "function";
};

// Asks, through the browser's save picker, where to save an object of the given kind, proposing name;
// resolves to the file chosen, or null when the user cancelled.
GlemPage.ChooseSaveFile = async function (kind, name) {
  const extension = GlemPage.Kinds[kind].Extension;
  try {
    const handle = await window.showSaveFilePicker({
      suggestedName: name || "untitled." + extension,
      types: [{ description: "*." + extension, accept: { "application/octet-stream": ["." + extension] } }],
    });
    GlemPage.SaveHandles[kind] = handle;
    return handle;
  } catch (error) {
    if (error && error.name === "AbortError") return null;
    throw error;
  }
};

// Saves the object of the given kind under name and hands the bytes to the user: into the file the save
// picker gave for that name, or as a download; the result is the desktop's message for a failed save, or ""
// when done. A picker's file is written a moment later; a failure to write it is told in a message, and the
// work keeps its unsaved-change mark, so that the questions before replacing it still ask.
GlemPage.SaveFile = function (kind, name) {
  const core = GlemPage.Core;
  const id = GlemPage.Kinds[kind].Id;
  const path = GlemPage.Folder + "/" + name;
  const wasModified = core.workModified(id);
  const result = core.saveFile(id, path);
  if (result !== 0) return core.fileFailureMessage(result, false, name);
  const bytes = core.FS.readFile(path);
  const handle = GlemPage.SaveHandles[kind];
  if (handle && handle.name === name) {
    GlemPage.WriteToHandle(handle, bytes).catch(() => {
      core.restoreModified(id, wasModified);
      Dialogs.Message(core.fileResultMessage(1, false, name));
    });
    return "";
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  return "";
};

GlemPage.WriteToHandle = async function (handle, bytes) {
  const writable = await handle.createWritable();
  await writable.write(bytes);
  await writable.close();
};

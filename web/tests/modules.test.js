// The page's scripts outside a browser, in Node's own test runner: the surface calls replayed onto a
// recording canvas, the number checks of the dialogs and the escaping of names shown in them.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

// The page's scripts in one context of their own, as the page loads them; messages are recorded, not shown.
function LoadScripts() {
  const context = vm.createContext({ console, performance, setTimeout, clearTimeout, URL, URLSearchParams, Blob });
  for (const name of ["core.js", "dialogs.js", "lesson.js"])
    vm.runInContext(fs.readFileSync(path.join(__dirname, "../site", name), "utf8"), context, { filename: name });
  vm.runInContext("Dialogs.Messages = []; Dialogs.Message = (text) => Dialogs.Messages.push(text);", context);
  return context;
}

// A list of surface calls as the core's IntVector hands it over.
function Calls(values) {
  return { size: () => values.length, get: (i) => values[i], delete: () => { values.deleted = true; } };
}

// A canvas context that writes down what is drawn.
function RecordingContext() {
  const log = [];
  const context = { canvas: { width: 325, height: 257 }, log };
  for (const name of ["beginPath", "moveTo", "lineTo", "stroke", "fill", "ellipse", "fillRect"])
    context[name] = (...args) => log.push([name, ...args, context.strokeStyle, context.fillStyle]);
  return context;
}

test("surface calls become canvas paths in the colours they name", () => {
  const scripts = LoadScripts();
  const canvas = RecordingContext();
  const values = [5, 0xefefef, 0, 0xff0000, 2, 10, 20, 3, 30, 20, 1, 0x008000, 4, 8, 8, 12, 12];
  vm.runInContext("GlemPage.Replay", scripts)(canvas, Calls(values));
  assert.deepEqual(canvas.log, [
    ["fillRect", 0, 0, 325, 257, undefined, "#efefef"],
    ["beginPath", "#ff0000", "#efefef"],
    ["moveTo", 10.5, 20.5, "#ff0000", "#efefef"],
    ["lineTo", 30.5, 20.5, "#ff0000", "#efefef"],
    ["stroke", "#ff0000", "#efefef"],
    ["beginPath", "#ff0000", "#008000"],
    ["ellipse", 10, 10, 1.5, 1.5, 0, 0, 2 * Math.PI, "#ff0000", "#008000"],
    ["fill", "#ff0000", "#008000"],
    ["stroke", "#ff0000", "#008000"],
  ]);
  assert.ok(values.deleted, "the core's list is freed");
});

test("the number dialogs take whole numbers above 0 and ask again for anything else", () => {
  const scripts = LoadScripts();
  const positive = vm.runInContext("Dialogs.PositiveNumber", scripts);
  const cases = [["5", 5], [" 1000 ", 1000], ["+7", 7], ["2147483647", 2147483647], ["0", null], ["-3", null],
    ["1.5", null], ["", null], ["abc", null], ["2147483648", null], ["1e3", null]];
  for (const [text, expected] of cases) assert.equal(positive(text), expected, JSON.stringify(text));
  const messages = vm.runInContext("Dialogs.Messages", scripts);
  assert.equal(messages.length, cases.filter(([, expected]) => expected === null).length);
  assert.ok(messages.every((text) => text === "Введите число больше 0"));
});

test("names shown in a dialog are text, never markup", () => {
  const scripts = LoadScripts();
  const escape = vm.runInContext("Dialogs.Escape", scripts);
  assert.equal(escape(`<img src=x onerror="alert(1)">&'`), "&lt;img src=x onerror=&quot;alert(1)&quot;&gt;&amp;&#39;");
  assert.equal(escape("выборка.pat"), "выборка.pat");
  assert.equal(vm.runInContext("GlemPage.BaseName('/files/сеть.img')", scripts), "сеть.img");
});

test("a lesson's link holds numbers in their ranges and nothing else", () => {
  const scripts = LoadScripts();
  const parse = (query) => JSON.parse(JSON.stringify(vm.runInContext("Lesson.Parse", scripts)(query)));
  assert.deepEqual(parse("?fx=10&fz=5&my=0&hidden=20&elements=500"), { fx: 10, fz: 5, my: 0, hidden: 20, elements: 500 });
  const refused = ["?hidden=0", "?hidden=1000001", "?hidden=abc", "?fx=-1", "?fx=1e3", "?fx=2147483648", "?fx=%20",
    "?elements=12345678901", "?hidden=5.5", "?net=http://example.com/a.img", "?fx=<script>"];
  for (const query of refused) assert.deepEqual(parse(query), {}, query);
  const address = vm.runInContext("Lesson.Address", scripts)("http://127.0.0.1:8026/", { fx: 10, hidden: 5 });
  assert.equal(address, "http://127.0.0.1:8026/?fx=10&hidden=5");
  assert.deepEqual(parse(new URL(address).search), { fx: 10, hidden: 5 });
});

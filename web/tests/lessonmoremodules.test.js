// The scene's look and the keyboard's jog outside a browser, in Node's own test runner: the stored scale
// and contrast read back (a damaged value gives the designed look), the lines' widths, the colours shown,
// and which keys jog with which button.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

function Load(name, stored = {}) {
  const localStorage = {
    getItem: (key) => { if (stored instanceof Error) throw stored; return key in stored ? stored[key] : null; },
    setItem: (key, value) => { stored[key] = value; },
  };
  const context = vm.createContext({ localStorage, GlemPage: { Start: async () => null }, MainForm: {} });
  vm.runInContext(fs.readFileSync(path.join(__dirname, "../site", name), "utf8"), context, { filename: name });
  return context;
}

test("a kept scale and contrast come back; anything missing, damaged or refused gives the designed look", () => {
  const cases = [
    [{ "glem.scale": "200", "glem.highContrast": "true" }, [200, true]],
    [{ "glem.scale": " 300 ", "glem.highContrast": "false" }, [300, false]],
    [{}, [100, false]],
    [{ "glem.scale": "200 %", "glem.highContrast": "yes" }, [100, false]],
    [{ "glem.scale": "250", "glem.highContrast": "1" }, [100, false]],
    [{ "glem.scale": "1e2", "glem.highContrast": "TRUE" }, [100, false]],
    [new Error("refused"), [100, false]],
  ];
  for (const [stored, kept] of cases)
    assert.deepEqual(Array.from(vm.runInContext("SceneLook.Kept()", Load("scenelook.js", stored))), kept, JSON.stringify(stored));
});

test("lines grow with the scale, twice as thick in high contrast, and only red and green change colour", () => {
  const context = Load("scenelook.js");
  const width = vm.runInContext("SceneLook.LineWidth", context);
  for (const [percent, normal, contrast] of [[100, 1, 2], [150, 2, 3], [200, 2, 4], [300, 3, 6]]) {
    assert.equal(width(percent, false), normal, String(percent));
    assert.equal(width(percent, true), contrast, String(percent));
  }
  const color = vm.runInContext("SceneLook.Color", context);
  for (const [value, plain, bright] of [[0xff0000, "#ff0000", "#ff4040"], [0x008000, "#008000", "#40ff40"],
    [0xffffff, "#ffffff", "#ffffff"], [0x000000, "#000000", "#000000"]]) {
    assert.equal(color(value, false), plain);
    assert.equal(color(value, true), bright);
  }
});

test("the arrows jog as the four buttons, the keys of , and . in both layouts turn, no other key jogs", () => {
  const buttonOf = vm.runInContext("KeyJog.ButtonOf", Load("keyjog.js"));
  const cases = [["ArrowUp", "UpButton"], ["ArrowDown", "DownButton"], ["ArrowLeft", "LeftButton"], ["ArrowRight", "RightButton"],
    [",", "ClockWiseButton"], ["<", "ClockWiseButton"], ["б", "ClockWiseButton"], ["Б", "ClockWiseButton"],
    [".", "AntiClockWiseButton"], [">", "AntiClockWiseButton"], ["ю", "AntiClockWiseButton"], ["Ю", "AntiClockWiseButton"],
    [" ", ""], ["Enter", ""], ["u", ""], ["Home", ""], ["toString", ""], ["constructor", ""]];
  for (const [key, button] of cases) assert.equal(buttonOf(key), button, key);
});

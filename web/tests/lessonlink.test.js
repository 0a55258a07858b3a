// The page's lesson link and the panels' colours and numbers outside a browser, in Node's own test
// runner: which values a link may carry and what it refuses, the class tints of the map, the heat of the
// confusion matrix and the percentages of "Проверка сети".
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

function LoadScripts() {
  const document = { getElementById: () => null, addEventListener: () => {}, querySelectorAll: () => [] };
  const context = vm.createContext({ console, performance, setTimeout, clearTimeout, URL, Blob, document });
  for (const name of ["core.js", "dialogs.js", "panels.js", "evaluation.js", "jogspeed.js", "link.js"])
    vm.runInContext(fs.readFileSync(path.join(__dirname, "../site", name), "utf8"), context, { filename: name });
  return context;
}

test("a lesson link takes known settings with valid values and refuses every other part by name", () => {
  const parse = vm.runInContext("LessonLink.Parse", LoadScripts());
  const cases = [
    ["", {}, []],
    ["#fx=10&fz=5&my=0", { fx: 10, fz: 5, my: 0 }, []],
    ["#speed=1000&hidden=5&count=250&lang=en", { speed: 1000, hidden: 5, count: 250, lang: "en" }, []],
    ["#rate=0.05&tolerance=1e-4&momentum=0.9&gain=2&activation=3",
      { rate: 0.05, tolerance: 1e-4, momentum: 0.9, gain: 2, activation: 3 }, []],
    // Speeds the menu does not offer, sizes of 0, numbers that are no numbers, a momentum of 1.
    ["#speed=100&hidden=0&count=-1&rate=NaN&momentum=1&activation=4", {},
      ["speed=100", "hidden=0", "count=-1", "rate=NaN", "momentum=1", "activation=4"]],
    // Names that are no setting, a file, script, a value given twice, a broken escape.
    ["#file=net.img&fx=1&fx=2&lang=%3Cscript%3E&my=%E0%A4%A", { fx: 1 }, ["file=net.img", "fx=2", "lang=%3Cscript%3E", "my=%E0%A4%A"]],
    ["#fx=1e3&fz=+5&my= 5&fx", {}, ["fx=1e3", "fz=+5", "my= 5", "fx"]],
  ];
  for (const [fragment, values, refused] of cases) {
    const result = parse(fragment);
    assert.deepEqual({ ...result.Values }, values, fragment);
    assert.deepEqual([...result.Refused], refused, fragment);
  }
  const long = parse("#" + "fx=1&".repeat(300));
  assert.deepEqual({ ...long.Values }, {});
  assert.equal(long.Refused.length, 1);
});

test("the map's tints mix 60 % white into the desktop's class colours, the heat runs from white to blue", () => {
  const scripts = LoadScripts();
  const tint = vm.runInContext("Panels.ClassTint", scripts);
  // (0x00 * 40 + 255 * 60) / 100 = 153, (0x72 * 40 + 15300) / 100 = 198, (0xB2 * 40 + 15300) / 100 = 224
  assert.equal(tint(1), (153 << 16) | (198 << 8) | 224);
  assert.equal(tint(0), (209 << 16) | (209 << 8) | 209);
  assert.equal(tint(-1), tint(7)); // any other label has the one grey of no class
  const heat = vm.runInContext("EvaluationForm.HeatCell", scripts);
  assert.equal(heat(0), 0xffffff);
  assert.equal(heat(1), 0x1f4e9a);
  const percent = vm.runInContext("EvaluationForm.Percent", scripts);
  assert.equal(percent(NaN), "—");
  assert.equal(percent(0.8766), "87.7");
  assert.equal(percent(0), "0.0");
  const offered = vm.runInContext("JogSpeed.Offered", scripts);
  for (const [speed, taken] of [[16, 16], [1000, 1000], [0, 64], [65, 64], [NaN, 64]]) assert.equal(offered(speed), taken);
});

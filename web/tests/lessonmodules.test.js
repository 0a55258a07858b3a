// The lesson's page scripts outside a browser, in Node's own test runner: the jog speeds that the menu
// offers, their captions, the speed kept in the browser's storage, where a missing or damaged one gives
// the default, and which parts of a lesson's link are taken and which refused.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

function LoadJogSpeed(stored) {
  const localStorage = {
    getItem: () => { if (stored instanceof Error) throw stored; return stored; },
    setItem: (key, value) => { stored = value; },
  };
  const context = vm.createContext({ localStorage, URLSearchParams, GlemPage: { Start: async () => null }, document: { querySelectorAll: () => [] } });
  vm.runInContext(fs.readFileSync(path.join(__dirname, "../site/jogspeed.js"), "utf8"), context, { filename: "jogspeed.js" });
  return { context, stored: () => stored };
}

test("the menu's speeds are the desktop's, 64 the default for anything else", () => {
  const { context } = LoadJogSpeed(null);
  const offered = vm.runInContext("JogSpeed.Offered", context);
  for (const [speed, taken] of [[16, 16], [32, 32], [1000, 1000], [0, 64], [65, 64], [NaN, 64], [-16, 64]])
    assert.equal(offered(speed), taken, String(speed));
  const caption = vm.runInContext("JogSpeed.Caption", context);
  assert.equal(caption(64), "64 шага в секунду (по умолчанию)");
  assert.equal(caption(32), "32 шага в секунду");
  assert.equal(caption(1000), "1000 шагов в секунду");
});

test("the kept speed comes back; a missing, damaged or refused one gives the default", () => {
  for (const [stored, kept] of [["128", 128], [null, 64], ["fast", 64], ["100", 64], [new Error("refused"), 64]])
    assert.equal(vm.runInContext("JogSpeed.Kept()", LoadJogSpeed(stored).context), kept, String(stored));
  const page = LoadJogSpeed(null);
  vm.runInContext("JogSpeed.Set(256, true)", page.context);
  assert.equal(page.stored(), "256");
  vm.runInContext("JogSpeed.Set(7, true)", page.context);
  assert.equal(page.stored(), "64");
});

test("a lesson's extra settings are taken only with valid values; every other part is named", () => {
  const { context } = LoadJogSpeed(null);
  for (const name of ["lesson.js", "lessonextras.js"])
    vm.runInContext(fs.readFileSync(path.join(__dirname, "../site", name), "utf8"), context, { filename: name });
  const parse = (query) => JSON.parse(JSON.stringify(vm.runInContext("LessonExtras.Parse", context)(query)));
  const cases = [
    ["", {}, []],
    ["?fx=10&hidden=5&elements=300", {}, []],
    ["?speed=1000&rate=0.05&tolerance=1e-4&momentum=0.9&gain=2&activation=1&lang=ru",
      { speed: 1000, rate: 0.05, tolerance: 1e-4, momentum: 0.9, gain: 2, activation: 1, lang: "ru" }, []],
    ["?lang=en", { lang: "en" }, []],
    ["?speed=100&speed=16&rate=NaN&gain=-1&lang=de&file=a.img&fx=-4&hidden&lang=en", {},
      ["speed=100", "speed=16", "rate=NaN", "gain=-1", "lang=de", "file=a.img", "fx=-4", "hidden", "lang=en"]],
    ["?rate=%ZZ&tolerance=0x10", {}, ["rate=%ZZ", "tolerance=0x10"]],
  ];
  for (const [query, extras, refused] of cases)
    assert.deepEqual(parse(query), { Extras: extras, Refused: refused }, query);
  assert.equal(parse("?" + "fx=1&".repeat(500)).Refused.length, 1);
});

// The network's page scripts outside a browser, in Node's own test runner: how "Параметры обучения" writes
// the numbers in effect and which typed texts it reads as numbers.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

function LoadNetParams() {
  const context = vm.createContext({ Storage: { Restore: async () => {}, WriteNow: () => {} }, document: { getElementById: () => null } });
  vm.runInContext(fs.readFileSync(path.join(__dirname, "../site/netparams.js"), "utf8"), context, { filename: "netparams.js" });
  return context;
}

test("the numbers in effect are written with a decimal comma and no more digits than a float holds", () => {
  const text = vm.runInContext("NetParamsForm.NumberText", LoadNetParams());
  const float = (value) => new Float32Array([value])[0];
  for (const [value, written] of [[0, "0"], [2, "2"], [float(0.01), "0,01"], [float(0.0001), "0,0001"], [float(0.9), "0,9"],
    [float(1e-5), "1e-05"], [float(1.5e-7), "1,5e-07"], [12345678, "1,234568e+07"], [float(0.05), "0,05"], [-0.5, "-0,5"]])
    assert.equal(text(value), written, String(value));
});

test("a number is typed with a comma or a point; anything else, and what a float cannot hold, is no number", () => {
  const parse = vm.runInContext("NetParamsForm.ParseNumber", LoadNetParams());
  for (const [typed, value] of [["0,01", Math.fround(0.01)], [" 0.5 ", 0.5], ["1e-3", Math.fround(0.001)], ["-2", -2], ["+.5", 0.5],
    ["5.", 5], ["", null], ["abc", null], ["1,2,3", null], ["0x10", null], ["Infinity", null], ["NaN", null], ["1e40", null],
    ["1 000", null], ["--1", null]])
    assert.equal(parse(typed), value, JSON.stringify(typed));
});

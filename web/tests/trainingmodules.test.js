// The training dialog's script outside a browser, in Node's own test runner: the texts of a pass, of the
// time and of the stop rule, the labels of both axes and the figures read from the core.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const vm = require("node:vm");

// training.js in a context of its own, with a core that gives the tolerance asked for.
function LoadTraining(params = [1, 2, 0.01, 0, 0.0001]) {
  const vector = (values) => ({ size: () => values.length, get: (i) => values[i], delete: () => {} });
  const core = {
    getTrainingParams: () => vector(params),
    trainingToleranceText: () => String(params[4]),
  };
  const context = vm.createContext({ console, performance });
  vm.runInContext(`const GlemPage = { Core: null }; const Panels = {
      Array: (v) => { const a = []; for (let i = 0; i < v.size(); ++i) a.push(v.get(i)); v.delete(); return a; } };`, context);
  vm.runInContext(fs.readFileSync(path.join(__dirname, "../site/training.js"), "utf8"), context, { filename: "training.js" });
  vm.runInContext("GlemPage.Core = core;", Object.assign(context, { core }));
  return vm.runInContext("Training", context);
}

test("the time and the pass line read as on the desktop", () => {
  const training = LoadTraining();
  for (const [seconds, text] of [[0, "0,0 с"], [0.44, "0,4 с"], [59.94, "59,9 с"], [60, "1 мин 00 с"], [125.7, "2 мин 05 с"],
    [3600, "60 мин 00 с"]])
    assert.equal(training.Duration(seconds), text, String(seconds));
  assert.equal(training.PassText({ Pass: 0, Steps: 0, Seconds: 0, Defined: false }), "Проход 0 · шагов 0 · 0,0 с · распознано —");
  assert.equal(training.PassText({ Pass: 12, Steps: 1234567, Seconds: 75.2, Defined: true, Recognised: 0.75 }),
    "Проход 12 · шагов 1\u00a0234\u00a0567 · 1 мин 15 с · распознано 75,0 %");
});

test("the stop rule names the tolerance in effect", () => {
  assert.match(LoadTraining().StopRuleText(), /не больше допуска 0\.0001\. /);
});

test("the pass axis labels at most five intervals 1, 2 or 5 times a power of ten apart; decades read 1e-06", () => {
  const training = LoadTraining();
  for (const [passes, interval] of [[0, 1], [1, 1], [5, 1], [6, 2], [10, 2], [11, 5], [25, 5], [26, 10], [1000, 200], [1001, 500]])
    assert.equal(training.PassInterval(passes), interval, String(passes));
  for (const [value, text] of [[1e-6, "1e-06"], [1e-3, "1e-03"], [1, "1e+00"], [10, "1e+01"], [1e-12, "1e-12"]])
    assert.equal(training.DecadeText(value), text);
  for (const [value, below, above] of [[9.67e-5, 1e-5, 1e-4], [1e-4, 1e-4, 1e-4], [0.5, 0.1, 1]]) {
    assert.ok(Math.abs(training.DecadeBelow(value) / below - 1) < 1e-12, `${value} below`);
    assert.ok(Math.abs(training.DecadeAbove(value) / above - 1) < 1e-12, `${value} above`);
  }
});

test("the core's figures are read by name, with the report only after a pass that ended", () => {
  const training = LoadTraining();
  const underWay = training.Figures([1, 1, 0, 1, 4, 800, 1.5, 1]);
  assert.deepEqual({ ...underWay }, { Work: 1, State: 1, Outcome: 0, UnderWay: true, Passes: 4, Steps: 800, Seconds: 1.5, Training: true });
  const ended = training.Figures([2, 3, 3, 0, 5, 1000, 2, 0, 5, 1000, 2, 1, 0.8, 1, 3, 9.67e-5, 200]);
  assert.equal(ended.Outcome, training.Outcomes.LimitReached);
  assert.deepEqual({ ...ended.Report }, { Pass: 5, Steps: 1000, Seconds: 2, Defined: true, Recognised: 0.8, Plotted: true,
    Outcome: 3, Excess: 9.67e-5, PassSteps: 200 });
});

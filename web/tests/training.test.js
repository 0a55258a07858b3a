// The training dialog in Debian's Chromium: "Обучить", "Пауза", "Продолжить", "Шаг", "Стоп" and the pass
// limit as on the desktop, the line after every pass, the logarithmic axis that keeps the curve inside, the
// network after passes run in slices against glem-cli train byte for byte, and the page answering input
// while a 3-1000-6 network trains on 2000 samples; and the strip chart of "Показания датчика" by the same library.
//   node --test web/tests/training.test.js    (after scripts/web.sh build and build/release's glem-cli)
// GLEM_WEB_TRAINING_SCREENSHOT=FILE also saves a picture of the dialog, GLEM_WEB_READINGS_SCREENSHOT=FILE one of
// "Показания датчика" after a jog.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { ServeSite, OpenPage, Menu } = require("./PageSite.js");

const root = path.resolve(__dirname, "../..");
const cli = path.join(root, "build/release/cli/glem-cli");
ServeSite();

// A new network of hidden neurons and a generated set of count samples, through the menus.
async function Prepare(page, hidden, count) {
  await Menu(page, "Файл", "FileNewItem");
  await page.locator("#HiddenCountEdit").fill(String(hidden));
  await page.getByRole("button", { name: "OK" }).click();
  await Menu(page, "Обучение", "N11");
  await page.locator("#ElemCountEdit").fill(String(count));
  await page.getByRole("button", { name: "OK" }).click();
  await page.waitForFunction((n) => GlemPage.Core.sampleCount() === n, count, { timeout: 10000 });
}

async function OpenDialog(page) {
  await Menu(page, "Обучение", "N2");
  await page.waitForSelector("#AutoLearnForm[open]");
}

const text = (page, id) => page.locator("#" + id).textContent();
const passOf = async (page) => Number(/^Проход (\d+)/.exec(await text(page, "PassLabel"))[1]);
async function Enabled(page) {
  const enabled = {};
  for (const id of ["AutoLearnButton", "PauseButton", "ContinueButton", "StepButton", "StopButton"])
    enabled[id] = await page.locator("#" + id).isEnabled();
  return enabled;
}
// Alt and a letter on the focused control, as a Russian keyboard gives it.
const altKey = (page, letter) =>
  page.evaluate((l) => document.activeElement.dispatchEvent(new KeyboardEvent("keydown", { key: l, altKey: true, bubbles: true })), letter);
async function waitForLabel(page, label) {
  try {
    await page.waitForFunction((l) => document.getElementById("AutoLearnLabel").textContent === l, label, { timeout: 20000 });
  } catch (error) {
    throw new Error(`waited for "${label}"; the dialog says "${await text(page, "AutoLearnLabel")}" after "${await text(page, "PassLabel")}"`);
  }
}

test("the dialog's controls: the limit, a step, continue, pause and stop, each said as on the desktop", async () => {
  const { page, context, errors } = await OpenPage();
  await Prepare(page, 5, 200);
  await OpenDialog(page);
  assert.equal(await text(page, "PassLabel"), "Проход 0 · шагов 0 · 0,0 с · распознано —");
  assert.equal(await text(page, "ParamsLabel"), "Гиперболический тангенс · скорость 0,01 · инерция 0 · допуск 0,0001");
  assert.equal(await text(page, "TrainingLegend"), "превышение допуска: 0");
  assert.match(await page.locator("#TrainingChartFrame").getAttribute("title"), /не больше допуска 0\.0001\. /);
  assert.deepEqual(await Enabled(page),
    { AutoLearnButton: true, PauseButton: false, ContinueButton: false, StepButton: true, StopButton: false });
  assert.equal(await page.locator("#PassLimitEdit").inputValue(), "нет");
  assert.equal(await page.getByRole("spinbutton", { name: "Предел проходов:" }).count(), 1);

  // A limit of 3 typed in the field, then Alt+О: the run ends after its third pass and says so.
  await page.locator("#PassLimitEdit").fill("3");
  await altKey(page, "о");
  await waitForLabel(page, "Достигнут предел проходов");
  assert.match(await text(page, "PassLabel"), /^Проход 3 · шагов [\d\u00a0]+ · \d+,\d с · распознано \d+,\d %$/);
  assert.match(await text(page, "TrainingLegend"), /^превышение допуска: \d(\.\d+)?(e[-+]\d\d)?$/);
  assert.equal(await page.evaluate(() => Training.Chart.Values.length), 3);
  assert.deepEqual(await Enabled(page),
    { AutoLearnButton: true, PauseButton: false, ContinueButton: false, StepButton: true, StopButton: false });

  // One pass at once, then paused; Continue goes on with the run the step began, to its limit.
  await altKey(page, "ш");
  await page.waitForFunction(() => /^Проход 4 /.test(document.getElementById("PassLabel").textContent));
  assert.equal(await text(page, "AutoLearnLabel"), "");
  assert.deepEqual(await Enabled(page),
    { AutoLearnButton: true, PauseButton: false, ContinueButton: true, StepButton: true, StopButton: true });
  await page.locator("#ContinueButton").click();
  await waitForLabel(page, "Достигнут предел проходов");
  assert.equal(await passOf(page), 6);

  // No limit: ArrowDown to 0 reads "нет". Pause holds the passes after the one under way.
  await page.locator("#PassLimitEdit").focus();
  for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowDown");
  assert.equal(await page.locator("#PassLimitEdit").inputValue(), "нет");
  await page.locator("#AutoLearnButton").click();
  await page.waitForFunction(() => Number(/^Проход (\d+)/.exec(document.getElementById("PassLabel").textContent)[1]) >= 9);
  await page.locator("#PauseButton").click();
  await page.waitForFunction(() => !document.getElementById("ContinueButton").disabled);
  await page.waitForTimeout(300);
  const paused = await passOf(page);
  const pausedNet = await page.evaluate(() => GlemPage.Core.formatObject(0));
  await page.waitForTimeout(400);
  assert.equal(await passOf(page), paused, "no pass while paused");
  assert.equal(await page.evaluate(() => Training.Chart.Values.length), paused);

  // Stop: said, and the network is the one the last whole pass left.
  await page.locator("#StopButton").click();
  assert.equal(await text(page, "AutoLearnLabel"), "Обучение остановлено");
  assert.equal(await page.evaluate(() => GlemPage.Core.formatObject(0)), pausedNet);
  assert.deepEqual(await Enabled(page),
    { AutoLearnButton: true, PauseButton: false, ContinueButton: false, StepButton: true, StopButton: false });
  if (process.env.GLEM_WEB_TRAINING_SCREENSHOT)
    await page.locator("#AutoLearnForm").screenshot({ path: process.env.GLEM_WEB_TRAINING_SCREENSHOT });
  await page.locator("#TrainingClose").click();
  await page.waitForSelector("#AutoLearnForm", { state: "detached" });
  assert.deepEqual(errors, []);
  await context.close();
});

test("Стоп in the middle of a pass, and closing the dialog in one, keep the network of the last whole pass", async () => {
  const { page, context, errors } = await OpenPage();
  await Prepare(page, 20, 500);
  for (const how of ["StopButton", "TrainingClose"]) {
    await OpenDialog(page);
    await page.evaluate(() => { Training.MaxSamples = 37; });
    await page.locator("#AutoLearnButton").click();
    // Between two passes the network is a whole pass's; once the next one trains, the button is pressed.
    const whole = await page.evaluate((id) => new Promise((resolve) => {
      let network = null, passes = 0;
      const look = () => {
        const now = Training.Now();
        if (!now.UnderWay) {
          network = GlemPage.Core.formatObject(0);
          passes = now.Passes;
        } else if (now.Training && network !== null && GlemPage.Core.formatObject(0) !== network) {
          document.getElementById(id).click();
          resolve({ network, passes });
          return;
        }
        setTimeout(look, 0);
      };
      look();
    }), how);
    if (how === "StopButton") {
      assert.equal(await text(page, "AutoLearnLabel"), "Обучение остановлено");
      await page.locator("#TrainingClose").click();
    }
    await page.waitForSelector("#AutoLearnForm", { state: "detached" });
    const after = await page.evaluate(() => ({ network: GlemPage.Core.formatObject(0), now: Training.Now() }));
    assert.ok(after.network === whole.network, `${how}: the network of pass ${whole.passes}`);
    assert.equal(after.now.Passes, whole.passes, how);
    assert.equal(after.now.UnderWay, false, how);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("a pass that diverges puts the network back, plots nothing and says why, as the desktop does", async () => {
  // A rate this large overflows the weights of the page's 3-1000-6 network in its first pass.
  const { page, context, errors } = await OpenPage({ query: "?rate=1e38" });
  await Menu(page, "Обучение", "N11");
  await page.locator("#ElemCountEdit").fill("50");
  await page.getByRole("button", { name: "OK" }).click();
  await page.waitForFunction(() => GlemPage.Core.sampleCount() === 50);
  const before = await page.evaluate(() => GlemPage.Core.formatObject(0));
  await OpenDialog(page);
  await page.locator("#AutoLearnButton").click();
  const message = page.locator("dialog[open] p");
  await message.waitFor();
  assert.match(await message.textContent(), new RegExp("^Обучение разошлось на проходе 1, шаге \\d+: появилось бесконечное или " +
    "нечисловое значение\\. Сеть возвращена к состоянию до этого прохода\\. Скорость обучения 1e\\+38 может быть " +
    "слишком велика: её меняет «Параметры обучения\\.\\.\\.» в меню «Обучение»\\.$"));
  await page.getByRole("button", { name: "OK" }).click();
  assert.equal(await text(page, "AutoLearnLabel"), "Обучение разошлось");
  assert.match(await text(page, "PassLabel"), /^Проход 1 · шагов \d+ · /);
  assert.equal(await page.evaluate(() => Training.Chart.Values.length), 0);
  assert.equal(await page.evaluate(() => GlemPage.Core.formatObject(0)), before);
  assert.deepEqual(await Enabled(page),
    { AutoLearnButton: true, PauseButton: false, ContinueButton: false, StepButton: true, StopButton: false });
  await page.locator("#TrainingClose").click();
  assert.deepEqual(errors, []);
  await context.close();
});

test("the logarithmic axis spans whole decades around every point, and the green curve stays inside it", async () => {
  const { page, context, errors } = await OpenPage();
  await Prepare(page, 5, 300);
  await OpenDialog(page);
  await page.locator("#PassLimitEdit").fill("12");
  await page.locator("#AutoLearnButton").click();
  await waitForLabel(page, "Достигнут предел проходов");
  const chart = await page.evaluate(() => {
    const plot = Training.Chart.Plot;
    const canvas = plot.ctx.canvas;
    const data = plot.ctx.getImageData(0, 0, canvas.width, canvas.height).data;
    const box = plot.bbox;
    let inside = 0, outside = 0;
    for (let y = 0; y < canvas.height; ++y)
      for (let x = 0; x < canvas.width; ++x) {
        const i = 4 * (y * canvas.width + x);
        if (!(data[i] < 60 && data[i + 1] > 100 && data[i + 2] < 60 && data[i + 3] > 200)) continue;
        const within = x >= box.left - 1 && x <= box.left + box.width + 1 && y >= box.top - 1 && y <= box.top + box.height + 1;
        if (within) ++inside; else ++outside;
      }
    return { values: Training.Chart.Values, min: plot.scales.y.min, max: plot.scales.y.max, distr: plot.scales.y.distr,
      xMax: plot.scales.x.max, decades: plot.axes[1]._values, passes: plot.axes[0]._values, title: plot.axes[0].label, inside, outside };
  });
  assert.equal(chart.distr, 3, "logarithmic");
  assert.equal(chart.values.length, 12);
  // The views that follow every training pass ("Проверка сети"'s curves) saw the dialog's twelve.
  assert.equal(await page.evaluate(() => Evaluation.Passes), 12);
  const positive = chart.values.filter((v) => v > 0);
  assert.ok(positive.length > 0, "the stability test measured an excess");
  for (const value of positive) assert.ok(value >= chart.min && value <= chart.max, `${value} in [${chart.min}, ${chart.max}]`);
  for (const bound of [chart.min, chart.max]) assert.ok(Math.abs(Math.log10(bound) - Math.round(Math.log10(bound))) < 1e-9);
  assert.ok(chart.max / chart.min >= 9.999);
  assert.equal(chart.xMax, 11);
  const decades = [];
  for (let decade = Math.round(Math.log10(chart.min)); decade <= Math.round(Math.log10(chart.max)); ++decade)
    decades.push("1e-" + String(-decade).padStart(2, "0"));
  assert.deepEqual(chart.decades, decades);
  assert.deepEqual(chart.passes, ["0", "5", "10"]);
  assert.equal(chart.title, "Обучение");
  assert.ok(chart.inside > 20, `${chart.inside} green pixels in the plot`);
  assert.equal(chart.outside, 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test("passes run in slices give the network that glem-cli train gives, byte for byte", async () => {
  // A tolerance of 0 is never met, so that only the limit ends the passes.
  const { page, context, errors } = await OpenPage({ query: "?tolerance=0" });
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "glem-training-"));
  const file = (name) => path.join(folder, name);
  const run = (args) => spawnSync(cli, args, { encoding: "latin1" });
  try {
    // The page's own first network, which glem-cli builds alike from the same start of the generator.
    const hidden = await page.evaluate(() => GlemPage.Core.hiddenCount());
    const start = await page.evaluate(() => GlemPage.Core.formatObject(0));
    assert.equal(run(["new", String(hidden), "-o", file("start.img")]).status, 0);
    assert.equal(start, fs.readFileSync(file("start.img"), "latin1"));
    assert.equal(run(["generate", "500", "--seed", "3", "-o", file("set.pat")]).status, 0);
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), Menu(page, "Обучение", "N9")]);
    await chooser.setFiles(file("set.pat"));
    await page.waitForFunction(() => GlemPage.Core.sampleCount() === 500);
    await OpenDialog(page);
    assert.match(await text(page, "ParamsLabel"), / · допуск 0$/);
    // Slices of at most 37 samples: every pass in many parts, the last one short.
    await page.evaluate(() => { Training.MaxSamples = 37; });
    await page.locator("#PassLimitEdit").fill("4");
    await page.locator("#AutoLearnButton").click();
    await waitForLabel(page, "Достигнут предел проходов");
    const trained = await page.evaluate(() => GlemPage.Core.formatObject(0));
    assert.equal(run(["train", file("set.pat"), "--hidden", String(hidden), "--max-passes", "4", "--tolerance", "0",
      "-o", file("cli.img")]).status, 3);
    assert.notEqual(trained, start);
    assert.equal(trained, fs.readFileSync(file("cli.img"), "latin1"), "the page's network is glem-cli's");
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  await page.locator("#TrainingClose").click();
  assert.deepEqual(errors, []);
  await context.close();
});

test("while 3-1000-6 trains on 2000 samples, the page never keeps input waiting long", async () => {
  const { page, context, errors } = await OpenPage();
  await Prepare(page, 1000, 2000);
  await OpenDialog(page);
  await page.locator("#PassLimitEdit").fill("4");
  await page.evaluate(() => {
    window.LongestGap = 0;
    let last = performance.now();
    window.GapTimer = setInterval(() => {
      const now = performance.now();
      window.LongestGap = Math.max(window.LongestGap, now - last);
      last = now;
    }, 20);
  });
  const began = Date.now();
  await page.locator("#AutoLearnButton").click();
  // The warm-up of 6000 steps ends in the fourth pass, which may finish the training.
  await page.waitForFunction(() => /^(Достигнут предел проходов|Обучение завершено)$/.test(document.getElementById("AutoLearnLabel").textContent),
    null, { timeout: 20000 });
  const gap = await page.evaluate(() => { clearInterval(window.GapTimer); return window.LongestGap; });
  console.log(`3-1000-6, 2000 samples, 4 passes in ${Date.now() - began} ms: the longest wait between two events ` +
    `posted every 20 ms was ${gap.toFixed(1)} ms`);
  assert.ok(gap < 100, `the longest wait was ${gap.toFixed(1)} ms`);
  assert.match(await text(page, "PassLabel"), /^Проход 4 · шагов (6\u00a0001|8\u00a0000) · /);
  await page.locator("#TrainingClose").click();
  assert.deepEqual(errors, []);
  await context.close();
});

test("\"Показания датчика\" plots Fx, Fz and My through the same chart library, on the desktop's axes", async () => {
  const { page, context, errors } = await OpenPage({ fastJog: true });
  await Menu(page, "Вид", "ViewReadingsItem");
  // Down until the peg meets the part in a one- or two-point contact (states 5 to 8).
  await page.locator("#DownButton").hover();
  await page.mouse.down();
  await page.waitForFunction(() => GlemPage.Core.pegState() >= 5 && GlemPage.Core.pegState() <= 8, null, { timeout: 15000, polling: 5 });
  await page.mouse.up();
  const strip = await page.evaluate(() => {
    const plot = Readings.Strip;
    const ranges = [0, 1, 2].map((axis) => Panels.Array(GlemPage.Core.mapRange(axis)));
    return { names: plot.series.slice(1).map((s) => s.label), colours: plot.series.slice(1).map((s) => s._stroke || s.stroke()),
      x: [plot.scales.x.min, plot.scales.x.max], y: [plot.scales.y.min, plot.scales.y.max], points: plot.data[0].length,
      last: plot.data[0][plot.data[0].length - 1], low: Math.min(0, ...ranges.map((r) => r[0])), high: Math.max(0, ...ranges.map((r) => r[1])),
      title: document.querySelector("#StripChart .u-title").textContent, axes: plot.axes.map((a) => a.label) };
  });
  assert.deepEqual(strip.names, ["Fx", "Fz", "My"]);
  assert.deepEqual(strip.colours, ["#c00000", "#0060c0", "#008000"]);
  assert.equal(strip.title, "Показания за последние 5 с");
  assert.deepEqual(strip.axes, ["время до последнего показания, с", "о. е."]);
  assert.deepEqual(strip.x, [-5, 0]);
  const margin = (strip.high - strip.low) * 0.05;
  assert.ok(Math.abs(strip.y[0] - (strip.low - margin)) < 1e-9 && Math.abs(strip.y[1] - (strip.high + margin)) < 1e-9, JSON.stringify(strip));
  assert.ok(strip.points > 2, `${strip.points} readings plotted`);
  assert.equal(strip.last, 0);
  if (process.env.GLEM_WEB_READINGS_SCREENSHOT)
    await page.locator("#ReadingsForm").screenshot({ path: process.env.GLEM_WEB_READINGS_SCREENSHOT });
  assert.deepEqual(errors, []);
  await context.close();
});

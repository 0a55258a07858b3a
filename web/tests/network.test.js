// The network's features of the page in Debian's Chromium driven by Playwright: "Параметры обучения..." with
// the library's refusals and the values kept after a reload and in a lesson's link, "Новая многослойная
// сеть..." and a lesson's list of hidden sizes, every view with a deeper network, "Устройство сети" (its
// neurons, maps equal to glem-cli's, a chosen neuron, the reading's outputs during a jog, the page kept
// responsive while the 3-1000-6 view is computed) and "Проверка сети"'s curves per pass and cells that
// select their samples.
//   node --test web/tests/network.test.js    (after cmake --build --preset web and of build/release's glem-cli)
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const { ServeSite, OpenPage, Menu } = require("./PageSite.js");

ServeSite();
const root = path.resolve(__dirname, "../..");
const cli = path.join(root, "build/release/cli/glem-cli");

// The work is written a moment after a change.
const Settle = (page) => page.waitForTimeout(900);
const Params = (page) => page.evaluate(() => Panels.Array(GlemPage.Core.getTrainingParams()));
const Float = (value) => new Float32Array([value])[0];

async function OpenParams(page) {
  await Menu(page, "Обучение", "NetParamsItem");
  await page.waitForSelector("#NetParamsForm[open]");
  return page.locator("#NetParamsForm");
}

async function Fill(dialog, values) {
  for (const [id, value] of Object.entries(values))
    if (id === "ActivationCombo") await dialog.locator("#" + id).selectOption(value);
    else await dialog.locator("#" + id).fill(value);
}

test("the training parameters: the values in effect, the library's refusals, the start-up values, kept after a reload", async () => {
  const { page, context, errors } = await OpenPage();
  let dialog = await OpenParams(page);
  assert.equal(await dialog.locator("#ActivationCombo").inputValue(), "1");
  assert.equal(await dialog.locator("#FormulaLabel").textContent(), "y = tanh(s)");
  assert.equal(await dialog.locator("#LearningRateEdit").inputValue(), "0,01");
  assert.equal(await dialog.locator("#MomentumEdit").inputValue(), "0");
  assert.equal(await dialog.locator("#GainEdit").inputValue(), "2");
  assert.equal(await dialog.locator("#ToleranceEdit").inputValue(), "0,0001");
  assert.ok(await dialog.locator("#GainEdit").isDisabled(), "the gain is only for the logistic kind");
  const before = await Params(page);
  // Each refusal keeps the dialog open with its reason and changes nothing.
  const refusals = [
    [{ LearningRateEdit: "-1" }, "Скорость обучения не может быть отрицательной"],
    [{ LearningRateEdit: "abc" }, "Скорость обучения: «abc» — не число; введите, например, 0,01"],
    [{ LearningRateEdit: "" }, "Скорость обучения: «» — не число; введите, например, 0,01"],
    [{ LearningRateEdit: "0,01", MomentumEdit: "1" }, "Инерция должна быть не меньше 0 и меньше 1"],
    [{ MomentumEdit: "1e40" }, "Инерция: «1e40» — не число; введите, например, 0,9"],
    [{ MomentumEdit: "0", ToleranceEdit: "-0,1" }, "Допуск не может быть отрицательным"],
    [{ ToleranceEdit: "0,0001", ActivationCombo: "0", GainEdit: "0" }, "Крутизна должна быть больше 0"],
  ];
  for (const [values, reason] of refusals) {
    await Fill(dialog, values);
    await dialog.locator("#OkButton").click();
    assert.equal(await dialog.locator("#ReasonLabel").textContent(), reason, JSON.stringify(values));
    assert.ok(await dialog.locator("[open]").count() === 0 && (await page.locator("#NetParamsForm[open]").count()) === 1);
    assert.deepEqual(await Params(page), before);
  }
  assert.equal(await dialog.locator("#FormulaLabel").textContent(), "y = 1/(e^(−g·s)+1) − 0,5");
  // The start-up values come back into the entries; Cancel keeps what is in effect.
  await dialog.locator("#StartupButton").click();
  assert.equal(await dialog.locator("#ActivationCombo").inputValue(), "1");
  assert.equal(await dialog.locator("#ReasonLabel").textContent(), "");
  await Fill(dialog, { LearningRateEdit: "0,5" });
  await dialog.locator("#CancelButton").click();
  assert.deepEqual(await Params(page), before);

  dialog = await OpenParams(page);
  await Fill(dialog, { ActivationCombo: "0", GainEdit: "1,5", LearningRateEdit: "0.05", MomentumEdit: "0,9", ToleranceEdit: "1e-3" });
  await dialog.locator("#LearningRateEdit").press("Enter");
  await page.waitForSelector("#NetParamsForm", { state: "detached" });
  const taken = [0, Float(1.5), Float(0.05), Float(0.9), Float(0.001)];
  assert.deepEqual(await Params(page), taken);
  const link = await page.evaluate(() => Lesson.Copy());
  assert.match(link, /&activation=0&gain=1\.5&rate=0\.05&momentum=0\.9&tolerance=0\.001&/);

  await Settle(page);
  await page.reload();
  await page.waitForSelector("body[data-ready=true]");
  assert.deepEqual(await Params(page), taken);
  dialog = await OpenParams(page);
  assert.equal(await dialog.locator("#LearningRateEdit").inputValue(), "0,05");
  assert.equal(await dialog.locator("#ToleranceEdit").inputValue(), "0,001");
  assert.ok(!(await dialog.locator("#GainEdit").isDisabled()));
  await dialog.press("Escape");
  assert.deepEqual(errors, []);
  await context.close();
});

test("a network of several hidden layers from the menu and from a lesson's link, the list read by the core", async () => {
  const { page, context, errors } = await OpenPage();
  const sizes = () => page.evaluate(() => GlemPage.Core.hiddenSizesText());
  await Menu(page, "Файл", "FileNewDeepItem");
  const edit = page.locator("#HiddenSizesEdit");
  assert.equal(await edit.inputValue(), "8,8");
  await edit.fill("8,,8");
  await edit.press("Enter");
  const message = page.locator("dialog[open] p");
  assert.equal(await message.textContent(), "Введите от 1 до 16 целых чисел больше 0 через запятую, например 8,8.");
  await page.keyboard.press("Escape");
  assert.equal(await sizes(), "1000");
  await Menu(page, "Файл", "FileNewDeepItem");
  await page.locator("#HiddenSizesEdit").fill(" 7, 5 ,4");
  await page.locator("#HiddenSizesEdit").press("Enter");
  await page.waitForFunction(() => GlemPage.Core.hiddenSizesText() === "7,5,4");
  assert.equal(await page.evaluate(() => GlemPage.Core.netShapeText("")), "3-7-5-4-6");
  const link = await page.evaluate(() => Lesson.Copy());
  assert.match(link, /[?&]hidden=7,5,4&/);
  await Settle(page);
  await context.close();

  // A trained network is asked about before a lesson's list replaces it; "Нет" goes on without saving.
  const trained = await OpenPage();
  await trained.page.evaluate(() => { GlemPage.Core.generate(50); GlemPage.Core.learnPass(); Storage.Changed(); });
  await Settle(trained.page);
  await trained.page.goto(trained.page.url().split("?")[0] + "?hidden=6,4");
  await trained.page.waitForSelector("body[data-ready=true]");
  const question = trained.page.locator("dialog[open] p");
  assert.equal(await question.textContent(), "Сохранить нейросеть?");
  assert.equal(await trained.page.evaluate(() => GlemPage.Core.hiddenSizesText()), "1000");
  await trained.page.locator("dialog[open] button[data-answer=no]").click();
  await trained.page.waitForFunction(() => GlemPage.Core.hiddenSizesText() === "6,4");
  await trained.context.close();

  // The link's list, and its refusals named.
  for (const [query, expected] of [["?hidden=8,8", "8,8"], ["?hidden=12", "12"], ["?hidden=8,0", "1000"], ["?hidden=8,,8", "1000"],
    ["?hidden=" + Array(17).fill(2).join(","), "1000"], ["?hidden=2,1000001", "1000"]]) {
    const opened = await OpenPage({ query });
    assert.equal(await opened.page.evaluate(() => GlemPage.Core.hiddenSizesText()), expected, query);
    if (expected === "1000") assert.ok((await opened.page.locator("dialog[open] p").textContent()).includes(query.slice(1)), query);
    await opened.context.close();
  }
  assert.deepEqual(errors, []);
});

test("every view follows a 3-8-8-6 network: training, the check, the map, the readings, the network drawn and a reload", async () => {
  const { page, context, errors } = await OpenPage({ query: "?hidden=8,8", fastJog: true });
  await page.evaluate(() => GlemPage.Core.generate(300));
  await Menu(page, "Вид", "ViewEvaluationItem");
  await Menu(page, "Вид", "ViewMapItem");
  await Menu(page, "Вид", "ViewNetworkItem");
  // A hold long enough for recognitions: the six outputs of the last layer.
  const down = await page.locator("#DownButton").boundingBox();
  await page.mouse.move(down.x + down.width / 2, down.y + down.height / 2);
  await page.mouse.down();
  await page.waitForFunction(() => Readings.Last !== undefined);
  await page.mouse.up();
  assert.equal(await page.evaluate(() => Readings.Last.Outputs.length), 6);
  // The passes as the training dialog makes them, the views and the stored work following.
  await page.evaluate(() => { for (let i = 0; i < 3; ++i) GlemPage.Core.learnPass(); Evaluation.Refresh(); DecisionMap.Refresh(); Storage.Changed(); });
  await page.waitForFunction(() => document.querySelector("#NetView").dataset.drawn && document.querySelector("#MapCanvas").dataset.drawn);
  assert.match(await page.locator("#AccuracyLabel").textContent(), /^Верно распознано: \d+\.\d % \(\d+ из 300\)$/);
  assert.equal(await page.locator("#ProgressChart").getAttribute("data-points"), "3,0");
  assert.equal(await page.locator("#NetStatusLabel").textContent(), "Сеть 3-8-8-6; карты 32 × 32 точек");
  const layers = await page.evaluate(() => NetworkView.Picture.Layers.map((layer) => [layer.Layer, layer.NeuronCount, layer.Neurons.length, layer.Weights.length]));
  assert.deepEqual(layers, [[0, 3, 3, 0], [1, 8, 8, 24], [2, 8, 8, 64], [3, 6, 6, 48]]);
  await Settle(page);
  const saved = await page.evaluate(() => GlemPage.Core.formatObject(0));
  await page.reload();
  await page.waitForSelector("body[data-ready=true]");
  assert.equal(await page.evaluate(() => GlemPage.Core.hiddenSizesText()), "8,8");
  assert.equal(await page.evaluate(() => GlemPage.Core.formatObject(0)), saved);
  assert.deepEqual(errors, []);
  await context.close();
});

// A CSV of glem-cli's map as rows of numbers, the header row and each row's first value left out.
function CsvValues(text) {
  return text.trim().split(/\r?\n/).slice(1).map((line) => line.split(",").slice(1).map(Number));
}

test("Устройство сети: the core's neurons and weights, maps equal to glem-cli's, a chosen neuron, a jog's outputs", async () => {
  const { page, context, errors } = await OpenPage({ fastJog: true });
  // The network as its file holds it, so that glem-cli maps the same weights.
  await page.evaluate(() => {
    const core = GlemPage.Core;
    core.newNet(4);
    core.saveFile(0, "/files/view.img");
    core.openFile(0, "/files/view.img");
  });
  await Menu(page, "Вид", "ViewNetworkItem");
  await page.waitForFunction(() => document.querySelector("#NetView").dataset.drawn);
  const picture = await page.evaluate(() => {
    const plane = NetworkView.Plane();
    const spreads = Panels.Array(GlemPage.Core.getSpreads());
    const core = GlemPage.Core;
    return { Fixed: Math.fround(plane.Fixed).toPrecision(9), Spreads: spreads, Net: Array.from(core.FS.readFile("/files/view.img")),
      Size: NetworkView.Picture.Size, Layers: NetworkView.Picture.Layers, Maps: NetworkView.Picture.Maps.map((l) => l.map((m) => Array.from(m))) };
  });
  assert.equal(picture.Size, 32);
  assert.deepEqual(picture.Layers.map((layer) => layer.Neurons), [[0, 1, 2], [0, 1, 2, 3], [0, 1, 2, 3, 4, 5]]);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "glem-netview-"));
  try {
    const net = path.join(folder, "view.img");
    fs.writeFileSync(net, Buffer.from(picture.Net));
    // The weights drawn are the file's: the first hidden neuron's weight from Fz.
    for (const [layer, index] of [[1, 0], [1, 3], [2, 5]]) {
      const run = spawnSync(cli, ["map", net, "--neuron", `${layer}:${index}`, "--size", "32", "--x", "fx", "--y", "fz",
        "--at", "my=" + picture.Fixed, "--errors", picture.Spreads.join(","), "-o", "-"], { encoding: "utf8" });
      assert.equal(run.status, 0, run.stderr);
      const rows = CsvValues(run.stdout);
      assert.equal(rows.length, 32);
      const map = picture.Maps[layer][index];
      for (let row = 0; row < 32; ++row)
        for (let column = 0; column < 32; ++column)
          assert.equal(map[row * 32 + column], Float(rows[row][column]), `${layer}:${index} at ${column},${row}`);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  // The pixels: a positive and a negative weight as blue and orange lines, a hidden neuron's map inside its square.
  const pixels = await page.evaluate(() => {
    const canvas = document.querySelector("#NetView");
    const layout = NetworkView.Layout(NetworkView.Picture, canvas.width, canvas.height);
    const context = canvas.getContext("2d");
    const at = (x, y) => Array.from(context.getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3));
    const weights = NetworkView.Picture.Layers[2].Weights;
    const line = (sign) => {
      const [from, to] = weights.filter((w) => Math.sign(w[2]) === sign).sort((a, b) => Math.abs(b[2]) - Math.abs(a[2]))[0];
      const [x1, y1] = layout.Centre(1, from), [x2, y2] = layout.Centre(2, to);
      const side = layout.Side;
      // Just outside the first square, along the line.
      const t = (side * 0.75) / Math.hypot(x2 - x1, y2 - y1);
      return at(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    };
    const [x, y, side] = layout.Box(1, 0);
    return { Positive: line(1), Negative: line(-1), Inside: at(x + side / 2, y + side / 2), Frame: at(x, y + side / 2) };
  });
  const near = (rgb, expected) => rgb.every((c, i) => Math.abs(c - expected[i]) <= 40);
  // A thin line is blended with the white beneath it: its hue tells the sign.
  const [pr, pg, pb] = pixels.Positive, [nr, ng, nb] = pixels.Negative;
  assert.ok(pb - pr > 60 && pr + pg + pb < 650, "a positive weight in blue: " + pixels.Positive);
  assert.ok(nr - nb > 40 && nr + ng + nb < 680, "a negative weight in orange: " + pixels.Negative);
  assert.ok(near(pixels.Frame, [0x40, 0x40, 0x40]), "a neuron's frame: " + pixels.Frame);
  assert.ok(!near(pixels.Inside, [0xee, 0xee, 0xee]), "a map inside the square: " + pixels.Inside);

  // A click on a hidden neuron shows its name, its weights and its large map; the arrow keys walk on.
  const box = await page.evaluate(() => {
    const canvas = document.querySelector("#NetView");
    const [x, y, side] = NetworkView.Layout(NetworkView.Picture, canvas.width, canvas.height).Box(1, 2);
    const bounds = canvas.getBoundingClientRect();
    return [bounds.left + (x + side / 2) * bounds.width / canvas.width, bounds.top + (y + side / 2) * bounds.height / canvas.height];
  });
  await page.mouse.click(box[0], box[1]);
  await page.waitForFunction(() => document.querySelector("#ChosenMap").dataset.drawn);
  assert.equal(await page.locator("#ChosenLabel").textContent(), "нейрон 2 слоя 1");
  const weights = (await page.locator("#WeightsText").textContent()).split("\n");
  assert.deepEqual(weights.filter((line) => !line.startsWith("  ")), ["Входные веса:", "Выходные веса:"]);
  assert.equal(weights.filter((line) => /^ {2}от вход (Fx|Fz|My): -?\d+\.\d{6}$/.test(line)).length, 3);
  assert.equal(weights.filter((line) => /^ {2}к выход \d: -?\d+\.\d{6}$/.test(line)).length, 6);
  await page.locator("#NetView").press("ArrowRight");
  assert.equal(await page.locator("#ChosenLabel").textContent(), "выход 2");

  // While a jog button is held the drawn neurons carry the reading's outputs; released, they go.
  const down = await page.locator("#DownButton").boundingBox();
  await page.mouse.move(down.x + down.width / 2, down.y + down.height / 2);
  await page.mouse.down();
  await page.waitForFunction(() => NetworkView.Activations !== null);
  const held = await page.evaluate(() => NetworkView.Activations.map((layer) => layer.length));
  await page.mouse.up();
  assert.deepEqual(held, [3, 4, 6]);
  assert.equal(await page.evaluate(() => NetworkView.Activations), null);

  // A pass and a change of the parameters draw the picture anew.
  for (const change of ["GlemPage.Core.generate(50); GlemPage.Core.learnPass()", "GlemPage.Core.setTrainingParams(3, 2, 0.01, 0, 0.0001)"]) {
    const drawn = await page.locator("#NetView").getAttribute("data-drawn");
    await page.evaluate(change);
    await page.waitForFunction((old) => document.querySelector("#NetView").dataset.drawn > old, drawn);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("the 3-1000-6 view shows 32 of the 1000 hidden neurons and never holds the page long", async () => {
  const { page, context, errors } = await OpenPage();
  await Menu(page, "Вид", "ViewNetworkItem");
  await page.waitForFunction(() => document.querySelector("#NetView").dataset.drawn);
  // The longest task the page ran meanwhile: the browser reports each of more than 50 ms.
  const gaps = await page.evaluate(async () => {
    const tasks = [];
    const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries().map((entry) => entry.duration)));
    observer.observe({ type: "longtask" });
    const started = performance.now();
    // The small maps, then an output neuron's large one, which takes a forward pass of all 1000 neurons per point.
    NetworkView.ChooseNeuron(2, 0);
    await NetworkView.Refresh();
    const whole = performance.now() - started;
    await new Promise((resolve) => setTimeout(resolve, 50));
    observer.disconnect();
    return { Longest: Math.max(0, ...tasks), Whole: whole, Drawn: document.querySelector("#ChosenMap").dataset.drawn !== undefined };
  });
  console.log(`3-1000-6 network view with an output neuron's large map: ${Math.round(gaps.Whole)} ms in all, ` +
    (gaps.Longest ? `longest task ${Math.round(gaps.Longest)} ms` : "no task over 50 ms"));
  assert.ok(gaps.Drawn, "the large map is drawn");
  assert.ok(gaps.Longest < 100, `a task of ${gaps.Longest} ms`);
  // While a new picture is computed, the finished one stays on display rather than grey squares.
  const kept = await page.evaluate(async () => {
    const shown = NetworkView.Picture;
    // One row a slice, so that the maps surely take more than one.
    const sliceMs = NetworkView.SliceMs;
    NetworkView.SliceMs = 0;
    const refreshed = NetworkView.Refresh();
    NetworkView.SliceMs = sliceMs;
    const during = NetworkView.Picture === shown && shown.Ready && NetworkView.Next !== null;
    await refreshed;
    return { During: during, After: NetworkView.Picture !== shown && NetworkView.Picture.Ready && NetworkView.Next === null };
  });
  assert.deepEqual(kept, { During: true, After: true });
  const layer = await page.evaluate(() => NetworkView.Picture.Layers[1]);
  assert.equal(layer.NeuronCount, 1000);
  assert.equal(layer.Neurons.length, 32);
  const strongest = await page.evaluate(() => {
    const selected = NetworkView.Picture.Layers[1].Neurons;
    const outgoing = NetworkView.Picture.Layers[2].Weights;
    return selected.length === 32 && outgoing.length === 32 * 6;
  });
  assert.ok(strongest);
  assert.deepEqual(errors, []);
  await context.close();
});

test("Проверка сети: a curve point per pass, started again by a new network; a cell selects its samples", async () => {
  const { page, context, errors } = await OpenPage();
  await page.evaluate(() => { GlemPage.Core.generate(400); GlemPage.Core.newNet(5); });
  await Menu(page, "Вид", "ViewEvaluationItem");
  // The passes as the training dialog makes them, the panel's numbers read anew after them.
  await page.evaluate(() => { for (let i = 0; i < 4; ++i) GlemPage.Core.learnPass(); Evaluation.Refresh(); });
  assert.equal(await page.locator("#ProgressChart").getAttribute("data-points"), "4,0");
  const curve = await page.evaluate(() => Evaluation.TrainingCurve);
  assert.deepEqual(curve.map(([pass]) => pass), [1, 2, 3, 4]);
  assert.ok(curve.every(([, percent]) => percent >= 0 && percent <= 100));
  // The last point is the share the panel shows.
  const shown = await page.locator("#AccuracyLabel").textContent();
  assert.ok(shown.startsWith(`Верно распознано: ${curve[3][1].toFixed(1)} %`), shown);

  // The largest off-diagonal cell, or the diagonal one when there is none.
  const cell = await page.evaluate(() => {
    let best = null;
    for (let label = 0; label < 5; ++label)
      for (let answer = 0; answer < 5; ++answer) {
        const count = Number(document.querySelector(`button.cell[data-label="${label}"][data-answer="${answer}"]`).textContent);
        const score = count + (label === answer ? -1e6 : 0);
        if (count > 0 && (!best || score > best.Score)) best = { Label: label, Answer: answer, Count: count, Score: score };
      }
    return best;
  });
  await page.locator(`button.cell[data-label="${cell.Label}"][data-answer="${cell.Answer}"]`).click();
  await page.waitForSelector("#SampleSetForm");
  assert.equal(await page.locator("#FilterBox").inputValue(), String(cell.Label));
  assert.equal(await page.locator("#SampleTable tr[aria-selected=true]").count(), cell.Count);
  const picked = await page.evaluate(() => [...SampleSetForm.Selected]);
  const expected = await page.evaluate(({ Label, Answer }) => {
    const samples = Panels.Array(GlemPage.Core.patternSamples());
    const answers = Panels.Array(GlemPage.Core.sampleAnswers());
    return answers.map((a, i) => (samples[4 * i] === Label && a === Answer ? i : -1)).filter((i) => i >= 0);
  }, cell);
  assert.deepEqual(picked.sort((a, b) => a - b), expected);
  assert.ok(await page.locator("#DecisionMapForm").isVisible());
  // The map marks each of them.
  await page.waitForFunction((count) => {
    const marks = document.querySelector("#MapMarksCanvas");
    return marks && marks.dataset.marks === String(count);
  }, cell.Count);

  // Keyboard: a cell is a button in the tab order.
  await page.locator(`button.cell[data-label="${cell.Label}"][data-answer="${cell.Label}"]`).focus();
  await page.keyboard.press("Enter");
  assert.equal(await page.locator("#SampleTable tr[aria-selected=true]").count(),
    Number(await page.locator(`button.cell[data-label="${cell.Label}"][data-answer="${cell.Label}"]`).textContent()));

  // A check set read from a file gets its own curve; the cells of its matrix select nothing.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "glem-netcheck-"));
  try {
    const check = path.join(folder, "check.pat");
    const made = spawnSync(cli, ["generate", "150", "-o", check], { encoding: "utf8" });
    assert.equal(made.status, 0, made.stderr);
    const chooser = page.waitForEvent("filechooser");
    await page.locator("#OpenCheckSetButton").click();
    await (await chooser).setFiles(check);
    await page.waitForFunction(() => GlemPage.Core.checkSetCount() === 150);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  await page.evaluate(() => { GlemPage.Core.learnPass(); Evaluation.Refresh(); });
  assert.equal(await page.locator("#ProgressChart").getAttribute("data-points"), "5,1");
  const checkShown = await page.locator("#AccuracyLabel").textContent();
  const checkPoint = await page.evaluate(() => Evaluation.CheckCurve[0]);
  assert.equal(checkPoint[0], 5);
  assert.ok(checkShown.startsWith(`Верно распознано: ${checkPoint[1].toFixed(1)} %`), checkShown);
  // Another check set starts its curve again.
  await page.evaluate(() => { GlemPage.Core.FS.writeFile("/files/again.pat", GlemPage.Core.FS.readFile(GlemPage.Folder + "/check-check.pat")); GlemPage.Core.openCheckSet("/files/again.pat"); });
  assert.equal(await page.locator("#ProgressChart").getAttribute("data-points"), "5,0");
  const selectedBefore = await page.evaluate(() => [...SampleSetForm.Selected]);
  await page.locator(`button.cell[data-label="${cell.Label}"][data-answer="${cell.Answer}"]`).click();
  assert.deepEqual(await page.evaluate(() => [...SampleSetForm.Selected]), selectedBefore);

  await page.evaluate(() => GlemPage.Core.newNet(3));
  assert.equal(await page.locator("#ProgressChart").getAttribute("data-points"), "0,0");
  assert.deepEqual(errors, []);
  await context.close();
});

test("Проверка сети: a large set's curve point is classified in slices, and a later pass starts the work over", async () => {
  const { page, context, errors } = await OpenPage();
  await page.evaluate(() => GlemPage.Core.generate(20000));
  await Menu(page, "Вид", "ViewEvaluationItem");
  const result = await page.evaluate(async () => {
    const core = GlemPage.Core;
    core.learnPass();
    const first = Evaluation.TrainingPass();
    core.learnPass();
    const second = Evaluation.TrainingPass();
    const sliced = Evaluation.TrainingCurve.length === 0;
    const done = [await first, await second];
    const whole = Panels.Array(core.evaluateSet(false));
    return { Sliced: sliced, Done: done, Curve: Evaluation.TrainingCurve, Whole: 100 * whole[2] / whole[1] };
  });
  assert.ok(result.Sliced, "the point came before the page's turn");
  assert.deepEqual(result.Done, [false, true]);
  // Each learnPass adds a pass of its own besides the two called here.
  assert.deepEqual(result.Curve.map(([pass]) => pass), [4]);
  assert.equal(result.Curve[0][1], result.Whole);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a 3-8-8-6 network made from the menu has the bytes of glem-cli's new 8,8 from the same random state", async () => {
  const { page, context, errors } = await OpenPage();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "glem-deepnet-"));
  try {
    const file = path.join(folder, "deep.img");
    const made = spawnSync(cli, ["new", "8,8", "-o", file], { encoding: "utf8" });
    assert.equal(made.status, 0, made.stderr);
    // glem-cli starts every command at the random state 1.
    assert.ok(await page.evaluate(() => GlemPage.Core.setRandomStateForTest("1")));
    await Menu(page, "Файл", "FileNewDeepItem");
    await page.locator("#HiddenSizesEdit").fill("8,8");
    await page.locator("#HiddenSizesEdit").press("Enter");
    await page.waitForFunction(() => GlemPage.Core.hiddenSizesText() === "8,8");
    const bytes = await page.evaluate(() => {
      GlemPage.Core.saveFile(0, "/files/deep.img");
      return Array.from(GlemPage.Core.FS.readFile("/files/deep.img"));
    });
    assert.ok(Buffer.from(bytes).equals(fs.readFileSync(file)), "the page saved other bytes than glem-cli new 8,8");
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  assert.deepEqual(errors, []);
  await context.close();
});

// How long the page holds the browser in its everyday actions with a large network and large sets, in Debian's
// Chromium driven by Playwright: a 3-1000-6 network and sets of 100,000 samples, each action in turn, the
// longest task the browser reports for it (PerformanceObserver "longtask", which reports every task over
// 50 ms) printed as a table. The sliced actions must stay under a generous bound, so that a busy machine
// does not fail the check; the table is the figure. The sliced "Проверка сети" shows glem-cli's matrix.
//   node --test web/tests/slices.test.js    (after cmake --build --preset web and of build/release's glem-cli)
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { ServeSite, OpenPage, Menu, OpenThroughMenu } = require("./PageSite.js");

ServeSite();

const root = path.resolve(__dirname, "../..");
const cli = path.join(root, "build/release/cli/glem-cli");
// The longest task a sliced action may hold the page for here; the aim is 50 ms, the bound leaves room for a
// machine shared by other builds.
const SlicedBound = 150;

// Keeps the duration of every long task from the start of each document, before the page's own scripts.
function WatchLongTasks() {
  window.LongTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.LongTasks.push(entry.duration);
  }).observe({ type: "longtask", buffered: true });
}

// The files of the actions, from glem-cli: sets of 100,000 samples with spreads of 20 % (a check set of
// another random state), and a 3-1000-6 network trained on the first, whose answers differ within a class.
function MakeFiles(folder) {
  const file = (name) => path.join(folder, name);
  execFileSync(cli, ["generate", "100000", "--errors", "20,20,20", "-o", file("train.pat")]);
  execFileSync(cli, ["generate", "100000", "--errors", "20,20,20", "--seed", "2", "-o", file("check.pat")]);
  execFileSync(cli, ["train", file("train.pat"), "--hidden", "1000", "--max-passes", "3", "-o", file("net.img")], { stdio: "pipe" });
  const matrix = (set) => JSON.parse(execFileSync(cli, ["evaluate", file("net.img"), file(set), "--json"])).confusion;
  return { file, trainMatrix: matrix("train.pat"), checkMatrix: matrix("check.pat") };
}

async function SaveThroughMenu(page, menu, item, name) {
  await Menu(page, menu, item);
  await page.locator("#FileNameEdit").fill(name);
  const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Сохранить" }).click()]);
  return fs.readFileSync(await download.path());
}

// "Проверка сети" with the whole shown set counted: its matrix, row by row.
async function ShownMatrix(page) {
  await page.waitForFunction(() => /^Верно распознано/.test(document.getElementById("AccuracyLabel").textContent),
    null, { timeout: 20000 });
  const cells = (await page.locator("#ConfusionTable td").allTextContents()).map(Number);
  return [0, 1, 2, 3, 4].map((row) => cells.slice(5 * row, 5 * row + 5));
}

test("with a 3-1000-6 network and sets of 100,000 samples no everyday action holds the page long", async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "glem-slices-"));
  const { page, context, errors } = await OpenPage({ init: WatchLongTasks });
  const rows = [];
  // Runs one action, waits until its work is done (settled) and the page has been quiet a moment, and notes
  // the longest task since the action began; bounded: held to the bound. The start after a reload is not:
  // it reads the stored files once.
  const action = async (name, bounded, run, settled) => {
    await page.evaluate(() => { window.LongTasks.length = 0; });
    await run();
    if (settled) await settled();
    await page.waitForTimeout(300);
    const longest = await page.evaluate(() => Math.max(0, ...window.LongTasks));
    rows.push({ action: name, bounded, longest });
  };
  try {
    const { file, trainMatrix, checkMatrix } = MakeFiles(folder);
    await action("открыть сеть 3-1000-6 из файла", true, () => OpenThroughMenu(page, "Файл", "FileOpenItem", file("net.img")),
      () => page.waitForFunction(() => GlemPage.Core.fileName(0).endsWith("/net.img"), null, { timeout: 10000 }));
    await action("открыть выборку из 100 000 примеров", true, () => OpenThroughMenu(page, "Обучение", "N9", file("train.pat")),
      () => page.waitForFunction(() => GlemPage.Core.sampleCount() === 100000, null, { timeout: 20000 }));
    await action("открыть «Проверка сети»", true, () => Menu(page, "Вид", "ViewEvaluationItem"), () => ShownMatrix(page));
    assert.deepEqual(await ShownMatrix(page), trainMatrix, "the training set's matrix is glem-cli's");
    await action("открыть проверочную выборку из файла", true, async () => {
      const chooser = page.waitForEvent("filechooser");
      await page.locator("#OpenCheckSetButton").click();
      await (await chooser).setFiles(file("check.pat"));
    }, async () => {
      await page.waitForFunction(() => document.getElementById("CheckSetButton").checked, null, { timeout: 20000 });
      await ShownMatrix(page);
    });
    assert.deepEqual(await ShownMatrix(page), checkMatrix, "the check set's matrix is glem-cli's");
    await action("переключить на обучающую выборку", true, () => page.locator("#TrainingSetButton").check(), () => ShownMatrix(page));
    assert.deepEqual(await ShownMatrix(page), trainMatrix);
    await action("переключить на проверочную выборку", true, () => page.locator("#CheckSetButton").check(), () => ShownMatrix(page));
    assert.deepEqual(await ShownMatrix(page), checkMatrix);
    await page.locator("#TrainingSetButton").check();
    await ShownMatrix(page);

    await action("сохранить выборку", true, () => SaveThroughMenu(page, "Обучение", "N12", "saved.pat"));
    await action("сохранить сеть", true, () => SaveThroughMenu(page, "Файл", "FileSaveAsItem", "saved.img"));
    await action("генерировать выборку из 100 000 примеров", true, async () => {
      await Menu(page, "Обучение", "N11");
      await page.locator("#ElemCountEdit").fill("100000");
      await page.getByRole("button", { name: "OK" }).click();
    }, async () => {
      await page.waitForFunction(() => GlemPage.Core.fileName(1) === "", null, { timeout: 20000 });
      await ShownMatrix(page);
    });

    const panel = page.getByRole("region", { name: "Выборка" });
    await action("открыть «Выборка»", true, () => Menu(page, "Вид", "ViewSamplesItem"),
      () => panel.locator("#SampleTable tbody tr").first().waitFor());
    // Only the rows shown are classified, each with the answer of the whole set classified at once.
    const answersOfRows = () => page.evaluate(async () => {
      await SampleSetForm.RowsDone;
      const whole = Panels.Array(GlemPage.Core.sampleAnswers());
      const rows = [...document.querySelectorAll("#SampleTable tbody tr")];
      return { rows: rows.length, differ: rows.filter((row) => !row.lastElementChild.textContent.endsWith(
        GlemPage.Core.className(whole[Number(row.dataset.place)]))).length };
    });
    assert.deepEqual(await answersOfRows(), { rows: 2000, differ: 0 });
    await action("прокрутить «Выборка»", true, async () => {
      await panel.locator(".sample-rows").hover();
      for (let k = 0; k < 10; ++k) await page.mouse.wheel(0, 2000);
    });
    await action("показать один класс в «Выборка»", true, () => panel.locator("#FilterBox").selectOption("1"),
      () => ShownMatrix(page));
    assert.deepEqual(await answersOfRows(), { rows: 2000, differ: 0 });
    await panel.locator("#FilterBox").selectOption("-1");
    await action("изменить метку примера", true, async () => {
      await panel.locator("#SampleTable tbody tr").nth(0).click();
      await panel.locator("#LabelBox").selectOption("4");
      await panel.locator("#RelabelButton").click();
    }, () => ShownMatrix(page));
    await action("отменить изменение выборки", true, async () => {
      await page.evaluate(() => document.activeElement.blur());
      await page.keyboard.press("Control+z");
    }, () => ShownMatrix(page));
    await action("изменить точность датчика", true, async () => {
      await Menu(page, "Настройки", "N5");
      await page.locator("#MyEdit").fill("25");
      await page.getByRole("button", { name: "OK" }).click();
    }, () => page.waitForFunction(() => GlemPage.Core.formatObject(2).endsWith("+My Mistake 25"), null, { timeout: 5000 }));

    await page.waitForTimeout(1000); // the store's write after the last change
    await action("перезагрузить страницу с сохранённой работой", false, async () => {
      await page.reload();
      await page.waitForSelector("body[data-ready=true]", { timeout: 20000 });
    }, () => page.waitForFunction(() => GlemPage.Core.sampleCount() === 100000, null, { timeout: 20000 }));

    console.log(["action | held to the bound | longest task, ms", ...rows.map((row) =>
      `${row.action} | ${row.bounded ? "yes" : "no"} | ${row.longest ? Math.round(row.longest) : "< 50"}`)].join("\n"));
    for (const row of rows.filter((r) => r.bounded))
      assert.ok(row.longest < SlicedBound, `${row.action}: a task of ${Math.round(row.longest)} ms`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

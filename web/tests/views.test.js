// The page's storage and where the browser falls short, in Debian's Chromium driven by Playwright: the
// unsaved-change marks come back after a reload and in a new tab, settings saved as "global.cfg" are read
// at start-up, storage that is refused (a private window) is named while the page works on, and a browser
// without WebAssembly SIMD gets its message instead of the program; the decision map's time is printed.
//   node --test web/tests/    (after cmake --build --preset web)
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { ServeSite, OpenPage, Menu, state } = require("./PageSite.js");

ServeSite();
const LeftOnePoint = 5, RightOnePoint = 6, LeftTwoPoint = 7, RightTwoPoint = 8;

async function Hold(page, id, done, milliseconds) {
  const box = await page.locator("#" + id).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  const end = Date.now() + milliseconds;
  let reached = false;
  while (Date.now() < end && !(reached = done(await page.evaluate(() => GlemPage.Core.pegState()))))
    await page.waitForTimeout(5);
  await page.mouse.up();
  return reached;
}

// Down onto the chamfer into one-point contact, a turn with ">" that frees the peg, down again into two-point.
async function IntoTwoPoint(page) {
  assert.ok(await Hold(page, "DownButton", (s) => s === LeftOnePoint || s === RightOnePoint, 15000), "no one-point contact");
  await Hold(page, "AntiClockWiseButton", () => false, 150);
  assert.ok(await Hold(page, "DownButton", (s) => s === LeftTwoPoint || s === RightTwoPoint, 15000), "no two-point contact");
}


// The work is written a moment after a change.
const Settle = (page) => page.waitForTimeout(900);

const Marks = (page) => page.evaluate(() => [GlemPage.Core.workModified(0), GlemPage.Core.workModified(1)]);

test("the unsaved-change marks of the network and the set come back after a reload and in a new tab", async () => {
  const { page, context, errors } = await OpenPage();
  // A set with a name: saved, then labelled, so that it differs from its file; a trained network.
  await page.evaluate(() => GlemPage.Core.generate(20));
  const download = page.waitForEvent("download");
  await Menu(page, "Обучение", "N12");
  await page.locator("#FileNameEdit").fill("lesson.pat");
  await page.getByRole("button", { name: "Сохранить" }).click();
  await download;
  await Settle(page);
  assert.deepEqual(await Marks(page), [false, false]);
  await page.evaluate(() => { GlemPage.Core.addSample(2); GlemPage.Core.newNet(5); GlemPage.Core.learnPass(); });
  await page.evaluate(() => Storage.Changed());
  await Settle(page);
  assert.deepEqual(await Marks(page), [true, true]);
  await page.reload();
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  assert.deepEqual(await Marks(page), [true, true]);
  assert.match(await page.evaluate(() => GlemPage.Core.fileName(1)), /lesson\.pat$/);
  assert.equal(await page.evaluate(() => GlemPage.Core.sampleCount()), 21);
  // Closing now would ask the question: the mark is what it asks by.
  await Menu(page, "Обучение", "N9");
  await page.waitForSelector("dialog >> text=Сохранить выборку?");
  await page.getByRole("button", { name: "Отмена" }).click();
  // Saved again, the set loses its mark, and a new tab finds it so.
  const again = page.waitForEvent("download");
  await Menu(page, "Обучение", "N10");
  await again;
  await Settle(page);
  await page.close();
  const second = await OpenPage({ context });
  assert.deepEqual(await Marks(second.page), [true, false]);
  assert.deepEqual([...errors, ...second.errors], []);
  await context.close();
});

test("settings saved in the page as global.cfg are read at start-up", async () => {
  const { page, context, errors } = await OpenPage();
  await page.evaluate(() => GlemPage.Core.setSpreads(7, 3, 1));
  const download = page.waitForEvent("download");
  await Menu(page, "Настройки", "N6");
  await page.locator("#FileNameEdit").fill("global.cfg");
  await page.getByRole("button", { name: "Сохранить" }).click();
  assert.equal((await download).suggestedFilename(), "global.cfg");
  await Settle(page);
  // Without the last session's work the start reads global.cfg alone.
  await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open("glem", 1);
    request.onsuccess = () => {
      const transaction = request.result.transaction("work", "readwrite");
      transaction.objectStore("work").delete("current");
      transaction.oncomplete = () => { request.result.close(); resolve(); };
    };
  }));
  await page.goto("about:blank");
  const second = await OpenPage({ context });
  const spreads = await second.page.evaluate(() => { const v = GlemPage.Core.getSpreads(); const a = [v.get(0), v.get(1), v.get(2)]; v.delete(); return a; });
  assert.deepEqual(spreads, [7, 3, 1]);
  assert.match(await second.page.evaluate(() => GlemPage.Core.fileName(2)), /\/global\.cfg$/);
  assert.deepEqual([...errors, ...second.errors], []);
  await context.close();
});

test("storage that the browser refuses is named, and the page works on without it", async () => {
  const refuse = () => {
    Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("refused", "SecurityError"); } });
  };
  const { page, context, errors } = await OpenPage({ init: refuse, fastJog: true });
  assert.match(await page.locator("#StatusLine").textContent(), /хранилище браузера недоступно/);
  await IntoTwoPoint(page);
  await page.evaluate(() => GlemPage.Core.generate(20));
  await page.waitForTimeout(600); // past the write a change asks for
  assert.equal(await page.evaluate(() => GlemPage.Core.sampleCount()), 20);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a browser without WebAssembly SIMD gets a message instead of the program", async () => {
  const context = await state.browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(() => { WebAssembly.validate = () => false; });
  await page.goto(state.address);
  await page.waitForSelector("#NoWasm:not([hidden])", { timeout: 10000 });
  assert.match(await page.locator("#NoWasm").textContent(), /SIMD/);
  assert.equal(await page.locator("#MainForm").isHidden(), true);
  await context.close();
});

// The figures are printed, not checked: the time of a whole 256 x 256 map of 3-1000-6 and the longest
// slice, in which the page takes no input. The bits are checked: the slices make the map that one call
// for all rows gives.
test("the decision map of 3-1000-6 in slices: its time and its longest slice printed, its bits those of one pass", async () => {
  const { page, context, errors } = await OpenPage();
  await Menu(page, "Вид", "ViewMapItem");
  await page.waitForFunction(() => document.getElementById("MapCanvas").dataset.drawn, null, { timeout: 20000 });
  const figures = await page.evaluate(async () => {
    const core = GlemPage.Core;
    const mapRows = core.mapRows;
    let longest = 0, rows = [], last = null;
    core.mapRows = function (...args) {
      const start = performance.now();
      const classes = mapRows.apply(this, args);
      longest = Math.max(longest, performance.now() - start);
      for (let i = 0; i < classes.size(); ++i) rows.push(classes.get(i));
      last = args;
      return classes;
    };
    const times = [];
    for (let i = 0; i < 5; ++i) {
      rows = [];
      const start = performance.now();
      await DecisionMap.Refresh();
      times.push(performance.now() - start);
    }
    core.mapRows = mapRows;
    const [x, y, fixed, size] = last;
    const whole = mapRows(x, y, fixed, size, 0, size);
    let differ = whole.size() === rows.length ? 0 : -1;
    for (let i = 0; differ >= 0 && i < rows.length; ++i) if (whole.get(i) !== rows[i]) ++differ;
    whole.delete();
    return { times, longest, differ, points: rows.length };
  });
  console.log(`decision map 256 x 256 of 3-1000-6 in Chromium: ${figures.times.map((t) => t.toFixed(0)).join(", ")} ms; ` +
    `longest slice ${figures.longest.toFixed(1)} ms`);
  assert.deepEqual([figures.differ, figures.points], [0, 65536]);
  assert.deepEqual(errors, []);
  await context.close();
});

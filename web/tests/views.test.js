// The page's storage and teaching panels in Debian's Chromium, driven by Playwright: the work comes back
// after a reload and in a new tab, settings saved as "global.cfg" are read at start-up, storage that is
// refused is named while the page works on, a browser without SIMD gets its message, and the three
// panels of "&Вид" show the core's numbers; the decision map's time is printed.
//   node --test web/tests/    (after cmake --build --preset web)
// GLEM_WEB_PANELS_SCREENSHOT=FILE also saves a picture of the page with the panels open.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "../..");
const site = path.join(root, "build/web/site");
const LeftOnePoint = 5, RightOnePoint = 6, LeftTwoPoint = 7, RightTwoPoint = 8;

let server, address, browser;

before(async () => {
  server = spawn(process.execPath, [path.join(root, "web/serve.js"), site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  address = await new Promise((resolve, reject) => {
    server.stdout.on("data", (data) => {
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
      if (match) resolve(match[0]);
    });
    server.on("exit", () => reject(new Error("the server ended")));
  });
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

// A page of the site in the given context (a new one unless given), its errors and foreign requests kept.
async function OpenPage({ context, init, hash = "" } = {}) {
  context = context || (await browser.newContext({ acceptDownloads: true }));
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  const foreign = [], errors = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.protocol !== "data:" && url.protocol !== "blob:" && url.origin !== new URL(address).origin)
      foreign.push(request.url());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(address + hash);
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  return { page, context, foreign, errors };
}

async function Menu(page, menu, item) {
  await page.getByRole("button", { name: menu, exact: true }).click();
  await page.locator("#" + item).click();
}

// The stored work is written half a second after a change at the latest.
const Settle = (page) => page.waitForTimeout(900);

async function OpenThroughMenu(page, menu, item, file) {
  const chooser = page.waitForEvent("filechooser");
  await Menu(page, menu, item);
  await (await chooser).setFiles(file);
}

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

// What the page holds of the work: the bytes of each kind, the names, the marks, the spreads.
const Work = (page) => page.evaluate(() => {
  const core = GlemPage.Core;
  const spreads = core.getSpreads();
  const work = { spreads: [spreads.get(0), spreads.get(1), spreads.get(2)] };
  spreads.delete();
  for (const id of [0, 1, 2]) work[id] = { text: core.workText(id), name: core.fileName(id), modified: core.workModified(id) };
  return work;
});

test("the network, the set, the settings, their names and marks and the preferences come back after a reload and in a new tab", async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "glem-web2-"));
  try {
    const { page, context, foreign, errors } = await OpenPage();
    // A set opened from a file, then labelled: it has a name and unsaved changes.
    fs.writeFileSync(path.join(folder, "lesson.pat"), "2\r\n1 0.100000 0.200000 0.300000\r\n3 -0.500000 0.250000 0.125000");
    await OpenThroughMenu(page, "Обучение", "N9", path.join(folder, "lesson.pat"));
    await page.waitForFunction(() => GlemPage.Core.sampleCount() === 2, null, { timeout: 5000 });
    await page.locator("#LearnButton").click();
    await page.locator("#LearnAddButton").click();
    await page.waitForFunction(() => GlemPage.Core.sampleCount() === 3, null, { timeout: 5000 });
    // A trained 5-neuron network without a file, the spreads changed, the gripper mode, a panel open.
    await page.evaluate(() => {
      const core = GlemPage.Core;
      core.newNet(5);
      core.learnPass();
      core.setSpreads(10, 5, 0);
    });
    await page.locator("#GripperModeButton").check();
    await Menu(page, "Вид", "ViewEvaluationItem");
    await Settle(page);
    const before = await Work(page);
    assert.match(before[1].name, /lesson\.pat$/);
    assert.equal(before[1].modified, true);
    assert.equal(before[0].modified, true);
    assert.equal(before[0].name, "");
    assert.notEqual(before[0].text, "");

    await page.reload();
    await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
    assert.deepEqual(await Work(page), before);
    assert.equal(await page.locator("#GripperModeButton").isChecked(), true);
    assert.equal(await page.getByRole("region", { name: "Проверка сети" }).count(), 1);
    // Undo starts afresh after a reload: the restored set is its base.
    assert.equal(await page.evaluate(() => GlemPage.Core.sampleCount()), 3);

    // Saved, the set loses its mark, and the mark stays lost in a new tab.
    const download = page.waitForEvent("download");
    await Menu(page, "Обучение", "N10");
    await download;
    await Settle(page);
    await page.close();
    const second = await OpenPage({ context });
    const after = await Work(second.page);
    assert.equal(after[1].modified, false);
    assert.equal(after[1].text, before[1].text);
    assert.equal(after[0].text, before[0].text);
    assert.deepEqual(after.spreads, [10, 5, 0]);
    assert.deepEqual([...foreign, ...second.foreign], []);
    assert.deepEqual([...errors, ...second.errors], []);
    await context.close();
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test("settings saved in the page as global.cfg are read at start-up", async () => {
  const { page, context, errors } = await OpenPage();
  await page.evaluate(() => GlemPage.Core.setSpreads(7, 3, 1));
  const download = page.waitForEvent("download");
  await Menu(page, "Настройки", "N6");
  await page.locator("#FileNameEdit").fill("global.cfg");
  await page.getByRole("button", { name: "Сохранить" }).click();
  assert.equal((await download).suggestedFilename(), "global.cfg");
  await page.evaluate(() => GlemPage.Core.setSpreads(1, 1, 1));
  await Settle(page);
  // Without the last session's settings, the start reads global.cfg.
  await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open("glem", 1);
    request.onsuccess = () => {
      const transaction = request.result.transaction("work", "readwrite");
      transaction.objectStore("work").delete("config");
      transaction.oncomplete = () => { request.result.close(); resolve(); };
    };
  }));
  await page.reload();
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  const work = await Work(page);
  assert.deepEqual(work.spreads, [7, 3, 1]);
  assert.match(work[2].name, /\/global\.cfg$/);
  assert.deepEqual(errors, []);
  await context.close();
});

test("storage that the browser refuses is named, and the page works on without it", async () => {
  const refuse = () => {
    Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("refused", "SecurityError"); } });
  };
  const { page, context, errors } = await OpenPage({ init: refuse, hash: "#speed=1000" });
  assert.match(await page.locator("#StorageLine").textContent(), /Хранилище браузера недоступно/);
  await IntoTwoPoint(page);
  await page.evaluate(() => GlemPage.Core.generate(20));
  await Settle(page);
  assert.deepEqual(errors, []);
  await context.close();
});

test("storage that is full is named in a message", async () => {
  // Every write is refused as over the quota.
  const full = () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      throw new DOMException("full", "QuotaExceededError");
    };
    IDBObjectStore.prototype.put.original = put;
  };
  const { page, context, errors } = await OpenPage({ init: full });
  await page.evaluate(() => GlemPage.Core.generate(20));
  await page.waitForFunction(() => /заполнено/.test(document.getElementById("StorageLine").textContent), null,
    { timeout: 5000 });
  assert.equal(await page.evaluate(() => GlemPage.Core.sampleCount()), 20);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a browser without WebAssembly SIMD gets a message instead of the program", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(() => { WebAssembly.validate = () => false; });
  await page.goto(address);
  await page.waitForSelector("#NoWasm:not([hidden])", { timeout: 10000 });
  assert.match(await page.locator("#NoWasm").textContent(), /SIMD/);
  assert.equal(await page.locator("#MainForm").isHidden(), true);
  await context.close();
});

test("every panel of the view menu opens and shows the core's numbers; the map is timed", async () => {
  const { page, context, foreign, errors } = await OpenPage({ hash: "#speed=1000" });
  await page.evaluate(() => GlemPage.Core.generate(300));
  for (const [item, caption] of [["ViewEvaluationItem", "Проверка сети"], ["ViewMapItem", "Карта решений"],
    ["ViewReadingsItem", "Показания датчика"]]) {
    await Menu(page, "Вид", item);
    assert.equal(await page.getByRole("region", { name: caption }).count(), 1, caption);
  }
  // "Проверка сети": the matrix holds every sample of the set, and the share is the core's.
  const evaluation = await page.evaluate(() => {
    const cells = [...document.querySelectorAll("#ConfusionTable tbody td")].map((cell) => Number(cell.textContent));
    return { total: cells.reduce((a, b) => a + b, 0), label: document.getElementById("AccuracyLabel").textContent };
  });
  assert.equal(evaluation.total, 300);
  assert.match(evaluation.label, /^Верно распознано: \d+\.\d % \(\d+ из 300\)$/);

  // "Карта решений" of 3-1000-6: computed in slices that never hold the page 50 ms, and the same bits as
  // the whole map at once.
  await page.waitForFunction(() => DecisionMapForm.Done > 0 && !DecisionMapForm.Computing, null, { timeout: 20000 });
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const done = await page.evaluate(() => DecisionMapForm.Done);
    await page.evaluate(() => DecisionMapForm.Refresh());
    await page.waitForFunction((n) => DecisionMapForm.Done > n && !DecisionMapForm.Computing, done, { timeout: 20000 });
    times.push(await page.evaluate(() => [DecisionMapForm.LastMs, DecisionMapForm.LongestSliceMs]));
  }
  const best = Math.min(...times.map((t) => t[0]));
  const longest = Math.max(...times.map((t) => t[1]));
  console.log(`decision map 256 x 256 of 3-1000-6: ${times.map((t) => t[0].toFixed(0)).join(", ")} ms ` +
    `(best ${best.toFixed(0)} ms), longest slice ${longest.toFixed(1)} ms`);
  assert.ok(longest < 50, `a slice held the page ${longest} ms`);
  assert.equal(await page.evaluate(() => DecisionMapForm.Result), 0);
  const same = await page.evaluate(() => {
    const core = GlemPage.Core;
    const sliced = Uint8Array.from(core.mapView());
    const plane = DecisionMapForm.Plane;
    core.setMapPlane(0, 1, plane[7]);
    core.computeMapRows(0, 256);
    const whole = core.mapView();
    let differ = 0, classes = new Set();
    for (let i = 0; i < whole.length; ++i) { if (whole[i] !== sliced[i]) ++differ; classes.add(sliced[i]); }
    return { differ, length: whole.length, classes: classes.size };
  });
  assert.deepEqual([same.differ, same.length], [0, 65536]);

  // "Показания датчика": a held jog fills the strip and names the states and the reading.
  await IntoTwoPoint(page);
  const readings = await page.evaluate(() => ({
    state: document.getElementById("StateLabel").textContent,
    reading: document.getElementById("ReadingLabel").textContent,
    history: ReadingsForm.History.length,
  }));
  assert.match(readings.state, /\(Двухточка\)$/);
  assert.match(readings.reading, /^Fx = -?\d+\.\d{3}, Fz = -?\d+\.\d{3}, My = -?\d+\.\d{3} о\. е\.$/);
  assert.ok(readings.history > 3);
  if (process.env.GLEM_WEB_PANELS_SCREENSHOT) {
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.screenshot({ path: process.env.GLEM_WEB_PANELS_SCREENSHOT, fullPage: true });
  }
  // Closed from the keyboard: each panel's close button has a name.
  await page.getByRole("button", { name: "Закрыть: Карта решений" }).focus();
  await page.keyboard.press("Enter");
  assert.equal(await page.getByRole("region", { name: "Карта решений" }).count(), 0);
  assert.deepEqual(foreign, []);
  assert.deepEqual(errors, []);
  await context.close();
});

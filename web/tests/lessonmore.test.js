// The lesson's remaining features of the page in Debian's Chromium: jogging from the keyboard, "Масштаб" and
// "Контрастная сцена", the selected samples marked on "Карта решений", undo kept across a reload, and the
// layout from a 1024 x 768 projector to a phone held sideways with its touch holds.
//   node --test web/tests/lessonmore.test.js    (after cmake --build --preset web)
// GLEM_WEB_PHONE_SCREENSHOT=docs/web-phone.png keeps the picture of the page on a phone held sideways.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const { ServeSite, OpenPage, Menu, state } = require("./PageSite.js");

ServeSite();

// The scene's surface calls as text: any step of the peg changes them.
const Scene = (page) => page.evaluate(() => {
  const calls = GlemPage.Core.paintScene(0xefefef);
  const values = [];
  for (let i = 0; i < calls.size(); ++i) values.push(calls.get(i));
  calls.delete();
  return values.join();
});
const Held = (page) => page.evaluate(() => (MainForm.Held ? MainForm.Held.id : ""));

test("keys jog as the buttons do, stop on release or when the page loses the keyboard, and never from a field", async () => {
  const { page, context, errors } = await OpenPage();
  const keys = [["ArrowUp", "UpButton"], ["ArrowDown", "DownButton"], ["ArrowLeft", "LeftButton"], ["ArrowRight", "RightButton"],
    [",", "ClockWiseButton"], ["<", "ClockWiseButton"], ["б", "ClockWiseButton"], ["Б", "ClockWiseButton"],
    [".", "AntiClockWiseButton"], [">", "AntiClockWiseButton"], ["ю", "AntiClockWiseButton"], ["Ю", "AntiClockWiseButton"]];
  // The Russian layout's letters come as a Russian keyboard sends them, on the keys of "," and ".".
  const cdp = await context.newCDPSession(page);
  const russian = { "б": "Comma", "Б": "Comma", "ю": "Period", "Ю": "Period" };
  const press = (type, key) => (russian[key]
    ? cdp.send("Input.dispatchKeyEvent", { type: type === "down" ? "keyDown" : "keyUp", key, code: russian[key], text: type === "down" ? key : undefined })
    : page.keyboard[type](key));
  for (const [key, button] of keys) {
    const before = await Scene(page);
    await press("down", key);
    assert.equal(await Held(page), button, key);
    assert.equal(await page.locator("#" + button).getAttribute("class"), "jog held", key);
    await page.waitForTimeout(60);
    await press("up", key);
    assert.equal(await Held(page), "", key);
    assert.notEqual(await Scene(page), before, key);
    await Menu(page, "Вид", "HomePoseItem");
  }
  // The focus on a control of the main window (a mode's radio button) still jogs; a held key's repeats
  // start nothing more.
  await page.locator("#GripperModeButton").focus();
  await page.keyboard.down("ArrowDown");
  await page.keyboard.down("ArrowDown");
  assert.equal(await Held(page), "DownButton");
  assert.equal(await page.locator("#XYModeButton").isChecked(), true);
  await page.keyboard.up("ArrowDown");
  assert.equal(await Held(page), "");

  // The page losing the keyboard, or going out of sight, stops the jog whose release never comes.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.down("ArrowLeft");
  assert.equal(await Held(page), "LeftButton");
  await page.evaluate(() => window.dispatchEvent(new Event("blur")));
  assert.equal(await Held(page), "");
  await page.keyboard.up("ArrowLeft");
  await page.keyboard.down(".");
  assert.equal(await Held(page), "AntiClockWiseButton");
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
    delete document.visibilityState;
  });
  assert.equal(await Held(page), "");
  await page.keyboard.up(".");

  // With Ctrl the key is a command, not a jog; in a dialog's field, an open menu or a panel's list, keys
  // keep their own meaning.
  const still = await Scene(page);
  await page.keyboard.down("Control");
  await page.keyboard.down("ArrowUp");
  assert.equal(await Held(page), "");
  await page.keyboard.up("ArrowUp");
  await page.keyboard.up("Control");
  await Menu(page, "Настройки", "N5");
  const field = page.locator("dialog input").first();
  await field.focus();
  await page.keyboard.down(",");
  await page.keyboard.down("ArrowDown");
  assert.equal(await Held(page), "");
  await page.keyboard.up("ArrowDown");
  await page.keyboard.up(",");
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Вид", exact: true }).click();
  await page.keyboard.down("ArrowDown");
  assert.equal(await Held(page), "");
  await page.keyboard.up("ArrowDown");
  await page.keyboard.press("Escape");
  await page.evaluate(() => GlemPage.Core.generate(5));
  await Menu(page, "Вид", "ViewSamplesItem");
  await page.locator("#FilterBox").focus();
  await page.keyboard.down("ArrowDown");
  assert.equal(await Held(page), "");
  await page.keyboard.up("ArrowDown");
  assert.equal(await Scene(page), still);
  assert.deepEqual(errors, []);
  await context.close();
});

// The lengths of the runs of near-white pixels down one column of the scene.
const WhiteRuns = (page, column) => page.evaluate((x) => {
  const canvas = document.getElementById("PaintBox1");
  const data = canvas.getContext("2d").getImageData(x, 0, 1, canvas.height).data;
  const runs = [];
  let run = 0;
  for (let y = 0; y < canvas.height; ++y) {
    const white = data[4 * y] > 250 && data[4 * y + 1] > 250 && data[4 * y + 2] > 250;
    if (white) ++run;
    else if (run) { runs.push(run); run = 0; }
  }
  if (run) runs.push(run);
  return runs;
}, column);
const Pixel = (page, x, y) => page.evaluate(([px, py]) =>
  [...document.getElementById("PaintBox1").getContext("2d").getImageData(px, py, 1, 1).data].slice(0, 3), [x, y]);

test("the scale and the high-contrast scene redraw the same scene larger and thicker, are kept, and change no number", async () => {
  const { page, context, errors } = await OpenPage();
  const scene = await Scene(page);
  const state = await page.evaluate(() => GlemPage.Core.pegState());
  const learnWidth = (await page.locator("#LearnButton").boundingBox()).width;
  // The part's left surface crosses the column a fifth of the way in, one line each way.
  const cases = [[100, false, 1], [150, false, 2], [200, false, 2], [300, false, 3],
    [100, true, 2], [150, true, 3], [200, true, 4], [300, true, 6]];
  for (const [percent, contrast, width] of cases) {
    await Menu(page, "Вид", `ViewScale${percent}Item`);
    const on = (await page.locator("#ViewContrastItem").getAttribute("aria-checked")) === "true";
    if (on !== contrast) await Menu(page, "Вид", "ViewContrastItem");
    const size = await page.evaluate(() => [PaintBox1.width, PaintBox1.height, PaintBox1.clientWidth]);
    assert.deepEqual(size, [Math.round(3.25 * percent), Math.round(2.57 * percent), Math.round(3.25 * percent)], `${percent}`);
    const runs = await WhiteRuns(page, Math.round(0.6 * percent));
    assert.ok(runs.length >= 1 && runs.every((run) => run === width), `${percent} ${contrast}: ${runs}`);
    assert.deepEqual(await Pixel(page, 2, 2), contrast ? [0x10, 0x10, 0x10] : [0xef, 0xef, 0xef], `${percent} ${contrast}`);
    assert.equal(await page.locator(`#ViewScale${percent}Item`).getAttribute("aria-checked"), "true");
    // The controls grow with the scene.
    const grown = (await page.locator("#LearnButton").boundingBox()).width;
    assert.ok(Math.abs(grown - learnWidth * percent / 100) < 2, `${grown}`);
  }
  // The peg's corner circles are bright green in high contrast, the geometry and the state as they were.
  const green = await page.evaluate(() => {
    const canvas = document.getElementById("PaintBox1");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] === 0x40 && data[i + 1] === 0xff && data[i + 2] === 0x40) ++count;
    return count;
  });
  assert.ok(green > 20, String(green));
  assert.equal(await Scene(page), scene);
  assert.equal(await page.evaluate(() => GlemPage.Core.pegState()), state);

  // Kept with the preferences; a damaged preference gives the designed look.
  await page.reload();
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  assert.deepEqual(await page.evaluate(() => [SceneLook.ScalePercent, SceneLook.HighContrast, PaintBox1.width]), [300, true, 975]);
  await page.evaluate(() => { localStorage.setItem("glem.scale", "200 %"); localStorage.setItem("glem.highContrast", "yes"); });
  await page.reload();
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  assert.deepEqual(await page.evaluate(() => [SceneLook.ScalePercent, SceneLook.HighContrast, PaintBox1.width]), [100, false, 325]);
  assert.deepEqual(errors, []);
  await context.close();
});

test("the samples selected in the set's panel, or by another view, are marked on the decision map", async () => {
  const { page, context, errors } = await OpenPage();
  await page.evaluate(() => GlemPage.Core.generate(30));
  await Menu(page, "Вид", "ViewMapItem");
  await page.waitForFunction(() => MapCanvas.dataset.drawn, null, { timeout: 5000 });
  await Menu(page, "Вид", "ViewSamplesItem");
  const marks = () => page.evaluate(() => Number(document.getElementById("MapMarksCanvas").dataset.marks));
  assert.equal(await marks(), 0);
  await page.locator("#SampleTable tbody tr").nth(3).click();
  assert.equal(await marks(), 1);
  assert.deepEqual(await page.evaluate(() => SampleSetForm.SelectedSamples()), [3]);
  // The square's black outline passes through the place of the sample's reading on the map.
  const place = await page.evaluate(() => {
    const reading = Panels.Array(GlemPage.Core.patternSamples()).slice(12, 16);
    const x = Panels.Array(GlemPage.Core.mapRange(0)), y = Panels.Array(GlemPage.Core.mapRange(1));
    return [MapMarks.Pixel(reading[1], x[0], x[1], 256, 256), 256 - MapMarks.Pixel(reading[2], y[0], y[1], 256, 256)];
  });
  const edge = await page.evaluate(([x, y]) => {
    const data = document.getElementById("MapMarksCanvas").getContext("2d").getImageData(Math.round(x - 8), Math.round(y), 5, 1).data;
    let darkest = [255, 0];
    for (let i = 0; i < data.length; i += 4) if (data[i] < darkest[0]) darkest = [data[i], data[i + 3]];
    return darkest;
  }, place);
  assert.ok(edge[0] < 60 && edge[1] > 200, `${place}: ${edge}`);
  // Another view selects, the panel and the map follow; places outside the set are left out.
  await page.evaluate(() => SampleSetForm.SelectSamples([1, 2, 29, 30, -1, 2.5]));
  assert.deepEqual(await page.evaluate(() => SampleSetForm.SelectedSamples()), [1, 2, 29]);
  assert.equal(await marks(), 3);
  assert.equal(await page.locator("#SampleTable tbody tr[aria-selected=true]").count(), 3);
  // Deleting them ends the selection; closing the panel ends it too.
  await page.locator("#DeleteButton").click();
  assert.equal(await marks(), 0);
  await page.evaluate(() => SampleSetForm.SelectSamples([0]));
  assert.equal(await marks(), 1);
  await page.getByRole("button", { name: "Закрыть: Выборка" }).click();
  assert.equal(await marks(), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

// Saves the set through the menu as name and gives the downloaded bytes.
async function SavePattern(page, name) {
  const download = page.waitForEvent("download");
  await Menu(page, "Обучение", "N12");
  await page.locator("dialog input").fill(name);
  await page.locator("dialog input").press("Enter");
  return fs.readFileSync(await (await download).path());
}

const StoredHistory = (page) => page.waitForFunction(() => new Promise((resolve) => {
  const request = indexedDB.open("glem", 1);
  request.onsuccess = () => {
    const get = request.result.transaction("work").objectStore("work").get("history");
    get.onsuccess = () => { request.result.close(); resolve(get.result instanceof Uint8Array && get.result.length > 28); };
  };
}), null, { timeout: 5000 });

test("undo is kept across a reload: Ctrl+Z undoes the last change, and the undone set saves as the earlier file", async () => {
  const { page, context, errors } = await OpenPage();
  await page.evaluate(() => GlemPage.Core.generate(20));
  const earlier = await SavePattern(page, "lesson.pat");
  await page.evaluate(() => {
    const rows = new GlemPage.Core.IntVector();
    rows.push_back(0); rows.push_back(4);
    GlemPage.Core.deleteSamples(rows);
    rows.delete();
    Storage.Changed();
  });
  await page.waitForTimeout(400);
  await StoredHistory(page);
  await page.reload();
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  assert.equal(await page.evaluate(() => GlemPage.Core.sampleCount()), 18);
  await page.keyboard.press("Control+z");
  assert.equal(await page.evaluate(() => GlemPage.Core.sampleCount()), 20);
  assert.equal(await page.evaluate(() => GlemPage.Core.workModified(1)), false);
  assert.deepEqual(await SavePattern(page, "again.pat"), earlier);
  await page.keyboard.press("Control+y");
  assert.equal(await page.evaluate(() => GlemPage.Core.sampleCount()), 18);

  // A damaged history, or one kept for another set, is left out: the set stays, and undo has nothing.
  for (const bytes of [[1, 2, 3], [...Buffer.from("GLEMHST1")].concat(new Array(20).fill(0))]) {
    await page.evaluate((kept) => new Promise((resolve) => {
      clearTimeout(Storage.Timer);
      const request = indexedDB.open("glem", 1);
      request.onsuccess = () => {
        const transaction = request.result.transaction("work", "readwrite");
        transaction.objectStore("work").put(new Uint8Array(kept), "history");
        transaction.oncomplete = () => { request.result.close(); resolve(); };
      };
    }), bytes);
    await page.reload();
    await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
    const text = await page.evaluate(() => GlemPage.Core.formatObject(1));
    await page.keyboard.press("Control+z");
    assert.equal(await page.evaluate(() => GlemPage.Core.formatObject(1)), text);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("the layout fits a 1024 x 768 projector and a phone held sideways, and a finger holds a jog button", async () => {
  for (const [width, height, picture] of [[1024, 768, ""], [844, 390, process.env.GLEM_WEB_PHONE_SCREENSHOT]]) {
    const context = await state.browser.newContext({ viewport: { width, height }, hasTouch: true });
    const { page, errors } = await OpenPage({ context });
    await page.evaluate(() => GlemPage.Core.generate(40));
    await Menu(page, "Вид", "ViewEvaluationItem");
    await Menu(page, "Вид", "ViewSamplesItem");
    // The menu, the scene and every control of the main window lie inside the screen, none over another.
    const boxes = await page.evaluate(() => ["MainMenu", "PaintBox1", "ControlModeRadioGroup", "JogButtons", "RecognizeLabel", "LearnButton"]
      .map((id) => { const r = document.getElementById(id).getBoundingClientRect(); return [id, r.left, r.top, r.right, r.bottom]; }));
    for (const [id, left, top, right, bottom] of boxes)
      assert.ok(left >= 0 && top >= 0 && right <= width && bottom <= height, `${width}: ${id} ${left} ${top} ${right} ${bottom}`);
    for (let i = 1; i < boxes.length; ++i)
      for (let j = i + 1; j < boxes.length; ++j) {
        const a = boxes[i], b = boxes[j];
        assert.ok(a[3] <= b[1] || b[3] <= a[1] || a[4] <= b[2] || b[4] <= a[2], `${width}: ${a[0]} over ${b[0]}`);
      }
    // The panels are no wider than the screen.
    const widest = await page.evaluate(() => Math.max(...[...document.querySelectorAll("#EvaluationForm, .panel")].map((e) => e.getBoundingClientRect().right)));
    assert.ok(widest <= width, `${width}: ${widest}`);
    // A finger's hold on "Down" moves the peg until it is lifted.
    const before = await Scene(page);
    const box = await page.locator("#DownButton").boundingBox();
    const touch = await context.newCDPSession(page);
    const point = [{ x: box.x + box.width / 2, y: box.y + box.height / 2 }];
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
    await page.waitForFunction(() => MainForm.Held && MainForm.Held.id === "DownButton", null, { timeout: 2000 });
    await page.waitForTimeout(200);
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitForFunction(() => !MainForm.Held, null, { timeout: 2000 });
    assert.notEqual(await Scene(page), before);
    if (picture) await page.screenshot({ path: picture });
    assert.deepEqual(errors, []);
    await context.close();
  }
});

// GLEM_WEB_SCALE_SCREENSHOT=docs/web-scale.png keeps the picture of the scene at 200 % in high contrast.
test("a key held at 200 % in high contrast brings the peg down to the part", async () => {
  const { page, context, errors } = await OpenPage({ fastJog: true });
  await page.setViewportSize({ width: 960, height: 600 });
  await Menu(page, "Вид", "ViewScale200Item");
  await Menu(page, "Вид", "ViewContrastItem");
  // Down until the peg meets the part.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.down("ArrowDown");
  await page.waitForFunction(() => GlemPage.Core.pegState() !== 0, null, { timeout: 10000 });
  await page.keyboard.up("ArrowDown");
  assert.equal(await page.evaluate(() => PaintBox1.width), 650);
  if (process.env.GLEM_WEB_SCALE_SCREENSHOT)
    await page.locator("#MainForm").screenshot({ path: process.env.GLEM_WEB_SCALE_SCREENSHOT });
  assert.deepEqual(errors, []);
  await context.close();
});

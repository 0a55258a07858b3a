// The page in Debian's Chromium, driven by Playwright: it loads, a held jog button moves the peg into two-point
// contact while the label names the class, "&Добавить" labels a sample, saved files have the bytes glem-cli
// writes for the same actions, and no request leaves the page's own origin.
//   node --test web/tests/    (after cmake --build --preset web and of build/release's glem-cli)
// GLEM_WEB_SCREENSHOT=FILE also saves a picture of the page after the jog (with "Показания датчика"), GLEM_WEB_EVALUATION_SCREENSHOT=FILE
// one with "Проверка сети" after training.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn, spawnSync, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");

const root = path.resolve(__dirname, "../..");
const site = path.join(root, "build/web/site");
const cli = path.join(root, "build/release/cli/glem-cli");
const ClassNames = ["Нет контакта", "Фаска", "Одноточка", "Двухточка", "Заклинивание"];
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

// A page of the site, with every request to another origin recorded.
async function OpenPage(options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, ...options });
  const page = await context.newPage();
  const foreign = [];
  page.on("request", (request) => {
    const url = new URL(request.url());
    if (url.protocol !== "data:" && url.protocol !== "blob:" && url.origin !== new URL(address).origin)
      foreign.push(request.url());
  });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  // Saves come as downloads, which the tests read, rather than through the browser's save picker.
  await page.addInitScript(() => {
    delete window.showSaveFilePicker;
    delete Window.prototype.showSaveFilePicker;
  });
  // The fastest jog speed, so that the holds below reach their contacts within seconds.
  await page.addInitScript(() => localStorage.setItem("glem.jogSpeed", "1000"));
  await page.goto(address);
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  return { page, context, foreign, errors };
}

const PegState = (page) => page.evaluate(() => GlemPage.Core.pegState());

// Holds a jog button with the mouse until done(state) or the time runs out; true when done.
async function Hold(page, id, done, milliseconds) {
  const box = await page.locator("#" + id).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  const end = Date.now() + milliseconds;
  let reached = false;
  while (Date.now() < end && !(reached = done(await PegState(page)))) await page.waitForTimeout(5);
  await page.mouse.up();
  return reached;
}

test("the page loads, draws the scene and asks for nothing from another origin", async () => {
  const { page, context, foreign, errors } = await OpenPage();
  assert.equal(await page.title(), "Макет ГЛЕМ на базе нейросети");
  assert.equal(await page.locator("#RecognizeLabel").textContent(), "Выход нейросети");
  for (const caption of ["Up", "Down", "Left", "Right", "<", ">"])
    assert.equal(await page.getByRole("button", { name: caption, exact: true }).count(), 1, caption);
  // The part's white lines are on the canvas.
  const white = await page.evaluate(() => {
    const data = document.getElementById("PaintBox1").getContext("2d").getImageData(0, 0, 325, 257).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 255) ++n;
    return n;
  });
  assert.ok(white > 200, `only ${white} white pixels`);
  // The keyboard reaches the menus: Alt and the underlined letter, then the arrow keys and Enter.
  // (a Russian keyboard gives the letter; the test hands the page the key as such a keyboard would)
  await page.evaluate(() => document.dispatchEvent(new KeyboardEvent("keydown", { key: "в", altKey: true, bubbles: true })));
  await page.keyboard.press("ArrowDown");
  assert.equal(await page.evaluate(() => document.activeElement.id), "ViewMapItem");
  await page.keyboard.press("Escape");
  // A jog button held with the space bar moves the peg.
  const start = await page.evaluate(() => document.getElementById("PaintBox1").toDataURL());
  await page.locator("#DownButton").focus();
  await page.keyboard.down(" ");
  await page.waitForTimeout(300);
  await page.keyboard.up(" ");
  assert.notEqual(await page.evaluate(() => document.getElementById("PaintBox1").toDataURL()), start, "the scene did not move");
  assert.deepEqual(foreign, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a held Down brings the peg into two-point contact and the label names the class", async () => {
  const { page, context, foreign, errors } = await OpenPage();
  // Down onto the chamfer into one-point contact, a turn with ">" that frees the peg, down again.
  assert.ok(await Hold(page, "DownButton", (s) => s === LeftOnePoint || s === RightOnePoint, 15000), "no one-point contact");
  await Hold(page, "AntiClockWiseButton", () => false, 150);
  assert.ok(await Hold(page, "DownButton", (s) => s === LeftTwoPoint || s === RightTwoPoint, 15000),
    `no two-point contact, state ${await PegState(page)}`);
  assert.ok(ClassNames.includes(await page.locator("#RecognizeLabel").textContent()));
  // "Показания датчика" names the states of the last recognition and the network's answer.
  await page.getByRole("button", { name: "Вид" }).click();
  await page.locator("#ViewReadingsItem").click();
  assert.match(await page.locator("#StateLabel").textContent(), /^(Слева|Справа) (одноточка|двухточка)$/);
  assert.match(await page.locator("#ReadingLabel").textContent(), /^-?\d\.\d{3}  -?\d\.\d{3}  -?\d\.\d{3}$/);
  assert.equal(await page.locator("#AnswerLabel").textContent(), await page.locator("#RecognizeLabel").textContent());
  if (process.env.GLEM_WEB_SCREENSHOT) await page.locator("#MainForm").screenshot({ path: process.env.GLEM_WEB_SCREENSHOT });
  assert.deepEqual(foreign, []);
  assert.deepEqual(errors, []);
  await context.close();
});

// Saves through the menu and gives the downloaded bytes.
async function SaveThroughMenu(page, menu, item, name) {
  await page.getByRole("button", { name: menu }).click();
  await page.locator("#" + item).click();
  await page.locator("#FileNameEdit").fill(name);
  const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Сохранить" }).click()]);
  assert.equal(download.suggestedFilename(), name);
  return fs.readFileSync(await download.path());
}

// Opens a file from the computer through the menu.
async function OpenThroughMenu(page, menu, item, file) {
  await page.getByRole("button", { name: menu }).click();
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.locator("#" + item).click()]);
  await chooser.setFiles(file);
}

test("a labelled sample, a generated set and settings are saved; glem-cli's files come back with their bytes", async () => {
  const { page, context, foreign, errors } = await OpenPage();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "glem-web-"));
  try {
    // "&Добавить" with the first class: one sample of the reading at rest.
    await page.locator("#LearnButton").click();
    await page.locator("#LearnAddButton").click();
    await page.waitForFunction(() => GlemPage.Core.sampleCount() === 1, null, { timeout: 5000 });
    const one = await SaveThroughMenu(page, "Обучение", "N12", "one.pat");
    assert.equal(one.toString("latin1"), "1\r\n0 0.000000 0.000000 0.000000");

    // A generated set of 50.
    await page.getByRole("button", { name: "Обучение" }).click();
    await page.locator("#N11").click();
    await page.locator("#ElemCountEdit").fill("50");
    await page.getByRole("button", { name: "OK" }).click();
    await page.waitForFunction(() => GlemPage.Core.sampleCount() === 50, null, { timeout: 5000 });
    const generated = await SaveThroughMenu(page, "Обучение", "N12", "generated.pat");
    assert.equal(generated.toString("latin1").split("\r\n").length, 51);

    // Files of glem-cli, opened from the computer and saved again: the same bytes.
    execFileSync(cli, ["generate", "200", "--errors", "10,10,10", "-o", path.join(folder, "train.pat")]);
    // Stopped by --max-passes, glem-cli saves the network and ends with 3.
    const trained = spawnSync(cli, ["train", path.join(folder, "train.pat"), "--hidden", "5", "--max-passes", "3",
      "-o", path.join(folder, "net.img")]);
    assert.ok(trained.status === 0 || trained.status === 3, String(trained.stderr));
    fs.writeFileSync(path.join(folder, "spreads.cfg"), "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0");
    const cases = [["Обучение", "N9", "N12", "train.pat"], ["Файл", "FileOpenItem", "FileSaveAsItem", "net.img"],
      ["Настройки", "N7", "N6", "spreads.cfg"]];
    for (const [menu, open, save, name] of cases) {
      await OpenThroughMenu(page, menu, open, path.join(folder, name));
      const kind = { "Файл": 0, "Обучение": 1, "Настройки": 2 }[menu];
      await page.waitForFunction(([k, n]) => GlemPage.Core.fileName(k).endsWith("/" + n), [kind, name],
        { timeout: 10000 });
      const bytes = await SaveThroughMenu(page, menu, save, "again-" + name);
      assert.ok(bytes.equals(fs.readFileSync(path.join(folder, name))), name + " came back with other bytes");
    }

    // A file that glem-cli refuses is refused with the reason, and the set stays as it was.
    fs.writeFileSync(path.join(folder, "bad.pat"), "2\r\n0 0,5 0 0");
    await OpenThroughMenu(page, "Обучение", "N9", path.join(folder, "bad.pat"));
    await page.waitForSelector("dialog p", { timeout: 5000 });
    assert.match(await page.locator("dialog p").textContent(), /bad\.pat/);
    assert.equal(await page.evaluate(() => GlemPage.Core.sampleCount()), 200);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  assert.deepEqual(foreign, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a generated set trains a 5-neuron network in the training dialog, which plots each pass", async () => {
  const { page, context, foreign, errors } = await OpenPage();
  await page.getByRole("button", { name: "Файл" }).click();
  await page.locator("#FileNewItem").click();
  await page.locator("#HiddenCountEdit").fill("5");
  await page.getByRole("button", { name: "OK" }).click();
  await page.getByRole("button", { name: "Обучение" }).click();
  await page.locator("#N11").click();
  await page.locator("#ElemCountEdit").fill("200");
  await page.getByRole("button", { name: "OK" }).click();
  await page.waitForFunction(() => GlemPage.Core.sampleCount() === 200, null, { timeout: 5000 });
  await page.getByRole("button", { name: "Обучение" }).click();
  await page.locator("#N2").click();
  await page.locator("#AutoLearnButton").click();
  await page.waitForFunction(() => /Проход [3-9]|Проход \d\d/.test(document.getElementById("PassLabel").textContent),
    null, { timeout: 15000 });
  const green = await page.evaluate(() => {
    const context = Training.Chart.Plot.ctx;
    const data = context.getImageData(0, 0, context.canvas.width, context.canvas.height).data;
    let n = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] < 60 && data[i + 1] > 100 && data[i + 2] < 60) ++n;
    return n;
  });
  assert.ok(green > 10, `the chart has ${green} green pixels`);
  await page.locator("#TrainingClose").click();
  // "Проверка сети" counts every sample of the set, each in one cell of the confusion matrix.
  await page.getByRole("button", { name: "Вид" }).click();
  await page.locator("#ViewEvaluationItem").click();
  assert.match(await page.locator("#AccuracyLabel").textContent(), /^Верно распознано: \d+\.\d % \(\d+ из 200\)$/);
  const cells = await page.locator("#ConfusionTable td").allTextContents();
  assert.equal(cells.length, 25);
  assert.equal(cells.reduce((sum, text) => sum + Number(text), 0), 200);
  // A check set from a file of glem-cli, never trained on.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "glem-web-"));
  try {
    execFileSync(cli, ["generate", "120", "--seed", "2", "-o", path.join(folder, "check.pat")]);
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.locator("#OpenCheckSetButton").click()]);
    await chooser.setFiles(path.join(folder, "check.pat"));
    await page.waitForFunction(() => document.getElementById("CheckSetButton").checked, null, { timeout: 5000 });
    assert.match(await page.locator("#SetLabel").textContent(), /^Проверочная выборка «check\.pat», примеров: 120;/);
    assert.match(await page.locator("#AccuracyLabel").textContent(), /из 120\)$/);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  if (process.env.GLEM_WEB_EVALUATION_SCREENSHOT)
    await page.locator("#MainForm").screenshot({ path: process.env.GLEM_WEB_EVALUATION_SCREENSHOT });
  assert.deepEqual(foreign, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a reload finds the work as it was: the network, the set with its name, the settings", async () => {
  const { page, context, foreign, errors } = await OpenPage();
  await page.getByRole("button", { name: "Файл" }).click();
  await page.locator("#FileNewItem").click();
  await page.locator("#HiddenCountEdit").fill("7");
  await page.getByRole("button", { name: "OK" }).click();
  await page.getByRole("button", { name: "Обучение" }).click();
  await page.locator("#N11").click();
  await page.locator("#ElemCountEdit").fill("30");
  await page.getByRole("button", { name: "OK" }).click();
  await page.waitForFunction(() => GlemPage.Core.sampleCount() === 30, null, { timeout: 5000 });
  await SaveThroughMenu(page, "Обучение", "N12", "set.pat");
  await page.getByRole("button", { name: "Настройки" }).click();
  await page.locator("#N5").click();
  await page.locator("#MyEdit").fill("25");
  await page.getByRole("button", { name: "OK" }).click();
  await page.waitForFunction(() => GlemPage.Core.formatObject(2).endsWith("+My Mistake 25"), null, { timeout: 5000 });
  const before = await page.evaluate(() => [0, 1, 2].map((k) => [GlemPage.Core.formatObject(k), GlemPage.Core.fileName(k)]));
  await page.waitForTimeout(600); // the store's write after the last change
  await page.reload();
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  const afterReload = await page.evaluate(() => [0, 1, 2].map((k) => [GlemPage.Core.formatObject(k), GlemPage.Core.fileName(k)]));
  assert.deepEqual(afterReload, before);
  assert.equal(before[0][1], "", "the new network has no file");
  assert.equal(before[1][1], "/files/set.pat");
  assert.deepEqual(foreign, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a lesson's link sets the spreads, the network and the generation's length; its bad values change nothing", async () => {
  const { page, context, foreign, errors } = await OpenPage();
  await page.goto(address + "?fx=10&fz=5&my=0&hidden=5&elements=300");
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  assert.equal(await page.evaluate(() => GlemPage.Core.hiddenCount()), 5);
  assert.equal(await page.evaluate(() => GlemPage.Core.formatObject(2)), "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0");
  await page.getByRole("button", { name: "Обучение" }).click();
  await page.locator("#N11").click();
  assert.equal(await page.locator("#ElemCountEdit").inputValue(), "300");
  await page.keyboard.press("Escape");
  // A reload keeps the work, which the lesson no longer overrides.
  assert.equal(new URL(page.url()).search, "");
  // The link of these settings, then one with values out of range on a fresh page.
  await page.getByRole("button", { name: "Настройки" }).click();
  await page.locator("#LessonLinkItem").click();
  await page.waitForFunction(() => /Ссылка на урок/.test(document.getElementById("StatusLine").textContent));
  // The jog speed, the training parameters and the language follow the page's own settings.
  assert.match(await page.locator("#StatusLine").textContent(),
    /\?fx=10&fz=5&my=0&hidden=5&elements=300&speed=\d+&activation=\d&gain=[^&]+&rate=[^&]+&momentum=[^&]+&tolerance=[^&]+&lang=ru$/);
  const fresh = await OpenPage();
  await fresh.page.goto(address + "?hidden=0&fx=-4&my=x");
  await fresh.page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  assert.equal(await fresh.page.evaluate(() => GlemPage.Core.hiddenCount()), 1000);
  await fresh.context.close();
  assert.deepEqual(foreign, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("the decision map of the 3-1000-6 network colours every point by a class, and follows the axes", async () => {
  const { page, context, foreign, errors } = await OpenPage();
  await page.getByRole("button", { name: "Вид" }).click();
  await page.locator("#ViewMapItem").click();
  await page.waitForFunction(() => document.getElementById("MapCanvas").dataset.drawn, null, { timeout: 20000 });
  const colours = () => page.evaluate(() => {
    const data = document.getElementById("MapCanvas").getContext("2d").getImageData(0, 0, 256, 256).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return [...seen];
  });
  const classColours = [0x8c8c8c, 0x0072b2, 0x009e73, 0xe69f00, 0xcc79a7];
  const seen = await colours();
  assert.ok(seen.length >= 1 && seen.every((c) => classColours.includes(c)), seen.map((c) => c.toString(16)).join(" "));
  const drawn = await page.locator("#MapCanvas").getAttribute("data-drawn");
  await page.locator("#XAxisBox").selectOption("2");
  await page.waitForFunction((before) => document.getElementById("MapCanvas").dataset.drawn !== before, drawn, { timeout: 20000 });
  assert.match(await page.locator("#MapState").textContent(), /^My по горизонтали, Fz по вертикали; 256 × 256 точек/);
  assert.match(await page.locator("#FixedLabel").textContent(), /^Fx = /);
  assert.deepEqual(foreign, []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("glem.html opens from the disk, without a server, and draws the scene", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  await page.goto("file://" + path.join(root, "build/web/glem.html"));
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  assert.equal(await page.evaluate(() => GlemPage.Core.className(3)), "Двухточка");
  assert.deepEqual(requests.filter((url) => !url.startsWith("file:") && !url.startsWith("data:")), []);
  await context.close();
});

// The page's own policy already refuses such a request; without it, the watch of the tests above sees it.
test("a request to another origin is seen", async () => {
  const { page, context, foreign } = await OpenPage({ bypassCSP: true });
  await page.evaluate(() => fetch("http://192.0.2.1/analytics").catch(() => null));
  await page.waitForTimeout(100);
  assert.equal(foreign.length, 1, "the watch over other origins missed a request");
  await context.close();
});

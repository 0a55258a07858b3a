// The lesson features of the page in Debian's Chromium: the sample set panel with undo and redo, the save
// questions before replacing unsaved work, generation with its choices, the jog speed and the start pose,
// and the help.
//   node --test web/tests/    (after cmake --build --preset web)
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { ServeSite, OpenPage, Menu, state } = require("./PageSite.js");

ServeSite();

// Waits until every dialog has closed and gone.
const NoDialog = (page) => page.waitForFunction(() => !document.querySelector("dialog"), null, { timeout: 5000 });

const PatternText = (page) => page.evaluate(() => GlemPage.Core.formatObject(1));

test("the sample set panel lists, filters, relabels and deletes samples, each step undone and done again", async () => {
  const { page, context, errors } = await OpenPage();
  await page.evaluate(() => GlemPage.Core.generate(30));
  const generated = await PatternText(page);
  await Menu(page, "Вид", "ViewSamplesItem");
  const panel = page.getByRole("region", { name: "Выборка" });
  assert.equal(await panel.locator("#SampleTable tbody tr").count(), 30);
  assert.match(await panel.locator("#CountsLabel").textContent(), /^Примеров: 30\. Нет контакта: 0, Фаска: \d+/);
  // Relabelled as "Заклинивание", then the first two rows deleted, from the keyboard.
  await panel.locator("#SampleTable tbody tr").nth(0).click();
  await panel.locator("#SampleTable tbody tr").nth(1).focus();
  await page.keyboard.press("Space");
  await panel.locator("#LabelBox").selectOption("4");
  await panel.locator("#RelabelButton").click();
  const relabelled = await PatternText(page);
  assert.match(relabelled, /^30\r\n4 [^\r]*\r\n4 /);
  await panel.locator("#SampleTable tbody tr").nth(0).click();
  await panel.locator("#SampleTable tbody tr").nth(1).click();
  await page.keyboard.press("Delete");
  assert.equal(await page.evaluate(() => GlemPage.Core.sampleCount()), 28);
  assert.equal(await panel.locator("#SampleTable tbody tr").count(), 28);
  // The filter shows one class only.
  await panel.locator("#FilterBox").selectOption("1");
  const shown = await panel.locator("#SampleTable tbody tr td:nth-child(2)").allTextContents();
  assert.ok(shown.length > 0 && shown.every((name) => name === "Фаска"), shown.join());
  // Ctrl+Z twice gives the generated set back byte for byte, Ctrl+Y the relabelling again.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press("Control+z");
  assert.equal(await PatternText(page), relabelled);
  await page.keyboard.press("Control+z");
  assert.equal(await PatternText(page), generated);
  await page.keyboard.press("Control+y");
  assert.equal(await PatternText(page), relabelled);
  assert.equal(await panel.locator("#RedoSamplesButton").isDisabled(), false);
  assert.deepEqual(errors, []);
  await context.close();
});

test("replacing unsaved work asks first: Cancel keeps it, No replaces it, generation added to the set does not ask", async () => {
  const { page, context, errors } = await OpenPage();
  await page.evaluate(() => GlemPage.Core.generate(10));
  const kept = await PatternText(page);
  const generate = async (count, append) => {
    await Menu(page, "Обучение", "N11");
    await page.locator("#ElemCountEdit").fill(String(count));
    if (append) await page.locator("#AppendBox").check();
    await page.getByRole("button", { name: "OK" }).click();
  };
  await generate(5, false);
  await page.waitForSelector("dialog >> text=Сохранить выборку?");
  await page.getByRole("button", { name: "Отмена" }).click();
  assert.equal(await PatternText(page), kept);
  await NoDialog(page);
  await generate(5, false);
  await page.waitForSelector("dialog >> text=Сохранить выборку?");
  await page.keyboard.press("Escape");
  await NoDialog(page);
  assert.equal(await PatternText(page), kept);
  await generate(5, true);
  await page.waitForFunction(() => GlemPage.Core.sampleCount() === 15, null, { timeout: 5000 });
  await NoDialog(page);
  await generate(7, false);
  await page.getByRole("button", { name: "Нет" }).click();
  await page.waitForFunction(() => GlemPage.Core.sampleCount() === 7, null, { timeout: 5000 });
  await NoDialog(page);
  // "Нет контакта" among the generated classes, as the option asks.
  await Menu(page, "Обучение", "N11");
  await page.locator("#ElemCountEdit").fill("200");
  await page.locator("#NoContactBox").check();
  await page.getByRole("button", { name: "OK" }).click();
  await page.getByRole("button", { name: "Нет" }).click();
  await page.waitForFunction(() => GlemPage.Core.sampleCount() === 200, null, { timeout: 5000 });
  assert.match(await PatternText(page), /\r\n0 /);
  // A trained network is asked about before "Новая сеть"; Cancel keeps it.
  const net = await page.evaluate(() => { GlemPage.Core.newNet(4); GlemPage.Core.learnPass(); return GlemPage.Core.formatObject(0); });
  await Menu(page, "Файл", "FileNewItem");
  await page.waitForSelector("dialog >> text=Сохранить нейросеть?");
  await page.getByRole("button", { name: "Отмена" }).click();
  assert.equal(await page.evaluate(() => GlemPage.Core.formatObject(0)), net);
  assert.deepEqual(errors, []);
  await context.close();
});

test("the jog speed and the mode are chosen and kept, a click moves one step, the start pose comes back, F1 opens the help", async () => {
  const { page, context, errors } = await OpenPage();
  const pose = () => page.evaluate(() => GlemPage.Core.paintScene(0).size());
  const start = await page.evaluate(() => { const c = GlemPage.Core.paintScene(0); const a = []; for (let i = 0; i < c.size(); ++i) a.push(c.get(i)); c.delete(); return a.join(); });
  await page.locator("#GripperModeButton").check();
  await Menu(page, "Вид", "JogSpeed16Item");
  assert.equal(await page.evaluate(() => JogSpeed.StepsPerSecond), 16);
  assert.equal(await page.locator("#JogSpeed16Item").getAttribute("aria-checked"), "true");
  await page.waitForTimeout(900);
  await page.reload();
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  assert.equal(await page.evaluate(() => JogSpeed.StepsPerSecond), 16);
  assert.equal(await page.locator("#GripperModeButton").isChecked(), true);
  await page.locator("#XYModeButton").check();
  // A click far shorter than a step's time still moves the peg one step down.
  const y = () => page.evaluate(() => { const c = GlemPage.Core.paintScene(0); const a = []; for (let i = 0; i < c.size(); ++i) a.push(c.get(i)); c.delete(); return a.join(); });
  await page.locator("#DownButton").click();
  const moved = await y();
  assert.notEqual(moved, start);
  await Menu(page, "Вид", "HomePoseItem");
  assert.equal(await y(), start);
  assert.ok((await pose()) > 0);
  await page.keyboard.press("F1");
  const help = page.getByRole("region", { name: "Справка" });
  assert.equal(await help.count(), 1);
  // The program's own numbers stand in the help's places for them: the step, the classes' readings.
  const helpText = await help.textContent();
  assert.doesNotMatch(helpText, /\{\{/);
  assert.match(helpText, /0,75/);
  assert.match(helpText, /0 Нет контакта/);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a lesson's link also sets the jog speed and the training parameters, and names every part it refuses", async () => {
  const { page, context, errors } = await OpenPage({ query: "?fx=3&speed=128&rate=0.05&tolerance=0.001&lang=ru" });
  const state = await page.evaluate(() => {
    const params = GlemPage.Core.getTrainingParams();
    const values = [params.get(2), params.get(4)];
    params.delete();
    return { speed: JogSpeed.StepsPerSecond, values, dialogs: document.querySelectorAll("dialog").length };
  });
  assert.equal(state.speed, 128);
  assert.ok(Math.abs(state.values[0] - 0.05) < 1e-7 && Math.abs(state.values[1] - 0.001) < 1e-9, String(state.values));
  assert.equal(state.dialogs, 0, await page.locator("dialog").allTextContents().then((t) => t.join()));
  await Menu(page, "Настройки", "LessonLinkItem");
  await page.waitForFunction(() => /Ссылка на урок/.test(document.getElementById("StatusLine").textContent));
  const link = (await page.locator("#StatusLine").textContent()).replace(/^.*?(http\S+)$/, "$1");
  assert.match(link, /\?fx=3&.*speed=128&activation=\d&gain=[\d.e-]+&rate=0\.05\d*&momentum=0&tolerance=0\.001\d*&lang=ru$/);
  // The copied link, opened elsewhere, sets the same.
  const other = await OpenPage({ query: link.slice(link.indexOf("?")) });
  assert.equal(await other.page.evaluate(() => JogSpeed.StepsPerSecond), 128);
  assert.equal(await other.page.locator("dialog").count(), 0);
  await other.context.close();

  // Names that are no setting, a speed the menu does not offer, a momentum the library refuses, a script,
  // a file: each named, none set, and the valid rest set.
  const bad = await OpenPage({ query: "?fx=12&speed=100&momentum=1&file=net.img&lang=%3Cscript%3Ealert(1)%3C%2Fscript%3E&rate=NaN&hidden=0" });
  await bad.page.waitForSelector("dialog p");
  const message = await bad.page.locator("dialog p").textContent();
  for (const part of ["speed=100", "momentum=1", "file=net.img", "lang=", "rate=NaN", "hidden=0"]) assert.ok(message.includes(part), part);
  assert.ok(!message.includes("fx=12"), message);
  assert.equal(await bad.page.evaluate(() => JogSpeed.StepsPerSecond), 64);
  assert.equal(await bad.page.evaluate(() => { const p = GlemPage.Core.getTrainingParams(); const m = p.get(3); p.delete(); return m; }), 0);
  assert.equal(await bad.page.locator("dialog script").count(), 0);
  assert.deepEqual([...errors, ...bad.errors], []);
  await bad.context.close();
  await context.close();
});

test("a lesson's link does not replace a network trained since it was saved without the question", async () => {
  const { page, context, errors } = await OpenPage();
  const trained = await page.evaluate(() => {
    GlemPage.Core.newNet(4);
    GlemPage.Core.generate(20);
    GlemPage.Core.learnPass();
    Storage.WriteNow();
    return GlemPage.Core.formatObject(0);
  });
  await page.waitForTimeout(300);
  // The same browser opens the teacher's link: the work comes back, and the question comes before the
  // lesson's network replaces it.
  const second = await OpenPage({ context, query: "?hidden=6&fx=2" });
  await second.page.waitForSelector("dialog >> text=Сохранить нейросеть?");
  assert.equal(await second.page.evaluate(() => GlemPage.Core.formatObject(0)), trained);
  assert.equal(await second.page.evaluate(() => { const s = GlemPage.Core.getSpreads(); const v = s.get(0); s.delete(); return v; }), 2);
  await second.page.getByRole("button", { name: "Отмена" }).click();
  assert.equal(await second.page.evaluate(() => GlemPage.Core.formatObject(0)), trained);
  // Answered "Нет", the lesson's network comes.
  const third = await OpenPage({ context, query: "?hidden=6" });
  await third.page.waitForSelector("dialog >> text=Сохранить нейросеть?");
  await third.page.getByRole("button", { name: "Нет" }).click();
  await third.page.waitForFunction(() => GlemPage.Core.hiddenCount() === 6, null, { timeout: 5000 });
  assert.deepEqual([...errors, ...second.errors, ...third.errors], []);
  await context.close();
});

// The page in English, in Debian's Chromium driven by Playwright: every menu, dialog, panel and message shows
// no Russian in its text or its accessible names; the choice comes back after a reload; a lesson's link sets
// the language and "Ссылка на урок" writes it; switching back gives the Russian texts again.
//   node --test web/tests/language.test.js    (after cmake --build --preset web)
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { ServeSite, OpenPage } = require("./PageSite.js");

ServeSite();

// Every text drawn on a canvas, kept in the page as it is drawn.
function RecordCanvasTexts() {
  window.CanvasTexts = [];
  for (const name of ["fillText", "strokeText"]) {
    const call = CanvasRenderingContext2D.prototype[name];
    CanvasRenderingContext2D.prototype[name] = function (text, ...rest) {
      window.CanvasTexts.push(String(text));
      return call.call(this, text, ...rest);
    };
  }
}

// The Russian the user can see or hear now: visible text, the names and hints of visible elements, outside
// the parts that name themselves in both languages (translate="no"), and the texts drawn on canvases since
// the last look.
function RussianShown(page) {
  return page.evaluate(() => {
    const cyrillic = /[\u0400-\u04ff\u2116]/; // and "№"
    const found = new Set();
    const visible = (element) => element.checkVisibility({ checkVisibilityCSS: true }) && !element.closest("[translate=no]");
    if (cyrillic.test(document.title)) found.add("title: " + document.title);
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (!parent || parent.closest("script, style, template") || !visible(parent)) continue;
      if (cyrillic.test(node.nodeValue)) found.add(node.nodeValue.trim());
    }
    for (const element of document.body.querySelectorAll("[aria-label], [aria-valuetext], [title], [placeholder], [alt]")) {
      if (!visible(element)) continue;
      for (const name of ["aria-label", "aria-valuetext", "title", "placeholder", "alt"]) {
        const value = element.getAttribute(name);
        if (value && cyrillic.test(value)) found.add(`${name}: ${value}`);
      }
    }
    // What a field holds that the page wrote into it ("нет" for no pass limit).
    for (const field of document.body.querySelectorAll("input:not([type]), input[type=text]"))
      if (visible(field) && cyrillic.test(field.value)) found.add("value: " + field.value);
    if (window.CanvasTexts) for (const text of window.CanvasTexts.splice(0)) if (cyrillic.test(text)) found.add("canvas: " + text);
    return [...found];
  });
}

async function NoRussian(page, where) {
  assert.deepEqual(await RussianShown(page), [], `Russian left in English (${where})`);
}

async function OpenMenu(page, id) {
  await page.locator(".menu").filter({ has: page.locator("#" + id) }).locator(".menu-title").click();
}

async function Choose(page, id) {
  await OpenMenu(page, id);
  await page.locator("#" + id).click();
}

test("every menu, dialog, panel and message of the page is in English once English is chosen", async () => {
  const { page, errors } = await OpenPage({ init: RecordCanvasTexts });
  page.setDefaultTimeout(5000);
  await Choose(page, "EnglishItem");
  await page.evaluate(() => window.CanvasTexts.splice(0));
  assert.equal(await page.evaluate(() => document.documentElement.lang), "en");
  assert.equal(await page.locator("#EnglishItem").getAttribute("aria-checked"), "true");
  await NoRussian(page, "the main window");
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await OpenMenu(page, "FileNewItem");
  assert.equal(await page.locator("#FileNewItem").textContent(), "New network...");
  assert.equal(await page.locator("#FileNewItem u").textContent(), "N");
  await page.keyboard.press("Escape");
  // Every menu open, then every item of it chosen: its dialogs, one after the other, and its panel. The
  // language menu keeps "Русский" for those who read only Russian.
  const items = await page.locator("#MainMenu .menu-items button").evaluateAll((buttons) => buttons.map((item) => item.id));
  assert.ok(items.length > 20, items.join());
  for (const id of items) {
    await OpenMenu(page, id);
    await NoRussian(page, "the menu of " + id);
    if (id === "RussianItem") {
      await page.keyboard.press("Escape");
      continue;
    }
    await page.locator("#" + id).click();
    for (let shown = 0; shown < 4 && (await page.locator("dialog[open]").count()); ++shown) {
      await NoRussian(page, "a dialog of " + id);
      await page.keyboard.press("Escape");
      await page.waitForTimeout(50);
    }
    await NoRussian(page, "after " + id);
  }
  // The training parameters are written with a decimal point, as the desktop's English dialog writes them.
  await Choose(page, "NetParamsItem");
  assert.match(await page.locator("#LearningRateEdit").inputValue(), /^\d+\.\d+$/);
  // Its list is reached by the English label's letter, "&Activation function:".
  assert.equal(await page.locator("#ActivationCombo").getAttribute("accesskey"), "a");
  await page.keyboard.press("Escape");
  // The labelling dialog names its class 4 in its own words, as the desktop's does.
  await page.locator("#LearnButton").click();
  await page.locator("dialog[open]").waitFor();
  await NoRussian(page, "labelling");
  assert.match(await page.locator("dialog[open] fieldset").innerText(), /Peg jammed/);
  await page.keyboard.press("Escape");
  await page.evaluate(() => { GlemPage.Core.newNet(3); GlemPage.Core.generate(30); });
  await Choose(page, "N2");
  await page.locator("#AutoLearnButton").click();
  await page.waitForFunction(() => /^Pass [1-9]\d* · steps [\d,]+ · \d+\.\d s · /.test(document.getElementById("PassLabel").textContent));
  await NoRussian(page, "training");
  await page.locator("#TrainingClose").click();

  // A refused number and the save question are messages of their own.
  await Choose(page, "N5");
  await page.locator("#FxEdit").fill("x");
  await page.locator("dialog[open] form button").click();
  await page.locator("dialog[open] p").waitFor();
  assert.equal(await page.locator("dialog[open] p").textContent(), "Enter a number above 0");
  await NoRussian(page, "refused number");
  await page.keyboard.press("Escape");
  await Choose(page, "FileNewItem");
  await page.getByRole("button", { name: "Yes" }).waitFor();
  await NoRussian(page, "save question");
  await page.getByRole("button", { name: "Cancel" }).click();

  // The views and the panels beside the main window, filled.
  for (const [id, panel] of [["ViewEvaluationItem", "EvaluationForm"], ["ViewMapItem", "DecisionMapForm"],
    ["ViewReadingsItem", "ReadingsForm"], ["ViewSamplesItem", "SampleSetForm"], ["HelpContentsItem", "HelpForm"]])
    if (!(await page.locator("#" + panel).isVisible())) await Choose(page, id);
  await page.waitForFunction(() => document.getElementById("MapState").textContent !== "");
  await page.locator("#DownButton").click();
  await page.evaluate(() => Readings.Draw());
  await NoRussian(page, "views and panels");
  assert.match(await page.locator("#AccuracyLabel").textContent(), /^Recognised correctly: \d+\.\d % \(\d+ of 30\)$/);
  // The help is the English one, its numbers with a decimal point.
  const help = await page.locator("#HelpForm .help-text").textContent();
  assert.match(help, /moves the peg by \d+\.\d+ pixels or turns it by \d+\.\d+ radians/);

  // A file the core refuses and the lesson's link in the status line.
  await page.evaluate(async () => { Dialogs.Message((await GlemPage.OpenFile("pattern", new File(["x"], "bad.pat")))[0]); });
  await page.locator("dialog[open] p").waitFor();
  assert.match(await page.locator("dialog[open] p").textContent(), /^Cannot open the file\s+bad\.pat\s+\S/);
  await NoRussian(page, "refused file");
  await page.keyboard.press("Escape");
  await Choose(page, "LessonLinkItem");
  await page.waitForFunction(() => document.getElementById("StatusLine").textContent !== "");
  assert.match(await page.locator("#StatusLine").textContent(), /^Lesson link( copied)?: .*lang=en/);
  await NoRussian(page, "status line");
  // Nor is any text left without English that the page holds hidden (the message for a browser without SIMD).
  assert.deepEqual(await page.evaluate(() => [...GlemLanguage.Missing]), []);
  assert.deepEqual(errors, []);
});

test("the language is kept after a reload, set by a lesson's link and switched back to Russian at once", async () => {
  const { page, context, errors } = await OpenPage();
  page.setDefaultTimeout(5000);
  const mainWindow = () => page.evaluate(() => ["MainMenu", "Body"].map((id) => document.getElementById(id).innerText).join("\n"));
  const russian = await mainWindow();
  await Choose(page, "EnglishItem");
  await Choose(page, "ViewSamplesItem");
  await Choose(page, "HelpContentsItem");
  await page.reload();
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  assert.equal(await page.evaluate(() => document.documentElement.lang), "en");
  assert.equal(await page.title(), "GLEM neural network demonstrator");
  await Choose(page, "HelpContentsItem");
  assert.match(await page.locator("#HelpForm .help-text").innerText(), /The five classes/);
  await Choose(page, "RussianItem");
  assert.doesNotMatch(await page.locator("#HelpForm .help-text").innerText(), /The five classes/);
  assert.match(await page.locator("#HelpForm .help-text").innerText(), /[\u0400-\u04ff]/);
  await Choose(page, "HelpContentsItem");
  assert.equal(await page.evaluate(() => document.documentElement.lang), "ru");
  assert.equal(await page.title(), "Макет ГЛЕМ на базе нейросети");
  assert.equal(await mainWindow(), russian);
  // Texts the scripts write after the switch are Russian again, and the panels built later too.
  await Choose(page, "ViewSamplesItem");
  assert.match(await page.locator("#CountsLabel").textContent(), /^Примеров: /);

  // A lesson's link names the language, which stays the choice.
  const linked = await OpenPage({ context, query: "?lang=en&fx=7" });
  assert.equal(await linked.page.evaluate(() => document.documentElement.lang), "en");
  assert.equal(await linked.page.evaluate(() => localStorage.getItem("glem.language")), "en");
  assert.equal(await linked.page.locator("#LearnButton").textContent(), "Add");
  assert.equal(await linked.page.getByRole("button", { name: "Up", exact: true }).count(), 1);
  // Alt with a menu's English letter opens it, as on the desktop.
  await linked.page.keyboard.press("Alt+t");
  assert.ok(await linked.page.locator("#N2").isVisible());
  assert.equal(await linked.page.evaluate(() => document.activeElement.id), "N2");
  await linked.page.keyboard.press("Escape");
  if (process.env.GLEM_WEB_ENGLISH_SCREENSHOT) {
    await linked.page.evaluate(() => { GlemPage.Core.newNet(5); GlemPage.Core.generate(200); for (let i = 0; i < 20; ++i) GlemPage.Core.learnPass(); });
    await Choose(linked.page, "ViewEvaluationItem");
    await Choose(linked.page, "ViewSamplesItem");
    await OpenMenu(linked.page, "N2");
    await linked.page.locator("#MainForm").screenshot({ path: process.env.GLEM_WEB_ENGLISH_SCREENSHOT });
    await linked.page.keyboard.press("Escape");
  }
  // The page in one file carries the table and the English help too.
  const single = await context.newPage();
  await single.goto("file://" + path.join(__dirname, "../../build/web/glem.html") + "?lang=en");
  await single.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  assert.equal(await single.title(), "GLEM neural network demonstrator");
  await Choose(single, "HelpContentsItem");
  assert.match(await single.locator("#HelpForm .help-text").innerText(), /The five classes/);
  const refused = await OpenPage({ context, query: "?lang=de" });
  assert.match(await refused.page.locator("dialog[open] p").textContent(), /lang=de/);
  assert.deepEqual([...errors, ...linked.errors, ...refused.errors], []);
});

// The page from the keyboard and for a screen reader, in Debian's Chromium: every control shown in every
// menu, dialog and panel has a name in the browser's accessibility tree; the menus open and walk with the
// keys as a desktop menu bar does; every dialog keeps the focus inside, closes with Escape and gives the
// focus back; a panel gives it back when it closes; every control of the page is reached with Tab; the jog
// buttons keep their captions as their names.
//   node --test web/tests/access.test.js    (after cmake --build --preset web)
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { ServeSite, OpenPage } = require("./PageSite.js");

ServeSite();

const Interactive = "button, input, select, textarea, a[href], [tabindex], [role=menuitem], [role=menuitemradio], " +
  "[role=menuitemcheckbox], [role=radio], canvas[role], tr[tabindex]";

// The interactive elements shown inside scope (a selector; the open modal dialog, or else the page, when
// none is given), each described and with its role and name as the browser's accessibility tree gives them.
async function NamedControls(page, scope = "") {
  const described = await page.evaluate(([selector, scopeSelector]) => {
    const root = (scopeSelector && document.querySelector(scopeSelector)) || document.querySelector("dialog[open]") || document;
    document.querySelectorAll("[data-probe]").forEach((element) => element.removeAttribute("data-probe"));
    const shown = [...root.querySelectorAll(selector)].filter((element) => element.type !== "hidden" && element.checkVisibility());
    return shown.map((element, i) => {
      element.setAttribute("data-probe", String(i));
      return element.id ? `${element.localName}#${element.id}` : element.outerHTML.slice(0, 80);
    });
  }, [Interactive, scope]);
  const session = await page.context().newCDPSession(page);
  const found = [];
  for (let i = 0; i < described.length; ++i) {
    const { result } = await session.send("Runtime.evaluate", { expression: `document.querySelector('[data-probe="${i}"]')` });
    const { nodes } = await session.send("Accessibility.getPartialAXTree", { objectId: result.objectId, fetchRelatives: false });
    const node = nodes.find((n) => !n.ignored) || nodes[0];
    found.push({ what: described[i], role: node.role && node.role.value, name: ((node.name && node.name.value) || "").trim() });
  }
  await session.detach();
  return found;
}

async function AssertNamed(page, where, scope) {
  const controls = await NamedControls(page, scope);
  assert.ok(controls.length > 0, `${where}: no controls shown`);
  const nameless = controls.filter((control) => !control.name).map((control) => `${control.what} (${control.role})`);
  assert.deepEqual(nameless, [], `${where}: controls without a name`);
}

// What has the focus: an id, or a short description, or "body".
const Focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  if (!element || element === document.body) return "body";
  return element.id || element.outerHTML.slice(0, 60);
});

const Menus = [
  { Title: "Файл", Letter: "ф" }, { Title: "Обучение", Letter: "о" }, { Title: "Настройки", Letter: "н" },
  { Title: "Вид", Letter: "в" }, { Title: "Язык / Language", Letter: "l" }, { Title: "Помощь", Letter: "п" },
];
const LetterOf = Object.fromEntries(Menus.map((menu) => [menu.Title, menu.Letter]));

// A key of the Russian layout (or a Latin one, as Playwright sends it) as a Russian keyboard sends it, with Alt when alt is set: the letter as the key,
// the physical key of the ЙЦУКЕН layout as the code.
const Russian = "йцукенгшщзхъфывапролджэячсмитьбю", Latin = "qwertyuiop[]asdfghjkl;'zxcvbnm,.";
const Codes = { "[": "BracketLeft", "]": "BracketRight", ";": "Semicolon", "'": "Quote", ",": "Comma", ".": "Period" };
const Sessions = new WeakMap();
async function PressRussian(page, key, alt = false) {
  if (!Russian.includes(key)) return page.keyboard.press((alt ? "Alt+" : "") + key);
  if (!Sessions.has(page)) Sessions.set(page, await page.context().newCDPSession(page));
  const session = Sessions.get(page);
  const latin = Latin[Russian.indexOf(key)];
  const code = Codes[latin] || "Key" + latin.toUpperCase();
  const modifiers = alt ? 1 : 0;
  await session.send("Input.dispatchKeyEvent", { type: "keyDown", key, code, modifiers, text: alt ? undefined : key });
  await session.send("Input.dispatchKeyEvent", { type: "keyUp", key, code, modifiers });
}

// Opens menu with Alt and its letter and walks down to the item id, then presses Enter: the keyboard alone.
async function Command(page, menu, id) {
  await PressRussian(page, LetterOf[menu], true);
  for (let step = 0; step < 30 && (await Focused(page)) !== id; ++step) await page.keyboard.press("ArrowDown");
  assert.equal(await Focused(page), id, `the keys do not reach ${id}`);
  await page.keyboard.press("Enter");
}

// The focus starts on "Добавить", a control of the main window, and is expected back there.
const Origin = "LearnButton";

test("the jog buttons keep their captions as their names", async () => {
  const { page, context, errors } = await OpenPage();
  const controls = await NamedControls(page, "#JogButtons");
  assert.deepEqual(controls.map((control) => [control.role, control.name]),
    [["button", "Up"], ["button", "Left"], ["button", "<"], ["button", ">"], ["button", "Right"], ["button", "Down"]]);
  // Held with the space bar, "Down" moves the peg.
  const pose = () => page.evaluate(() => [...document.getElementById("PaintBox1").getContext("2d").getImageData(0, 0, 325, 257).data].join(""));
  const still = await pose();
  await page.locator("#DownButton").focus();
  await page.keyboard.down(" ");
  await page.waitForTimeout(300);
  await page.keyboard.up(" ");
  assert.notEqual(await pose(), still, "the space bar on Down did not move the peg");
  assert.deepEqual(errors, []);
  await context.close();
});

test("the menus open, walk and close with the keys as a desktop menu bar does, and every item is named", async () => {
  const { page, context, errors } = await OpenPage();
  for (const [at, menu] of Menus.entries()) {
    await page.locator("#" + Origin).focus();
    await PressRussian(page, menu.Letter, true);
    const title = page.getByRole("button", { name: menu.Title, exact: true });
    assert.equal(await title.getAttribute("aria-expanded"), "true", `${menu.Title}: Alt+${menu.Letter} does not open it`);
    await AssertNamed(page, menu.Title, "#MainMenu");
    const items = await page.evaluate((i) => [...document.querySelectorAll("#MainMenu .menu")[i].querySelectorAll(".menu-items button")]
      .map((item) => item.id), at);
    assert.equal(await Focused(page), items[0], `${menu.Title}: the first item has no focus`);
    // Down walks every item and comes round to the first; Up and End go to the last, Home to the first.
    for (const item of [...items.slice(1), items[0]]) {
      await page.keyboard.press("ArrowDown");
      assert.equal(await Focused(page), item, `${menu.Title}: Down`);
    }
    await page.keyboard.press("ArrowUp");
    assert.equal(await Focused(page), items[items.length - 1], `${menu.Title}: Up from the first`);
    await page.keyboard.press("Home");
    assert.equal(await Focused(page), items[0], `${menu.Title}: Home`);
    // Right opens the next menu, Left comes back.
    await page.keyboard.press("ArrowRight");
    const next = Menus[(at + 1) % Menus.length].Title;
    assert.equal(await page.getByRole("button", { name: next, exact: true }).getAttribute("aria-expanded"), "true", `${menu.Title}: Right`);
    assert.equal(await title.getAttribute("aria-expanded"), "false");
    await page.keyboard.press("ArrowLeft");
    assert.equal(await title.getAttribute("aria-expanded"), "true", `${next}: Left`);
    // Escape closes it and the focus is back where it was.
    await page.keyboard.press("Escape");
    assert.equal(await page.locator("#MainMenu .menu.open").count(), 0, `${menu.Title}: Escape`);
    assert.equal(await Focused(page), Origin, `${menu.Title}: the focus after Escape`);
  }
  // F10 takes the menu bar, the arrows walk the titles, Down opens one, F10 again leaves it.
  await page.locator("#" + Origin).focus();
  await page.keyboard.press("F10");
  assert.equal(await page.evaluate(() => document.activeElement.textContent), "Файл");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowDown");
  assert.equal(await page.getByRole("button", { name: "Обучение", exact: true }).getAttribute("aria-expanded"), "true");
  assert.equal(await Focused(page), "N2");
  await page.keyboard.press("F10");
  assert.equal(await page.locator("#MainMenu .menu.open").count(), 0);
  assert.equal(await Focused(page), Origin);
  // An item's underlined letter: "о" walks between the two items of "Обучение" that share it, "к" chooses
  // "Сохранить выборку как..." at once.
  await PressRussian(page, "о", true);
  await PressRussian(page, "о");
  assert.equal(await Focused(page), "N9");
  await PressRussian(page, "о");
  assert.equal(await Focused(page), "N2");
  await PressRussian(page, "к");
  await page.waitForSelector("dialog[open][aria-label='Сохранить как']");
  await page.keyboard.press("Escape");
  assert.equal(await Focused(page), Origin);
  // The commands that read a file bring up the browser's chooser from the keys too, the focus left where it was.
  for (const [menu, item] of [["Файл", "FileOpenItem"], ["Обучение", "N9"], ["Настройки", "N7"]]) {
    const chooser = page.waitForEvent("filechooser", { timeout: 3000 });
    await page.locator("#" + Origin).focus();
    await Command(page, menu, item);
    await chooser;
    assert.equal(await Focused(page), Origin, `${item}: the focus after the chooser`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

// Every menu command that opens a dialog, and the dialogs of the main window and of the save questions:
// how to bring it up from the keyboard, with the work it needs first, and its caption.
const DialogCases = [
  { Menu: "Файл", Item: "FileNewItem", Caption: "Задайте параметры" },
  { Menu: "Файл", Item: "FileNewDeepItem", Caption: "Новая многослойная сеть" },
  { Menu: "Файл", Item: "FileSaveItem", Caption: "Сохранить как", Work: "net" },
  { Menu: "Файл", Item: "FileSaveAsItem", Caption: "Сохранить как", Work: "net" },
  { Menu: "Файл", Item: "FileNewItem", Caption: "Макет ГЛЕМ на базе нейросети", Text: "Сохранить нейросеть?", Work: "net" },
  { Menu: "Файл", Item: "FileOpenItem", Caption: "Макет ГЛЕМ на базе нейросети", Text: "Сохранить нейросеть?", Work: "net" },
  { Menu: "Обучение", Item: "N2", Caption: "Процесс обучения...", Work: "set" },
  // Paused after one pass from the keys, the training dialog shows the controls of a run under way.
  { Menu: "Обучение", Item: "N2", Caption: "Процесс обучения...", Work: "set", Then: async (page) => {
    await page.locator("#StepButton").focus();
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("PassLabel").textContent !== "", null, { timeout: 5000 });
  } },
  { Menu: "Обучение", Item: "NetParamsItem", Caption: "Параметры обучения" },
  { Menu: "Обучение", Item: "N11", Caption: "Введите длину выборки" },
  { Menu: "Обучение", Item: "N9", Caption: "Макет ГЛЕМ на базе нейросети", Text: "Сохранить выборку?", Work: "set" },
  { Menu: "Обучение", Item: "N10", Caption: "Сохранить как", Work: "set" },
  { Menu: "Обучение", Item: "N12", Caption: "Сохранить как", Work: "set" },
  { Menu: "Настройки", Item: "N5", Caption: "Настройки" },
  { Menu: "Настройки", Item: "N6", Caption: "Сохранить как" },
  { Menu: "Помощь", Item: "HelpAboutItem", Caption: "О программе" },
  { Button: "LearnButton", Caption: "Задайте состояние манипулятора" },
  { Message: "Введите число больше 0", Caption: "Макет ГЛЕМ на базе нейросети" },
];

test("every dialog names its controls, keeps the focus inside, closes with Escape and gives the focus back", async () => {
  const { page, context, errors } = await OpenPage();
  for (const one of DialogCases) {
    const where = `${one.Caption} (${one.Item || one.Button || one.Message})`;
    await page.evaluate((work) => {
      const core = GlemPage.Core;
      if (work === "set") core.generate(12);
      if (work === "net") { core.newNet(5); core.generate(12); core.learnPass(); }
    }, one.Work || "");
    await page.locator("#" + Origin).focus();
    if (one.Menu) await Command(page, one.Menu, one.Item);
    else if (one.Button) await page.keyboard.press("Enter");
    else await page.evaluate((text) => { Dialogs.Message(text); }, one.Message);
    const dialog = page.locator("dialog[open]");
    await dialog.waitFor({ timeout: 3000 });
    assert.equal(await dialog.getAttribute("aria-label"), one.Caption, where);
    if (one.Then) await one.Then(page);
    if (one.Text) assert.match(await dialog.innerText(), new RegExp(one.Text.replace("?", "\\?")), where);
    await AssertNamed(page, where);
    // The menus behind a modal dialog never take Alt and their letters.
    for (const letter of ["ф", "в"]) await PressRussian(page, letter, true);
    assert.equal(await page.locator("#MainMenu .menu.open").count(), 0, `${where}: a menu opened behind the dialog`);
    assert.equal(await dialog.count(), 1, `${where}: Alt and a menu's letter closed the dialog`);
    const stops = (await NamedControls(page)).length + 2;
    for (const key of ["Tab", "Shift+Tab"])
      for (let i = 0; i < stops; ++i) {
        await page.keyboard.press(key);
        assert.ok(await page.evaluate(() => Boolean(document.activeElement && document.activeElement.closest("dialog[open]"))),
          `${where}: ${key} took the focus out of the dialog to ${await Focused(page)}`);
      }
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => !document.querySelector("dialog[open]"), null, { timeout: 2000 })
      .catch(() => assert.fail(`${where}: Escape does not close it`));
    assert.equal(await Focused(page), Origin, `${where}: the focus after the dialog`);
  }
  // Alt and a button's underlined letter presses it: "&Добавить" adds the sample of the class chosen with the arrows.
  const count = await page.evaluate(() => GlemPage.Core.sampleCount());
  await page.locator("#" + Origin).focus();
  await page.keyboard.press("Enter");
  await page.locator("dialog[open] input[name=class]:checked").focus();
  await page.keyboard.press("ArrowDown");
  await PressRussian(page, "д", true);
  // The sample is added once the dialog's close has been told, a moment after it hides.
  await page.waitForFunction((before) => GlemPage.Core.sampleCount() === before + 1, count, { timeout: 2000 });
  assert.equal(await page.evaluate(() => GlemPage.Core.patternSamples().get(4 * GlemPage.Core.sampleCount() - 4)), 1);
  assert.equal(await Focused(page), Origin);
  assert.deepEqual(errors, []);
  await context.close();
});

// The views beside the main window: the item that opens each, the panel, and its close button.
const PanelCases = [
  { Menu: "Вид", Item: "ViewEvaluationItem", Panel: "#EvaluationForm", Close: "#EvaluationClose" },
  { Menu: "Вид", Item: "ViewMapItem", Panel: "#DecisionMapForm", Close: "#DecisionMapClose" },
  { Menu: "Вид", Item: "ViewNetworkItem", Panel: "[aria-label='Устройство сети']", Close: "[aria-label='Устройство сети'] .panel-close" },
  { Menu: "Вид", Item: "ViewReadingsItem", Panel: "#ReadingsForm", Close: "#ReadingsClose" },
  { Menu: "Вид", Item: "ViewSamplesItem", Panel: "#SampleSetForm", Close: "#SampleSetForm .panel-close" },
  { Menu: "Помощь", Item: "HelpContentsItem", Panel: "#HelpForm", Close: "#HelpForm .panel-close" },
];

test("every panel names its controls, and its close button gives the focus back", async () => {
  const { page, context, errors } = await OpenPage();
  // A network and a set, so that the panels show their rows, maps and neurons.
  await page.evaluate(() => { GlemPage.Core.newNet(5); GlemPage.Core.generate(8); GlemPage.Core.learnPass(); });
  for (const one of PanelCases) {
    await page.locator("#" + Origin).focus();
    await Command(page, one.Menu, one.Item);
    const panel = page.locator(one.Panel);
    await panel.waitFor({ state: "visible", timeout: 3000 });
    await AssertNamed(page, one.Item, one.Panel);
    await page.locator(one.Close).focus();
    await page.keyboard.press("Enter");
    await panel.waitFor({ state: "hidden", timeout: 2000 });
    assert.equal(await Focused(page), Origin, `${one.Item}: the focus after the panel closes`);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("Tab reaches every control of the page with every panel open, and each is named", async () => {
  const { page, context, errors } = await OpenPage();
  await page.evaluate(() => { GlemPage.Core.newNet(5); GlemPage.Core.generate(4); GlemPage.Core.learnPass(); });
  for (const one of PanelCases) await Command(page, one.Menu, one.Item);
  await AssertNamed(page, "the page with its panels");
  // The controls that the sequence of Tab should hold: enabled, not taken out by tabindex=-1, one per radio group.
  const expected = await page.evaluate((selector) => {
    const seen = new Set();
    return [...document.querySelectorAll(selector)].filter((element) => {
      if (element.type === "hidden" || !element.checkVisibility() || element.disabled || element.tabIndex < 0) return false;
      if (element.closest(".menu-items")) return false;
      if (element.type === "radio") {
        if (seen.has(element.name)) return false;
        seen.add(element.name);
      }
      return true;
    }).map((element) => element.dataset.probe);
  }, Interactive);
  await page.evaluate(() => document.activeElement.blur());
  const reached = new Set();
  for (let i = 0; i < expected.length * 2 + 10; ++i) {
    await page.keyboard.press("Tab");
    const probe = await page.evaluate(() => {
      const element = document.activeElement;
      // A radio group is one stop, whichever of its buttons holds it.
      if (element && element.type === "radio")
        return document.querySelector(`input[type=radio][name="${element.name}"]:not([disabled])`).dataset.probe;
      return element && element.dataset.probe;
    });
    if (probe !== undefined) reached.add(probe);
  }
  const missed = await page.evaluate((probes) => probes.map((probe) => {
    const element = document.querySelector(`[data-probe="${probe}"]`);
    return element.id || element.outerHTML.slice(0, 80);
  }), expected.filter((probe) => !reached.has(probe)));
  assert.deepEqual(missed, [], "controls Tab never reaches");
  assert.deepEqual(errors, []);
  await context.close();
});

test("the English page names every control too, and the jog buttons keep their captions", async () => {
  const { page, context, errors } = await OpenPage({ query: "?lang=en" });
  await page.evaluate(() => { GlemPage.Core.newNet(5); GlemPage.Core.generate(4); GlemPage.Core.learnPass(); });
  for (const one of PanelCases) await page.evaluate((id) => document.getElementById(id).click(), one.Item);
  await AssertNamed(page, "the English page with its panels");
  const jog = await NamedControls(page, "#JogButtons");
  assert.deepEqual(jog.map((control) => control.name), ["Up", "Left", "<", ">", "Right", "Down"]);
  await page.locator("#" + Origin).focus();
  await page.keyboard.press("Enter");
  await page.locator("dialog[open]").waitFor({ timeout: 3000 });
  await AssertNamed(page, "the English dialog of Add");
  await page.keyboard.press("Escape");
  assert.equal(await Focused(page), Origin);
  assert.deepEqual(errors, []);
  await context.close();
});

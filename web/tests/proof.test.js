// What the page proves against the desktop program and glem-cli, in Debian's Chromium driven by Playwright:
// a file the desktop refuses is refused with the desktop's own reason and nothing in memory changes; the
// files the page saves for the same actions from the same random state are glem-cli's bytes; saves use the
// browser's save picker where it has one and a download elsewhere; and the time from navigation to a scene
// that a jog button moves is printed.
//   node --test web/tests/proof.test.js    (after cmake --build --preset web and of build/release's glem-cli)
// GLEM_WEB_REFUSAL_SCREENSHOT=FILE also saves a picture of the page with the message for a refused set.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { ServeSite, OpenPage, Menu, OpenThroughMenu, state } = require("./PageSite.js");

ServeSite();
const root = path.resolve(__dirname, "../..");
const cli = path.join(root, "build/release/cli/glem-cli");

// A folder of the test's own for the files it writes, removed after.
function WithFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "glem-proof-"));
  return { folder, done: () => fs.rmSync(folder, { recursive: true, force: true }) };
}

// The text of the message the page shows, after which its OK closes it.
async function TakeMessage(page) {
  const message = page.locator("dialog:has(button[value=ok]) p").first();
  await message.waitFor({ timeout: 5000 });
  const text = await message.textContent();
  await page.locator("dialog:has(button[value=ok]) button[value=ok]").first().click();
  return text;
}

// Everything of the work in memory: the network, the set and the settings as their files' text, their names
// and their unsaved-change marks.
const Work = (page) =>
  page.evaluate(() => {
    const core = GlemPage.Core;
    return [0, 1, 2].map((kind) => ({ text: core.formatObject(kind), name: core.fileName(kind),
      modified: kind < 2 ? core.workModified(kind) : null }));
  });

const Refused = (name, reason) => `Не удалось открыть файл\n${name}\n\n${reason}.`;

test("a refused network, set or settings file gets the desktop's reason and changes nothing in memory", async () => {
  const { folder, done } = WithFolder();
  const { page, context, errors } = await OpenPage();
  try {
    execFileSync(cli, ["new", "3", "-o", path.join(folder, "net.img")]);
    const network = fs.readFileSync(path.join(folder, "net.img"));
    // The longest name a file system holds, which puts the page's copy of it over the path limit.
    const longName = "s".repeat(251) + ".cfg";
    const cases = [
      ["Файл", "FileOpenItem", "words.img", "abc", "строка 1, столбец 1: неожиданный текст (ожидалось: число слоёв)"],
      ["Файл", "FileOpenItem", "cut.img", network.subarray(0, 100),
        "строка 12, столбец 10: файл обрывается раньше времени (ожидалось: «||» перед значением)"],
      ["Файл", "FileOpenItem", "marked.img", Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), network]),
        "строка 1, столбец 1: текст начинается с метки порядка байтов (ожидалось: число слоёв)"],
      ["Файл", "FileOpenItem", "empty.img", "", "строка 1, столбец 1: файл обрывается раньше времени (ожидалось: число слоёв)"],
      ["Обучение", "N9", "comma.pat", "2\r\n0 0,5 0 0",
        "строка 2, столбец 4: запятая стоит там, где должна быть десятичная точка (ожидалось: показание датчика, десятичное число)"],
      ["Обучение", "N9", "short.pat", "5000\r\n0 0 0 0",
        "строка 1, столбец 1: число 5\u00a0000 больше количества записей после него (1)"],
      ["Обучение", "N9", "words.pat", "x", "строка 1, столбец 1: неожиданный текст (ожидалось: число примеров)"],
      ["Настройки", "N7", longName, "+Fx Mistake 1\r\n+Fz Mistake 2\r\n+My Mistake 3", "путь длиннее 259 символов"],
    ];
    // A set of the page's own first, so that an unchanged set is not merely an empty one.
    await page.evaluate(() => GlemPage.Core.generate(7));
    for (const [menu, item, name, bytes, reason] of cases) {
      const before = await Work(page);
      fs.writeFileSync(path.join(folder, name), bytes);
      await OpenThroughMenu(page, menu, item, path.join(folder, name));
      if (name === "comma.pat" && process.env.GLEM_WEB_REFUSAL_SCREENSHOT) {
        await page.locator("dialog:has(button[value=ok])").waitFor();
        await page.screenshot({ path: process.env.GLEM_WEB_REFUSAL_SCREENSHOT });
      }
      assert.equal(await TakeMessage(page), Refused(name, reason), name);
      assert.deepEqual(await Work(page), before, name + " changed the work in memory");
    }
  } finally {
    done();
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("a settings file read in part, or with spreads out of range, gets the desktop's warnings in turn", async () => {
  const { folder, done } = WithFolder();
  const { page, context, errors } = await OpenPage();
  try {
    const cases = [
      // The lines before the one that stops the reading are taken, as on the desktop.
      ["stops.cfg", "+Fx Mistake 10\r\n+Fz Mistake x", [10, 4, 4],
        ["Файл настроек\nstops.cfg\n\nпрочитан не весь: строка 2: после «+Fz Mistake» нет целого числа. Разброс по Fz, My не прочитан и остался прежним."]],
      ["order.cfg", "+Fz Mistake 10", [4, 4, 4],
        ["Файл настроек\norder.cfg\n\nпрочитан не весь: строка 1: строка начинается не с «+Fx Mistake» (три строки — +Fx, +Fz и +My Mistake, в этом порядке). Разброс по Fx, Fz, My не прочитан и остался прежним."]],
      ["large.cfg", "+Fx Mistake 3000000000\r\n+Fz Mistake 1", [3000000000, 1, 4],
        ["Файл настроек\nlarge.cfg\n\nпрочитан не весь: строка 3: файл кончается раньше «+My Mistake». Разброс по My не прочитан и остался прежним.",
          "В файле настроек\nlarge.cfg\n\nразброс по Fx больше 2\u00a0147\u00a0483\u00a0647 %. Такие значения приняты, но показания датчика с ними теряют смысл."]],
    ];
    for (const [name, text, spreads, messages] of cases) {
      await page.evaluate(() => GlemPage.Core.setSpreads(4, 4, 4));
      fs.writeFileSync(path.join(folder, name), text);
      await OpenThroughMenu(page, "Настройки", "N7", path.join(folder, name));
      for (const message of messages) assert.equal(await TakeMessage(page), message, name);
      assert.deepEqual(await page.evaluate(() => { const s = GlemPage.Core.getSpreads(); const v = [s.get(0) >>> 0, s.get(1), s.get(2)]; s.delete(); return v; }),
        spreads, name);
    }
  } finally {
    done();
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("a file translated through the page's translator keeps its context and its numbers' language", async () => {
  const { folder, done } = WithFolder();
  const { page, context, errors } = await OpenPage();
  try {
    await page.evaluate(() => GlemPage.Core.setMessageLanguage((context, source) => `[${context}:${source}]`, true));
    fs.writeFileSync(path.join(folder, "short.pat"), "5000\r\n0 0 0 0");
    await OpenThroughMenu(page, "Обучение", "N9", path.join(folder, "short.pat"));
    assert.equal(await TakeMessage(page), "[FileMessages:Не удалось открыть файл\nshort.pat\n\n" +
      "[FileMessages:строка 1][FileMessages:, столбец 1]: [FileMessages:число 5,000 больше количества записей после него (1)].]");
  } finally {
    done();
  }
  assert.deepEqual(errors, []);
  await context.close();
});

// Waits until done() holds in the page, answering "Нет" to any question about unsaved work on the way.
async function Until(page, done, arg) {
  const question = page.locator("dialog button[data-answer=no]");
  const end = Date.now() + 10000;
  while (!(await page.evaluate(done, arg))) {
    assert.ok(Date.now() < end, "the page did not get there");
    if (await question.count()) await question.first().click();
    else await page.waitForTimeout(20);
  }
}

// Saves through the menu's dialog and gives the downloaded bytes.
async function SaveThroughMenu(page, menu, item, name) {
  await Menu(page, menu, item);
  await page.locator("#FileNameEdit").fill(name);
  const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Сохранить" }).click()]);
  assert.equal(download.suggestedFilename(), name);
  return fs.readFileSync(await download.path());
}

test("from the same random state the page's generated sets and new networks are glem-cli's bytes", async () => {
  const { folder, done } = WithFolder();
  const { page, context, errors } = await OpenPage();
  try {
    const cases = [
      // glem-cli starts every command at state 1, generate at --seed when given.
      ["generate", "1", ["generate", "300", "-o"], async () => {
        await Menu(page, "Обучение", "N11");
        await page.locator("#ElemCountEdit").fill("300");
        await page.getByRole("button", { name: "OK" }).click();
        await Until(page, () => GlemPage.Core.sampleCount() === 300);
        return SaveThroughMenu(page, "Обучение", "N12", "generated.pat");
      }],
      ["generate", "987654321987654321", ["generate", "40", "--seed", "987654321987654321", "-o"], async () => {
        await Menu(page, "Обучение", "N11");
        await page.locator("#ElemCountEdit").fill("40");
        await page.getByRole("button", { name: "OK" }).click();
        await Until(page, () => GlemPage.Core.sampleCount() === 40);
        return SaveThroughMenu(page, "Обучение", "N12", "seeded.pat");
      }],
      ["new", "1", ["new", "7", "-o"], async () => {
        await Menu(page, "Файл", "FileNewItem");
        await Until(page, () => document.getElementById("HiddenCountEdit") !== null);
        await page.locator("#HiddenCountEdit").fill("7");
        await page.getByRole("button", { name: "OK" }).click();
        await page.waitForFunction(() => GlemPage.Core.hiddenCount() === 7, null, { timeout: 5000 });
        return SaveThroughMenu(page, "Файл", "FileSaveAsItem", "new.img");
      }],
    ];
    for (const [what, seed, command, inPage] of cases) {
      const file = path.join(folder, what + seed + (what === "new" ? ".img" : ".pat"));
      execFileSync(cli, [...command, file]);
      assert.ok(await page.evaluate((s) => GlemPage.Core.setRandomStateForTest(s), seed));
      const bytes = await inPage();
      assert.ok(bytes.equals(fs.readFileSync(file)), `${command.join(" ")}: the page saved other bytes`);
    }
    assert.equal(await page.evaluate(() => GlemPage.Core.setRandomStateForTest("18446744073709551616")), false);
    assert.equal(await page.evaluate(() => GlemPage.Core.setRandomStateForTest("-1")), false);
  } finally {
    done();
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test("where the browser has a save picker the file goes where the user picked it, and a save again goes there", async () => {
  // A stand-in for the browser's picker that keeps what is written to the file it gives.
  const picker = () => {
    window.Picked = { asked: [], written: [] };
    window.showSaveFilePicker = async (options) => {
      window.Picked.asked.push(options.suggestedName);
      return {
        name: "picked.img",
        createWritable: async () => ({
          write: async (bytes) => window.Picked.written.push(new TextDecoder("latin1").decode(bytes)),
          close: async () => {},
        }),
      };
    };
  };
  const { page, context, errors } = await OpenPage({ init: picker, savePicker: true });
  const downloads = [];
  page.on("download", (download) => downloads.push(download));
  await page.evaluate(() => GlemPage.Core.newNet(2));
  await Menu(page, "Файл", "FileSaveAsItem");
  await page.waitForFunction(() => window.Picked.written.length === 1, null, { timeout: 5000 });
  let picked = await page.evaluate(() => window.Picked);
  assert.deepEqual(picked.asked, ["untitled.img"]);
  assert.equal(picked.written[0], await page.evaluate(() => GlemPage.Core.formatObject(0)));
  assert.equal(await page.evaluate(() => GlemPage.Core.fileName(0)), "/files/picked.img");
  // "Сохранить" writes the same file again without asking.
  await Menu(page, "Файл", "FileSaveItem");
  await page.waitForFunction(() => window.Picked.written.length === 2, null, { timeout: 5000 });
  picked = await page.evaluate(() => window.Picked);
  assert.deepEqual(picked.asked, ["untitled.img"]);
  assert.equal(picked.written[1], picked.written[0]);
  // A file the browser does not let the page write gets the desktop's message, and a trained network stays marked
  // as unsaved.
  await page.evaluate(() => {
    GlemPage.Core.newNet(3);
    GlemPage.Core.restoreModified(0, true); // as after a training pass
    window.showSaveFilePicker = async () => ({
      name: "locked.img",
      createWritable: async () => { throw new DOMException("refused", "NotAllowedError"); },
    });
  });
  await Menu(page, "Файл", "FileSaveAsItem");
  assert.equal(await TakeMessage(page), "Не удалось сохранить файл\nlocked.img\n\nфайл не удаётся создать или записать.");
  assert.equal(await page.evaluate(() => GlemPage.Core.workModified(0)), true);
  // A cancelled picker saves nothing and keeps the name.
  await page.evaluate(() => {
    window.showSaveFilePicker = async () => { throw new DOMException("cancelled", "AbortError"); };
  });
  await Menu(page, "Файл", "FileSaveAsItem");
  await page.waitForTimeout(200);
  assert.equal((await page.evaluate(() => window.Picked)).written.length, 2);
  assert.equal(await page.evaluate(() => GlemPage.Core.fileName(0)), "/files/locked.img");
  assert.equal(downloads.length, 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test("without a save picker a save is a download of the desktop's bytes", async () => {
  const { page, context, errors } = await OpenPage();
  assert.equal(await page.evaluate(() => GlemPage.HasSavePicker()), false);
  await page.evaluate(() => GlemPage.Core.setSpreads(10, 5, 0));
  const bytes = await SaveThroughMenu(page, "Настройки", "N6", "spreads.cfg");
  assert.equal(bytes.toString("latin1"), "+Fx Mistake 10\r\n+Fz Mistake 5\r\n+My Mistake 0");
  assert.deepEqual(errors, []);
  await context.close();
});

test("the page is interactive soon after loading: the scene drawn and a jog button moving the peg", async () => {
  const context = await state.browser.newContext();
  const page = await context.newPage();
  await page.goto(state.address);
  await page.waitForSelector("body[data-ready=true]", { timeout: 10000 });
  const canvas = page.locator("canvas").first();
  const drawn = await canvas.evaluate((element) => element.toDataURL());
  const box = await page.locator("#DownButton").boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  // Measured in the page from the start of the navigation, so that only the page's own time counts.
  const interactive = await canvas.evaluate(async (element, before) => {
    while (element.toDataURL() === before) await new Promise((resolve) => requestAnimationFrame(resolve));
    return performance.now();
  }, drawn);
  await page.mouse.up();
  console.log(`page interactive in ${interactive.toFixed(0)} ms (navigation to a jog that moves the peg, from localhost)`);
  // Well above the second the page takes, so that a busy machine does not fail the run.
  assert.ok(interactive < 5000, `interactive only after ${interactive} ms`);
  await context.close();
});
